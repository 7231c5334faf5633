// Framed text windows.
#pragma once

#include <cstdint>
#include <string>

// All caller variables, positions in cells (the interior). On return the
// title is "", shadow and explode are 0, and a style outside 0-4 is 0.
void EWINDC(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right,
            int16_t& style, int16_t& fg, int16_t& bg, int16_t& explode,
            int16_t& shadow, int16_t& shadow_a, int16_t& shadow_b,
            int16_t& title_colour, std::string& title);

// A window as most of the game's dialogs open it: no explode, no shadow, and
// a title only where one is given (title_colour -1 leaves the title in the
// frame's colours).
void text_window(int top, int left, int bottom, int right, int style, int fg, int bg,
                 int title_colour = -1, const std::string& title = "");
