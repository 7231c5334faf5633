// The text viewer of the game directions and the maker's page.
#include <optional>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "lists/viewtext.h"
#include "platform/headless/testing.h"
#include "tests/lists/screen.h"
#include "tests/support/work_folder.h"

namespace {

using Key = std::pair<int16_t, int16_t>;
const Key UP{0, 72}, DOWN{0, 80}, PGUP{0, 73}, PGDN{0, 81}, ESC{27, 1}, ENTER{13, 28},
    CTRL_E{5, 18}, CTRL_X{24, 45}, CTRL_R{18, 19}, CTRL_C{3, 46};

// Each test in an empty folder of its own: the viewer reads its file from the
// current folder.
class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        work_.emplace("lists");
    }
    void TearDown() override { work_.reset(); }
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Runs the viewer over the keys, then Esc; gives the 20 rows as drawn
    // (72 cells from column 5, 15 on 1), trimmed.
    static std::vector<std::string> view(TextPage which, const std::vector<Key>& keys) {
        headless_reset();
        for (auto [character, scan] : keys) headless_queue_pair(character, scan);
        headless_queue_pair(ESC.first, ESC.second);
        VIEWTEXT(which);
        std::vector<std::string> rows;
        for (int i = 1; i <= 20; ++i) rows.push_back(trimmed(cell_text(i + 2, 5, 72, 15, 1)));
        return rows;
    }

private:
    std::optional<InWorkFolder> work_;
};

std::string numbered_lines(int count, const std::string& ending) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "LINE " + std::to_string(n) + ending;
    return text;
}

// Rows showing lines first..first+19 of numbered_lines.
std::vector<std::string> showing(int first) {
    std::vector<std::string> rows;
    for (int n = first; n < first + 20; ++n) rows.push_back("LINE " + std::to_string(n));
    return rows;
}

std::vector<Key> times(Key key, int n) { return std::vector<Key>(static_cast<size_t>(n), key); }

TEST_F(Viewer, PagesAndLinesOverFortyFiveLines) {
    // Trailing empty lines are never scrolled into view.
    write("LEXATON.OV7", numbered_lines(45, "\r\n") + "\r\n\r\n\r\n");
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int first;
    } cases[] = {
        {"opens on line 1", {}, 1},
        {"one page down", {PGDN}, 21},
        {"second page stops at the end", {PGDN, PGDN}, 26},
        {"Down at the end does nothing", {PGDN, PGDN, DOWN, DOWN}, 26},
        {"page up from the end", {PGDN, PGDN, PGUP}, 6},
        {"second page up", {PGDN, PGDN, PGUP, PGUP}, 1},
        {"Up at the top does nothing", {UP, PGUP}, 1},
        {"line by line", {DOWN, DOWN, DOWN, UP}, 3},
        {"Down up to the end", times(DOWN, 30), 26},
        {"control keys", {CTRL_C, CTRL_X, CTRL_X, CTRL_E, CTRL_R, CTRL_X, CTRL_C, CTRL_C}, 26},
        {"Enter and other keys ignored", {ENTER, {'A', 30}, {0, 59}, {32, 57}, PGDN}, 21},
    };
    for (const Case& c : cases) EXPECT_EQ(view(TextPage::Directions, c.keys), showing(c.first)) << c.name;
}

TEST_F(Viewer, ShortTextsLongLinesAndLineEnds) {
    std::string eighty;
    for (int i = 0; i < 80; ++i) eighty += static_cast<char>('A' + i % 26);
    // Bare line feeds end lines too; an empty line inside the text is a
    // blank row; the last line needs no ending.
    write("LEXATON.OV7", "FIRST\n\nTHIRD\r\n" + eighty + "\r\nLAST");
    std::vector<std::string> expected(20);
    expected[0] = "FIRST";
    expected[2] = "THIRD";
    expected[3] = eighty.substr(0, 71);
    expected[4] = "LAST";
    for (const std::vector<Key>& keys : {std::vector<Key>{}, std::vector<Key>{PGDN}, std::vector<Key>{DOWN}})
        EXPECT_EQ(view(TextPage::Directions, keys), expected);
    // The 72nd cell of the row is blank, not the 72nd character.
    EXPECT_EQ(cell_text(6, 5 + 71, 1, 15, 1), " ");
}

