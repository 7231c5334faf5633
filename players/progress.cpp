// The progress file and table, saving and restoring a puzzle's words.
#include "players/progress.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/sound.h"
#include "game/state.h"
#include "game/tiles.h"
#include "platform/services.h"
#include "toolkit/celltext.h"
#include "toolkit/doserror.h"
#include "toolkit/numbers.h"
#include "toolkit/timing.h"
#include "words/masterwords.h"

namespace {

// Why the last save that failed could not be written ("" after one that
// did not fail).
std::string save_failed;

std::string master_word(int i) {
    return static_cast<size_t>(i) < MASTERWORDS.size() ? MASTERWORDS[i] : std::string();
}

// The text before the first comma (the whole line when it has none).
std::string master_field(const std::string& line) { return line.substr(0, line.find(',')); }

// A word the tiles of the master word can make: each of its letters taken
// from a tile of its own.
bool spelled_from(const std::string& word, const std::string& master) {
    if (word.empty()) return false;
    std::string tiles = master;
    for (char c : word) {
        const size_t at = tiles.find(c);
        if (at == std::string::npos) return false;
        tiles.erase(at, 1);
    }
    return true;
}

// The line the puzzle in progress leaves for its master word: the master
// word, a comma, and each found word followed by a comma, restored ones
// first. The words the file holds there now and the puzzle does not (saved
// meanwhile from elsewhere, or by hand) follow as they stand, so a save
// never takes a word out of the file; a word of the puzzle that the master
// word's tiles cannot make is never put there.
std::string puzzle_line(const std::string& line_now) {
    std::string line = puzzle.puzzle_master + ",";
    std::set<std::string> written;
    for (int32_t i = 1; i <= word_count(puzzle.found); ++i) {
        const std::string& word = word_at(puzzle.found, i);
        if (!spelled_from(word, puzzle.puzzle_master)) continue;
        line += word + ",";
        written.insert(word);
    }
    for (const std::string& word : words_after_first_comma(line_now))
        if (!word.empty() && written.insert(word).second) line += word + ",";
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

bool player_file_present(const std::string& name) {
    const FileKind kind = file_kind(name);
    return kind == FileKind::File || kind == FileKind::Unreadable;
}

std::string new_progress_file() {
    std::string bytes;
    for (int i = 1; i <= MASTER_WORDS; ++i) bytes += master_word(i) + ",\r\n";
    return bytes;
}

void progress_lines(const std::string& bytes, std::vector<std::string>& lines, std::string& rest) {
    lines.assign(MASTER_WORDS + 1, std::string());
    rest.clear();
    // Which master word a line belongs to is its first field, never its
    // place in the file: a line missing, two swapped, or the master words
    // of another release in another order all come back to their own word.
    std::map<std::string, std::vector<int>> slots;
    for (int k = 1; k <= MASTER_WORDS; ++k)
        if (!master_word(k).empty()) slots[master_word(k)].push_back(k);
    size_t at = 0;
    std::string line;
    while (next_line(bytes, at, line)) {
        const std::string field = master_field(line);
        const auto owner = slots.find(field);
        if (owner == slots.end()) {
            // A line of no master word of ours is kept after the 100, as it
            // stands; a blank line or a bare comma holds nothing.
            if (!line.empty() && line != ",") rest += line + "\r\n";
            continue;
        }
        for (int k : owner->second) {
            if (lines[k].empty()) {
                lines[k] = line;
                continue;
            }
            // The same master word twice: one line with the words of both.
            std::set<std::string> held;
            for (const std::string& word : words_after_first_comma(lines[k])) held.insert(word);
            if (lines[k].find(',') == std::string::npos) lines[k] += ",";
            for (const std::string& word : words_after_first_comma(line))
                if (held.insert(word).second) lines[k] += word + ",";
        }
    }
    // A master word without a line: the master word alone.
    for (int k = 1; k <= MASTER_WORDS; ++k)
        if (lines[k].empty()) lines[k] = master_word(k) + ",";
}

std::string progress_bytes(const std::vector<std::string>& lines, const std::string& rest) {
    std::string bytes;
    for (int i = 1; i <= MASTER_WORDS; ++i) bytes += lines[i] + "\r\n";
    return bytes + rest;
}

int32_t found_in_line(const std::string& line) {
    return static_cast<int32_t>(words_after_first_comma(line).size());
}

std::string figure_text(int i, int32_t found) {
    const std::string possible =
        static_cast<size_t>(i) < POSSIBLECOUNTS.size() ? POSSIBLECOUNTS[i] : std::string();
    const size_t used = possible.size() + 1;
    const size_t room = FIGURE_WIDTH >= used + 3 ? FIGURE_WIDTH - used : 3;
    return possible + "/" + short_count(found, room);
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
    player.figures.assign(MASTER_WORDS + 1, std::string());
}

void restore_found_words(const std::string& progress_line, WordList& found) {
    clear_words(found);
    for (const std::string& word : words_after_first_comma(progress_line)) add_word(found, word);
    sort_words(found);
}

namespace {

enum class Written { Nothing, Words, Failed };

// What SAVEWORDS writes, with nothing on the screen: Failed with
// save_failed saying why.
Written write_puzzle_words() {
    save_failed.clear();
    // A puzzle on a typed word is never saved, whatever comes, even when
    // the word is one of the master words: its line holds that master
    // word's own puzzle.
    if (!flags.new_word || flags.custom_puzzle) return Written::Nothing;
    if (player.initials.empty()) return Written::Nothing;
    const std::string name = progress_file_name(player.initials);
    if (!player_file_present(name)) return Written::Nothing;
    // The master word's slots (the whole word, so a master word that
    // begins another never takes its line); none, nothing to write.
    std::vector<int> slots;
    for (int i = 1; i <= MASTER_WORDS; ++i)
        if (!puzzle.puzzle_master.empty() && master_word(i) == puzzle.puzzle_master) slots.push_back(i);
    if (slots.empty()) return Written::Nothing;

    // The file as it is now, with the puzzle's line in the master word's
    // place and every other line as it stands.
    std::string bytes, rest, line;
    FileError why{};
    const char* step = "read";
    bool saved = file_read_all(name, PROGRESS_LIMIT, bytes, why);
    if (saved) {
        std::vector<std::string> lines;
        progress_lines(bytes, lines, rest);
        line = puzzle_line(lines[slots.front()]);
        for (int i : slots) lines[i] = line;
        step = "written";
        saved = file_replace(name, SAVE_TEMP, progress_bytes(lines, rest), why);
    }
    if (!saved) {
        save_failed = name + " cannot be " + step + ": " + dos_error_text(dos_error_code(why));
        return Written::Failed;
    }
    // The table follows the file: only what was written counts as saved.
    for (int i : slots) set_progress_line(i, line);
    return Written::Words;
}

}  // namespace

bool SAVEWORDS(bool quiet) {
    blank_typed_word();
    const Written written = write_puzzle_words();
    if (written == Written::Failed) {
        notice("  NOT SAVED  ", true);
        return false;
    }
    if (written == Written::Words && !quiet) notice(" WORDS SAVED ", false);
    return true;
}

bool save_words_unseen() { return write_puzzle_words() != Written::Failed; }

const std::string& save_failure() { return save_failed; }
