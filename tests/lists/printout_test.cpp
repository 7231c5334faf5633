// Key S in the real game: the dialog's three screens, the answers that print
// nothing, a printer that is not ready or refuses the printout, and the
// printout itself, line by line, as printer.txt holds it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/players/roster_screen.h"
#include "tests/support/scenario.h"

namespace {

// PLANETS with 40 possible words, the first master word of the fixture.
const char* const POSSIBLE =
    "ALE,ALES,ANT,ANTE,ANTES,ANTS,APE,APES,APSE,APT,ASP,ASPEN,ATE,EAST,EAT,EATS,ETA,LANE,LANES,LAP,"
    "LAPS,LAPSE,LAST,LATE,LATS,LEA,LEAN,LEANS,LEAP,LEAPS,LEAPT,LEAS,LEAST,LENS,LENT,LEST,LET,LETS,NAP,PLAN,";

// A game folder whose player AB has found these words of PLANETS before.
std::string fixture(const std::vector<std::string>& found) {
    const std::string dir = game_with_players({"AB"}, {{"LEXATON.OV4", master_file({std::string("PLANETS,") + POSSIBLE})}});
    std::string progress = new_progress(dir);
    std::string line = "PLANETS,";
    for (const std::string& word : found) line += word + ",";
    progress.replace(0, progress.find('\r'), line);
    std::ofstream(dir + "/AB.SCR", std::ios::binary) << progress;
    return dir;
}

// Player AB chosen, PLANETS chosen (its saved words come back), then keys.
GameRun play_planets(const std::vector<std::string>& found, const std::string& keys, const std::string& options = "",
                     const std::string& start = "2030-07-04 10:00:00") {
    return run_game("key 1\nkey C\nkey Enter\n" + keys, fixture(found), start, options);
}

std::vector<std::string> printed_lines(const GameRun& run) {
    std::vector<std::string> lines;
    std::istringstream text(file_bytes(run.out + "/printer.txt"));
    std::string line;
    while (std::getline(text, line)) lines.push_back(line);
    return lines;
}

const std::vector<std::string> TWELVE = {"ALE", "ANT", "ANTE", "APE", "APT", "ASP",
                                         "ATE", "EAT", "ETA", "LANE", "LAP", "LATE"};

// The three screens as their places and colours say, over the screen that
// was on view before S.
void dialog_window() {
    text_window(6, 16, 16, 64, 2, 0, 11);
}
void heading() {
    font_text("PRINT WORDS FOUND", 133, 61, 0, 2);
    font_text("PRINT WORDS FOUND", 132, 60, 1, 2);
}
void question() {
    dialog_window();
    heading();
    font_text("(Select Option)", 247, 98, 9, 1);
    font_text("SEND FOUND WORDS TO PRINTER ?", 161, 160, 0, 1);
    font_text("     <Y>ES     <N>O        ", 206, 190, 4, 1);
}
void prepare() {
    dialog_window();
    heading();
    font_text(" PLEASE PREPARE YOUR PRINTER ", 161, 142, 1, 1);
    font_text("       <P>rint      <C>ancel   ", 175, 190, 0, 1);
}
void not_ready() {
    dialog_window();
    font_text(" PLEASE PREPARE YOUR PRINTER ", 161, 132, 1, 1);
}

}  // namespace