TEST_F(Viewer, HoldsAtMost169Lines) {
    write("LEXATON.OV6", numbered_lines(200, "\r\n"));
    EXPECT_EQ(view(TextPage::MakersGames, times(PGDN, 12)), showing(150));
    EXPECT_EQ(view(TextPage::MakersGames, times(DOWN, 200)), showing(150));
}

TEST_F(Viewer, FrameTitleAndHelpLine) {
    write("LEXATON.OV7", "DIRECTIONS\r\n");
    write("LEXATON.OV6", "GAMES\r\n");
    struct Case {
        TextPage which;
        std::string title;
        std::string first_row;
    } cases[] = {
        {TextPage::Directions, " LEXATON GAME DIRECTIONS ", "DIRECTIONS"},
        {TextPage::MakersGames, " KORVEL SOFTWARE LOGIC STRATEGY GAMES ", "GAMES"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = view(c.which, {PGDN, DOWN});
        EXPECT_EQ(rows[0], c.first_row);
        EXPECT_EQ(rows[1], "");
        // The single-line frame in 15 on 1 with the title after its "[".
        EXPECT_EQ(cell_text(2, 3, 2, 15, 1), "\xDA[");
        EXPECT_EQ(cell_text(2, 5, static_cast<int>(c.title.size()), 14, 1), c.title);
        EXPECT_EQ(cell_text(2, 78, 1, 15, 1), "\xBF");
        EXPECT_EQ(cell_text(12, 3, 1, 15, 1), "\xB3");
        EXPECT_EQ(cell_text(12, 78, 1, 15, 1), "\xB3");
        EXPECT_EQ(cell_text(23, 3, 2, 15, 1), "\xC0\xC4");
        EXPECT_EQ(cell_text(23, 78, 1, 15, 1), "\xD9");
        EXPECT_EQ(cell_text(24, 14, 51, 14, 1),
                  "ARROW KEYS/PGUP/PGDWN TO SCROLL       <ESC> TO EXIT");
        // The background: blue edge, dark blue field, black line.
        EXPECT_EQ(POINTCOLOR(0, 0), 9);
        EXPECT_EQ(POINTCOLOR(639, 349), 9);
        EXPECT_EQ(POINTCOLOR(6, 4), 1);
        EXPECT_EQ(POINTCOLOR(632, 344), 1);
        EXPECT_EQ(POINTCOLOR(7, 200), 0);
        EXPECT_EQ(POINTCOLOR(631, 343), 0);
        EXPECT_EQ(POINTCOLOR(8, 200), 1);
    }
}

// A text that cannot be shown whole says why in the window, on the line
// after what could be read; it is never shown as if it were empty.
TEST_F(Viewer, FileThatCannotBeReadShowsTheReason) {
    std::vector<std::string> expected(20);
    expected[0] = "LEXATON.OV6 CANNOT BE OPENED: FILE NOT FOUND";
    EXPECT_EQ(view(TextPage::MakersGames, {PGDN, DOWN}), expected);

    // A folder of that name could not be opened as a file.
    std::filesystem::create_directory("LEXATON.OV7");
    std::vector<std::string> rows = view(TextPage::Directions, {});
    EXPECT_EQ(rows[0], "LEXATON.OV7 CANNOT BE OPENED: ACCESS DENIED");
    EXPECT_EQ(rows[1], "");

    // A pipe or a device would hold the viewer or feed it for ever.
    std::filesystem::remove("LEXATON.OV7");
    ASSERT_EQ(mkfifo("LEXATON.OV7", 0600), 0);
    EXPECT_EQ(view(TextPage::Directions, {})[0], "LEXATON.OV7 CANNOT BE OPENED: FILE NOT FOUND");
    std::filesystem::create_symlink("/dev/zero", "LEXATON.OV6");
    EXPECT_EQ(view(TextPage::MakersGames, {})[0], "LEXATON.OV6 CANNOT BE OPENED: FILE NOT FOUND");
}

}  // namespace
