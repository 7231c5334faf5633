// The word puzzle: the choose-word command, the puzzle start and the
// puzzle's own keys. The state is in game/state.h, the tiles in game/tiles.h.
#pragma once

#include <string>

#include "game/wordlist.h"

// Key C: the player picks a master word; true when one was chosen (and its
// tiles are drawn), false when the list was left with Esc.
bool CHOOSEWORD();
// Starts the puzzle on the tiles just drawn.
void PUZZLESTART();

void CURSORLEFT();
void CURSORRIGHT();
void CHOOSELETTER();
void CLEARWORD();
void CHECKWORD();

// The found words saved in a progress line (MASTER,W1,W2,...,), sorted
// into ascending order of character codes; count gets their number.
void restore_found_words(const std::string& progress_line, WordList& found,
                         int16_t& count);
