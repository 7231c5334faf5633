// The first things the program does: take the game folder for itself and
// make sure its eight data files are here. Both screens go to the text
// console as the program found it (the graphics surface is not set up
// yet), and to standard error.
#include "shell/filecheck.h"

#include <cstdint>
#include <string>

#include "game/datafiles.h"
#include "platform/services.h"
#include "toolkit/keyboard.h"
#include "toolkit/pcx.h"

namespace {

// The screen lists all eight whichever is missing, three, two and three
// to a line in the order they are checked.
constexpr const char* HEADING = "LEXATON IS MISSING FILES, IT REQUIRES:";
static_assert(REQUIRED_COUNT == 8);
std::string list_line(int first, int count) {
    std::string line;
    for (int i = first; i < first + count; ++i) line += (line.empty() ? "" : "  ") + std::string(REQUIRED_FILES[i]);
    return line;
}

// Two games in one folder would write the same players' files and the same
// dictionary, each from what it read, and lose each other's words.
constexpr const char* RUNNING[] = {"LEXATON IS ALREADY RUNNING IN THIS FOLDER.",
                                   "ONE GAME AT A TIME KEEPS ITS PLAYERS' WORDS HERE:",
                                   "PLAY ON IN THAT GAME, OR QUIT IT FIRST.", "PRESS A KEY."};

// A key, then the console cleared. The window closed meanwhile ends the
// program as the key would, with the same status.
template <int STATUS>
void wait_and_clear() {
    on_close([]() -> bool { platform_exit(STATUS); });
    KEYFLUSH();
    READCHAR();
    console_clear();
    on_close(nullptr);
}

}  // namespace

bool ONEGAME() {
    FileError why{};
    if (folder_lock(".", why)) return true;
    const std::string folder = current_folder();
    console_clear();
    BEEP();
    console_at(10, 10, RUNNING[0]);
    console_at(12, 10, RUNNING[1]);
    // The folder's name as far as the line reaches.
    console_at(13, 10, folder.substr(0, CONSOLE_COLUMNS - 10));
    console_at(15, 10, RUNNING[2]);
    console_at(17, 10, RUNNING[3]);
    host_message("LEXATON is already running in " + folder + ": one game at a time plays in a folder");
    wait_and_clear<ALREADY_RUNNING_STATUS>();
    return false;
}

bool FILECHECK() {
    const char* missing = nullptr;
    // Checked in this order; the first absent one ends the check.
    for (const char* name : REQUIRED_FILES) {
        int16_t present = 0;
        FILEEXISTS(name, present);
        if (!present) {
            missing = name;
            break;
        }
    }
    if (!missing) return true;

    console_clear();
    BEEP();
    console_at(10, 10, HEADING);
    const std::string list[3] = {list_line(0, 3), list_line(3, 2), list_line(5, 3)};
    for (int i = 0; i < 3; ++i) console_at(12 + i, 10, list[i]);
    host_message(HEADING);
    for (const std::string& line : list) host_message(line);
    host_message(std::string("(") + missing + " was not found in " + current_folder() +
                 "; lexaton-start, or make play in the source folder, starts the game in a folder that holds "
                 "them)");
    wait_and_clear<MISSING_FILES_STATUS>();
    return false;
}
