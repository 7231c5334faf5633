// Drawing text in a font of the font table. Every heading, prompt, menu and
// message of the game goes through here.
//
// Glyph records are 17 words: 16 row words (bit 15 the leftmost pixel) and
// the advance width. A set bit is painted, a clear bit leaves the page as it
// was, so a second drawing one pixel off gives a shadow without erasing the
// first.
//
// Directions turn the whole text about its starting point (x, y), the top
// left corner of the first character cell in upright text:
//   0  left to right, upright: cell pixel (u, v) lands at (x + u, y + v);
//   1  downward, turned 90 degrees clockwise: at (x - v, y + u), so the
//      glyphs hang to the left of x with their tops facing right;
//   2  leftward, upside down: at (x - u, y - v);
//   3  upward, turned 90 degrees counter-clockwise: at (x + v, y - u).
// u runs along the text (the pen plus the column in the cell) and v down
// the cell; the underline and the filled blank cells turn the same way.
#include "toolkit/printfnt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/services.h"
#include "toolkit/presses.h"

namespace {

uint16_t line_pattern = 0xFFFF;

constexpr int GLYPH_WORDS = 17;
constexpr int TYPE_PROPORTIONAL_FILLED = 174;
constexpr int TYPE_FIXED = 204;
constexpr int TYPE_FIXED_FILLED = 145;

struct Font {
    bool valid = false;
    long base = 0;
    long end = 0;       // last index of the font
    int fixed_advance = 0;
    int offset = 0;     // glyph number = character code + offset
};

int word_at(const FontTable& table, long index) {
    return static_cast<int16_t>(table[static_cast<size_t>(index)]);
}

Font font_of(const FontTable& table, int number) {
    Font f;
    if (number < 2 || number > 10 || table.size() < 2) return f;
    if (number > static_cast<int>(table[1]) + 1) return f;  // not loaded
    if (static_cast<size_t>(number) + 1 >= table.size()) return f;
    f.base = table[static_cast<size_t>(number)];
    f.end = std::min<long>(table[static_cast<size_t>(number) + 1],
                           static_cast<long>(table.size()) - 1);
    if (f.base + GLYPH_WORDS > f.end) return f;  // not even a whole header
    f.fixed_advance = word_at(table, f.base + 1);
    f.offset = word_at(table, f.base + 2);
    if (f.offset == 0) f.offset = -31;
    f.valid = true;
    return f;
}

// The first word of glyph n, or -1 when the font has no such glyph.
long glyph_at(const Font& f, long n) {
    if (n < 0) return -1;
    const long first = f.base + 1 + GLYPH_WORDS * n;
    if (first + GLYPH_WORDS - 1 > f.end) return -1;
    return first;
}

// Walking from (x1, y1) to (x2, y2), step s paints its pixel when bit
// 15 - s mod 16 of the line pattern is set. Straight rows and columns (all
// the font ever draws) skip their off-surface steps at once.
void patterned_line(long x1, long y1, long x2, long y2, int colour) {
    const auto painted = [](long step) { return (line_pattern >> (15 - step % 16)) & 1; };
    if (y1 == y2 || x1 == x2) {
        const bool across = y1 == y2;
        const long fixed = across ? y1 : x1;
        if (fixed < 0 || fixed >= (across ? SCREEN_H : SCREEN_W)) return;
        const long a = across ? x1 : y1;
        const long b = across ? x2 : y2;
        const long limit = across ? SCREEN_W : SCREEN_H;
        const long dir = a <= b ? 1 : -1;
        const long length = (b - a) * dir;  // steps after the first
        // the steps whose pixel lies in 0..limit-1
        long s0 = dir > 0 ? -a : a - (limit - 1);
        long s1 = dir > 0 ? (limit - 1) - a : a;
        s0 = std::max(s0, 0L);
        s1 = std::min(s1, length);
        for (long s = s0; s <= s1; ++s) {
            if (!painted(s)) continue;
            const long at = a + dir * s;
            if (across) pset(static_cast<int>(at), static_cast<int>(fixed), colour & 15);
            else pset(static_cast<int>(fixed), static_cast<int>(at), colour & 15);
        }
        return;
    }
    if (std::max(x1, x2) < 0 || std::min(x1, x2) >= SCREEN_W ||
        std::max(y1, y2) < 0 || std::min(y1, y2) >= SCREEN_H)
        return;
    const long dx = std::abs(x2 - x1);
    const long dy = std::abs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1;
    const long sy = y1 < y2 ? 1 : -1;
    long err = dx - dy;
    long x = x1;
    long y = y1;
    for (long step = 0;; ++step) {
        if (painted(step) && x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H)
            pset(static_cast<int>(x), static_cast<int>(y), colour & 15);
        if (x == x2 && y == y2) break;
        const long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

struct Frame {
    long x0, y0;
    int direction;
    void map(long u, long v, long& px, long& py) const {
        switch (direction) {
        case 1: px = x0 - v; py = y0 + u; break;
        case 2: px = x0 - u; py = y0 - v; break;
        case 3: px = x0 + v; py = y0 - u; break;
        default: px = x0 + u; py = y0 + v; break;
        }
    }
    // The patterned line from cell point (u1, v) to (u2, v), walking in
    // the text's direction, with its off-surface parts skipped at once.
    void line(long u1, long u2, long v, int colour) const {
        long ax, ay, bx, by;
        map(u1, v, ax, ay);
        map(u2, v, bx, by);
        patterned_line(ax, ay, bx, by, colour);
    }
    // Whether any of the cell rectangle u1..u2, v1..v2 is on the surface.
    bool visible(long u1, long u2, long v1, long v2) const {
        long ax, ay, bx, by;
        map(u1, v1, ax, ay);
        map(u2, v2, bx, by);
        return std::max(ax, bx) >= 0 && std::min(ax, bx) < SCREEN_W &&
               std::max(ay, by) >= 0 && std::min(ay, by) < SCREEN_H;
    }
};

// Word i of a row word widened k times: each bit repeated k times, most
// significant first, read back 16 bits at a time.
uint16_t widened_word(uint16_t row, long k, long i) {
    uint16_t w = 0;
    for (int b = 0; b < 16; ++b) {
        const long m = 16 * i + b;  // position in the widened row, 0 leftmost
        const long source = m / k;  // position in the glyph row
        if ((row >> (15 - source)) & 1) w = static_cast<uint16_t>(w | (0x8000u >> b));
    }
    return w;
}

// Glyph rows at pen position pen (cell u), scale k.
void draw_glyph(const FontTable& table, long first, const Frame& frame, long pen,
                long k, int colour) {
    if (!frame.visible(pen, pen + 16 * k - 1, 0, 16 * k - 1)) return;
    long r = 1;  // the row counter
    for (int row = 0; row < 16; ++row) {
        const uint16_t word = table[static_cast<size_t>(first + row)];
        if (word == 0) {
            r += k;
            continue;
        }
        if (k == 1) {
            LINEPATTERN(word);
            frame.line(pen, pen + 15, r - 1, colour);
            r += 1;
            continue;
        }
        if (!frame.visible(pen, pen + 16 * k - 1, r - 1, r - 1 + k - 1)) {
            r += k;
            continue;
        }
        for (long rep = 0; rep < k; ++rep, ++r) {
            if (!frame.visible(pen, pen + 16 * k - 1, r - 1, r - 1)) continue;
            for (long i = 0; i < k; ++i) {
                if (!frame.visible(pen + 16 * i, pen + 16 * i + 15, r - 1, r - 1)) continue;
                const uint16_t w = widened_word(word, k, i);
                if (w == 0) continue;
                LINEPATTERN(w);
                frame.line(pen + 16 * i, pen + 16 * i + 15, r - 1, colour);
            }
        }
    }
}

}  // namespace

void LINEPATTERN(uint16_t pattern) { line_pattern = pattern; }

void PATLINE(int x1, int y1, int x2, int y2, int colour) {
    patterned_line(x1, y1, x2, y2, colour);
}

void PRINTFNT(FontTable& table, const std::string& text, int16_t& x, int16_t& y,
              int16_t& colour, int16_t& font, int16_t& scale, int16_t& underline,
              int16_t& direction) {
    const int16_t start_x = x;
    const int16_t start_y = y;

    // A colour above 15 is a pair: first colour the low 4 bits, second the
    // value divided by 16. A font above 10 is likewise a pair of fonts.
    int first_colour = colour;
    int second_colour = 0;
    if (colour > 15) {
        first_colour = colour % 16;
        second_colour = colour / 16;
    }
    int first_font = font;
    int second_font = font;
    if (font > 10) {
        first_font = font % 16;
        second_font = font / 16;
    }
    Font current = font_of(table, first_font);
    if (!current.valid) return;  // nothing loaded under that number
    Font other = font_of(table, second_font);
    if (!other.valid) other = current;

    if (scale == 0) scale = 1;
    const long k = scale < 1 ? 1 : scale;
    // Read once from the first font, kept when the fonts are exchanged.
    const int type = word_at(table, current.base + 8);
    const long underline_row = static_cast<long>(word_at(table, current.base + 5)) * k;
    const bool fixed = type == TYPE_FIXED || type == TYPE_FIXED_FILLED;
    const bool filled = type == TYPE_PROPORTIONAL_FILLED || type == TYPE_FIXED_FILLED;

    // Spacing mode: underline below -1 gives the space width, direction
    // the number of spaces that get one pixel more.
    bool spacing = false;
    long space_width = 0;
    long extra_pixels = 0;
    if (underline < -1) {
        spacing = true;
        space_width = std::abs(underline);
        extra_pixels = std::abs(direction);
        underline = 0;
        direction = 0;
    }
    const Frame frame{start_x, start_y, (direction >= 1 && direction <= 3) ? direction : 0};

    int pen_colour = first_colour;
    long pen = 0;  // along the text, from the start
    long spaces = 0;
    // Where each character starts, for the key hints of upright text.
    const bool hinted = frame.direction == 0 && may_hold_hints(text);
    std::vector<long> advance;
    if (hinted) advance.assign(text.size() + 1, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        if (hinted) advance[i] = pen;
        const int code = static_cast<unsigned char>(text[i]);
        long n = current.offset + code;
        // Code 27 under the offsets -31 and 1, followed by | or \, exchanges
        // the colours or the fonts; the pair draws nothing.
        if ((n == -4 || n == 28) && i + 1 < text.size() &&
            (text[i + 1] == '|' || text[i + 1] == '\\')) {
            if (text[i + 1] == '|') std::swap(pen_colour, second_colour);
            else std::swap(current, other);
            if (hinted) advance[i + 1] = pen;
            ++i;
            continue;
        }
        if (current.offset == -31 && (n < 1 || n > 96)) n = 1;
        const bool space_char = n == 1 || n == 33;  // code 32 under -31 and 1
        const long first = glyph_at(current, n);
        if (first < 0) continue;  // beyond the end of the font: ignored
        const long glyph_advance = word_at(table, first + 16);

        if (n == 0 || (spacing && space_char)) {
            const long old_pen = pen;
            if (spacing) {
                pen += space_width;
                ++spaces;
                if (spaces <= extra_pixels) pen += 1;
            } else {
                pen += (fixed ? current.fixed_advance : glyph_advance) * k;
            }
            if (filled && pen - 1 >= old_pen && frame.visible(old_pen, pen - 1, 0, 15)) {
                LINEPATTERN(0xFFFF);
                for (long v = 0; v <= 15; ++v) frame.line(old_pen, pen - 1, v, first_colour);
            }
            continue;
        }
        draw_glyph(table, first, frame, pen, k, pen_colour);
        pen += (fixed ? current.fixed_advance : glyph_advance) * k;
    }

    if (underline != 0) {
        LINEPATTERN(0xFFFF);
        frame.line(-2, pen - 2, underline_row, pen_colour);
    }
    if (hinted) {
        advance[text.size()] = pen;
        hint_targets(text, advance, start_x, start_y, static_cast<int>(16 * k));
    }
    x = start_x;
    y = start_y;
}
