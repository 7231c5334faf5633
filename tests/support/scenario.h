// Running the real game in the scripted runner on a fresh copy of the game
// folder, and reading back what the player saw and heard.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"  // TICK_MS

using Page = std::vector<uint8_t>;  // 640 x 350 colour numbers

struct Sound {
    double start_ms;
    bool tone;  // false: a rest
    double frequency;
    double ms;
};

struct GameRun {
    int exit_code = -1;
    std::string output;  // what the runner wrote on standard output and error
    std::string dir;  // the game folder the run played in
    std::string out;  // where its shots and logs went
    std::map<std::string, Page> shots;
    std::vector<Sound> sounds;  // tones only, rests left out
};

// A fresh copy of the assembled game folder; files named in replace are
// written over it first (name -> content).
std::string game_copy(const std::map<std::string, std::string>& replace = {});
// Runs the script in the folder (a fresh copy when dir is empty); options
// are more of the runner's options ("--crash-at 3").
GameRun run_game(const std::string& script, const std::string& dir = "",
                 const std::string& start = "2026-01-01 09:00:00", const std::string& options = "");

// The same within bounds: a run still going after seconds is ended (all of
// it) and reported with exit_code TIMED_OUT; on the sanitizer build a run
// that holds more than rss_mb of memory ends with the sanitizer's report.
// A prefix of the runner's command line may run it otherwise (see below).
constexpr int TIMED_OUT = -2;
GameRun run_game_bounded(const std::string& script, const std::string& dir, double seconds, int rss_mb,
                         const std::string& prefix = "");
// The prefix that runs a command as a user whom the modes of files bind:
// none for any user but the superuser; for the superuser, without its
// power to read and write whatever a file's mode says. "-" when that
// power cannot be given up here.
std::string bound_by_file_modes();
// A sanitizer's report, or the runner's, in what a run wrote.
bool sanitizer_report(const GameRun& run);

// A fresh copy of the game folder with players on the roster, each with a
// new player's progress file (the folder's own master words, each followed
// by a comma); files named in replace are written first.
std::string game_with_players(const std::vector<std::string>& initials = {"AB"},
                              const std::map<std::string, std::string>& replace = {});
// The game with player AB chosen first (the roster's key 1), in a fresh
// game_with_players() folder when dir is empty.
GameRun play_game(const std::string& script, const std::string& dir = "");
// A new player's progress file for the master words of the folder.
std::string new_progress(const std::string& dir);
// The master words of the folder's LEXATON.OV4, slots 1-100.
std::vector<std::string> master_words_of(const std::string& dir);
// A file's bytes; "" when it cannot be read.
std::string file_bytes(const std::string& path);
bool file_here(const std::string& path);

uint8_t pixel(const Page& page, int x, int y);
// Text in 8 x 14 cells of the PC character set starting at pixel (x, y),
// read by matching each cell's pixels of colour fg against the glyphs;
// '?' where no glyph matches. rows: how many of the 14 pixel rows to compare.
std::string cells_at(const Page& page, int x, int y, int count, int fg, int rows = 14);
std::string cell_row(const Page& page, int row, int column, int count, int fg);
// Every pixel of the rectangle (corners inclusive) equal in both pages.
bool same_region(const Page& a, const Page& b, int x1, int y1, int x2, int y2);

// Tones of the given frequency (to 0.01 Hz), in order.
std::vector<Sound> tones_at(const GameRun& run, double frequency);

// A key line for each character of a word typed on the tiles: walks the
// cursor from tile 1 and takes each letter from a tile not used yet.
std::string take_letters(const std::string& master, const std::string& word);
// Key lines that move the picker's highlight from entry 1 to entry k.
std::string pick_entry(int k);
// A master-word file (LEXATON.OV4) from plain lines "MASTER,WORD,WORD,":
// each master word scrambled with its line's key, CR LF after every line.
std::string master_file(const std::vector<std::string>& lines);
