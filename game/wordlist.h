// A word list: slots counted from 1 up to a capacity set by its owner
// (slot 0 unused); slots past the used part are empty strings.
#pragma once

#include <string>
#include <vector>

using WordList = std::vector<std::string>;

// A list with capacity slots 1..capacity, all empty.
WordList make_word_list(int capacity);
// The index of the last non-empty slot, scanning down from the capacity and
// stopping at slot 1: a list with no word has length 1.
int list_length(const WordList& list);
