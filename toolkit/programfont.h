// The program font: the one font table of the run and the font number that
// GETFONT gave at start-up, shared by every screen that writes in it.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/getfont.h"

FontTable& program_font_table();
int16_t& program_font();

// PRINTFNT with the program font, underline 0 and direction 0.
void font_text(const std::string& text, int x, int y, int colour, int scale);
// A shadowed heading: first in the shadow colour one pixel right of and
// below the position, then in its own colour at the position.
void font_text_shadowed(const std::string& text, int x, int y, int colour,
                        int shadow_colour, int scale);
