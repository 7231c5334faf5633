// The possible words of a master word and the statistics panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lists/wordstats.h"
#include "platform/headless/testing.h"
#include "tests/lists/screen.h"
#include "toolkit/getfont.h"
#include "toolkit/programfont.h"
#include "words/masterwords.h"

namespace {

// The master-word field of a line is scrambled: bytes with the top bit set.
const std::string MASTER = "\xC3\xD2\xC1\xD4\xC5";

std::vector<std::string> entries(const WordList& list) {
    return std::vector<std::string>(list.slots.begin() + 1, list.slots.end());
}

TEST(LoadPossible, WordsBetweenCommasSorted) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> words;  // slots 1..count
    } cases[] = {
        {"sorted by codes, shorter first", MASTER + ",TEN,NET,ANT,TAN,ANTE,",
         {"ANT", "ANTE", "NET", "TAN", "TEN"}},
        {"no possible words", MASTER + ",", {}},
        {"two commas in a row", MASTER + ",DOG,,CAT,", {"", "CAT", "DOG"}},
        {"last word without its comma is lost", MASTER + ",TEN,NET", {"TEN"}},
        {"an eight-letter master word", "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8,ABC,", {"ABC"}},
        {"no comma at all", MASTER, {}},
    };
    WORDLINES.assign(101, "");
    for (const Case& c : cases) {
        WORDLINES[42] = c.line;
        LOADPOSSIBLE(42);
        EXPECT_EQ(entries(possible_words()), c.words) << c.name;
        EXPECT_EQ(WORDLINES[42], c.line) << "the line itself is left as it was";
    }
}

TEST(LoadPossible, ReplacesTheListAndNeverGrowsPast160) {
    WORDLINES.assign(101, "");
    std::string many = MASTER + ",";
    for (int i = 0; i < 170; ++i)
        many += std::string{static_cast<char>('Z' - i / 26), static_cast<char>('A' + i % 26), 'X'} + ",";
    WORDLINES[100] = many;
    WORDLINES[1] = MASTER + ",EAT,TEA,";
    LOADPOSSIBLE(100);
    ASSERT_EQ(word_count(possible_words()), 160);
    // The first 160 of the line, sorted: the 10 after them (TEX to TNX) are
    // left out.
    EXPECT_EQ(word_at(possible_words(), 1), "TAX");
    EXPECT_EQ(word_at(possible_words(), 5), "UAX");
    EXPECT_EQ(word_at(possible_words(), 160), "ZZX");
    LOADPOSSIBLE(1);
    EXPECT_EQ(entries(possible_words()), (std::vector<std::string>{"EAT", "TEA"}));
}

class StatsPanel : public ::testing::Test {
protected:
    void SetUp() override { headless_reset(); }
};

// The six length lines as drawn in 0 on 7, each read as long as the line
// expected for it (the 8-letter line hangs below the grey box, so the cells
// after it are not grey).
std::vector<std::string> length_lines(const std::vector<std::string>& expected) {
    std::vector<std::string> lines;
    for (int length = 3; length <= 8; ++length) {
        int count = static_cast<int>(expected[static_cast<size_t>(length - 3)].size());
        lines.push_back(text_at(454, 266 + 12 * (length - 3), count, 0, 7));
    }
    return lines;
}

std::vector<std::string> lines_for(const std::vector<int>& counts) {
    std::vector<std::string> lines;
    for (int length = 3; length <= 8; ++length)
        lines.push_back(std::to_string(length) + " LETTER WORDS: " +
                        std::to_string(counts[static_cast<size_t>(length - 3)]));
    return lines;
}

TEST_F(StatsPanel, CountsByLengthAndTotal) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<int> counts;  // 3 to 8 letters
        std::string total;
    } cases[] = {
        {"the TEN case", MASTER + ",TEN,NET,ANT,TAN,ANTE,", {4, 1, 0, 0, 0, 0}, " 5"},
        {"nothing possible", MASTER + ",", {0, 0, 0, 0, 0, 0}, " 0"},
        {"empty entry counts in the total only", MASTER + ",CAT,,DOG,", {2, 0, 0, 0, 0, 0}, " 3"},
        {"every length, and some of none",
         MASTER + ",AB,ABC,ABCD,ABCDE,ABCDEF,ABCDEFG,ABCDEFGH,ABCDEFGHI,ABCDEFGH,",
         {1, 1, 1, 1, 1, 2}, " 9"},
        {"two-digit counts", MASTER + std::string(",") + [] {
             std::string words;
             for (int i = 0; i < 12; ++i) words += std::string{'A', 'B', static_cast<char>('A' + i)} + ",";
             return words;
         }(),
         {12, 0, 0, 0, 0, 0}, " 12"},
    };
    WORDLINES.assign(101, "");
    for (const Case& c : cases) {
        headless_reset();
        WORDLINES[5] = c.line;
        LOADPOSSIBLE(5);
        WORDSTATS(possible_words());
        std::vector<std::string> expected = lines_for(c.counts);
        EXPECT_EQ(length_lines(expected), expected) << c.name;
        EXPECT_EQ(TOTALTEXT, c.total) << c.name;
    }
}

TEST_F(StatsPanel, CountsTheListsWordsByLength) {
    WordList list;
    for (const char* word : {"ANT", "ANTE", "ANTES", "TEN"}) add_word(list, word);
    WORDSTATS(list);
    std::vector<std::string> expected = lines_for({2, 1, 1, 0, 0, 0});
    EXPECT_EQ(length_lines(expected), expected);
    EXPECT_EQ(TOTALTEXT, " 4");
}

TEST_F(StatsPanel, BoxesAndTheTotalLine) {
    FILLBOX(0, 0, 639, 349, 4);
    // The program font of the game folder, for the total line.
    auto old_dir = std::filesystem::current_path();
    std::filesystem::current_path(LEXATON_GAME_DIR);
    int16_t error = 0;
    program_font_table() = empty_font_table();
    GETFONT(program_font_table(), "LEXATON", program_font(), error);
    std::filesystem::current_path(old_dir);
    ASSERT_EQ(error, 0) << "LEXATON.JFT of the game folder";

    WORDSTATS(WordList());
    // The grey box, corners inclusive; the 8-letter line hangs one pixel
    // below it, on its own grey cell background.
    EXPECT_EQ(POINTCOLOR(424, 265), 7);
    EXPECT_EQ(POINTCOLOR(624, 325), 7);
    EXPECT_EQ(POINTCOLOR(423, 300), 4);
    EXPECT_EQ(POINTCOLOR(625, 300), 4);
    EXPECT_EQ(POINTCOLOR(600, 326), 4);
    EXPECT_EQ(text_at(454, 326, 17, 0, 7), "8 LETTER WORDS: 0");
    // The blue bar under the total line.
    EXPECT_EQ(POINTCOLOR(431, 245), 9);
    EXPECT_EQ(POINTCOLOR(619, 259), 9);
    EXPECT_EQ(POINTCOLOR(430, 250), 4);
    EXPECT_EQ(POINTCOLOR(620, 250), 4);
    EXPECT_EQ(POINTCOLOR(500, 260), 4);
    // "TOTAL WORDS: 0" in white from (444, 243): nothing white left of it or
    // above it, and some white on the bar.
    int white = 0;
    const uint8_t* page = page_pixels(0);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            if (page[y * SCREEN_W + x] == 15) {
                ++white;
                EXPECT_GE(x, 444);
                EXPECT_GE(y, 243);
                EXPECT_LE(y, 264);
            }
    EXPECT_GT(white, 0);
}

}  // namespace
