// The word puzzle: the choose-word command, the puzzle start and the
// puzzle's own keys. The state is in game/state.h, the tiles in game/tiles.h.
#pragma once

#include <string>

// Key C: the player picks a master word; true when one was chosen (and its
// tiles are drawn), false when the list was left with Esc.
bool CHOOSEWORD();
// Starts the puzzle on the tiles just drawn. words_unsaved: the puzzle goes
// on from one whose words found since its last save are still to be saved.
void PUZZLESTART(bool words_unsaved = false);
// The puzzle is over (the command loop's idle state): no puzzle in progress,
// no new word, no found words.
void PUZZLEEND();
// The word to be played: a typed one for the custom word search, or the
// puzzle's own again.
void set_current_master(const std::string& word);

void CURSORLEFT();
void CURSORRIGHT();
void CHOOSELETTER();
void CLEARWORD();
void CHECKWORD();
