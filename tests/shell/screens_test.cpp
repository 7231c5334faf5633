// The word list, the statistics panel and the text viewer as the command
// loop opens them, on the game's own files and on small fixtures.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/headless/testing.h"
#include "platform/services.h"
#include "tests/support/scenario.h"
#include "toolkit/programfont.h"
#include "toolkit/getfont.h"
#include "words/masterwords.h"

namespace {

// The static copy is filled on the first call, so a later load that refills MASTERWORDS leaves it
// alone. Entry n sits at index n, which is why the test asks for 101 elements to cover entries 1
// to 100.
const std::vector<std::string>& real_master_words() {
    static const std::vector<std::string> words = [] {
        LOADMASTERWORDS(std::string(LEXATON_GAME_DIR) + "/LEXATON.OV4");
        return MASTERWORDS;
    }();
    return words;
}

// The number is padded to three characters before the colon, as in "7  : ", "42 : " and "100: ",
// so the word starts in the same column on each row.
std::string number_text(int n) {
    return std::to_string(n) + (n < 10 ? "  : " : n <= 99 ? " : " : ": ");
}

}  // namespace

TEST(WordList, PagesThroughTheHundredMasterWordsAndStopsAtTheEnd) {
    const auto& masters = real_master_words();
    ASSERT_GE(masters.size(), 101u);
    std::string script = "shot before\nkey C\nshot view0\n";
    for (int i = 1; i <= 7; ++i) script += "key PgDn\nshot view" + std::to_string(i) + "\n";
    // After the seventh PgDn the highlight is on entry 87, the top row, so thirteen steps bring it
    // to 100 without scrolling.
    for (int i = 0; i < 13; ++i) script += "key Down\n";
    script += "shot last\nkey Down\nshot still\nkey Esc\nshot after\n";
    GameRun run = play_game(script);
    ASSERT_EQ(run.exit_code, 0);

    // PgDn moves the top by 14, so six of them go from 1 to 85. A seventh full step would give 99,
    // but the top stops at 87, where the 14 rows show 87 to 100.
    const int tops[] = {1, 15, 29, 43, 57, 71, 85, 87};
    for (int v = 0; v < 8; ++v) {
        const Page& page = run.shots["view" + std::to_string(v)];
        for (int row = 1; row <= 14; ++row) {
            int n = tops[v] + row - 1;
            // Words are cut to eight letters. The top row of each view is the highlighted one, in
            // colour 2 instead of 9.
            std::string expected = number_text(n) + masters[n].substr(0, 8);
            EXPECT_EQ(cell_row(page, row + 2, 57, static_cast<int>(expected.size()), row == 1 ? 2 : 9),
                      expected)
                << "view " << v << " row " << row;
        }
    }
    const Page& first = run.shots["view0"];
    EXPECT_EQ(cell_row(first, 2, 57, 18, 14), " SELECT WORD  Ps/F");
    EXPECT_EQ(cells_at(first, 26, 245, 46, 14), "Use Arrow Keys   <Enter>=Select   <Esc>=Cancel");
    EXPECT_EQ(cells_at(first, 444, 246, 20, 15), "Ps=Possible  F=Found");
    // The highlight on entry 100 in the last row; Down there does nothing.
    EXPECT_EQ(cell_row(run.shots["last"], 16, 57, 5, 2), "100: ");
    EXPECT_EQ(run.shots["still"], run.shots["last"]);
    // Esc: no word chosen, the main screen as it was.
    EXPECT_EQ(run.shots["after"], run.shots["before"]);
}

