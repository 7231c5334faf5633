// The words-found panel and the list picker of the right-hand panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/showfound.h"
#include "game/wordlist.h"
#include "platform/headless/testing.h"
#include "players/progress.h"
#include "tests/lists/screen.h"
#include "words/masterwords.h"

namespace {

// The order is kept, so the last entry counts as the newest: of ANT, BEE, CAT the panel shows CAT
// on top as number 3.
WordList words(const std::vector<std::string>& entries) {
    WordList list;
    for (const std::string& entry : entries) add_word(list, entry);
    return list;
}

// Word n of a long test list: two letters that tell its index.
std::string word_for(int n) {
    // The first letter counts whole rounds of 26, the second the place within the round: n = 12
    // gives WAL, n = 99 gives 98 / 26 = 3 and 98 % 26 = 20, so WDU. The words stay distinct up to
    // n = 676.
    return std::string("W") + static_cast<char>('A' + (n - 1) / 26) +
           static_cast<char>('A' + (n - 1) % 26);
}

// A picker row of 21 cells: the text, padded with blanks.
std::string fit_row(std::string text) {
    // resize also cuts a longer text to 21, so an expected row that is too long would lose its end
    // here.
    text.resize(21, ' ');
    return text;
}

// Word n stands at index n, so a word on the screen tells which entry its row was drawn from.
WordList numbered_words(int count) {
    WordList list;
    for (int n = 1; n <= count; ++n) add_word(list, word_for(n));
    return list;
}

// Row e counts down from the newest word, so its number is count - e + 1: of 12 words, row 6 shows
// number 7. The number is padded to two places and takes its colon and blank; the word fills what
// is left of 19. A third digit therefore costs the word one cell, 14 instead of 15.
TEST(PanelRows, NewestOnTopNineteenCharactersBlanksBelowTheFirst) {
    const std::string blanks11(11, ' ');
    WordList twelve = numbered_words(12);
    // Writing to a slot replaces the word without changing the count, so the list still holds 12.
    twelve.slots[12] = "HEATS";
    twelve.slots[7] = "HEAT";
    WordList hundred = numbered_words(100);
    hundred.slots[100] = "HEATER";
    struct Case {
        const char* name;
        WordList list;
        int state;
        int e;
        std::string row;
    } cases[] = {
        {"empty top", WordList(), SHOW_EMPTY, 1, "1 : " + std::string(15, ' ')},
        {"empty below", WordList(), SHOW_EMPTY, 2, blanks11},
        {"one digit", twelve, SHOW_FILLED, 6, "7 : HEAT           "},
        {"two digits", twelve, SHOW_FILLED, 1, "12: HEATS          "},
        {"three digits", hundred, SHOW_FILLED, 1, "100: HEATER        "},
        {"past the oldest", twelve, SHOW_FILLED, 13, blanks11},
        {"long word cut", words({"ABCDEFGHIJKLMNOPQRSTU"}), SHOW_FILLED, 1,
         "1 : ABCDEFGHIJKLMNO"},
        {"nine letters whole", words({"ABCDEFGHI"}), SHOW_FILLED, 1,
         "1 : ABCDEFGHI      "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(showfound_row(c.list, c.state, c.e), c.row) << c.name;
}

// A row is 21 cells: the number padded to three, a colon and a blank, eight cells for the word, a
// blank, and seven for the figure. An empty word is not padded to eight, so in select mode the
// figure of row 130 moves left to one blank after the number.
TEST(PickerRows, NumberWidthsEightLettersAndFigures) {
    WordList list = numbered_words(120);
    list.slots[9] = "ABCDEFGHI";
    list.slots[100] = "CRATE";
    // The figures have more slots than the list has words, so that row 130 can have a figure and
    // no word.
    std::vector<std::string> figures(201);
    figures[9] = "35/12";
    figures[100] = "7/0";
    figures[130] = "9/9";  // beyond the list: the word is empty
    struct Case {
        const char* name;
        PickMode mode;
        int n;
        std::string row;
    } cases[] = {
        {"nine letters to eight", PICK_VIEW, 9, "9  : ABCDEFGH        "},
        {"two digits", PICK_VIEW, 10, "10 : WAJ             "},
        {"ninety-nine", PICK_VIEW, 99, "99 : WDU             "},
        {"three digits", PICK_VIEW, 100, "100: CRATE           "},
        {"past the end", PICK_VIEW, 121, "121: " + std::string(16, ' ')},
        {"figures after the word", PICK_SELECT, 9, "9  : ABCDEFGH 35/12  "},
        {"figures, three digits", PICK_SELECT, 100, "100: CRATE    7/0    "},
        {"no figure yet", PICK_SELECT, 10, "10 : WAJ             "},
        {"past the end, select", PICK_SELECT, 130, "130:  9/9            "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picklist_row(list, c.mode, figures, c.n), c.row) << c.name;
}

class OnScreen : public ::testing::Test {
protected:
    // Each test starts from a fresh page and key queue; tests that draw more than once reset again
    // between cases.
    void SetUp() override { headless_reset(); }
};

// The panel's rows as drawn, cell rows 3-16 from column 57, 9 on 0.
std::vector<std::string> panel_rows() {
    // Panel row e lies on cell row e + 2. Trimming drops the padding, so an unused row compares as
    // an empty string.
    std::vector<std::string> rows;
    for (int e = 1; e <= 14; ++e) rows.push_back(trimmed(cell_text(e + 2, 57, 19, 9, 0)));
    return rows;
}

TEST_F(OnScreen, WordsFoundPanel) {
    // Six more words than the 14 rows hold: numbers 20 to 7 are shown and the six oldest are left
    // out.
    std::vector<std::string> twenty;
    for (int n = 1; n <= 20; ++n) twenty.push_back(word_for(n));
    struct Case {
        const char* name;
        WordList list;
        int state;
        std::string title;
        std::vector<std::string> rows;  // from the top, trimmed
    } cases[] = {
        {"none found", WordList(), SHOW_EMPTY, " WORDS FOUND: 0 ",
         {"1 :", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
        {"three found", words({"ANT", "BEE", "CAT"}), SHOW_FILLED, " WORDS FOUND: 3 ",
         {"3 : CAT", "2 : BEE", "1 : ANT", "", "", "", "", "", "", "", "", "", "", ""}},
        {"twenty found", words(twenty), SHOW_FILLED, " WORDS FOUND: 20 ",
         {"20: WAT", "19: WAS", "18: WAR", "17: WAQ", "16: WAP", "15: WAO", "14: WAN",
          "13: WAM", "12: WAL", "11: WAK", "10: WAJ", "9 : WAI", "8 : WAH", "7 : WAG"}},
    };
    for (const Case& c : cases) {
        headless_reset();
        SHOWFOUND(c.list, c.state);
        // The title follows the "[" of the top line, in 14 on the box's 0.
        EXPECT_EQ(cell_text(2, 56, 1, 9, 0), "[") << c.name;
        EXPECT_EQ(cell_text(2, 57, static_cast<int>(c.title.size()), 14, 0), c.title) << c.name;
        EXPECT_EQ(panel_rows(), c.rows) << c.name;
    }
    // Frame style 0: a plain black area from row 2 to 17, columns 55 to 77,
    // on a page that was not black before.
    headless_reset();
    // On a page filled with colour 4, a black area must have been drawn by SHOWFOUND, and a 4 that
    // remains marks where it stopped.
    FILLBOX(0, 0, 639, 349, 4);
    SHOWFOUND(WordList(), SHOW_EMPTY);
    EXPECT_EQ(cell_text(17, 55, 23, 9, 0), std::string(23, ' '));
    EXPECT_EQ(cell_text(10, 55, 2, 9, 0), "  ");
    // Cells are 8 by 14 pixels and counted from 1, so column 54 ends at pixel 8 * 54 - 1 = 431.
    EXPECT_EQ(POINTCOLOR(8 * 54 - 1, 14 * 9), 4);   // column 54 untouched
    // Pixel 616 is the first of column 78, just right of the panel.
    EXPECT_EQ(POINTCOLOR(8 * 77, 14 * 9), 4);       // column 78 untouched
    // Pixel row 238 is the first of cell row 18, just below the panel.
    EXPECT_EQ(POINTCOLOR(8 * 60, 14 * 17), 4);      // row 18 untouched
}

// However many words a progress line restores, the panel keeps its title
// and the picker its figure column: a count too wide for its room is shown
// in thousands, rounded down, never cut to other digits.
TEST_F(OnScreen, HugeCountsFitTheirRoom) {
    // figure_text takes the number before the slash from here, by puzzle number: 106 for puzzle 1
    // and 35 for puzzle 2.
    POSSIBLECOUNTS.assign(101, std::string());
    POSSIBLECOUNTS[1] = "106";
    POSSIBLECOUNTS[2] = "35";
    WordList masters = words({"CRATE", "HEATS"});
    // The title turns to thousands at 1000, but a figure only when it outgrows its seven cells.
    // 35/1000 just fits and stays whole, while 106/1000 needs eight and becomes 106/1K; 35 follows
    // at 10000.
    struct Case {
        int32_t count;
        std::string title_count, figure_106, figure_35;
    } cases[] = {
        {1, "1", "106/1", "35/1"},
        {99, "99", "106/99", "35/99"},
        {100, "100", "106/100", "35/100"},
        {999, "999", "106/999", "35/999"},
        {1000, "1K", "106/1K", "35/1000"},
        {9999, "9K", "106/9K", "35/9999"},
        {10000, "10K", "106/10K", "35/10K"},
        {40000, "40K", "106/40K", "35/40K"},
    };
    // The list grows from case to case instead of being rebuilt, so the counts in the table must
    // be in ascending order.
    WordList found;
    for (const Case& c : cases) {
        while (word_count(found) < c.count) add_word(found, "ABC");
        const std::string at = std::to_string(c.count);
        headless_reset();
        SHOWFOUND(found, SHOW_FILLED);
        const std::string title = "[ WORDS FOUND: " + c.title_count + " ]";
        // The title is read in three pieces because its brackets have another colour than its
        // text. For a count of 1 it is 18 characters long: the opening bracket in column 56, 16
        // characters from column 57, the closing bracket in column 55 + 18 = 73.
        EXPECT_EQ(cell_text(2, 56, 1, 9, 0) + cell_text(2, 57, static_cast<int>(title.size()) - 2, 14, 0) +
                      cell_text(2, 55 + static_cast<int>(title.size()), 1, 9, 0),
                  title)
            << at;
        // The newest word's number stands whole in the top row.
        EXPECT_EQ(trimmed(cell_text(3, 57, 19, 9, 0)), at + (c.count < 10 ? " : ABC" : ": ABC")) << at;

        std::vector<std::string> figures(201);
        figures[1] = figure_text(1, c.count);
        figures[2] = figure_text(2, c.count);
        EXPECT_EQ(figures[1], c.figure_106) << at;
        EXPECT_EQ(figures[2], c.figure_35) << at;
        EXPECT_EQ(picklist_row(masters, PICK_SELECT, figures, 1), fit_row("1  : CRATE    " + c.figure_106)) << at;
        EXPECT_EQ(picklist_row(masters, PICK_SELECT, figures, 2), fit_row("2  : HEATS    " + c.figure_35)) << at;
    }
    // The counts are global and outlive the test, so they are emptied for whatever runs after it.
    POSSIBLECOUNTS.clear();
}

// Keys are taken in the order given, and must be queued before PICKLIST is called.
void queue(const std::vector<std::pair<int16_t, int16_t>>& keys) {
    for (auto [character, scan] : keys) headless_queue_pair(character, scan);
}

// Each pair is a character code and a scan code. The arrow and page keys have no character, hence
// the 0. A control key's character is its letter's place in the alphabet, E being 5. The picker
// takes Ctrl-E, X, R and C as Up, Down, PgUp and PgDn.
const std::pair<int16_t, int16_t> UP{0, 72}, DOWN{0, 80}, PGUP{0, 73}, PGDN{0, 81},
    ENTER{13, 28}, ESC{27, 1}, CTRL_E{5, 18}, CTRL_X{24, 45}, CTRL_R{18, 19},
    CTRL_C{3, 46};

std::vector<std::pair<int16_t, int16_t>> repeat(std::pair<int16_t, int16_t> key, int times) {
    return std::vector<std::pair<int16_t, int16_t>>(static_cast<size_t>(times), key);
}

// Each part is itself a list, so a single key stands in braces of its own beside the results of
// repeat.
std::vector<std::pair<int16_t, int16_t>> join(
    std::initializer_list<std::vector<std::pair<int16_t, int16_t>>> parts) {
    std::vector<std::pair<int16_t, int16_t>> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// What the picker shows: the index in the top row (read from its number
// text) and the highlighted row, the only one in 2 on 15.
struct PickerView {
    int top = 0;
    // 0 until a highlighted row is found, which is also how picker_view notices a second one.
    int cursor = 0;
};

// The view is read back from the pixels, so it tests what was drawn and not the picker's own
// variables. A '?' in the text read means that a cell does not hold a known character in the
// colours asked for.
PickerView picker_view(const WordList& list) {
    PickerView view;
    std::string first = cell_text(3, 57, 5, 9, 0);
    // The top row is itself highlighted while the cursor is on row 1, so its number may have to be
    // read in the other colours. stoi stops at the first character that is no digit: "9  : " gives
    // 9.
    if (first.find('?') != std::string::npos) first = cell_text(3, 57, 5, 2, 15);
    view.top = std::stoi(first);
    for (int i = 1; i <= 14; ++i) {
        std::string lit = cell_text(i + 2, 57, 21, 2, 15);
        if (lit.find('?') != std::string::npos) {
            // A row that is not highlighted must read cleanly in the plain colours, so one drawn
            // half in each is reported.
            EXPECT_EQ(cell_text(i + 2, 57, 21, 9, 0).find('?'), std::string::npos)
                << "row " << i << " is neither plain nor highlighted";
            continue;
        }
        EXPECT_EQ(view.cursor, 0) << "two highlighted rows";
        view.cursor = i;
        // The row's word belongs to its number.
        int n = std::stoi(lit);
        // Rows past the end of the list have a number but no word. The comparison takes all text
        // after the five number cells, so it suits view mode, where no figure follows the word.
        if (n <= word_count(list)) {
            EXPECT_EQ(trimmed(lit.substr(5)), word_at(list, n));
        }
    }
    return view;
}

// The view is 14 rows high, so the last top index is 100 - 14 + 1 = 87: a seventh page from 85
// stops there instead of going to 99. Up and Down move the highlight first and scroll once it is
// at the edge. Fifteen Downs make 13 moves to row 14 and two scrolls: top 3, word 3 + 14 - 1 = 16.
TEST_F(OnScreen, PickerOverAHundredWords) {
    WordList list = numbered_words(100);
    std::vector<std::string> figures(201);
    struct Case {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> keys;  // ending in Enter or Esc
        // After Enter the result is top + cursor - 1, after Esc 0 wherever the highlight stood. In
        // the control key case seven pages reach 87, two Downs and an Up leave row 2, and a page
        // back gives top 73, so word 74.
        int top, cursor, result;
    } cases[] = {
        {"Esc at once", {ESC}, 1, 1, 0},
        {"Enter at once", {ENTER}, 1, 1, 1},
        {"keypad Enter", {{13, 224}}, 1, 1, 1},
        {"one page down", join({{PGDN}, {ENTER}}), 15, 1, 15},
        {"two pages", join({repeat(PGDN, 2), {ENTER}}), 29, 1, 29},
        {"six pages", join({repeat(PGDN, 6), {ENTER}}), 85, 1, 85},
        {"seventh page stops at the end", join({repeat(PGDN, 7), {ENTER}}), 87, 1, 87},
        {"and stays there", join({repeat(PGDN, 9), {ENTER}}), 87, 1, 87},
        {"last row of the last view", join({repeat(PGDN, 7), repeat(DOWN, 13), {ENTER}}), 87, 14, 100},
        {"Down on that row does nothing", join({repeat(PGDN, 7), repeat(DOWN, 16), {ENTER}}), 87, 14, 100},
        {"Down scrolls to the very end", join({repeat(PGDN, 6), repeat(DOWN, 16), {ENTER}}), 87, 14, 100},
        {"Down past row 14 scrolls", join({repeat(DOWN, 15), {ENTER}}), 3, 14, 16},
        {"Up on row 1 scrolls back", join({{PGDN}, {UP}, {ENTER}}), 14, 1, 14},
        {"Up on row 1 at the top", join({{UP}, {ENTER}}), 1, 1, 1},
        {"Up moves the highlight first", join({{PGDN}, repeat(DOWN, 3), {UP}, {ENTER}}), 15, 3, 17},
        {"pages keep the cursor row", join({repeat(DOWN, 3), {PGDN}, {ENTER}}), 15, 4, 18},
        {"page up", join({repeat(PGDN, 3), {PGUP}, {ENTER}}), 29, 1, 29},
        {"page up not below 1", join({{DOWN}, {PGDN}, {UP}, {UP}, {PGUP}, {ENTER}}), 1, 1, 1},
        {"Esc after moving", join({repeat(PGDN, 2), {DOWN}, {ESC}}), 29, 2, 0},
        {"control keys", join({repeat(CTRL_C, 7), repeat(CTRL_X, 2), {CTRL_E}, {CTRL_R}, {ENTER}}),
         73, 2, 74},
        {"other keys ignored", {{'A', 30}, {0, 59}, {32, 57}, {'x', 45}, {0, 77}, ENTER}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        headless_reset();
        queue(c.keys);
        int result = PICKLIST(list, PICK_VIEW, figures);
        EXPECT_EQ(result, c.result) << c.name;
        // PICKLIST leaves its last view on the page when it returns, so it can still be read here.
        PickerView view = picker_view(list);
        EXPECT_EQ(view.top, c.top) << c.name;
        EXPECT_EQ(view.cursor, c.cursor) << c.name;
    }
}

TEST_F(OnScreen, PickerOverFiveWords) {
    // Fewer words than rows: nothing can scroll, and the highlight must stop at the last word, not
    // at row 14.
    WordList list = words({"ANT", "ANTE", "NET", "TAN", "TEN"});
    std::vector<std::string> figures(161);
    struct Case {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> keys;
        int result;
    } cases[] = {
        {"Down stops at row 5", join({repeat(DOWN, 8), {ENTER}}), 5},
        {"PgDn changes nothing", join({{PGDN}, {ENTER}}), 1},
        {"PgDn then PgUp", join({repeat(DOWN, 2), {PGDN}, {PGUP}, {ENTER}}), 3},
    };
    for (const Case& c : cases) {
        headless_reset();
        queue(c.keys);
        EXPECT_EQ(PICKLIST(list, PICK_VIEW, figures), c.result) << c.name;
        PickerView view = picker_view(list);
        EXPECT_EQ(view.top, 1) << c.name;
        // With the top at 1, the cursor row and the chosen word have the same number.
        EXPECT_EQ(view.cursor, c.result) << c.name;
    }
    // Rows past the list keep their number text and nothing else.
    EXPECT_EQ(cell_text(8, 57, 21, 9, 0), "6  : " + std::string(16, ' '));
    // Row 14 is the last of the picker, on cell row 14 + 2 = 16.
    EXPECT_EQ(cell_text(16, 57, 21, 9, 0), "14 : " + std::string(16, ' '));
}

TEST_F(OnScreen, PickerFramesByMode) {
    WordList list = words({"CRATE", "HEATS"});
    std::vector<std::string> figures(201);
    figures[1] = "35/12";
    figures[2] = "28/0";

    queue({ESC});
    EXPECT_EQ(PICKLIST(list, PICK_SELECT, figures), 0);
    EXPECT_EQ(text_at(26, 245, 46, 14, 0), "Use Arrow Keys   <Enter>=Select   <Esc>=Cancel");
    EXPECT_EQ(cell_text(2, 57, 18, 14, 0), " SELECT WORD  Ps/F");
    EXPECT_EQ(text_at(444, 246, 20, 15, 9), "Ps=Possible  F=Found");
    // This point and the next lie near opposite corners of the legend bar, so both having its
    // colour shows its extent.
    EXPECT_EQ(POINTCOLOR(431, 259), 9);
    EXPECT_EQ(POINTCOLOR(619, 245), 9);
    EXPECT_EQ(cell_text(3, 57, 21, 2, 15), "1  : CRATE    35/12  ");
    EXPECT_EQ(cell_text(4, 57, 21, 9, 0), "2  : HEATS    28/0   ");
    EXPECT_EQ(cell_text(5, 57, 21, 9, 0), "3  : " + std::string(16, ' '));
    EXPECT_EQ(cell_text(2, 56, 1, 15, 0), "[");  // the picker box is white on black

    headless_reset();
    // Colour 4 shows below both what view mode clears, the help strip, and what it leaves alone,
    // the place of the legend.
    FILLBOX(0, 0, 639, 349, 4);
    queue({ENTER});
    EXPECT_EQ(PICKLIST(list, PICK_VIEW, figures), 1);
    EXPECT_EQ(text_at(26, 245, 44, 14, 0), "Use Arrow Keys to Scroll Words    <Esc>=Exit");
    EXPECT_EQ(POINTCOLOR(413, 260), 0);  // the whole help strip is cleared
    EXPECT_EQ(POINTCOLOR(16, 260), 0);
    EXPECT_EQ(cell_text(2, 57, 16, 14, 0), " POSSIBLE WORDS ");
    EXPECT_EQ(POINTCOLOR(500, 250), 4);  // no legend bar in view mode
    // figures[1] still holds 35/12, but view mode leaves the figure out.
    EXPECT_EQ(cell_text(3, 57, 21, 2, 15), "1  : CRATE           ");
}

}  // namespace
