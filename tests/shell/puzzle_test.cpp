// A whole puzzle in the real game: a master word with a repeated letter,
// found from the game's own master-word file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "lists/wordstats.h"
#include "platform/headless/testing.h"
#include "platform/services.h"
#include "tests/support/scenario.h"
#include "toolkit/pcx.h"
#include "words/dictionary.h"
#include "words/masterwords.h"

namespace {

constexpr double CLICK_MS = 0.2 * TICK_MS;
const double JINGLE[] = {261.63, 293.66, 329.63, 349.23, 392.00};

int tile_left(int k) { return 80 + 33 * (k - 1); }

bool repeats_a_letter(const std::string& word) {
    for (size_t i = 0; i < word.size(); ++i)
        if (word.find(word[i], i + 1) != std::string::npos) return true;
    return false;
}

int16_t look_up(const std::string& word) {
    int16_t code = 0;
    DICTIONARY(word, code);
    return code;
}

// The puzzle played here: master word k with a repeated letter, two of its
// possible words that the dictionary holds (the first using the repeated
// letter twice where there is one) and a three-letter take that it lacks.
struct Chosen {
    int k = 0;
    std::string master, first, second, nonword;
    std::vector<std::string> possible;
};

Chosen choose() {
    Chosen c;
    headless_reset();
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(LEXATON_GAME_DIR) != 0) return c;
    LOADMASTERWORDS("LEXATON.OV4");
    for (int k = 1; k <= 100 && c.k == 0; ++k) {
        const std::string& master = MASTERWORDS[k];
        if (!repeats_a_letter(master)) continue;
        LOADPOSSIBLE(k);
        std::vector<std::string> held;
        for (int i = 1; i <= word_count(possible_words()); ++i) {
            const std::string& w = word_at(possible_words(), i);
            if (w.size() >= 3 && w.size() <= 8 && w != master && look_up(w) == -1) held.push_back(w);
        }
        if (held.size() < 2) continue;
        std::stable_partition(held.begin(), held.end(), [](const std::string& w) { return repeats_a_letter(w); });
        std::string nonword;
        for (size_t a = 0; a < master.size() && nonword.empty(); ++a)
            for (size_t b = 0; b < master.size() && nonword.empty(); ++b)
                for (size_t d = 0; d < master.size() && nonword.empty(); ++d) {
                    if (a == b || b == d || a == d) continue;
                    std::string w{master[a], master[b], master[d]};
                    if (look_up(w) == 0) nonword = w;
                }
        if (nonword.empty()) continue;
        c.k = k;
        c.master = master;
        c.first = held[0];
        c.second = held[1];
        c.nonword = nonword;
        c.possible.assign(possible_words().slots.begin() + 1, possible_words().slots.end());
    }
    dictionary_close();
    if (chdir(here) != 0) c.k = 0;
    return c;
}

const Chosen& chosen() {
    static const Chosen c = choose();
    return c;
}

std::string pick(int k) { return "key C\n" + pick_entry(k) + "key Enter\n"; }

std::string panel_row(int n, const std::string& word) {
    std::string row = std::to_string(n) + (n < 10 ? " " : "") + ": " + word;
    row.resize(19, ' ');
    return row;
}

std::string typed_word(const Page& page) { return cells_at(page, 180, 199, 8, 14); }

}  // namespace

