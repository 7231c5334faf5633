// Small text helpers shared by the list panels, the statistics panel and
// the text viewer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/wordlist.h"

// Slot k of a table of texts (slot 0 unused), or "" when k is outside it.
const std::string& slot_text(const std::vector<std::string>& slots, int k);
// text padded with blanks or cut to exactly width characters.
std::string fit_text(const std::string& text, size_t width);
// "7  : ", "42 : ", "123: ": an entry's number with the colon in its fourth
// place, as the word list and the printout number their words.
std::string entry_number(int n);

// The scrolling keys of the list picker and the text viewer: the cursor
// block (character 0, by scan code) and the control keys that do the same
// on keyboards without one (Ctrl-E, X, R, C).
enum class Scroll { None, Up, Down, PageUp, PageDown };
Scroll scroll_key(int16_t character, int16_t scan);
// The top line after a page up or down of rows lines, kept from 1 to the
// top of the last page (1 when all of last fits on one page).
int page_up(int top, int rows);
int page_down(int top, int last, int rows);
