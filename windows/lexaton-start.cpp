// lexaton-start.exe: starts an installed LEXATON on Windows the way the game
// expects to run, in a folder of its own that holds its data files and where
// it keeps the roster, the players' progress files and the dictionary: the
// player's %APPDATA%\LEXATON, made on the first start (as lexaton-start does
// on Linux in ~/.local/share/lexaton).
//
// At every start the program's own files (LEXATON.* beside this program)
// are brought up to date there as lexaton-data install does it: each
// replaced whole, the dictionary only while it is still the copy put there
// by the game's tools (one the player has edited stays), the roster and the
// progress files never touched, all under the folder's lock: while a game
// plays there they are left alone, and the game started then says that it
// is already running.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "data/tool/tool.h"
#include "platform/services.h"
#include "platform/windows/host.h"

namespace {

int refuse(const std::string& message) {
    MessageBoxW(nullptr, wide_name(message).c_str(), L"LEXATON", MB_OK | MB_ICONERROR);
    return 1;
}

// The folder of this program, with its closing backslash.
std::wstring program_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L".\\";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// The player's roaming application data folder, or empty.
std::wstring application_data() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK) path = folder;
    CoTaskMemFree(folder);
    return path;
}

}  // namespace

int main() {
    const std::wstring installed = program_folder();
    if (GetFileAttributesW((installed + L"LEXATON.OV0").c_str()) == INVALID_FILE_ATTRIBUTES)
        return refuse("The game's files are not installed in " + narrow_name(installed));
    const std::wstring data = application_data();
    if (data.empty()) return refuse("Windows names no application data folder to keep your players' words in.");
    const std::wstring game = data + L"\\LEXATON";
    if (!CreateDirectoryW(game.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return refuse("The game folder " + narrow_name(game) + " cannot be made.");

    // Held by a game playing there (or a build): nothing changes, and the
    // game started below says that it is already running.
    const std::string game_folder = narrow_name(game);
    std::string error;
    if (hold_game_folder(game_folder, true, error)) {
        if (!install_game_files(narrow_name(installed), game_folder, error)) return refuse(error);
        host_folder_unlock();
    }

    std::wstring program = installed + L"lexaton.exe";
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, game.c_str(), &startup,
                        &process))
        return refuse("The game " + narrow_name(program) + " cannot be started.");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
