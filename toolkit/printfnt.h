// Drawing text in a loaded font on the DRAWPAGE page.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/getfont.h"

// All arguments are the caller's variables: x and y hold their values again
// on return, scale 0 becomes 1, spacing mode clears underline and direction.
void PRINTFNT(FontTable& table, const std::string& text, int16_t& x, int16_t& y,
              int16_t& colour, int16_t& font, int16_t& scale, int16_t& underline,
              int16_t& direction);

// Line pattern for PATLINE: bit 15 first, repeating every 16 pixels.
void LINEPATTERN(uint16_t pattern);
void PATLINE(int x1, int y1, int x2, int y2, int colour);
