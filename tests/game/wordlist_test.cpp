// The counted word list: numbered from 1, in the order the words came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/wordlist.h"

namespace {

std::vector<std::string> words_of(const WordList& list) {
    std::vector<std::string> words;
    for (int32_t k = 1; k <= word_count(list); ++k) words.push_back(word_at(list, k));
    return words;
}

TEST(WordList, CountedFromOneInTheOrderTheWordsCame) {
    WordList list;
    EXPECT_EQ(word_count(list), 0);
    for (const char* word : {"TEN", "ANT", "", "ANTE", "TEN"}) EXPECT_TRUE(add_word(list, word));
    EXPECT_EQ(word_count(list), 5);
    EXPECT_EQ(words_of(list), (std::vector<std::string>{"TEN", "ANT", "", "ANTE", "TEN"}));
    for (int32_t outside : {0, -1, 6, 1 << 30}) EXPECT_EQ(word_at(list, outside), "") << outside;
    EXPECT_TRUE(holds_word(list, "ANTE"));
    EXPECT_FALSE(holds_word(list, "AN"));
    sort_words(list);  // by character codes, a word before the longer ones it begins
    EXPECT_EQ(words_of(list), (std::vector<std::string>{"", "ANT", "ANTE", "TEN", "TEN"}));
    clear_words(list);
    EXPECT_EQ(word_count(list), 0);
    EXPECT_FALSE(holds_word(list, "TEN"));
}

// A fixed table of slots (the master words' 100 of room for 200) as a
// list: up to its last filled slot, the empty ones before it included.
TEST(WordList, ATableOfSlotsUpToItsLastFilledOne) {
    struct Case {
        std::vector<std::string> slots;  // slot 0 unused
        std::vector<std::string> words;
    } cases[] = {
        {{}, {}},
        {{""}, {}},
        {{"", "", "", ""}, {}},
        {{"", "CRATE", "PLANET", "", ""}, {"CRATE", "PLANET"}},
        {{"", "", "PLANET"}, {"", "PLANET"}},
        {{"slot 0", "CRATE"}, {"CRATE"}},
    };
    for (const Case& c : cases) EXPECT_EQ(words_of(word_list_of(c.slots)), c.words) << c.slots.size();
}

}  // namespace
