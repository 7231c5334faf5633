// Fast text in the PC character set's 8 x 14 cells, framed pixel boxes and
// recolouring, all on the drawing page. Pixels beyond the surface are
// dropped by the page itself.
#include "toolkit/celltext.h"

#include <algorithm>
#include <vector>

#include "platform/services.h"
#include "toolkit/presses.h"

namespace {

constexpr int CELL_W = 8;
constexpr int CELL_H = 14;  // the display's character height throughout

bool transparent(int colour) { return (colour & 0xFF) == 255; }

void fill_rect(int x1, int y1, int x2, int y2, int colour) {
    if (!clip_to_surface(x1, y1, x2, y2)) return;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) pset(x, y, colour);
}

}  // namespace

// Each glyph row is 8 pixels from x on; when x is not a multiple of 8 the
// row straddles two screen bytes and the pixels outside the cell keep their
// colours.
void TEXTAT(const std::string& text, int x, int y, int fg, int bg) {
    if ((fg & 0x80) && (bg & 0x80)) return;  // both transparent: nothing drawn
    const bool skip_fg = transparent(fg);
    const bool skip_bg = transparent(bg);
    if (y >= SCREEN_H || y + CELL_H <= 0) return;
    const long count = static_cast<long>(text.size());
    long first = 0;
    if (x < 0) first = std::min<long>(count, (-static_cast<long>(x)) / CELL_W);
    for (long i = first; i < count; ++i) {
        const long left = x + CELL_W * i;
        if (left >= SCREEN_W) break;
        const uint8_t* glyph = cell_glyph(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
        for (int row = 0; row < CELL_H; ++row) {
            const uint8_t bits = glyph[row];
            for (int j = 0; j < CELL_W; ++j) {
                const bool set = (bits >> (7 - j)) & 1;
                if (set ? skip_fg : skip_bg) continue;
                pset(static_cast<int>(left + j), y + row, (set ? fg : bg) & 15);
            }
        }
    }
    // The key hints of the text take presses where they stand.
    if (may_hold_hints(text)) {
        std::vector<long> advance(text.size() + 1);
        for (size_t i = 0; i <= text.size(); ++i) advance[i] = CELL_W * static_cast<long>(i);
        hint_targets(text, advance, x, y, CELL_H);
    }
}

void TEXTCELL(const std::string& text, int row, int column, int fg, int bg) {
    TEXTAT(text, CELL_W * (column - 1), CELLHEIGHT() * (row - 1), fg, bg);
}

void COLORPAIR(int fg, int bg, int& pair) {
    pair = (fg & 15) + 16 * (bg & 15);
    if (fg & 16) pair |= 128;  // the text display's blinking bit
}

void SPLITPAIR(int& fg, int& bg, int pair) {
    const int byte = pair & 0xFF;
    fg = byte % 16;
    bg = byte / 16;
}

// The frame lies outside the rectangle: bars of t rows above and below,
// reaching w columns past each side, and bars of w columns left and right.
void FRAMEBOX(int x1, int y1, int x2, int y2, int frame_colour, int fill_colour,
              int bar_height, int bar_width) {
    if (fill_colour >= 0) fill_rect(x1, y1, x2, y2, fill_colour);
    const int t = bar_height;
    const int w = bar_width;
    if (t > 0) {
        fill_rect(x1 - w, y1 - t, x2 + w, y1 - 1, frame_colour);
        fill_rect(x1 - w, y2 + 1, x2 + w, y2 + t, frame_colour);
    }
    if (w > 0) {
        fill_rect(x1 - w, y1, x1 - 1, y2, frame_colour);
        fill_rect(x2 + 1, y1, x2 + w, y2, frame_colour);
    }
}

// Both tests look at the colours before the call; a pixel in both sets
// ends in colour B.
void RECOLORBOX(int x1, int y1, int x2, int y2, uint16_t set_a, uint16_t set_b,
                int colour_a, int colour_b) {
    if (!clip_to_surface(x1, y1, x2, y2)) return;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const int old = pget(x, y);
            if ((set_b >> old) & 1) pset(x, y, colour_b);
            else if ((set_a >> old) & 1) pset(x, y, colour_a);
        }
    }
}

void RECOLORCELLS(int row1, int column1, int row2, int column2, uint16_t set_a,
                  uint16_t set_b, int colour_a, int colour_b) {
    const int h = CELLHEIGHT();
    RECOLORBOX(CELL_W * (column1 - 1), h * (row1 - 1), CELL_W * column2 - 1, h * row2 - 1,
               set_a, set_b, colour_a, colour_b);
}

int CELLHEIGHT() { return CELL_H; }
