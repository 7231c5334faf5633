// Framed text windows in cells of the PC character set: every dialog of the
// game opens one.
#include "toolkit/ewindc.h"

#include <algorithm>

#include "toolkit/celltext.h"
#include "toolkit/timing.h"

namespace {

constexpr int CELL_ROWS = 25;
constexpr char SHADE = static_cast<char>(176);
constexpr int DARK_GREY = 8;
constexpr int BLACK = 0;

struct FrameChars {
    unsigned char top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};

// Styles 1-4; style 0 draws the frame ring as blanks.
constexpr FrameChars FRAMES[5] = {
    {32, 32, 32, 32, 32, 32},
    {218, 196, 191, 179, 192, 217},  // single line
    {201, 205, 187, 186, 200, 188},  // double line
    {214, 196, 183, 186, 211, 189},  // double vertical, single horizontal
    {213, 205, 184, 179, 212, 190},  // single vertical, double horizontal
};

struct Extent {
    int top, left, bottom, right;
};

std::string frame_line(unsigned char first, unsigned char fill, unsigned char last, int w) {
    std::string line(static_cast<size_t>(std::max(w, 0)) + 2, static_cast<char>(fill));
    line.front() = static_cast<char>(first);
    line.back() = static_cast<char>(last);
    return line;
}

// The window at one extent: frame, interior, title and shadow.
void draw_window(const Extent& e, int style, int fg, int bg, int shadow, int shadow_a,
                 int shadow_b, int title_colour, const std::string& title) {
    const FrameChars& f = FRAMES[style];
    const int w = e.right - e.left + 1;
    std::string top = frame_line(f.top_left, f.horizontal, f.top_right, w);
    const std::string middle = frame_line(f.vertical, ' ', f.vertical, w);
    const std::string bottom = frame_line(f.bottom_left, f.horizontal, f.bottom_right, w);

    // The title goes in only when it leaves room for the corners and a
    // piece of frame: at most the top line's length less 5.
    const bool titled = !title.empty() && title.size() + 5 <= top.size();
    if (titled) top.replace(1, title.size() + 2, "[" + title + "]");

    TEXTCELL(top, e.top - 1, e.left - 1, fg, bg);
    // Rows below the surface draw nothing; skip them rather than walk them.
    const int last_row = std::min(e.bottom, CELL_ROWS + 1);
    for (int row = std::max(e.top, 0); row <= last_row; ++row)
        TEXTCELL(middle, row, e.left - 1, fg, bg);
    TEXTCELL(bottom, e.bottom + 1, e.left - 1, fg, bg);

    if (titled && title_colour != -1) {
        int tfg = title_colour;
        int tbg = bg;
        if (title_colour >= 33) SPLITPAIR(tfg, tbg, title_colour);
        TEXTCELL(title, e.top - 1, e.left + 1, tfg, tbg);
    }

    const uint16_t set_a = static_cast<uint16_t>(shadow_a);
    const uint16_t set_b = static_cast<uint16_t>(shadow_b);
    if (shadow == -3) {
        // One row down and two columns right.
        RECOLORCELLS(e.top, e.right + 2, e.bottom + 2, e.right + 3, set_a, set_b, DARK_GREY, BLACK);
        RECOLORCELLS(e.bottom + 2, e.left + 1, e.bottom + 2, e.right + 2, set_a, set_b, DARK_GREY,
                     BLACK);
    } else if (shadow == -2) {
        // One row down and two columns left.
        RECOLORCELLS(e.top, e.left - 3, e.bottom + 1, e.left - 2, set_a, set_b, DARK_GREY, BLACK);
        RECOLORCELLS(e.bottom + 2, e.left - 3, e.bottom + 2, e.right - 1, set_a, set_b, DARK_GREY,
                     BLACK);
    } else if (shadow == -1 || shadow > 0) {
        // Shade characters on the cells of the left shadow.
        const std::string side(2, shadow > 127 ? static_cast<char>(shadow) : SHADE);
        const std::string foot(static_cast<size_t>(std::max(e.right - e.left + 3, 0)), side[0]);
        const int sfg = shadow == -1 ? BLACK : shadow_a;
        const int sbg = shadow == -1 ? BLACK : shadow_b;
        const int last = std::min(e.bottom + 1, CELL_ROWS + 1);
        for (int row = std::max(e.top, 0); row <= last; ++row) TEXTCELL(side, row, e.left - 3, sfg, sbg);
        TEXTCELL(foot, e.bottom + 2, e.left - 3, sfg, sbg);
    }
}

}  // namespace

void EWINDC(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right,
            int16_t& style, int16_t& fg, int16_t& bg, int16_t& explode,
            int16_t& shadow, int16_t& shadow_a, int16_t& shadow_b,
            int16_t& title_colour, std::string& title) {
    if (style < 0 || style > 4) style = 0;
    const Extent interior{top, left, bottom, right};

    if (explode == 0) {
        draw_window(interior, style, fg, bg, shadow, shadow_a, shadow_b, title_colour, title);
    } else {
        // The window opens from its centre: 3 columns and 1 row out on each
        // side at every step, drawn each time, until it is whole.
        const int w = right - left + 1;
        const int h = bottom - top + 1;
        Extent e{top + h / 2, left + w / 2, bottom - h / 2, right - w / 2};
        do {
            e.left = std::max(e.left - 3, interior.left);
            e.right = std::min(e.right + 3, interior.right);
            e.top = std::max(e.top - 1, interior.top);
            e.bottom = std::min(e.bottom + 1, interior.bottom);
            draw_window(e, style, fg, bg, shadow, shadow_a, shadow_b, title_colour, title);
            if (explode > 0) WAITLINES(explode);
        } while (e.left != interior.left || e.right != interior.right ||
                 e.top != interior.top || e.bottom != interior.bottom);
    }

    title.clear();
    shadow = 0;
    explode = 0;
}

void text_window(int top, int left, int bottom, int right, int style, int fg, int bg,
                 int title_colour, const std::string& title) {
    int16_t t = static_cast<int16_t>(top), l = static_cast<int16_t>(left);
    int16_t b = static_cast<int16_t>(bottom), r = static_cast<int16_t>(right);
    int16_t s = static_cast<int16_t>(style), f = static_cast<int16_t>(fg), g = static_cast<int16_t>(bg);
    int16_t explode = 0, shadow = 0, shadow_a = 0, shadow_b = 0;
    int16_t tc = static_cast<int16_t>(title_colour);
    std::string text = title;
    EWINDC(t, l, b, r, s, f, g, explode, shadow, shadow_a, shadow_b, tc, text);
}
