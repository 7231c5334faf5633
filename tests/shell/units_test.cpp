// The pure pieces of the shell: the title words; the check's messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>

#include "platform/headless/testing.h"
#include "platform/services.h"
#include "shell/puzzle.h"
#include "shell/startup.h"
#include "game/state.h"
#include "game/tiles.h"
#include "tests/support/scenario.h"
#include "words/dictionary.h"

TEST(TitleWords, ThirtyTwoDifferentWordsMadeFromTheLettersOfTheName) {
    const auto& words = title_words();
    EXPECT_EQ(words.size(), 32u);
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
    for (const std::string& word : words) {
        EXPECT_TRUE(word.size() == 3 || word.size() == 4) << word;
        std::string letters = "LEXATON";
        for (char c : word) {
            size_t at = letters.find(c);
            ASSERT_NE(at, std::string::npos) << word << " needs a letter the name lacks or repeats";
            letters.erase(at, 1);
        }
    }
}

TEST(TitleWords, SixDifferentWordsWhoseOrderChangesFromRunToRun) {
    headless_reset();
    std::set<std::vector<std::string>> orders;
    const auto& words = title_words();
    for (int run = 0; run < 5; ++run) {
        headless_set_clock(2026, 1, 1, 9 * 3600000.0 + run * 60000.0 + run * 137.0);
        std::vector<std::string> six = pick_title_words();
        ASSERT_EQ(six.size(), 6u);
        EXPECT_EQ(std::set<std::string>(six.begin(), six.end()).size(), 6u);
        for (const std::string& word : six)
            EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
        orders.insert(six);
    }
    EXPECT_GT(orders.size(), 1u) << "five runs at different times showed the same words";
}

// The check's messages are put back over the page-0 rectangle they saved
// after their wait, so a run never shows them at a key poll. Drawn with page
// 1 as the drawing page, the message lands on page 1 while the save and the
// restore act on page 0, and the message can be read there afterwards.
TEST(CheckMessages, TextPlaceAndColoursOfTheTooShortAndAlreadyFoundMessages) {
    struct Case {
        const char* typed;
        bool found_before;  // the word is already found-words entry 1
        const char* message;
        int x;
    } cases[] = {
        {"", false, "3 LETTERS OR MORE", 149},
        {"CA", false, "3 LETTERS OR MORE", 149},
        {"CAT", true, "ALREADY FOUND", 163},
    };
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(LEXATON_GAME_DIR), 0);  // the dictionary, read only
    for (const Case& c : cases) {
        headless_reset();
        game_reset();
        puzzle.current_master = "CRATE";
        puzzle.typed = c.typed;
        if (c.found_before) {
            add_word(puzzle.found, "CAT");
        }
        DRAWPAGE(1);
        CHECKWORD();
        DRAWPAGE(0);
        Page drawn(page_pixels(1), page_pixels(1) + PAGE_BYTES);
        int width = static_cast<int>(std::string(c.message).size());
        EXPECT_EQ(cells_at(drawn, c.x, 221, width, 0), c.message) << c.typed;
        int paper = 0;
        for (int y = 221; y < 235; ++y)
            for (int x = c.x; x < c.x + 8 * width; ++x) paper += pixel(drawn, x, y) == 15;
        EXPECT_GT(paper, 8 * width * 14 / 2) << c.typed << ": black on white";
        EXPECT_EQ(pixel(drawn, c.x + 8 * width, 228), 0) << c.typed << ": nothing after it";
        EXPECT_EQ(word_count(puzzle.found), c.found_before ? 1 : 0) << c.typed;
        EXPECT_EQ(puzzle.typed, "") << c.typed;
    }
    dictionary_close();
    ASSERT_EQ(chdir(here), 0);
}