TEST(WordList, AShortOrBrokenMasterWordFileOffersOnlyTheWordsItHolds) {
    // Line 2 has no master-word field; the file ends after line 3.
    std::string dir = game_with_players({"AB"}, {{"LEXATON.OV4", master_file({"EATEN,ATE,EAT,", "", "TONE,ONE,"})}});
    GameRun run = play_game(
        "shot before\nkey C\nshot list\nkey Down\nkey Enter\nshot empty\n"
        "key C\nkey Down\nkey Down\nkey Down\nkey Enter\nshot tone\n",
        dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(cell_row(run.shots["list"], 3, 57, 10, 2), "1  : EATEN");
    EXPECT_EQ(cell_row(run.shots["list"], 5, 57, 9, 9), "3  : TONE");
    // Enter on the empty slot starts nothing: still the main screen.
    EXPECT_EQ(run.shots["empty"], run.shots["before"]);
    // Down stops at the last word; TONE is played.
    const Page& tone = run.shots["tone"];
    EXPECT_EQ(cells_at(tone, 25, 245, 10, 14), "<Spacebar>");
    // Tiles start at x 80 and stand 33 pixels apart. Three pixels into the fourth place is x 182,
    // which must be drawn on; the same spot in a fifth place is x 215, which must still be
    // background.
    EXPECT_NE(pixel(tone, 80 + 33 * 3 + 3, 149), 0);  // four tiles
    EXPECT_EQ(pixel(tone, 80 + 33 * 4 + 3, 149), 0);
}

TEST(Statistics, CountsByLengthAnEmptyEntryInTheTotalOnly) {
    // Four words have three letters and ANTE has four. The two commas at the end enclose the empty
    // entry that brings the total to 6.
    std::string dir = game_with_players({"AB"}, {{"LEXATON.OV4", master_file({"EATEN,TEN,NET,ANT,TAN,ANTE,,"})}});
    GameRun run = play_game("key C\nkey Enter\nshot panel\nkey P\nshot list\n", dir);
    ASSERT_EQ(run.exit_code, 0);
    const Page& panel = run.shots["panel"];
    const int counts[] = {4, 1, 0, 0, 0, 0};
    for (int len = 3; len <= 8; ++len) {
        std::string line = std::to_string(len) + " LETTER WORDS: " + std::to_string(counts[len - 3]);
        // The lines are 12 pixels apart while a text cell is 14 high, so just the top 12 rows of
        // each glyph are compared.
        EXPECT_EQ(cells_at(panel, 454, 266 + 12 * (len - 3), static_cast<int>(line.size()), 0, 12), line);
    }
    // The total line in the program font on the blue bar: six entries.
    headless_reset();
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    program_font_table() = empty_font_table();
    int16_t error = 0;
    GETFONT(program_font_table(), "LEXATON", program_font(), error);
    ASSERT_EQ(chdir(here), 0);
    DRAWPAGE(0);
    // The bar goes first, since filling it after the text would cover the text.
    FILLBOX(431, 245, 619, 259, 9);
    font_text("TOTAL WORDS: 6", 444, 243, 15, 1);
    Page expected(page_pixels(0), page_pixels(0) + PAGE_BYTES);
    EXPECT_TRUE(same_region(panel, expected, 431, 245, 619, 259));
    // The empty entry sorts first.
    const Page& list = run.shots["list"];
    const char* rows[] = {"1  : ", "2  : ANT", "3  : ANTE", "4  : NET", "5  : TAN", "6  : TEN", "7  : "};
    for (int r = 0; r < 7; ++r) {
        std::string want = rows[r];
        // Padding to 13 characters, five for the number and eight for the word, makes leftover
        // letters after a short word fail. Row 7 has its number but no word, as there are six
        // entries.
        want.resize(13, ' ');
        EXPECT_EQ(cell_row(list, r + 3, 57, 13, r == 0 ? 2 : 9), want);
    }
}

TEST(Viewer, PagesTheDirectionsByTwentyLinesAndCutsLongLines) {
    std::string text;
    std::vector<std::string> lines;
    for (int i = 1; i <= 45; ++i) {
        std::string line = "LINE " + std::to_string(i);
        if (i == 7) line += " " + std::string(80 - line.size() - 1, 'X');  // 80 characters
        lines.push_back(line);
        text += line + "\r\n";
    }
    text += "\r\n\r\n";  // empty lines at the end are never shown
    std::string dir = game_with_players({"AB"}, {{"LEXATON.OV7", text}});
    GameRun run = play_game(
        "shot before\nkey g\nshot top\nkey PgDn\nshot p1\nkey PgDn\nshot p2\nkey Down\nshot p3\n"
        "key PgUp\nshot u1\nkey PgUp\nshot u2\nkey Enter\nkey Esc\nshot after\n",
        dir);
    ASSERT_EQ(run.exit_code, 0);
    // With 45 lines and 20 rows the last possible top line is 26. PgDn goes from 1 to 21, then
    // stops at 26 instead of 41, and Down stays there; PgUp goes back to 6, then stops at 1.
    const std::pair<const char*, int> views[] = {{"top", 1}, {"p1", 21}, {"p2", 26}, {"p3", 26},
                                                 {"u1", 6},  {"u2", 1}};
    for (auto [shot, first] : views) {
        const Page& page = run.shots[shot];
        for (int row = 1; row <= 20; ++row) {
            // The vector counts from 0 while first and row count from 1, so first 21 with row 1
            // reads lines[20]. The 72nd character is a blank that shows where a long line was cut.
            std::string want = lines[first + row - 2].substr(0, 71);
            want.resize(72, ' ');
            EXPECT_EQ(cell_row(page, row + 2, 5, 72, 15), want) << shot << " row " << row;
        }
    }
    const Page& top = run.shots["top"];
    EXPECT_EQ(cell_row(top, 2, 5, 25, 14), " LEXATON GAME DIRECTIONS ");
    EXPECT_EQ(cell_row(top, 24, 14, 51, 14), "ARROW KEYS/PGUP/PGDWN TO SCROLL       <ESC> TO EXIT");
    EXPECT_EQ(run.shots["after"], run.shots["before"]);
}

TEST(Viewer, TheMakersPageFromAPuzzleRestoresThePuzzle) {
    std::string dir = game_with_players({"AB"}, {{"LEXATON.OV6", "FIRST LINE OF THE PAGE\r\n"}});
    // Space takes a letter before the page opens, so the comparison covers a puzzle already under
    // way.
    GameRun run = play_game("key C\nkey Enter\nkey Space\nshot before\nkey o\nshot page\nkey Esc\nshot after\n", dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(cell_row(run.shots["page"], 2, 5, 38, 14), " KORVEL SOFTWARE LOGIC STRATEGY GAMES ");
    EXPECT_EQ(cell_row(run.shots["page"], 3, 5, 22, 15), "FIRST LINE OF THE PAGE");
    EXPECT_EQ(run.shots["after"], run.shots["before"]);
}

TEST(Commands, SmallLettersActAsCapitalsInBothStates) {
    struct Case {
        const char* before;  // keys that lead to the state
        char letter;
    };
    const Case cases[] = {
        {"", 'C'}, {"", 'G'}, {"", 'O'}, {"", 'Q'},
        {"key C\nkey Enter\n", 'C'}, {"key C\nkey Enter\n", 'P'}, {"key C\nkey Enter\n", 'G'},
        {"key C\nkey Enter\n", 'O'}, {"key C\nkey Enter\n", 'Q'},
    };
    std::map<std::string, Page> waiting;  // the screen before the key, by the keys that led there
    for (const Case& c : cases) {
        Page pages[2];
        for (int small = 0; small < 2; ++small) {
            char key = small ? static_cast<char>(c.letter + 32) : c.letter;
            GameRun run = play_game(std::string(c.before) + "key " + key + "\nshot open\n");
            pages[small] = run.shots["open"];
        }
        // Equal pages would also come from two keys that both do nothing, so the page is compared
        // with the waiting screen too, which is run once per state and kept.
        EXPECT_EQ(pages[0], pages[1]) << c.before << c.letter;
        if (!waiting.count(c.before)) waiting[c.before] = play_game(std::string(c.before) + "shot idle\n").shots["idle"];
        EXPECT_NE(pages[0], waiting[c.before]) << c.letter << " opened nothing";
    }
}

TEST(Commands, IdleStateIgnoresThePuzzleKeysPAndS) {
    // The keypad digits 2, 4 and 6 included; the C at the end shows that the
    // loop still reads its keys.
    GameRun run = play_game(
        "shot before\nkey P\nkey p\nkey S\nkey s\nkey Down\nkey Up\nkey Left\nkey Right\n"
        "key Space\nkey Enter\nkey KeypadEnter\nkey Esc\nkey Keypad2\nkey Keypad4\n"
        "key Keypad6\nshot after\nkey C\n");
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.shots["after"], run.shots["before"]);
    // Equal screens would not reveal a key that was ignored but still made a tone; the count does,
    // being 6 + 1 + 1.
    ASSERT_EQ(run.sounds.size(), 8u) << "the six title tones, the roster's and the click of C only";
    EXPECT_NEAR(run.sounds.back().frequency, 200, 0.01);
    EXPECT_NEAR(run.sounds.back().ms, 0.2 * TICK_MS, 0.01);
}
