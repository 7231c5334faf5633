// The shared game state and its one reset.
#include "game/state.h"

#include <utility>

PuzzleState puzzle;
LoopFlags flags;
PlayerState player;
std::string TOTALTEXT;

namespace {
// Internal linkage leaves the set and clear functions below as its only writers.
WordList possible;
}  // namespace

const WordList& possible_words() { return possible; }
void set_possible_words(WordList words) { possible = std::move(words); }
void clear_possible_words() { clear_words(possible); }

// Fresh structs bring back the in-class defaults: sound on, cursor 1, figures 101 empty strings.
void game_reset() {
    puzzle = PuzzleState{};
    flags = LoopFlags{};
    player = PlayerState{};
    clear_possible_words();
    TOTALTEXT.clear();
}
