// Playing by presses: each script is played twice on fresh copies of the
// same folder, once with the runner's tap lines and once with the keys a
// keyboard player would press there, and both runs must show the same
// screens and leave the same files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace {

// A tap at (x, y) and the key lines it stands for; x < 0: lines both
// scripts share (shots, typing).
struct Step {
    int x, y;
    std::string keys;
    int lines = 0;  // a scroll of that many lines instead of a tap
};
Step shared(const std::string& lines) { return {-1, -1, lines}; }
// The wheel or a swipe at (x, y), lines towards the list's end (negative:
// its top), and the keys it stands for.
Step scroll(int x, int y, int lines, const std::string& keys) { return {x, y, keys, lines}; }

std::string script_of(const std::vector<Step>& steps, bool taps) {
    std::string script;
    for (const Step& s : steps) {
        if (s.x < 0 || !taps) script += s.keys;
        else if (s.lines == 0) script += "tap " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
        else script += "scroll " + std::to_string(s.x) + " " + std::to_string(s.y) + " " + std::to_string(s.lines) + "\n";
    }
    return script;
}

std::string keys(int n, const char* key) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += std::string("key ") + key + "\n";
    return lines;
}

// The middle of tile k of the puzzle's row.
Step tile(int k, const std::string& lines) { return {80 + 33 * (k - 1) + 16, 156, lines}; }
// The middle of row i of the list picker.
Step row(int i, const std::string& lines) { return {480, 14 * (i + 1) + 7, lines}; }

struct Played {
    GameRun taps, keys;
};

Played play_both(const std::vector<Step>& steps, std::string (*folder)()) {
    return {run_game(script_of(steps, true), folder()), run_game(script_of(steps, false), folder())};
}

void expect_same(const Played& p, const std::vector<std::string>& shots, const std::vector<std::string>& files) {
    EXPECT_EQ(p.taps.exit_code, p.keys.exit_code) << p.taps.output;
    for (const std::string& name : shots) {
        ASSERT_TRUE(p.keys.shots.count(name)) << name;
        ASSERT_TRUE(p.taps.shots.count(name)) << "no shot " << name << " of the taps";
        EXPECT_TRUE(p.taps.shots.at(name) == p.keys.shots.at(name)) << "shot " << name;
    }
    for (const std::string& name : files) {
        const std::string at = name == "printer.txt" ? "/" + name : "";
        if (!at.empty()) EXPECT_EQ(file_bytes(p.taps.out + at), file_bytes(p.keys.out + at)) << name;
        else EXPECT_EQ(file_bytes(p.taps.dir + "/" + name), file_bytes(p.keys.dir + "/" + name)) << name;
    }
}

// The same tones in the same order. Their moments may differ by a few
// milliseconds: a tap queues all its keys at once, as type-ahead, where the
// key lines come one a poll.
void expect_same_tones(const Played& p) {
    ASSERT_EQ(p.taps.sounds.size(), p.keys.sounds.size());
    for (size_t i = 0; i < p.keys.sounds.size(); ++i) {
        EXPECT_NEAR(p.taps.sounds[i].frequency, p.keys.sounds[i].frequency, 0.01) << i;
        EXPECT_NEAR(p.taps.sounds[i].start_ms, p.keys.sounds[i].start_ms, 50) << i;
    }
}

std::string two_players() { return game_with_players({"AB", "CD"}); }
std::string one_player() { return game_with_players({"AB"}); }

TEST(Presses, APuzzlePlayedByTapsOnThePlayerTheMenuTheListTheTilesAndTheWord) {
    const std::vector<Step> steps = {
        {220, 161, "key 2\n"},                    // " 2 = CD" on the roster
        {40, 271, "key C\n"},                     // <C>hoose Word
        row(3, keys(2, "Down")), shared("shot picked\n"),
        row(3, "key Enter\n"), shared("shot chosen\n"),  // the highlighted row chooses
        // DIME from MEDICAL's tiles 3, 4, 1 and 2.
        tile(3, keys(2, "Right") + "key Space\n"), tile(4, "key Right\nkey Space\n"),
        tile(1, keys(3, "Left") + "key Space\n"), tile(2, "key Right\nkey Space\n"), shared("shot taken\n"),
        tile(2, ""),                              // a used tile takes no press
        {200, 205, "key Down\n"}, shared("shot checked\n"),  // the typed word checks it
        tile(1, "key Space\n"), tile(2, "key Right\nkey Space\n"), tile(3, "key Right\nkey Space\n"),
        {300, 251, "key Down\n"}, shared("shot hint-checked\n"),  // Arrow Down=Check Word
        {40, 286, "key P\n"},                     // <P>ossible Words
        {480, 230, "key PgDn\n"}, shared("shot paged\n"),  // the frame below the list
        row(5, keys(4, "Down")), shared("shot moved\n"),
        {480, 20, "key PgUp\n"}, shared("shot unpaged\n"),  // the frame above
        scroll(480, 100, 20, keys(20, "Down")), scroll(480, 100, -3, keys(3, "Up")), shared("shot wheeled\n"),
        {310, 251, "key Esc\n"}, shared("shot back\n"),     // <Esc>=Exit
        {260, 328, "key Q\n"}, {165, 126, "key Y\n"},       // <Q>uit Lexaton, <Y>es
    };
    const Played p = play_both(steps, two_players);
    ASSERT_EQ(p.keys.exit_code, 0) << p.keys.output;
    expect_same(p, {"picked", "chosen", "taken", "checked", "hint-checked", "paged", "moved", "unpaged", "wheeled", "back"},
                {"CD.SCR", "AB.SCR", "LEXATON.PLR"});
    // The word was found (its jingle played), and the taps played the same
    // tones as the keys.
    EXPECT_EQ(master_words_of(p.keys.dir)[3], "MEDICAL");
    EXPECT_FALSE(tones_at(p.taps, 261.63).empty());
    expect_same_tones(p);
}