TEST(Puzzle, AWholePuzzleOnAMasterWordWithARepeatedLetter) {
    const Chosen& c = chosen();
    ASSERT_NE(c.k, 0) << "no master word with a repeated letter and two known words";
    const std::string n = std::to_string(c.master.size());
    std::string script = pick(c.k) + "shot start\n";
    // Two letters and none: too short. The master word: the click and no entry.
    script += take_letters(c.master, c.master.substr(0, 2)) + "key Down\nkey Down\n";
    script += take_letters(c.master, c.master) + "shot master\nkey Down\nshot checked\n";
    // A first word, checked with the keypad (2 is Down, 6 Right, 4 Left).
    std::string keypad = take_letters(c.master, c.first);
    for (auto [from, to] : {std::pair{"key Right", "key Keypad6"}, {"key Left", "key Keypad4"}}) {
        for (size_t at; (at = keypad.find(from)) != std::string::npos;)
            keypad.replace(at, std::string(from).size(), to);
    }
    script += keypad + "shot typed\nkey Space\nshot again\nkey Keypad2\nshot found1\n";
    script += take_letters(c.master, c.first) + "key Enter\nshot already\n";
    script += take_letters(c.master, c.master) + "key Down\n";  // a click after the 15 ticks
    script += take_letters(c.master, c.second) + "key Down\nshot found2\n";
    script += take_letters(c.master, c.master.substr(0, 3)) + "key Esc\nshot cleared\n";
    GameRun run = play_game(script);
    ASSERT_EQ(run.exit_code, 0);

    // The tiles in the master word's order, each its letter from the sheet.
    headless_reset();
    int16_t error = 0;
    DRAWPAGE(0);
    SHOWPCX(std::string(LEXATON_GAME_DIR) + "/LEXATON.OV0", 0, 0, error);
    Page sheet(page_pixels(0), page_pixels(0) + PAGE_BYTES);
    const Page& start = run.shots["start"];
    for (size_t t = 0; t < c.master.size(); ++t) {
        int letter = c.master[t] - 'A';
        int cx = letter < 18 ? 1 + 32 * letter : 1 + 32 * (letter - 18);
        int cy = letter < 18 ? 2 : 27;
        int wrong = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 32; ++x)
                wrong += pixel(start, tile_left(t + 1) + x, 145 + y) != pixel(sheet, cx + x, cy + y);
        EXPECT_EQ(wrong, 0) << "tile " << t + 1;
        EXPECT_EQ(pixel(start, tile_left(t + 2) - 1, 150), t == 0 ? 14 : 0) << "frame " << t + 1;
    }
    EXPECT_EQ(pixel(start, tile_left(1) - 1, 150), 14);  // the highlight on tile 1
    EXPECT_EQ(cells_at(start, 25, 245, 48, 14), "<Spacebar>=Choose Letter   Arrow Down=Check Word");
    EXPECT_EQ(cell_row(start, 2, 57, 16, 14), " WORDS FOUND: 0 ");
    EXPECT_EQ(cell_row(start, 3, 57, 19, 9), panel_row(1, ""));
    // The statistics panel counts the possible words by length.
    for (int len = 3; len <= 8; ++len) {
        int count = static_cast<int>(std::count_if(c.possible.begin(), c.possible.end(),
                                                   [&](const std::string& w) { return static_cast<int>(w.size()) == len; }));
        std::string line = std::to_string(len) + " LETTER WORDS: " + std::to_string(count);
        // Lines 12 pixels apart: the next one covers the last two cell rows.
        EXPECT_EQ(cells_at(start, 454, 266 + 12 * (len - 3), static_cast<int>(line.size()), 0, 12), line)
            << len;
    }

    // Every tile taken once: all blank, the master word typed.
    const Page& master = run.shots["master"];
    EXPECT_EQ(typed_word(master).substr(0, c.master.size()), c.master);
    for (size_t t = 1; t <= c.master.size(); ++t) EXPECT_EQ(pixel(master, tile_left(t) + 3, 149), 0);
    // After a check the tiles are back, the highlight on tile 1, the word gone.
    EXPECT_TRUE(same_region(run.shots["checked"], start, 0, 0, 639, 349));

    // Space on a used tile changes nothing.
    EXPECT_EQ(typed_word(run.shots["typed"]).substr(0, c.first.size()), c.first);
    EXPECT_EQ(run.shots["again"], run.shots["typed"]);

    const Page& found1 = run.shots["found1"];
    EXPECT_EQ(cell_row(found1, 2, 57, 16, 14), " WORDS FOUND: 1 ");
    EXPECT_EQ(cell_row(found1, 3, 57, 19, 9), panel_row(1, c.first));
    EXPECT_EQ(run.shots["already"], found1);  // the message came and went
    const Page& found2 = run.shots["found2"];
    EXPECT_EQ(cell_row(found2, 2, 57, 16, 14), " WORDS FOUND: 2 ");
    EXPECT_EQ(cell_row(found2, 3, 57, 19, 9), panel_row(2, c.second));  // the newest on top
    EXPECT_EQ(cell_row(found2, 4, 57, 19, 9), panel_row(1, c.first));
    // Esc after three letters: every tile back, highlight on tile 1.
    EXPECT_TRUE(same_region(run.shots["cleared"], start, 66, 143, 357, 168));
    EXPECT_EQ(typed_word(run.shots["cleared"]), "        ");

    // What was heard, in order, after the pick's click.
    std::vector<Sound> heard;
    for (const Sound& s : run.sounds)
        if (s.start_ms > tones_at(run, 200).at(6).start_ms) heard.push_back(s);
    auto is = [](const Sound& s, double f, double ms) {
        return std::abs(s.frequency - f) < 0.01 && std::abs(s.ms - ms) < 0.05;
    };
    const double buzz = 65.41;
    size_t i = 0;
    // Too short, twice: no look-up yet in the run, so each ends in the buzz,
    // about a second after the check.
    ASSERT_GT(heard.size(), 14u);
    EXPECT_EQ(heard[i].frequency, buzz);
    EXPECT_EQ(heard[i + 1].frequency, buzz);
    double gap = heard[i + 1].start_ms - (heard[i].start_ms + 125);
    EXPECT_GE(gap, 17 * TICK_MS);
    EXPECT_LE(gap, 18 * TICK_MS + 10);
    i += 2;
    // The master word: the click, no look-up; the buzz still follows.
    EXPECT_TRUE(is(heard[i], 200, CLICK_MS));
    EXPECT_EQ(heard[i + 1].frequency, buzz);
    i += 2;
    // The first word: look-up tone, click, jingle; no buzz.
    EXPECT_TRUE(is(heard[i++], 100, CLICK_MS));
    EXPECT_TRUE(is(heard[i++], 200, CLICK_MS));
    for (double f : JINGLE) EXPECT_NEAR(heard[i++].frequency, f, 0.01);
    // The same word again: look-up tone and the longer tone, then 15 ticks
    // before the next key (the master word's click).
    EXPECT_TRUE(is(heard[i++], 100, CLICK_MS));
    EXPECT_TRUE(is(heard[i], 100, 0.5 * TICK_MS));
    double shown = heard[i + 1].start_ms - (heard[i].start_ms + heard[i].ms);
    EXPECT_GE(shown, 14 * TICK_MS);
    EXPECT_LE(shown, 15 * TICK_MS + 40);
    ++i;
    EXPECT_TRUE(is(heard[i++], 200, CLICK_MS));
    EXPECT_NE(heard[i].frequency, buzz);  // the last look-up found its word
    EXPECT_TRUE(is(heard[i++], 100, CLICK_MS));
    EXPECT_TRUE(is(heard[i++], 200, CLICK_MS));
    for (double f : JINGLE) EXPECT_NEAR(heard[i++].frequency, f, 0.01);
    // Esc is silent; the end of the script closes the window, which saves
    // the new words with the notice's 21 tones.
    for (double f = 100; f <= 500; f += 20) {
        ASSERT_LT(i, heard.size());
        EXPECT_TRUE(is(heard[i++], f, 0.2 * TICK_MS)) << f;
    }
    EXPECT_EQ(i, heard.size());
}

