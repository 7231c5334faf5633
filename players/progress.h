// A player's progress: the progress file (one line per master word: the
// master word, a comma, and each word found followed by a comma), the
// progress table held while the game runs, saving a puzzle's words into
// both, and restoring a puzzle's found words from the table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/wordlist.h"

// ABC.SCR for player ABC.
std::string progress_file_name(const std::string& initials);
// A player's file is here: a regular file of that name, whether it can be
// read or not (a folder, a pipe or a device is none).
bool player_file_present(const std::string& name);
// A new player's file: the 100 master words, each followed by one comma,
// each line ended by CR LF.
std::string new_progress_file();

// The lines of a progress file's bytes: lines[1..100] (slot 0 unused), each
// whole without its line end, line i the one whose first field is master
// word i, wherever it stands in the file. A master word without a line gets
// the master word alone (with its comma); two lines of one master word
// become one with the words of both. rest: every other line that holds
// anything (of no master word of this list), in order, each with CR LF.
void progress_lines(const std::string& bytes, std::vector<std::string>& lines, std::string& rest);
// The file's bytes again: the 100 lines in the master words' order, each
// ended by CR LF, then rest.
std::string progress_bytes(const std::vector<std::string>& lines, const std::string& rest);

// The words found in a progress line: the commas after the first one.
int32_t found_in_line(const std::string& line);
// The room a figure has in the master-word picker: its row's last seven
// cells, after the number, eight letters of the master word and a blank.
constexpr size_t FIGURE_WIDTH = 7;
// "35/12": master word i's possible count, a slash, the found count; a
// found count too wide for the rest of the figure's room in thousands
// ("106/40K" for 40 000 words found, see short_count).
std::string figure_text(int i, int32_t found);
// The progress table from lines 1..100, or emptied (no player's figures).
void fill_progress_table(const std::vector<std::string>& lines);
void empty_progress_table();

// The found words saved in a progress line (MASTER,W1,W2,...,), sorted into
// ascending order of character codes.
void restore_found_words(const std::string& progress_line, WordList& found);

// Writes the found words of the puzzle in progress into the current
// player's progress file and the progress table, when there are new words
// and the puzzle is on a master word (a puzzle on a typed word is never
// saved); quiet: without the notice " WORDS SAVED ", which shows only when
// the words were written. The master word's line keeps every word the
// file holds there now. A save that cannot be written shows "  NOT SAVED  "
// (with a beep) in its place, quiet or not, leaves the file as it was and
// answers false; save_failure() then says why, naming the file.
bool SAVEWORDS(bool quiet);
// The same words written as SAVEWORDS writes them, with nothing drawn or
// sounded and the typed word left as it is: the page hidden or left, which
// the browser may throw away unseen. False when they could not be written
// (save_failure() says why).
bool save_words_unseen();
const std::string& save_failure();

// The temporary copy that a progress file is written to before it takes
// the file's place.
constexpr const char* SAVE_TEMP = "LEXATON.TEM";
// The longest progress file read (far beyond any the game writes).
constexpr size_t PROGRESS_LIMIT = 16 << 20;
