// A progress file and a roster file of arbitrary bytes (cut in two at the
// input's first zero byte): reading them never fails, writing them back
// gives what was read, and a save changes the puzzle's line and nothing else.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/state.h"
#include "platform/headless/testing.h"
#include "players/progress.h"
#include "players/roster.h"
#include "tests/support/work_folder.h"
#include "words/masterwords.h"

namespace {

void check(bool fact) {
    if (!fact) std::abort();
}

void enter_work_folder() {
    static InWorkFolder work("fuzz-players", true);
}

std::string whole(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enter_work_folder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = std::min(bytes.find('\0'), bytes.size());
    const std::string progress = bytes.substr(0, cut), roster = bytes.substr(std::min(cut + 1, bytes.size()));

    headless_reset();
    game_reset();
    MASTERWORDS.assign(201, "");
    for (int i = 1; i <= 100; ++i) MASTERWORDS[i] = "M" + std::to_string(i);
    MASTERWORDS[1] = "CRATE";

    std::vector<std::string> lines, again;
    std::string rest, rest_again;
    progress_lines(progress, lines, rest);
    check(lines.size() == 101);
    for (int i = 1; i <= 100; ++i) check(!lines[i].empty() && lines[i].find('\n') == std::string::npos);
    const std::string written = progress_bytes(lines, rest);
    progress_lines(written, again, rest_again);
    check(again == lines && rest_again == rest);
    // The restore of every line that holds words (one that holds none
    // restores none: the unit tests have it).
    for (int i = 1; i <= 100; ++i) {
        const int32_t words = found_in_line(lines[i]);
        if (words == 0) continue;
        WordList found;
        restore_found_words(lines[i], found);
        check(word_count(found) == words && std::is_sorted(found.slots.begin() + 1, found.slots.end()));
    }

    // The save: the line of CRATE gets the puzzle's word and keeps every
    // word it held, each once; the other lines stay.
    std::ofstream("AB.SCR", std::ios::binary | std::ios::trunc) << progress;
    player.initials = "AB";
    flags.puzzle_started = flags.new_word = true;
    puzzle.puzzle_master = "CRATE";
    add_word(puzzle.found, "CAT");
    SAVEWORDS(true);
    progress_lines(whole("AB.SCR"), again, rest_again);
    check(rest_again == rest);
    for (int i = 2; i <= 100; ++i) check(again[i] == lines[i]);
    check(again[1].rfind("CRATE,CAT,", 0) == 0 && again[1].back() == ',');
    std::vector<std::string> saved = words_after_first_comma(again[1]);
    for (const std::string& word : words_after_first_comma(lines[1]))
        check(word.empty() || std::find(saved.begin(), saved.end(), word) != saved.end());
    std::sort(saved.begin(), saved.end());
    check(std::adjacent_find(saved.begin(), saved.end()) == saved.end());

    const std::vector<std::string> records = roster_records(roster);
    check(roster_records(roster_bytes(records)) == records);
    const std::vector<std::string> listed = listed_players(records);
    check(listed.size() <= 8);
    for (const std::string& p : listed) check(valid_initials(p) && p.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos);
    return 0;
}
