// The program font: one font table for the whole run, loaded at start-up.
#include "toolkit/programfont.h"

#include "toolkit/printfnt.h"

namespace {

FontTable table = empty_font_table();
int16_t font_number = 0;

}  // namespace

// Both accessors hand out references, so an assignment through them changes what later font_text
// calls draw with.
FontTable& program_font_table() { return table; }
int16_t& program_font() { return font_number; }

void font_text(const std::string& text, int x, int y, int colour, int scale) {
    // PRINTFNT takes int16_t references, so the int arguments need local copies; a scale of 0
    // turned into 1 stays in here.
    int16_t px = static_cast<int16_t>(x);
    int16_t py = static_cast<int16_t>(y);
    int16_t c = static_cast<int16_t>(colour);
    int16_t f = font_number;
    int16_t s = static_cast<int16_t>(scale);
    int16_t underline = 0;
    int16_t direction = 0;
    PRINTFNT(table, text, px, py, c, f, s, underline, direction);
}

void font_text_shadowed(const std::string& text, int x, int y, int colour,
                        int shadow_colour, int scale) {
    // The shadow must go first: drawn second, it would cover parts of the heading where the two
    // overlap.
    font_text(text, x + 1, y + 1, shadow_colour, scale);
    font_text(text, x, y, colour, scale);
}