// N at the question, C at the prepare question, and any other key at
// either, print nothing and put the screen back as it was; with no word
// found, S opens nothing.
TEST(PrintFound, NoOrCancelPrintsNothingAndLeavesTheScreenAsItWas) {
    struct Case {
        std::vector<std::string> found;
        const char* keys;
        bool dialog;
    };
    const Case cases[] = {
        {TWELVE, "key S\nshot open\nkey N\n", true},
        {TWELVE, "key s\nshot open\nkey P\nkey C\nkey n\n", true},
        {TWELVE, "key S\nshot open\nkey Y\nkey C\n", true},
        {TWELVE, "key s\nshot open\nkey y\nkey Y\nkey N\nkey c\n", true},
        {{}, "key S\nshot open\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        GameRun run = play_planets(c.found, std::string("shot before\n") + c.keys + "shot after\n");
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(run.shots["after"], run.shots["before"]);
        EXPECT_EQ(run.shots["open"] != run.shots["before"], c.dialog);
        EXPECT_EQ(file_bytes(run.out + "/printer.txt"), "");
        EXPECT_TRUE(tones_at(run, 800).empty()) << "no beep";
    }
}

// A printer that is not ready, and one that is found ready but refuses the
// printout at its form feed, give the same: the beep, the notice for two
// seconds and the prepare question again, as often as P is pressed. Once
// the printer is ready, P prints the printout once and the screen comes
// back.
TEST(PrintFound, APrinterNotReadyOrRefusingAsksAgainUntilItPrints) {
    struct Case {
        const char* options;
        const char* first_line;
    };
    const Case cases[] = {{"--printer offline", ""}, {"", "printer refusing\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + c.first_line);
        GameRun run = play_planets(TWELVE,
                                   std::string(c.first_line) +
                                       "shot before\nkey S\nshot question\nkey Y\nshot-at-wait beep\n"
                                       "shot-at-wait notice\nkey P\nkey P\nshot again\nprinter ready\nkey P\n"
                                       "shot after\n",
                                   c.options);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const Page& before = run.shots["before"];
        EXPECT_EQ(differing(run.shots["question"], drawn_over(before, question)), 0);
        EXPECT_EQ(differing(run.shots["beep"], drawn_over(before, prepare)), 0);
        EXPECT_EQ(differing(run.shots["notice"], drawn_over(before, not_ready)), 0);
        EXPECT_EQ(run.shots["again"], run.shots["beep"]);
        EXPECT_EQ(run.shots["after"], before);

        const std::vector<Sound> beeps = tones_at(run, 800);
        ASSERT_EQ(beeps.size(), 2u);
        // The notice stays 36 ticks, the first one partial.
        const double between = beeps[1].start_ms - beeps[0].start_ms - beeps[0].ms;
        EXPECT_GT(between, 35 * TICK_MS);
        EXPECT_LT(between, 36 * TICK_MS + 10);

        const std::vector<std::string> lines = printed_lines(run);
        ASSERT_EQ(lines.size(), 9u + 12u + 1u) << "one printout, none of the refused one";
        EXPECT_EQ(lines[0], "                       LEXATON GAME BY KORVEL SOFTWARE");
        EXPECT_EQ(lines.back(), "\f");
    }
}

// Twelve words found: 9 header lines (three with text), 12 word lines in
// list order, the form feed alone.
TEST(Printout, TwelveWordsUnderTheHeaderThenTheFormFeed) {
    GameRun run = play_planets(TWELVE, "key S\nkey Y\nkey P\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(file_bytes(run.out + "/printer.txt"),
              "                       LEXATON GAME BY KORVEL SOFTWARE\n"
              "\n"
              "\n"
              "          PLAYER: AB             DATE: 07-04-2030\n"
              "\n"
              "\n"
              "          WORD: PLANETS      WORDS FOUND:  12     WORDS POSSIBLE:  40\n"
              "\n"
              "\n"
              "                 1  :  ALE\n"
              "                 2  :  ANT\n"
              "                 3  :  ANTE\n"
              "                 4  :  APE\n"
              "                 5  :  APT\n"
              "                 6  :  ASP\n"
              "                 7  :  ATE\n"
              "                 8  :  EAT\n"
              "                 9  :  ETA\n"
              "                 10 :  LANE\n"
              "                 11 :  LAP\n"
              "                 12 :  LATE\n"
              "\f\n");
}

// The header with 5 of 40 found, and without a chosen player (E at the
// roster), whose word was found in this run; the date is the clock's at the
// printout, month first.
TEST(Printout, TheHeaderNamesThePlayerTheDateTheWordAndTheCounts) {
    struct Case {
        std::string script;
        const char* start;
        const char* line4;
        const char* line7;
    };
    const Case cases[] = {
        {"key 1\nkey C\nkey Enter\n", "2030-07-04 10:00:00", "          PLAYER: AB             DATE: 07-04-2030",
         "          WORD: PLANETS      WORDS FOUND:  5     WORDS POSSIBLE:  40"},
        {"key E\nkey C\nkey Enter\n" + take_letters("PLANETS", "PLAN") + "key Down\n", "2031-12-31 10:00:00",
         "          PLAYER:              DATE: 12-31-2031",
         "          WORD: PLANETS      WORDS FOUND:  1     WORDS POSSIBLE:  40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line4);
        GameRun run = run_game(c.script + "key S\nkey Y\nkey P\n", fixture({"ALE", "ANT", "APE", "EAT", "LAP"}), c.start);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const std::vector<std::string> lines = printed_lines(run);
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[3], c.line4);
        EXPECT_EQ(lines[6], c.line7);
    }
}

// With a hundred and more words the number grows and the separator
// shrinks: every colon is the 21st character, every word starts at the 24th.
TEST(Printout, MoreThanAHundredWordsKeepTheirColonsUnderEachOther) {
    std::vector<std::string> found;  // AAA, AAB, ... already in order
    for (int i = 0; i < 105; ++i)
        found.push_back(std::string("A") + static_cast<char>('A' + i / 26) + static_cast<char>('A' + i % 26));
    GameRun run = play_planets(found, "key S\nkey Y\nkey P\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<std::string> lines = printed_lines(run);
    ASSERT_EQ(lines.size(), 9u + 105u + 1u);
    EXPECT_EQ(lines[6], "          WORD: PLANETS      WORDS FOUND:  105     WORDS POSSIBLE:  40");
    for (int i = 1; i <= 105; ++i) {
        const std::string& line = lines[8 + i];
        SCOPED_TRACE(line);
        EXPECT_EQ(line.substr(0, 20), std::string(17, ' ') + std::to_string(i) + std::string(3 - std::to_string(i).size(), ' '));
        EXPECT_EQ(line.substr(20, 3), ":  ");
        EXPECT_EQ(line.substr(23), found[i - 1]);
    }
    EXPECT_EQ(lines.back(), "\f");
}
