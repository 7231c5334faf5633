// The line input editor.
#pragma once

#include <cstdint>
#include <string>

// All caller variables. result: 13 finished with Enter, 27 with Esc.
void ESINPUTP(std::string& field, int16_t& count, int16_t& classes, int16_t& mode,
              int16_t& fg, int16_t& bg, int16_t& x, int16_t& y, int16_t& result);
// position: the first character of text whose class is in mask (from 1), or 0.
void CHARCLASS(const std::string& text, int16_t mask, int16_t& position);
