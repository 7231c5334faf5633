// A list of words as the game keeps them: numbered from 1, in the order
// they came, and counted. A list never writes past itself and its count
// never wraps: it grows as words come, up to one limit far beyond what any
// file of the game holds (a progress file of 16 MB holds fewer than four
// million words), past which a word is refused rather than counted wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t WORD_LIST_LIMIT = 1 << 24;

struct WordList {
    // Slot 0 unused; slots 1..count hold the words.
    std::vector<std::string> slots = std::vector<std::string>(1);
};

int32_t word_count(const WordList& list);
// The word in slot k; "" for a k outside 1..count.
const std::string& word_at(const WordList& list, int32_t k);
// The word into slot count + 1; false, nothing added, at the limit.
bool add_word(WordList& list, const std::string& word);
// Whether one of slots 1..count holds the word.
bool holds_word(const WordList& list, const std::string& word);
void clear_words(WordList& list);
// Slots 1..count into ascending order of character codes, a word before
// any longer word it begins.
void sort_words(WordList& list);
// The filled part of a table of slots (slot 0 unused): slots 1 up to the
// last one that holds something, the empty ones before it included.
WordList word_list_of(const std::vector<std::string>& slots);
