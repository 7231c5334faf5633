// A screen as its places and colours say it should look, drawn in the test
// process over a screen that a run showed, to compare pixel for pixel with
// what the run showed next.
#pragma once

#include <unistd.h>

#include <functional>

#include "platform/headless/testing.h"
#include "platform/services.h"
#include "tests/support/scenario.h"
#include "toolkit/getfont.h"
#include "toolkit/programfont.h"

// The screen under, then whatever draw() draws on it.
inline Page drawn_over(const Page& under, const std::function<void()>& draw) {
    headless_reset();
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(LEXATON_GAME_DIR) != 0) return Page();
    program_font_table() = empty_font_table();
    int16_t error = 0;
    GETFONT(program_font_table(), "LEXATON", program_font(), error);
    if (chdir(here) != 0 || error != 0 || under.size() != static_cast<size_t>(PAGE_BYTES)) return Page();
    ImageBuffer image = {SCREEN_W, SCREEN_H};
    image.insert(image.end(), under.begin(), under.end());
    DRAWPAGE(0);
    PUTIMAGE(0, 0, image);
    draw();
    return Page(page_pixels(0), page_pixels(0) + PAGE_BYTES);
}

// Pixels that differ, outside the rectangle left out (an input field's
// blinking cursor).
inline int differing(const Page& a, const Page& b, int x1 = -1, int y1 = -1, int x2 = -1, int y2 = -1) {
    if (a.size() != b.size() || a.size() != static_cast<size_t>(PAGE_BYTES)) return PAGE_BYTES;
    int count = 0;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            if (!(x >= x1 && x <= x2 && y >= y1 && y <= y2)) count += a[y * SCREEN_W + x] != b[y * SCREEN_W + x];
    return count;
}
