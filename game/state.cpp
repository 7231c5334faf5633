// The shared game state and its one reset.
#include "game/state.h"

PuzzleState puzzle;
LoopFlags flags;
PlayerState player;
WordList POSSIBLEWORDS = make_word_list(POSSIBLE_CAPACITY);
int16_t POSSIBLECOUNT = 0;
std::string TOTALTEXT;

void game_reset() {
    puzzle = PuzzleState{};
    flags = LoopFlags{};
    player = PlayerState{};
    POSSIBLEWORDS = make_word_list(POSSIBLE_CAPACITY);
    POSSIBLECOUNT = 0;
    TOTALTEXT.clear();
}
