// Word lists: counted, numbered from 1, never past one limit.
#include "game/wordlist.h"

#include <algorithm>

namespace {
// word_at returns a reference, so its empty answer must outlive the call.
const std::string no_word;
}  // namespace

int32_t word_count(const WordList& list) { return static_cast<int32_t>(list.slots.size()) - 1; }

const std::string& word_at(const WordList& list, int32_t k) {
    return k >= 1 && k <= word_count(list) ? list.slots[static_cast<size_t>(k)] : no_word;
}

bool add_word(WordList& list, const std::string& word) {
    if (word_count(list) >= WORD_LIST_LIMIT) return false;
    list.slots.push_back(word);
    return true;
}

bool holds_word(const WordList& list, const std::string& word) {
    // Starting at begin() + 1 keeps the unused slot 0 from matching a search for an empty word.
    return std::find(list.slots.begin() + 1, list.slots.end(), word) != list.slots.end();
}

// Slot 0 must stay, since word_count is the size less one.
void clear_words(WordList& list) { list.slots.resize(1); }

void sort_words(WordList& list) { std::sort(list.slots.begin() + 1, list.slots.end()); }

WordList word_list_of(const std::vector<std::string>& slots) {
    // With slots 1 to 4 holding "A", "", "B", "", last stops at 3: the inner gap keeps its number.
    size_t last = slots.empty() ? 0 : slots.size() - 1;
    while (last > 0 && slots[last].empty()) --last;
    WordList list;
    for (size_t k = 1; k <= last; ++k) add_word(list, slots[k]);
    return list;
}