TEST(Puzzle, TheBuzzFollowsEveryCheckWhileTheLastLookUpOfTheRunFailed) {
    const Chosen& c = chosen();
    ASSERT_NE(c.k, 0);
    GameRun run = play_game(pick(c.k) + take_letters(c.master, c.nonword) + "key Down\nshot after\n" +
                       "key Down\n" + take_letters(c.master, c.first) + "key Down\nkey Down\n");
    ASSERT_EQ(run.exit_code, 0);
    double after_pick = tones_at(run, 200).at(6).start_ms;
    std::vector<double> f;
    for (const Sound& s : run.sounds)
        if (s.start_ms > after_pick) f.push_back(std::round(s.frequency * 100) / 100);
    // Non-word: look-up, buzz. Too short: buzz. Word: look-up, click,
    // jingle. Too short again: silent.
    std::vector<double> expected = {100, 65.41, 65.41, 100, 200, 261.63, 293.66, 329.63, 349.23, 392.00};
    // The close at the end of the script saves the word: the notice's tones.
    for (double n = 100; n <= 500; n += 20) expected.push_back(n);
    EXPECT_EQ(f, expected);
    EXPECT_EQ(cell_row(run.shots["after"], 2, 57, 16, 14), " WORDS FOUND: 0 ");
}

// Choosing the word being played again saves its words first, so the
// puzzle starts again with every word found so far, and the tiles fresh.
TEST(Puzzle, ChoosingTheWordBeingPlayedAgainKeepsItsWords) {
    const Chosen& c = chosen();
    ASSERT_NE(c.k, 0);
    GameRun run = play_game(pick(c.k) + "shot fresh\n" + take_letters(c.master, c.first) +
                       "key Down\nkey Right\nkey Space\n" + pick(c.k) + "shot again\n");
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_TRUE(same_region(run.shots["again"], run.shots["fresh"], 66, 143, 357, 205)) << "the tiles come back";
    EXPECT_EQ(cell_row(run.shots["again"], 2, 57, 16, 14), " WORDS FOUND: 1 ");
    const std::string row = cell_row(run.shots["again"], 3, 57, 19, 9);
    EXPECT_EQ(row.substr(0, 4 + c.first.size()), "1 : " + c.first) << row;
}

