; The LEXATON installer, made on Debian by makensis (make windows). It
; installs for the current user only, without administrator rights, into
; %LOCALAPPDATA%\Programs\LEXATON, and adds a Start-menu entry that starts
; the game through lexaton-start.exe in the player's own game folder,
; %APPDATA%\LEXATON. Uninstalling takes the program away and leaves that
; folder, with the roster, the progress files and the dictionary, as it is.
;
; makensis -DVERSION=1.1 -DFOLDER=build/windows/LEXATON -DICON=lexaton.ico
;          -DOUT=build/windows/LEXATON-setup.exe windows/installer.nsi
; A 64-bit installer for a 64-bit game (and one that Wine without its
; 32-bit half runs in the tests).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

Name "LEXATON ${VERSION}"
OutFile "${OUT}"
InstallDir "$LOCALAPPDATA\Programs\LEXATON"
InstallDirRegKey HKCU "Software\LEXATON" "InstallFolder"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "LEXATON"
VIAddVersionKey /LANG=1033 "FileDescription" "LEXATON installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "the authors of LEXATON; GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\LEXATON"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "LEXATON"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${FOLDER}/lexaton.exe"
  File "${FOLDER}/lexaton-start.exe"
  File "${FOLDER}/lexaton-headless.exe"
  File "${FOLDER}/lexaton-data.exe"
  File "${FOLDER}/COPYING.txt"
  File "${FOLDER}/LEXATON.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\LEXATON.lnk" "$INSTDIR\lexaton-start.exe" "" "$INSTDIR\lexaton.exe" 0
  WriteRegStr HKCU "Software\LEXATON" "InstallFolder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "LEXATON"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lexaton.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The program's files only: the players' folder %APPDATA%\LEXATON stays.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\LEXATON.lnk"
  Delete "$INSTDIR\lexaton.exe"
  Delete "$INSTDIR\lexaton-start.exe"
  Delete "$INSTDIR\lexaton-headless.exe"
  Delete "$INSTDIR\lexaton-data.exe"
  Delete "$INSTDIR\COPYING.txt"
  Delete "$INSTDIR\LEXATON.*"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\LEXATON"
SectionEnd
