// Fast text in 8 x 14 cells of the PC character set, framed pixel boxes and
// recolouring, all on the DRAWPAGE page.
#pragma once

#include <cstdint>
#include <string>

// fg or bg whose low byte is 255 (-1) is transparent.
void TEXTAT(const std::string& text, int x, int y, int fg, int bg);
void TEXTCELL(const std::string& text, int row, int column, int fg, int bg);
void COLORPAIR(int fg, int bg, int& pair);
void SPLITPAIR(int& fg, int& bg, int pair);
void FRAMEBOX(int x1, int y1, int x2, int y2, int frame_colour, int fill_colour,
              int bar_height, int bar_width);
// Colour sets are masks: bit c stands for colour number c.
void RECOLORBOX(int x1, int y1, int x2, int y2, uint16_t set_a, uint16_t set_b,
                int colour_a, int colour_b);
void RECOLORCELLS(int row1, int column1, int row2, int column2, uint16_t set_a,
                  uint16_t set_b, int colour_a, int colour_b);
int CELLHEIGHT();
