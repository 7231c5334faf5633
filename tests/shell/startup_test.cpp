// The real game in the scripted runner: the title, the main screen, the
// sound toggle, the quit confirmation and the window's close button.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/headless/testing.h"
#include "platform/services.h"
#include "game/tiles.h"
#include "shell/startup.h"
#include "tests/support/scenario.h"
#include "toolkit/celltext.h"
#include "toolkit/getfont.h"
#include "toolkit/pcx.h"
#include "toolkit/programfont.h"

namespace {

constexpr double CLICK_MS = 0.2 * TICK_MS;

// Clicks of the loop and the puzzle (200 Hz, 0.2 tick), not the title tones.
std::vector<Sound> clicks(const GameRun& run) {
    std::vector<Sound> found;
    for (const Sound& s : tones_at(run, 200))
        if (std::abs(s.ms - CLICK_MS) < 0.05) found.push_back(s);
    return found;
}

}  // namespace

TEST(Title, SixTonesTwoTicksApartAfterTwoSecondsAndTheMainScreenAfterAboutThree) {
    // The roster's closing tone as player 1 is chosen marks the main screen.
    GameRun run = play_game("");
    ASSERT_EQ(run.exit_code, 0);
    std::vector<Sound> title = tones_at(run, 200);
    ASSERT_GE(title.size(), 6u);
    // Two waits of one second (18 tick changes each, the first partial).
    EXPECT_GE(title[0].start_ms, 2 * 17 * TICK_MS);
    EXPECT_LE(title[0].start_ms, 2 * 18 * TICK_MS + 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(title[i].ms, 0.1 * TICK_MS, 0.01) << "tone " << i;
        if (i > 0) {
            double gap = title[i].start_ms - title[i - 1].start_ms;
            EXPECT_GT(gap, title[i - 1].ms + TICK_MS) << "tone " << i;        // WAITTICKS 2:
            EXPECT_LE(gap, title[i - 1].ms + 2 * TICK_MS + 1) << "tone " << i;  // 1 to 2 ticks
        }
    }
    std::vector<Sound> c = tones_at(run, 350);
    ASSERT_EQ(c.size(), 1u);
    // After the last tone: WAITTICKS 2, 2 and 3; the whole title about 3 s.
    EXPECT_GT(c[0].start_ms, title[5].start_ms + 4 * TICK_MS);
    EXPECT_LE(c[0].start_ms, title[5].start_ms + 8 * TICK_MS + 5);
    EXPECT_LT(c[0].start_ms, 3200);
}

TEST(MainScreen, TheBackgroundTheMenuInTwoColumnsAndTheWhiteFrame) {
    // The shot comes before the roster opens over the main screen.
    GameRun run = run_game("shot main\n");
    ASSERT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.shots.count("main"), 1u);

    // The same screen drawn here from the positions the menu is known by.
    struct Item {
        int x, y;
        const char* text;
    };
    const Item menu[] = {
        {25, 265, "<C>hoose Word"},        {240, 265, "<S>end to Printer"},
        {25, 279, "<P>ossible Words"},     {240, 279, "<N>ew Player"},
        {25, 293, "<D>ictionary Options"}, {240, 293, "<I>nput Word"},
        {25, 307, "<T>oggle Sound"},       {240, 307, "k<O>rvel Software"},
        {25, 322, "<G>ame Directions"},    {240, 322, "<Q>uit Lexaton"},
    };
    headless_reset();
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(run.dir.c_str()), 0);
    program_font_table() = empty_font_table();
    int16_t error = 0;
    GETFONT(program_font_table(), "LEXATON", program_font(), error);
    DRAWPAGE(0);
    SHOWPCX("LEXATON.OV2", 0, 0, error);
    ASSERT_EQ(chdir(here), 0);
    for (const Item& item : menu) {
        font_text(item.text, item.x + 1, item.y + 1, 0, 1);
        font_text(item.text, item.x, item.y, 11, 1);
    }
    BOX(0, 0, 639, 349, 15);
    const uint8_t* expected = page_pixels(0);
    const Page& seen = run.shots["main"];
    int differ = 0;
    for (int i = 0; i < PAGE_BYTES; ++i) differ += seen[i] != expected[i];
    EXPECT_EQ(differ, 0) << "pixels that differ from the main screen";
    // The menu is in colour 11 over its shadow.
    int ink = 0;
    for (int x = 25; x < 200; ++x) ink += pixel(seen, x, 322 + 5) == 11;
    EXPECT_GT(ink, 0);
}

TEST(SoundToggle, OffWithoutATone_OnWithThe300HzTone_ScreenUnchanged) {
    // Lower case t works as T. The clicks of C show the setting in force.
    GameRun run = play_game(
        "shot before\nkey t\nshot off\nkey C\nkey Esc\nkey T\nshot on\nkey C\nkey Esc\n");
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.shots["off"], run.shots["before"]);
    EXPECT_EQ(run.shots["on"], run.shots["before"]);
    std::vector<Sound> on = tones_at(run, 300);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_NEAR(on[0].ms, 0.5 * TICK_MS, 0.01);
    std::vector<Sound> c = clicks(run);
    ASSERT_EQ(c.size(), 1u) << "the C with sound off clicked, or the one with sound on did not";
    EXPECT_GT(c[0].start_ms, on[0].start_ms + 17 * TICK_MS);  // after WAITSECONDS 1
}