TEST(Puzzle, EscInTheWordListLeavesThePuzzleUntouched) {
    const Chosen& c = chosen();
    ASSERT_NE(c.k, 0);
    // One letter taken before the list, the next one after it.
    std::string two = take_letters(c.master, c.first.substr(0, 2));
    size_t first_space = two.find("key Space\n") + 10;
    GameRun run = play_game(pick(c.k) + take_letters(c.master, c.first) + "key Down\n" +
                       two.substr(0, first_space) + "shot before\n" +
                       "key c\nkey PgDn\nkey Down\nkey Esc\nshot after\n" +
                       two.substr(first_space) + "shot more\n");
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.shots["after"], run.shots["before"]);
    EXPECT_EQ(typed_word(run.shots["more"]).substr(0, 2), c.first.substr(0, 2));
}

TEST(Puzzle, PossibleWordsListsTheSortedWordsAndRestoresTheScreen) {
    const Chosen& c = chosen();
    ASSERT_NE(c.k, 0);
    GameRun run = play_game(pick(c.k) + "shot before\nkey p\nshot list\nkey Esc\nshot after\n");
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.shots["after"], run.shots["before"]);
    const Page& list = run.shots["list"];
    EXPECT_EQ(cell_row(list, 2, 57, 16, 14), " POSSIBLE WORDS ");
    EXPECT_TRUE(std::is_sorted(c.possible.begin(), c.possible.end()));
    for (int row = 1; row <= 14 && row <= static_cast<int>(c.possible.size()); ++row) {
        std::string number = std::to_string(row) + (row < 10 ? "  : " : " : ");
        std::string word = c.possible[row - 1].substr(0, 8);
        EXPECT_EQ(cell_row(list, row + 2, 57, 5 + word.size(), row == 1 ? 2 : 9), number + word);
    }
    std::vector<Sound> c200 = tones_at(run, 200);
    EXPECT_NEAR(c200.back().ms, CLICK_MS, 0.01);  // the click before the list
}

TEST(Puzzle, CrateTheCursorStopsAtBothEndsAndOnlyAnotherOrderOfItsLettersCounts) {
    // The dictionary holds CRATE as well as TRACE; a two-word fixture list.
    std::string dir = game_with_players({"AB"}, {{"LEXATON.OV4", master_file({"CRATE,ACT,CAT,TRACE,"})}});
    std::string keys_right, keys_left;
    for (int i = 0; i < 7; ++i) keys_right += "key Right\n", keys_left += "key Left\n";
    GameRun run = play_game(pick(1) + "shot start\n" + keys_right + "shot right\n" + keys_left +
                               "shot left\nkey Right\nkey Right\nkey Esc\nshot esc\n" +
                               take_letters("CRATE", "CRATE") + "key Down\nshot master\n" +
                               take_letters("CRATE", "TRACE") + "key Down\nshot trace\n",
                           dir);
    ASSERT_EQ(run.exit_code, 0);
    // The highlight's top edge over tile k (frame k spans x(k) - 1 to x(k + 1) - 1).
    auto lit = [](const Page& page) {
        std::vector<int> on;
        for (int k = 1; k <= 8; ++k)
            if (pixel(page, tile_left(k) + 16, 144) == 14) on.push_back(k);
        return on;
    };
    EXPECT_EQ(lit(run.shots["start"]), std::vector<int>{1});
    EXPECT_EQ(lit(run.shots["right"]), std::vector<int>{5}) << "Right stops on the last tile";
    EXPECT_EQ(pixel(run.shots["right"], tile_left(6) + 16, 144), 0) << "no frame past the word";
    EXPECT_EQ(run.shots["left"], run.shots["start"]) << "Left stops on tile 1";
    EXPECT_EQ(run.shots["esc"], run.shots["start"]) << "Esc with nothing taken: highlight to tile 1";

    EXPECT_EQ(cell_row(run.shots["master"], 2, 57, 16, 14), " WORDS FOUND: 0 ");
    EXPECT_TRUE(same_region(run.shots["master"], run.shots["start"], 0, 0, 639, 349));
    const Page& trace = run.shots["trace"];
    EXPECT_EQ(cell_row(trace, 2, 57, 16, 14), " WORDS FOUND: 1 ");
    EXPECT_EQ(cell_row(trace, 3, 57, 19, 9), panel_row(1, "TRACE"));

    // After the pick's click: the master word clicks and is not looked up
    // (no look-up yet, so the buzz follows); TRACE is looked up and found.
    std::vector<double> f;
    for (const Sound& s : run.sounds)
        if (s.start_ms > tones_at(run, 200).at(6).start_ms) f.push_back(std::round(s.frequency * 100) / 100);
    std::vector<double> expected = {200, 65.41, 100, 200, 261.63, 293.66, 329.63, 349.23, 392.00};
    for (double n = 100; n <= 500; n += 20) expected.push_back(n);  // the close saves TRACE
    EXPECT_EQ(f, expected);
}
