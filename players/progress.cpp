// The progress file and table, saving and restoring a puzzle's words.
#include "players/progress.h"

#include <algorithm>

#include "game/sound.h"
#include "game/state.h"
#include "game/tiles.h"
#include "platform/services.h"
#include "players/playerfiles.h"
#include "toolkit/celltext.h"
#include "toolkit/timing.h"
#include "words/masterwords.h"

namespace {

std::string master_word(int i) {
    return static_cast<size_t>(i) < MASTERWORDS.size() ? MASTERWORDS[i] : std::string();
}

// The text before the first comma (the whole line when it has none).
std::string master_field(const std::string& line) { return line.substr(0, line.find(',')); }

// The line of the puzzle in progress: its master word, a comma, and each
// found word followed by a comma, restored ones first.
std::string puzzle_line() {
    std::string line = puzzle.puzzle_master + ",";
    for (int i = 1; i <= puzzle.found_count && static_cast<size_t>(i) < puzzle.found.size(); ++i)
        line += puzzle.found[i] + ",";
    return line;
}

// A message over the notice place (163, 221), black on white, for about a
// second; what it covered comes back.
void notice(const char* text, bool beep) {
    ImageBuffer covered;
    GETIMAGE(163, 221, 267, 236, covered);
    TEXTAT(text, 163, 221, 0, 15);
    if (beep) {
        BEEP();
    } else {
        for (int frequency = 100; frequency <= 500; frequency += 20) sound_tone(frequency, 0.2);
    }
    WAITTICKS(18);
    PUTIMAGE(163, 221, covered);
}

// Progress line i in the table, with its count and its figure.
void set_progress_line(int i, const std::string& line) {
    player.progress[i] = line;
    player.found[i] = found_in_line(line);
    player.figures[i] = figure_text(i, player.found[i]);
}

}  // namespace

std::string progress_file_name(const std::string& initials) { return initials + ".SCR"; }

std::string new_progress_file() {
    std::string bytes;
    for (int i = 1; i <= MASTER_WORDS; ++i) bytes += master_word(i) + ",\r\n";
    return bytes;
}

void progress_lines(const std::string& bytes, std::vector<std::string>& lines, std::string& rest) {
    lines.assign(MASTER_WORDS + 1, std::string());
    rest.clear();
    size_t at = 0;
    int i = 1;
    while (i <= MASTER_WORDS && next_line(bytes, at, lines[i])) ++i;
    rest = bytes.substr(std::min(at, bytes.size()));
    // A line that is missing or holds nothing: the master word alone.
    for (int k = 1; k <= MASTER_WORDS; ++k)
        if (lines[k].empty()) lines[k] = master_word(k) + ",";
}

std::string progress_bytes(const std::vector<std::string>& lines, const std::string& rest) {
    std::string bytes;
    for (int i = 1; i <= MASTER_WORDS; ++i) bytes += lines[i] + "\r\n";
    return bytes + rest;
}

int16_t found_in_line(const std::string& line) {
    return static_cast<int16_t>(words_after_first_comma(line).size());
}

std::string figure_text(int i, int16_t found) {
    const std::string possible =
        static_cast<size_t>(i) < POSSIBLECOUNTS.size() ? POSSIBLECOUNTS[i] : std::string();
    return possible + "/" + std::to_string(found);
}

void fill_progress_table(const std::vector<std::string>& lines) {
    empty_progress_table();
    for (int i = 1; i <= MASTER_WORDS; ++i) set_progress_line(i, lines[i]);
}

void empty_progress_table() {
    for (int i = 1; i <= MASTER_WORDS; ++i) {
        player.progress[i].clear();
        player.found[i] = 0;
    }
    player.figures = make_word_list(2 * MASTER_WORDS);
}

void restore_found_words(const std::string& progress_line, WordList& found, int16_t& count) {
    found = make_word_list(FOUND_CAPACITY);
    count = 0;
    for (const std::string& word : words_after_first_comma(progress_line)) {
        ++count;
        if (static_cast<size_t>(count) >= found.size()) found.resize(static_cast<size_t>(count) + 1);
        found[static_cast<size_t>(count)] = word;
    }
    std::sort(found.begin() + 1, found.begin() + 1 + count);
}

void SAVEWORDS(bool quiet) {
    blank_typed_word();
    if (!flags.new_word || flags.custom_puzzle) {
        flags.custom_puzzle = false;
        return;
    }
    if (player.initials.empty()) return;
    const std::string name = progress_file_name(player.initials);
    if (!player_file_present(name)) return;

    // The file as it is now, with the puzzle's line replaced: every line
    // whose master word is the puzzle's (the whole field, so a master word
    // that begins another never takes its line).
    std::string bytes, rest;
    int error_number = 0;
    bool saved = player_file_read(name, PROGRESS_LIMIT, bytes, error_number);
    if (saved) {
        std::vector<std::string> lines;
        progress_lines(bytes, lines, rest);
        const std::string line = puzzle_line();
        std::vector<int> replaced;
        for (int i = 1; i <= MASTER_WORDS; ++i) {
            if (master_field(lines[i]) != puzzle.puzzle_master) continue;
            lines[i] = line;
            replaced.push_back(i);
        }
        saved = player_file_replace(name, SAVE_TEMP, progress_bytes(lines, rest), error_number);
        // The table follows the file: only what was written counts as saved.
        if (saved)
            for (int i : replaced) set_progress_line(i, line);
    }
    if (!saved) {
        notice("  NOT SAVED  ", true);
        return;
    }
    if (quiet) return;
    notice(" WORDS SAVED ", false);
}