TEST(Quit, AnswerNReturnsExactlyTheScreenBeforeQ) {
    GameRun run = play_game(
        "key C\nkey Enter\nkey Space\nshot before\nkey q\nshot asking\nkey x\nkey Down\nkey n\n"
        "shot after\n");
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.shots["after"], run.shots["before"]);
    const Page& asking = run.shots["asking"];
    // The double frame around rows 7-10, columns 7-45, black on cyan.
    EXPECT_EQ(cell_row(asking, 6, 6, 1, 0), "\xC9");
    EXPECT_EQ(cell_row(asking, 6, 46, 1, 0), "\xBB");
    EXPECT_EQ(cell_row(asking, 11, 6, 1, 0), "\xC8");
    EXPECT_EQ(cell_row(asking, 11, 46, 1, 0), "\xBC");
    EXPECT_EQ(cell_row(asking, 8, 6, 1, 0), "\xBA");
    EXPECT_EQ(pixel(asking, 8 * 6 + 4, 14 * 8 + 12), 11);
    std::vector<Sound> asked = tones_at(run, 400);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0].ms, 0.3 * TICK_MS, 0.01);
}

TEST(Quit, AnswerYEndsTheProgramAtOnce) {
    // Nothing after the answer is read: the C would click.
    GameRun run = play_game("key Q\nkey y\nkey C\nkey Enter\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(tones_at(run, 400).size(), 1u);
    EXPECT_TRUE(clicks(run).empty());
}

TEST(Quit, NoToneWithSoundOff) {
    GameRun run = play_game("key T\nkey Q\nkey N\nkey Q\nkey Y\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(tones_at(run, 400).empty());
}

TEST(CloseButton, EndsTheGameFromTheMainScreenAndFromADialog) {
    // What follows the close would switch the sound off and on again, with
    // the 300 Hz tone, had the game gone on.
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"", "key T\nkey T\n"},                        // the main screen
        {"key C\n", "key Esc\nkey T\nkey T\n"},        // the picker
        {"key Q\n", "key N\nkey T\nkey T\n"},          // the quit confirmation
        {"key G\n", "key Esc\nkey T\nkey T\n"},        // the viewer
        {"key C\nkey Enter\n", "key T\nkey T\n"},     // a puzzle
    };
    for (const Case& c : cases) {
        GameRun run = play_game(std::string(c.before) + "close\n" + c.after);
        EXPECT_EQ(run.exit_code, 0) << c.before;
        EXPECT_TRUE(tones_at(run, 300).empty()) << c.before << "went on after the close";
    }
}

TEST(Title, TheFinishedTitleStaysOnPage1WhileThePage0MainScreenIsShown) {
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    std::string dir = game_copy();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    auto load_font = [] {
        program_font_table() = empty_font_table();
        int16_t error = 0;
        GETFONT(program_font_table(), "LEXATON", program_font(), error);
    };
    // The title as its places are known, without the words (their box is
    // filled again at the end) and without the credit line.
    headless_reset();
    load_font();
    DRAWPAGE(0);
    int16_t error = 0;
    SHOWPCX("LEXATON.OV1", 0, 0, error);
    FILLBOX(594, 230, 633, 292, 0);
    FILLBOX(0, 0, 157, 300, 0);
    FRAMEBOX(183, 28, 435, 296, 14, 14, 0, 0);
    font_text("PRESENTS", 220, 81, 4, 2);
    font_text("PRESENTS", 219, 80, 12, 2);
    TEXTCELL("v1.1", 4, 37, 0, 14);
    font_text("LEXATON", 227, 139, 1, 2);
    font_text("LEXATON", 226, 138, 9, 2);
    FILLBOX(220, 170, 410, 202, 14);
    Page expected(page_pixels(0), page_pixels(0) + PAGE_BYTES);

    headless_reset();
    load_font();
    STARTUP();
    Page title(page_pixels(1), page_pixels(1) + PAGE_BYTES);
    ASSERT_EQ(chdir(here), 0);
    // The blank tile and the empty name plate kept from start-up.
    ASSERT_EQ(BLANKIMAGE.size(), 2u + 32 * 23);
    EXPECT_EQ(BLANKIMAGE[0], 32);
    EXPECT_EQ(BLANKIMAGE[1], 23);
    EXPECT_EQ(std::count(BLANKIMAGE.begin() + 2, BLANKIMAGE.end(), 0), 32 * 23);
    ImageBuffer plate;
    GETIMAGE(148, 105, 274, 136, plate);  // page 0: the main screen
    EXPECT_EQ(NAMEPLATE, plate);
    EXPECT_EQ(NAMEPLATE[0], 127);
    EXPECT_EQ(NAMEPLATE[1], 32);
    EXPECT_EQ(shown_page(), 0);
    EXPECT_EQ(drawing_page(), 0);
    EXPECT_EQ(palette_register(2), 0);
    EXPECT_EQ(palette_register(3), 7);
    EXPECT_EQ(palette_register(5), 0);
    EXPECT_EQ(palette_register(4), 4);  // the others as the display sets them
    // Only the credit differs: colour 4 from (198, 210), one line of size 1.
    int credit = 0, elsewhere = 0;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            uint8_t got = pixel(title, x, y);
            if (got == pixel(expected, x, y)) continue;
            if (got == 4 && x >= 198 && x < 435 && y >= 210 && y < 226) ++credit;
            else ++elsewhere;
        }
    EXPECT_GT(credit, 0) << "no credit line";
    EXPECT_EQ(elsewhere, 0) << "pixels of the title that differ from its known places";
}
