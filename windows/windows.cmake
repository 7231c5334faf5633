# The Windows programs (make windows). The window is a program of the
# Windows subsystem, without a console; the scripted runner and the data
# tool are console programs; lexaton-start.exe gives each player a game
# folder of their own. Each carries its version (the window and the starter
# also the game's icon) as Windows resources. The data files and the icon
# come from a build of the data tool for this machine (LEXATON_HOST_DATA).
set(LEXATON_HOST_DATA "" CACHE PATH "a build of the data tool for this machine: its game folder and icons")
if(NOT LEXATON_HOST_DATA OR NOT EXISTS ${LEXATON_HOST_DATA}/lexaton.ico)
  message(FATAL_ERROR "LEXATON_HOST_DATA names no build of the data tool with its icons (make windows makes one)")
endif()
set(LEXATON_WINDOWS_OUT ${CMAKE_BINARY_DIR}/out CACHE PATH "where the program folder, the installer and the zip go")
enable_language(RC)

function(lexaton_windows_resources target description with_icon)
  set(LEXATON_RC_NAME ${target})
  set(LEXATON_RC_FILE ${target}.exe)
  set(LEXATON_RC_DESCRIPTION ${description})
  set(LEXATON_RC_ICON "")
  if(with_icon)
    set(LEXATON_RC_ICON "1 ICON \"${LEXATON_HOST_DATA}/lexaton.ico\"")
  endif()
  set(LEXATON_RC_MANIFEST ${CMAKE_SOURCE_DIR}/windows/lexaton.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/windows/resources.rc.in ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
  set_property(SOURCE ${CMAKE_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${CMAKE_SOURCE_DIR}/windows/lexaton.manifest ${LEXATON_HOST_DATA}/lexaton.ico)
endfunction()

lexaton_windows_resources(lexaton-headless "LEXATON scripted runner" OFF)
lexaton_windows_resources(lexaton-data "LEXATON data tool" OFF)
set(programs lexaton-headless lexaton-data)
if(LEXATON_WINDOW)
  set_target_properties(lexaton PROPERTIES WIN32_EXECUTABLE ON)
  lexaton_windows_resources(lexaton "LEXATON" ON)
  add_executable(lexaton-start WIN32 ${CMAKE_SOURCE_DIR}/windows/lexaton-start.cpp
                 ${CMAKE_SOURCE_DIR}/data/tool/install.cpp ${CMAKE_SOURCE_DIR}/data/tool/files.cpp)
  target_include_directories(lexaton-start PRIVATE ${LEXATON_WHOLE_TREE})
  target_link_libraries(lexaton-start PRIVATE lexaton_platform_core shell32 ole32)
  lexaton_use_backend(lexaton-start lexaton_platform_tool)
  lexaton_windows_resources(lexaton-start "LEXATON starter" ON)
  list(APPEND programs lexaton lexaton-start)

  # The program folder, as the zip holds it and the installer installs it:
  # the programs and the data files side by side. Started from there,
  # lexaton.exe plays in it (a portable game folder); lexaton-start.exe
  # plays in the player's %APPDATA%\LEXATON.
  set(folder ${LEXATON_WINDOWS_OUT}/LEXATON)
  set(zip ${LEXATON_WINDOWS_OUT}/LEXATON-${PROJECT_VERSION}-windows.zip)
  set(setup ${LEXATON_WINDOWS_OUT}/LEXATON-setup.exe)
  set(copies)
  foreach(program IN LISTS programs)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${folder}/)
  endforeach()
  add_custom_command(OUTPUT ${LEXATON_WINDOWS_OUT}/folder.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${LEXATON_HOST_DATA}/dist ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/COPYING ${folder}/COPYING.txt
    COMMAND ${CMAKE_COMMAND} -E touch ${LEXATON_WINDOWS_OUT}/folder.stamp
    DEPENDS ${programs} ${LEXATON_HOST_DATA}/data/game.stamp ${CMAKE_SOURCE_DIR}/COPYING
    COMMENT "Assembling the Windows program folder ${folder}" VERBATIM)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND zip -q -r -X ${zip} LEXATON
    WORKING_DIRECTORY ${LEXATON_WINDOWS_OUT}
    DEPENDS ${LEXATON_WINDOWS_OUT}/folder.stamp
    COMMENT "Packing the portable zip ${zip}" VERBATIM)
  add_custom_command(OUTPUT ${setup}
    COMMAND makensis -V2 -DVERSION=${PROJECT_VERSION} -DFOLDER=${folder} -DICON=${LEXATON_HOST_DATA}/lexaton.ico
            -DOUT=${setup} ${CMAKE_SOURCE_DIR}/windows/installer.nsi
    DEPENDS ${LEXATON_WINDOWS_OUT}/folder.stamp ${CMAKE_SOURCE_DIR}/windows/installer.nsi
    COMMENT "Making the installer ${setup}" VERBATIM)
  add_custom_target(windows_packages ALL DEPENDS ${zip} ${setup})
endif()

# The host's file services and the spooler's piece on their own, for the
# tests under Wine (make windows-test); not part of the program folder.
add_executable(lexaton-files-test ${CMAKE_SOURCE_DIR}/tests/windows/files_test.cpp)
target_include_directories(lexaton-files-test PRIVATE ${LEXATON_WHOLE_TREE})
target_link_libraries(lexaton-files-test PRIVATE lexaton_platform_core)
lexaton_use_backend(lexaton-files-test lexaton_platform_tool)
if(LEXATON_WINDOW)
  add_executable(lexaton-print-test ${CMAKE_SOURCE_DIR}/tests/windows/print_test.cpp)
  target_include_directories(lexaton-print-test PRIVATE ${LEXATON_WHOLE_TREE})
  target_link_libraries(lexaton-print-test PRIVATE lexaton_printer)
endif()
