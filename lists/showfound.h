// The words-found panel and the list picker, both in the right-hand panel
// of the main screen (cell rows 3-16, columns 56-76).
#pragma once

#include <string>
#include <vector>

#include "game/wordlist.h"

// SHOWFOUND's state: empty when the caller's count is 0, else filled (the
// custom word search passes 100).
constexpr int SHOW_EMPTY = 0;
constexpr int SHOW_FILLED = 100;
void SHOWFOUND(const WordList& list, int state);

enum PickMode { PICK_SELECT = 1, PICK_VIEW = 2 };
// The index of the highlighted entry on Enter, 0 on Esc. Draws over the main
// screen and restores nothing: the caller saves and restores the page.
// figures: the text beside each entry in select mode (slots from 1).
int PICKLIST(const WordList& list, PickMode mode, const std::vector<std::string>& figures);

// The text of one row, as drawn (for the panel rows 1..14 from the top).
std::string showfound_row(const WordList& list, int state, int row);
std::string picklist_row(const WordList& list, PickMode mode, const std::vector<std::string>& figures, int n);
