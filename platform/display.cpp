// What the player sees: the shown page through the palette, or the text
// console drawn with the cell font in grey on black.
#include <algorithm>
#include <cstring>

#include "platform/backend.h"

void render_display_colours(uint8_t* colours) {
    if (!console_active()) {
        std::memcpy(colours, page_pixels(shown_page()), PAGE_BYTES);
        return;
    }
    for (int row = 0; row < CONSOLE_ROWS; ++row) {
        const std::string text = console_text(row + 1);
        for (int col = 0; col < CONSOLE_COLUMNS; ++col) {
            const uint8_t* glyph = cell_glyph(static_cast<unsigned char>(text[col]));
            for (int line = 0; line < 14; ++line)
                for (int bit = 0; bit < 8; ++bit)
                    colours[(row * 14 + line) * SCREEN_W + col * 8 + bit] =
                        (glyph[line] & (0x80 >> bit)) ? 7 : 0;
        }
    }
}

void display_argb(const uint8_t* colours, uint32_t* argb) {
    // The console is grey on black whatever the palette registers hold.
    const bool console = console_active();
    uint32_t lookup[16];
    for (int c = 0; c < 16; ++c)
        lookup[c] = 0xFF000000u | display_rgb(console ? (c == 7 ? 7 : 0) : palette_register(c));
    for (int i = 0; i < PAGE_BYTES; ++i) argb[i] = lookup[colours[i] & 15];
}

void render_display(uint32_t* argb) {
    // The shown page goes through the palette as it stands, with no copy
    // of its colours first: this runs at every present of the window.
    if (!console_active()) {
        display_argb(page_pixels(shown_page()), argb);
        return;
    }
    static uint8_t colours[PAGE_BYTES];
    render_display_colours(colours);
    display_argb(colours, argb);
}

int changed_rects(const uint32_t* before, const uint32_t* after, ScreenRect* rects, int most) {
    int count = 0;
    bool open = false;  // the last rectangle still grows row by row
    for (int y = 0; y < SCREEN_H; ++y) {
        const uint32_t* a = before + y * SCREEN_W;
        const uint32_t* b = after + y * SCREEN_W;
        if (std::memcmp(a, b, SCREEN_W * sizeof(uint32_t)) == 0) {
            open = false;
            continue;
        }
        int x0 = 0, x1 = SCREEN_W - 1;
        while (a[x0] == b[x0]) ++x0;
        while (a[x1] == b[x1]) --x1;
        if (!open && count == most) open = true;  // no room: the last one takes it in
        if (open) {
            ScreenRect& r = rects[count - 1];
            const int right = std::max(r.x + r.w, x1 + 1);
            r.x = std::min(r.x, x0);
            r.w = right - r.x;
            r.h = y + 1 - r.y;
        } else {
            rects[count++] = ScreenRect{x0, y, x1 - x0 + 1, 1};
            open = true;
        }
    }
    return count;
}

int screen_areas(bool whole, const uint32_t* before, const uint32_t* after, ScreenRect* rects, int most) {
    if (!whole) return changed_rects(before, after, rects, most);
    rects[0] = ScreenRect{0, 0, SCREEN_W, SCREEN_H};
    return 1;
}
