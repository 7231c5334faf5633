// The puzzle's possible words and the statistics panel under the word
// panel. The list itself is shared game state (game/state.h).
#pragma once

#include "game/state.h"

// The possible words of master word k (1-100) from WORDLINES(k), sorted,
// become the possible words (game/state.h).
void LOADPOSSIBLE(int k);
// Counts the list's words by length, draws the panel and sets the total text.
void WORDSTATS(const WordList& list);
