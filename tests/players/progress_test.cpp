// The progress file and the roster file as the game reads and writes them,
// the progress table, restoring a puzzle's words and SAVEWORDS, in the
// test process on small fixture files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/state.h"
#include "platform/headless/testing.h"
#include "platform/services.h"
#include "players/progress.h"
#include "players/roster.h"
#include "tests/support/scenario.h"
#include "tests/support/work_folder.h"
#include "toolkit/celltext.h"
#include "words/masterwords.h"

namespace fs = std::filesystem;

namespace {

// Master words 1-100 of the fixtures: CRATE, PLANET and PLANETS (one the
// start of the other), then words of their own.
void fixture_masters() {
    MASTERWORDS.assign(201, "");
    POSSIBLECOUNTS.assign(101, "");
    for (int i = 1; i <= 100; ++i) {
        MASTERWORDS[i] = std::string("WORD") + static_cast<char>('A' + i / 26) + static_cast<char>('A' + i % 26);
        POSSIBLECOUNTS[i] = std::to_string(10 + i);
    }
    MASTERWORDS[1] = "CRATE";
    MASTERWORDS[2] = "PLANET";
    MASTERWORDS[3] = "PLANETS";
}

// Lines 1-100 of a file as the game reads them.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string rest;
    progress_lines(bytes, lines, rest);
    return lines;
}

std::string fresh_file() {
    std::string bytes;
    for (int i = 1; i <= 100; ++i) bytes += MASTERWORDS[i] + ",\r\n";
    return bytes;
}

// fresh_file() with line i replaced.
std::string with_line(std::string bytes, int i, const std::string& line) {
    size_t at = 0;
    for (int k = 1; k < i; ++k) at = bytes.find('\n', at) + 1;
    const size_t end = bytes.find('\r', at);
    return bytes.replace(at, end - at, line);
}

void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

}  // namespace

TEST(ProgressFile, ANewPlayersFileHoldsEachMasterWordWithOneComma) {
    fixture_masters();
    const std::string bytes = new_progress_file();
    EXPECT_EQ(bytes, fresh_file());
    EXPECT_EQ(bytes.substr(0, 16), "CRATE,\r\nPLANET,\r");
    empty_progress_table();
    fill_progress_table(lines_of(bytes));
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(player.found[i], 0) << i;
        EXPECT_EQ(player.figures[i], std::to_string(10 + i) + "/0") << i;
    }
}

