// Reading text back from page 0 by matching 8 x 14 blocks of pixels against
// the cell font, so the tests see what the player sees.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services.h"

// The character drawn in fg on bg with its top-left pixel at (x, y): '?' when
// a pixel has another colour or no glyph matches. Printable characters are
// tried first, so a blank cell reads as ' '.
inline char glyph_at(int x, int y, int fg, int bg) {
    const uint8_t* page = page_pixels(0);
    uint8_t rows[14];
    for (int r = 0; r < 14; ++r) {
        uint8_t bits = 0;
        for (int c = 0; c < 8; ++c) {
            int px = x + c, py = y + r;
            if (px < 0 || px >= SCREEN_W || py < 0 || py >= SCREEN_H) return '?';
            int colour = page[py * SCREEN_W + px];
            if (colour == fg) bits |= static_cast<uint8_t>(0x80 >> c);
            else if (colour != bg) return '?';
        }
        rows[r] = bits;
    }
    auto matches = [&](int code) {
        const uint8_t* glyph = cell_glyph(code);
        for (int r = 0; r < 14; ++r)
            if (glyph[r] != rows[r]) return false;
        return true;
    };
    for (int code = 32; code < 127; ++code)
        if (matches(code)) return static_cast<char>(code);
    for (int code = 0; code < 256; ++code)
        if (matches(code)) return static_cast<char>(code);
    return '?';
}

// count characters starting at pixel (x, y), 8 pixels apart.
inline std::string text_at(int x, int y, int count, int fg, int bg) {
    std::string text;
    for (int i = 0; i < count; ++i) text += glyph_at(x + 8 * i, y, fg, bg);
    return text;
}

// count characters of cell row `row` from column `column`, both from 1.
inline std::string cell_text(int row, int column, int count, int fg, int bg) {
    return text_at(8 * (column - 1), 14 * (row - 1), count, fg, bg);
}

inline std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
