// The word puzzle: the choose-word command, the puzzle start and the
// puzzle's own keys. The state is in game/state.h, the tiles in game/tiles.h.
#pragma once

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