// A file the game did not write is read by its master words' names: each
// line comes back to the master word it names, wherever it stands; lines
// it lacks are the master word alone; lines of no master word of ours are
// kept after the 100; writing it back gives the full 100 lines in order.
TEST(ProgressFile, LinesAreReadByTheirMasterWordsAndWrittenBackWholeInOrder) {
    fixture_masters();
    // 40 000 words, more than a 16-bit count holds.
    const std::string long_line = "CRATE," + [] {
        std::string words;
        for (int i = 0; i < 40000; ++i) words += "TRACE,";
        return words;
    }();
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<int, std::string>> lines;  // master word number, its line as read
        std::string rest;
    };
    const Case cases[] = {
        {"empty", "", {{1, "CRATE,"}, {100, MASTERWORDS[100] + ","}}, ""},
        {"three lines", "CRATE,ACT,\r\nPLANET,\r\nPLANETS,PLANE,\r\n",
         {{1, "CRATE,ACT,"}, {3, "PLANETS,PLANE,"}, {4, MASTERWORDS[4] + ","}}, ""},
        {"no end on the last line", "CRATE,ACT,CAT,", {{1, "CRATE,ACT,CAT,"}, {2, "PLANET,"}}, ""},
        {"line feeds alone", "CRATE,ACT,\nPLANET,PLAN,\n", {{1, "CRATE,ACT,"}, {2, "PLANET,PLAN,"}}, ""},
        {"a blank line", "CRATE,\r\n\r\nPLANETS,\r\n", {{2, "PLANET,"}, {3, "PLANETS,"}}, ""},
        {"two lines swapped", "PLANET,PLAN,\r\nCRATE,ACT,\r\n", {{1, "CRATE,ACT,"}, {2, "PLANET,PLAN,"}}, ""},
        {"the first line missing", "PLANET,PLAN,\r\nPLANETS,PLANS,\r\n",
         {{1, "CRATE,"}, {2, "PLANET,PLAN,"}, {3, "PLANETS,PLANS,"}}, ""},
        {"another release's master word", "FRACTION,ACT,\r\nCRATE,CAT,\r\n", {{1, "CRATE,CAT,"}},
         "FRACTION,ACT,\r\n"},
        {"one master word twice", "CRATE,ACT,\r\nCRATE,CAT,ACT,\r\n", {{1, "CRATE,ACT,CAT,"}}, ""},
        {"a long line", long_line + "\r\n", {{1, long_line}}, ""},
        {"more than 100 lines", fresh_file() + "EXTRA,\r\nMORE", {{100, MASTERWORDS[100] + ","}},
         "EXTRA,\r\nMORE\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        std::string rest;
        progress_lines(c.bytes, lines, rest);
        ASSERT_EQ(lines.size(), 101u) << c.what;
        for (const auto& [i, line] : c.lines) EXPECT_EQ(lines[i], line) << c.what << " line " << i;
        EXPECT_EQ(rest, c.rest) << c.what;
        const std::string written = progress_bytes(lines, rest);
        // 100 lines, each ended by CR LF and led by its master word, then
        // the lines of no master word.
        std::string body = written.substr(0, written.size() - rest.size());
        size_t ends = 0, at = 0;
        for (int i = 1; i <= 100; ++i, at = body.find("\r\n", at) + 2, ++ends)
            EXPECT_EQ(body.compare(at, MASTERWORDS[i].size() + 1, MASTERWORDS[i] + ","), 0) << c.what << " " << i;
        EXPECT_EQ(at, body.size()) << c.what;
        EXPECT_EQ(lines_of(written), lines) << c.what << ": read back the same";
    }
    EXPECT_EQ(found_in_line(long_line), 40000);
    fill_progress_table(lines_of(long_line));
    EXPECT_EQ(player.found[1], 40000);
    // The count whole, its figure in the picker's seven cells.
    EXPECT_EQ(player.figures[1], "11/40K");
    WordList found;
    restore_found_words(long_line, found);
    EXPECT_EQ(word_count(found), 40000);
    EXPECT_EQ(word_at(found, 40000), "TRACE");
}

TEST(RestoreFoundWords, TakesTheWordsAfterTheMasterWordSorted) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},                                          // no player chosen
        {"CRATE,", {}},                                     // nothing found yet
        {"CRATE,TRACE,CAT,ACT,", {"ACT", "CAT", "TRACE"}},  // sorted by character codes
        {"CRATE,CAT,ACE,AC", {"ACE", "CAT"}},               // an unended word is not one
        {"CRATE,CART,CAR,", {"CAR", "CART"}},               // the shorter first
    };
    for (const Case& c : cases) {
        WordList found;
        add_word(found, "LEFT OVER");  // from the puzzle before
        restore_found_words(c.line, found);
        EXPECT_EQ(std::vector<std::string>(found.slots.begin() + 1, found.slots.end()), c.words) << c.line;
    }
}

