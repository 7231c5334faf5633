// The runner's inputs: its command line and its key script, each parsed and
// checked before the game starts, and the key names that script lines and
// tests use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

struct ScriptKey {
    PcKey key;
    KeyMods mods;
    int letter_case = 0;  // +1 a capital, -1 a small letter (whatever Caps Lock says), 0 other keys
};

// Printer port 1 of the run: ready; offline (not ready); or refusing: found
// ready, but the printout it is sent is refused at its form feed, as by a
// print queue that stopped taking jobs after the ready test.
enum class PrinterState { Ready, Offline, Refusing };
// "ready", "offline" or "refusing"; false for any other word.
bool printer_state_by_name(const std::string& name, PrinterState& state);

struct ScriptLine {
    enum Kind { Key, Type, Wait, Shot, ShotAtWait, ShotAtEnd, Printer, Close, Kill, Tap, Scroll } kind;
    std::vector<ScriptKey> keys;  // Key: one, Type: one a character
    double ms = 0;                // Wait
    std::string name;             // Shot, ShotAtWait, ShotAtEnd
    PrinterState printer = PrinterState::Offline;  // Printer
    int number = 0;               // line number in the file
    int x = 0, y = 0;             // Tap, Scroll: the pixel of the screen
    int lines = 0;                // Scroll: towards the list's end, negative its top
};

// A key by its script name: A-Z, a-z, 0-9, Enter, KeypadEnter, Esc, Space,
// Backspace, Tab, Shift+Tab, Up, Down, Left, Right, PgUp, PgDn, Home, End,
// Ins, Del, Ctrl+ one of the cursor keys, F1-F10, Ctrl+A-Ctrl+Z,
// Keypad0-Keypad9.
bool script_key_by_name(const std::string& name, ScriptKey& key);
// The key that types one character of a `type` line.
bool script_key_for_char(char c, ScriptKey& key);
// Parses a whole script; on a bad line, false with the message in error.
bool parse_script(const std::string& text, std::vector<ScriptLine>& lines, std::string& error);
// Puts a key into the type-ahead buffer as the keyboard would.
void script_press(const ScriptKey& key);

// The runner's command line (README "The scripted runner").
struct RunnerOptions {
    std::string script;           // --script FILE
    std::string dir;              // --dir GAME_DIR; "" the current folder
    std::string out = ".";        // --out DIR
    int year = 2026, month = 1, day = 1;      // --start
    double ms_since_midnight = 9 * 3600000.0;
    PrinterState printer = PrinterState::Ready;  // --printer
    uint64_t crash_at = 0;        // --crash-at N; 0 never
    bool count_file_ops = false;  // --count-file-ops
    bool help = false;            // --help: the usage, and nothing run
};
// Parses argv[1..argc-1]; on a bad command line, false with the message
// (naming the option) in error. A later option of the same name wins.
bool parse_command_line(int argc, const char* const* argv, RunnerOptions& options, std::string& error);
