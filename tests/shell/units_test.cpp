// The pure pieces of the shell: the title words and the restoring of a
// puzzle's found words from a progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/headless/testing.h"
#include "shell/puzzle.h"
#include "shell/startup.h"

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
        int16_t count = -1;
        restore_found_words(c.line, found, count);
        ASSERT_EQ(count, static_cast<int16_t>(c.words.size())) << c.line;
        ASSERT_GE(found.size(), 161u) << "capacity 160";
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(found[i + 1], c.words[i]) << c.line;
        EXPECT_EQ(found[c.words.size() + 1], "") << c.line;
    }
}