TEST(Presses, TheDirectionsScrollByHalvesAndFramesAndTheEscHintLeaves) {
    const std::vector<Step> steps = {
        {220, 145, "key 1\n"},
        {40, 328, "key G\n"}, shared("shot d0\n"),  // <G>ame Directions
        {300, 250, "key Down\n"}, shared("shot d1\n"),
        {300, 314, "key PgDn\n"}, shared("shot d2\n"),
        {300, 100, "key Up\n"}, shared("shot d3\n"),
        {300, 20, "key PgUp\n"}, shared("shot d4\n"),
        scroll(300, 200, 4, keys(4, "Down")), shared("shot d5\n"),
        {450, 328, "key Esc\n"}, shared("shot back\n"),  // <ESC> TO EXIT
    };
    const Played p = play_both(steps, one_player);
    expect_same(p, {"d0", "d1", "d2", "d3", "d4", "d5", "back"}, {});
    EXPECT_FALSE(p.keys.shots.at("d1") == p.keys.shots.at("d0"));
    EXPECT_FALSE(p.keys.shots.at("d2") == p.keys.shots.at("d1"));
}

TEST(Presses, AWordAddedToTheDictionaryAndAPlayerAddedByTheirHints) {
    // The question "Add  ZQXJ  to dictionary ? (Y/N)" from cell column 23
    // of row 18: its "(Y" from its 27th character.
    const int yes_x = 8 * (23 - 1) + 8 * 27 + 4, yes_y = 14 * 17 + 7;
    const std::vector<Step> steps = {
        {220, 145, "key 1\n"},
        {40, 299, "key D\n"},                              // <D>ictionary Options
        {180, 161, "key A\n"}, shared("type zqxj\nkey Enter\n"),  // < A >dd Words
        {yes_x, yes_y, "key Y\n"}, shared("shot added\nkey Enter\n"),
        {260, 285, "key N\n"}, {165, 241, "key A\n"},       // <N>ew Player, <A>dd Player
        shared("type ef\nkey Enter\nshot roster\n"),
        {430, 241, "key E\n"},                             // <E>xit
    };
    const Played p = play_both(steps, one_player);
    expect_same(p, {"added", "roster"}, {"LEXATON.DIC", "LEXATON.PLR", "EF.SCR"});
    EXPECT_TRUE(file_here(p.taps.dir + "/EF.SCR"));
    EXPECT_NE(file_bytes(p.taps.dir + "/LEXATON.DIC"), file_bytes(game_copy() + "/LEXATON.DIC"));
}

TEST(Presses, APrintoutByItsDialogsHintsAndACustomSearchStoppedOnItsTiles) {
    const std::vector<Step> steps = {
        {220, 145, "key 1\n"}, {40, 271, "key C\n"}, row(1, "key Enter\n"),  // INSTEAD
        tile(1, "key Space\n"), tile(2, "key Right\nkey Space\n"), tile(3, "key Right\nkey Space\n"),
        {200, 205, "key Down\n"},                                 // INS checked
        {260, 271, "key S\n"}, {250, 197, "key Y\n"}, shared("shot print-asked\n"),  // <S>end, <Y>ES
        {230, 197, "key P\n"}, shared("shot printed\n"),         // <P>rint
        {260, 299, "key I\n"}, {200, 252, "key C\n"},            // <I>nput Word, <C>ontinue
        shared("type planets\nkey Enter\nwait 2s\n"),
        {200, 155, "key A\n"}, shared("wait 1s\nshot stopped\n"),  // the tiles: the abort key
        {260, 328, "key Q\n"}, {165, 126, "key Y\n"},
    };
    const Played p = play_both(steps, one_player);
    ASSERT_EQ(p.keys.exit_code, 0) << p.keys.output;
    expect_same(p, {"print-asked", "printed", "stopped"}, {"printer.txt", "AB.SCR"});
    EXPECT_NE(file_bytes(p.taps.out + "/printer.txt").find("INS"), std::string::npos);
    expect_same_tones(p);
}

TEST(Presses, APressAnywhereOnTheConsoleIsAKey) {
    // The missing-files screen waits for a key, then the program ends: the
    // shot after the press is never taken.
    const std::vector<Step> steps = {{300, 200, "key Enter\n"}, shared("shot after\n")};
    const Played p = play_both(steps, [] {
        const std::string dir = game_copy();
        std::remove((dir + "/LEXATON.OV7").c_str());
        return dir;
    });
    EXPECT_EQ(p.taps.exit_code, p.keys.exit_code);
    EXPECT_FALSE(p.keys.shots.count("after"));
    EXPECT_FALSE(p.taps.shots.count("after"));
}

}  // namespace