// Records of LEXATON.PLR: only two or three capitals are a player's
// initials; anything else is neither listed nor lost when the file is
// written again.
TEST(RosterFile, OnlyTwoOrThreeCapitalsAreListedAndEveryRecordIsKept) {
    struct Case {
        const char* bytes;
        std::vector<std::string> listed;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"AB\r\nCDE\r\n", {"AB", "CDE"}, {"AB", "CDE"}},
        {"AB\nCD", {"AB", "CD"}, {"AB", "CD"}},
        {"../x\r\nAB\r\n", {"AB"}, {"../x", "AB"}},
        {"ab\r\nA\r\nABCD\r\nA B\r\n\r\nAB \r\nA1\r\n", {}, {"ab", "A", "ABCD", "A B", "", "AB ", "A1"}},
        {"AA\r\nBB\r\nxx\r\nCC\r\nDD\r\nEE\r\nFF\r\nGG\r\nHH\r\nII\r\n",
         {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH"},
         {"AA", "BB", "xx", "CC", "DD", "EE", "FF", "GG", "HH", "II"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> records = roster_records(c.bytes);
        EXPECT_EQ(records, c.records) << c.bytes;
        EXPECT_EQ(listed_players(records), c.listed) << c.bytes;
        EXPECT_EQ(roster_records(roster_bytes(records)), records) << c.bytes;
    }
    EXPECT_EQ(roster_bytes({"AB", "../x"}), "AB\r\n../x\r\n");
}

// SAVEWORDS on a small progress file: player AB has found CAT and ACT in
// the puzzle on CRATE (master word 1).
class SaveWords : public ::testing::Test {
protected:
    InWorkFolder folder{"players"};
    void SetUp() override {
        headless_reset();
        game_reset();
        fixture_masters();
        write("AB.SCR", fresh_file());
        fill_progress_table(lines_of(fresh_file()));
        player.initials = "AB";
        flags.puzzle_started = true;
        flags.new_word = true;
        puzzle.puzzle_master = puzzle.current_master = "CRATE";
        add_word(puzzle.found, "CAT");
        add_word(puzzle.found, "ACT");
        // The notice and the blanking land on page 1 while the cover is
        // taken from and put back on page 0, so they can be read there.
        DRAWPAGE(1);
        TEXTAT("CRA", 180, 199, 14, 0);
    }
    Page drawn() const { return Page(page_pixels(1), page_pixels(1) + PAGE_BYTES); }
    std::string notice() const { return cells_at(drawn(), 163, 221, 13, 0); }
    std::vector<double> tones() const {
        std::vector<double> f;
        for (const LoggedNote& n : headless_sounds()) f.push_back(n.frequency);
        return f;
    }
};

std::vector<double> notice_tones() {
    std::vector<double> f;
    for (int n = 100; n <= 500; n += 20) f.push_back(n);
    return f;
}

TEST_F(SaveWords, TheMasterWordsLineGetsTheFoundWordsInTheirOrderWithTheNotice) {
    SAVEWORDS(false);
    EXPECT_EQ(file_bytes("AB.SCR"), with_line(fresh_file(), 1, "CRATE,CAT,ACT,"));
    EXPECT_FALSE(file_here(SAVE_TEMP)) << "the temporary copy is gone";
    EXPECT_EQ(player.progress[1], "CRATE,CAT,ACT,");
    EXPECT_EQ(player.found[1], 2);
    EXPECT_EQ(player.figures[1], "11/2");
    EXPECT_EQ(player.figures[2], "12/0");
    EXPECT_EQ(cells_at(drawn(), 180, 199, 8, 14), "        ") << "the typed word blanked";
    EXPECT_EQ(notice(), " WORDS SAVED ");
    int paper = 0;
    for (int y = 221; y < 235; ++y)
        for (int x = 163; x < 163 + 8 * 13; ++x) paper += pixel(drawn(), x, y) == 15;
    EXPECT_GT(paper, 8 * 13 * 14 / 2) << "black on white";
    EXPECT_EQ(tones(), notice_tones());
    for (const LoggedNote& n : headless_sounds()) EXPECT_NEAR(n.ms, 0.2 * TICK_MS, 0.01);
    // About a second between the last tone and the end of the notice.
    const LoggedNote& last = headless_sounds().back();
    EXPECT_GE(headless_virtual_ms() - (last.start_ms + last.ms), 17 * TICK_MS);
    EXPECT_LE(headless_virtual_ms() - (last.start_ms + last.ms), 18 * TICK_MS + 1);

    // The flag stays: a second save writes the same line again; a word
    // found since joins it.
    add_word(puzzle.found, "TRACE");
    SAVEWORDS(true);
    EXPECT_EQ(file_bytes("AB.SCR"), with_line(fresh_file(), 1, "CRATE,CAT,ACT,TRACE,"));
}

TEST_F(SaveWords, QuietOrWithSoundOffTheNoticeChanges) {
    struct Case {
        bool quiet, sound;
        const char* notice;
        bool tones;
    } cases[] = {{true, true, "             ", false}, {false, false, " WORDS SAVED ", false}};
    for (const Case& c : cases) {
        headless_reset();
        DRAWPAGE(1);
        flags.sound = c.sound;
        SAVEWORDS(c.quiet);
        EXPECT_EQ(file_bytes("AB.SCR"), with_line(fresh_file(), 1, "CRATE,CAT,ACT,"));
        EXPECT_EQ(cells_at(drawn(), 163, 221, 13, c.quiet ? 15 : 0), c.notice) << c.quiet;
        EXPECT_EQ(tones().empty(), !c.tones) << c.quiet;
    }
}

// Only the line whose master word is the puzzle's, whole: PLANET never
// takes the line of PLANETS, nor PLANETS the line of PLANET.
TEST_F(SaveWords, AMasterWordThatBeginsAnotherKeepsToItsOwnLine) {
    puzzle.puzzle_master = "PLANET";
    clear_words(puzzle.found);
    add_word(puzzle.found, "PLANE");
    SAVEWORDS(true);
    std::string expected = with_line(fresh_file(), 2, "PLANET,PLANE,");
    EXPECT_EQ(file_bytes("AB.SCR"), expected);
    puzzle.puzzle_master = "PLANETS";
    clear_words(puzzle.found);
    add_word(puzzle.found, "PLANTS");
    SAVEWORDS(true);
    EXPECT_EQ(file_bytes("AB.SCR"), with_line(expected, 3, "PLANETS,PLANTS,"));
}

TEST_F(SaveWords, NothingIsWrittenWithoutNewWordsOrAPlayersFileOrForATypedWord) {
    struct Case {
        const char* what;
        void (*set)();
    } cases[] = {
        {"no new word", [] { flags.new_word = false; }},
        {"a typed word", [] { flags.custom_puzzle = true; }},
        {"a typed word that is a master word", [] {
             flags.custom_puzzle = true;
             puzzle.puzzle_master = "PLANET";
         }},
        {"a master word of no line of the list", [] { puzzle.puzzle_master = "GARDEN"; }},
        {"no player", [] { player.initials.clear(); }},
        {"the player's file gone", [] { fs::remove("AB.SCR"); }},
    };
    for (const Case& c : cases) {
        headless_reset();
        DRAWPAGE(1);
        TEXTAT("CRA", 180, 199, 14, 0);
        write("AB.SCR", fresh_file());
        flags.new_word = true;
        flags.custom_puzzle = false;
        puzzle.puzzle_master = "CRATE";
        player.initials = "AB";
        c.set();
        const bool file = file_here("AB.SCR"), marker = flags.custom_puzzle;
        // Asked again and again, a typed word's puzzle is never saved.
        for (int save = 0; save < 3; ++save) EXPECT_TRUE(SAVEWORDS(save == 1)) << c.what;
        EXPECT_EQ(file_bytes("AB.SCR"), file ? fresh_file() : "") << c.what;
        EXPECT_EQ(file_here("AB.SCR"), file) << c.what;
        EXPECT_FALSE(file_here(SAVE_TEMP)) << c.what;
        EXPECT_TRUE(headless_sounds().empty()) << c.what << ": no notice";
        EXPECT_EQ(cells_at(drawn(), 163, 221, 13, 15), std::string(13, ' ')) << c.what << ": no notice drawn";
        EXPECT_EQ(cells_at(drawn(), 180, 199, 8, 14), "        ") << c.what << ": typed word blanked";
        EXPECT_EQ(flags.custom_puzzle, marker) << c.what << ": the marker stays";
        EXPECT_EQ(player.progress[1], "CRATE,") << c.what;
        EXPECT_EQ(player.progress[2], "PLANET,") << c.what;
    }
}

// The master word's line is rewritten from the file as it is at the save:
// words saved there meanwhile (from elsewhere, or by hand) stay, and a word
// the master word's tiles cannot make is never written under it.
TEST_F(SaveWords, TheLineKeepsEveryWordTheFileHoldsAndTakesOnlyWordsOfItsTiles) {
    write("AB.SCR", with_line(fresh_file(), 1, "CRATE,ACT,RACE,"));
    add_word(puzzle.found, "PLANE");  // no tiles of CRATE make it
    add_word(puzzle.found, "TRACE");
    EXPECT_TRUE(SAVEWORDS(true));
    EXPECT_EQ(file_bytes("AB.SCR"), with_line(fresh_file(), 1, "CRATE,CAT,ACT,TRACE,RACE,"));
    EXPECT_EQ(player.progress[1], "CRATE,CAT,ACT,TRACE,RACE,");
    EXPECT_EQ(player.figures[1], "11/4");
}

// A file whose lines stand in another order is saved by the master word's
// name, and comes back in the list's order with every line's words.
TEST_F(SaveWords, AShuffledFileIsSavedUnderTheMasterWordsOwnLine) {
    const std::string shuffled = "PLANET,PLAN,\r\nPLANETS,PLANS,\r\nCRATE,ACE,\r\n";
    write("AB.SCR", shuffled);
    EXPECT_TRUE(SAVEWORDS(true));
    EXPECT_EQ(file_bytes("AB.SCR"),
              with_line(with_line(with_line(fresh_file(), 1, "CRATE,CAT,ACT,ACE,"), 2, "PLANET,PLAN,"), 3,
                        "PLANETS,PLANS,"));
}

// A file of three lines, a blank line and more than 100 lines: saved back
// whole, what the player had kept.
TEST_F(SaveWords, ABrokenFileIsMendedNeverShortened) {
    write("AB.SCR", "CRATE,ACE,\r\n\r\nPLANETS,PLANTS,\r\n");
    SAVEWORDS(true);
    std::string expected = with_line(with_line(fresh_file(), 1, "CRATE,CAT,ACT,ACE,"), 3, "PLANETS,PLANTS,");
    EXPECT_EQ(file_bytes("AB.SCR"), expected);
    write("AB.SCR", fresh_file() + "NOTES,\r\n");
    SAVEWORDS(true);
    EXPECT_EQ(file_bytes("AB.SCR"), with_line(fresh_file(), 1, "CRATE,CAT,ACT,") + "NOTES,\r\n");
}

// A copy that cannot be written (here a folder stands where the temporary
// copy goes, as a full disk or a read-only folder would refuse it): the
// file and the table stay as they were, and the notice says so.
TEST_F(SaveWords, ASaveThatCannotBeWrittenSaysNotSavedAndLeavesTheFileWhole) {
    for (bool quiet : {false, true}) {
        headless_reset();
        DRAWPAGE(1);
        fs::create_directory(SAVE_TEMP);
        EXPECT_FALSE(SAVEWORDS(quiet));
        EXPECT_EQ(save_failure(), "AB.SCR cannot be written: ACCESS DENIED");
        EXPECT_EQ(file_bytes("AB.SCR"), fresh_file()) << quiet;
        EXPECT_EQ(player.progress[1], "CRATE,") << quiet;
        EXPECT_EQ(player.figures[1], "11/0") << quiet;
        EXPECT_EQ(notice(), "  NOT SAVED  ") << quiet;
        ASSERT_EQ(headless_sounds().size(), 1u) << quiet;
        EXPECT_NEAR(headless_sounds()[0].frequency, 800, 0.01) << "BEEP";
        fs::remove(SAVE_TEMP);
    }
    // A temporary copy left by a cut is never read, only replaced.
    write(SAVE_TEMP, "PLANET,JUNK,\r\n");
    SAVEWORDS(true);
    EXPECT_EQ(file_bytes("AB.SCR"), with_line(fresh_file(), 1, "CRATE,CAT,ACT,"));
    EXPECT_FALSE(file_here(SAVE_TEMP));
}

// N during a puzzle with a roster that cannot be read (here one far larger
// than any roster): the puzzle's words are saved first, and no player
// changes; the game goes on with the puzzle.
TEST_F(SaveWords, ARosterThatCannotBeReadAtNSavesThePuzzleFirst) {
    const std::string roster = "AB\r\n" + std::string(2 << 20, 'x');
    write(ROSTER_FILE, roster);
    ROSTER();
    EXPECT_EQ(file_bytes("AB.SCR"), with_line(fresh_file(), 1, "CRATE,CAT,ACT,"));
    EXPECT_EQ(file_bytes(ROSTER_FILE), roster);
    EXPECT_FALSE(roster_flags.player_changed);
    EXPECT_EQ(player.initials, "AB");
    EXPECT_TRUE(flags.puzzle_started);
    EXPECT_EQ(word_count(puzzle.found), 2);
}
