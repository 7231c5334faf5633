// Word lists: slots 1..capacity, slot 0 unused, empty strings past the end.
#include "game/wordlist.h"

WordList make_word_list(int capacity) {
    if (capacity < 0) capacity = 0;
    return WordList(static_cast<size_t>(capacity) + 1);
}

int list_length(const WordList& list) {
    // The length is where the last word stands, not how many there are: an
    // empty slot in the middle counts, and a list with no word at all is
    // still one long, so the panels always have an entry 1 to show.
    int k = static_cast<int>(list.size()) - 1;
    while (k > 1 && list[static_cast<size_t>(k)].empty()) --k;
    return k < 1 ? 1 : k;
}
