// The line input editor.
#pragma once

#include <cstdint>
#include <string>

// All caller variables. result: 13 finished with Enter, 27 with Esc.
void ESINPUTP(std::string& field, int16_t& count, int16_t& classes, int16_t& mode,
              int16_t& fg, int16_t& bg, int16_t& x, int16_t& y, int16_t& result);
// A field as the game's dialogs open it: width blanks edited from an empty
// count in mode 0, taking the classes of characters (1 letters, 2 digits),
// in the colours at (x, y). The field comes back as typed, width characters
// (blanks included); the answer is the key that ended it, KEY_ENTER or
// KEY_ESC.
int16_t edit_field(std::string& field, int width, int classes, int fg, int bg, int x, int y);
// position: the first character of text whose class is in mask (from 1), or 0.
void CHARCLASS(const std::string& text, int16_t mask, int16_t& position);
