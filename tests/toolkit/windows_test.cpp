// Cell text, colour pairs, framed boxes, recolouring and framed windows.
#include "tests/toolkit/support.h"
#include "toolkit/celltext.h"
#include "toolkit/ewindc.h"

namespace {

using toolkit_test::count_colour;
using toolkit_test::page_block;
using toolkit_test::Toolkit;

// Whether the 8 x 14 cell at pixel (x, y) shows the character in fg on bg.
::testing::AssertionResult shows(int x, int y, unsigned char code, int fg, int bg) {
    const uint8_t* glyph = cell_glyph(code);
    for (int r = 0; r < 14; ++r)
        for (int j = 0; j < 8; ++j) {
            const int want = (glyph[r] >> (7 - j)) & 1 ? fg : bg;
            if (pget(x + j, y + r) != want)
                return ::testing::AssertionFailure()
                       << "character " << int(code) << " at " << x << "," << y << ": pixel " << j << "," << r
                       << " is " << pget(x + j, y + r) << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult blank_outside(int x1, int y1, int x2, int y2) {
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            if ((x < x1 || x > x2 || y < y1 || y > y2) && pget(x, y) != 0)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << pget(x, y);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cell_shows(int row, int column, unsigned char code, int fg, int bg) {
    return shows(8 * (column - 1), 14 * (row - 1), code, fg, bg);
}

TEST_F(Toolkit, TextatAtAnyX) {
    FILLBOX(0, 0, 639, 60, 6);
    TEXTAT("A\xdb", 0, 20, 14, 1);
    ASSERT_TRUE(shows(0, 20, 'A', 14, 1));
    ASSERT_TRUE(shows(8, 20, 0xDB, 14, 1));
    ImageBuffer at0;
    GETIMAGE(0, 20, 15, 33, at0);
    for (int x : {3, 5, 13}) {
        FILLBOX(0, 0, 639, 60, 6);
        TEXTAT("A\xdb", x, 20, 14, 1);
        ImageBuffer moved;
        GETIMAGE(x, 20, x + 15, 33, moved);
        EXPECT_EQ(moved, at0) << "x " << x;
        for (int y = 19; y <= 34; ++y) {
            for (int px = 0; px < x; ++px) ASSERT_EQ(pget(px, y), 6) << px << "," << y;
            ASSERT_EQ(pget(x + 16, y), 6);
        }
    }
}

TEST_F(Toolkit, TextTransparency) {
    struct Case { int fg, bg; int glyph_pixels, background_pixels; };
    // Over colour 6: what the glyph bits and the clear bits become.
    const Case cases[] = {
        {14, 1, 14, 1},
        {-1, 1, 6, 1},      // transparent foreground: only the background
        {14, -1, 14, 6},    // transparent background: only the glyph
        {-1, -1, 6, 6},     // both: nothing
        {0x83, 0x85, 6, 6}, // bit 7 set in both low bytes: nothing
        {0x83, 5, 3, 5},    // otherwise the low 4 bits count
        {0x1FF, 2, 6, 2},   // low byte 255
        {30, 17, 14, 1},
    };
    const uint8_t* glyph = cell_glyph('W');
    for (const Case& c : cases) {
        FILLBOX(0, 0, 20, 20, 6);
        TEXTAT("W", 0, 0, c.fg, c.bg);
        for (int r = 0; r < 14; ++r)
            for (int j = 0; j < 8; ++j) {
                const bool set = (glyph[r] >> (7 - j)) & 1;
                ASSERT_EQ(pget(j, r), set ? c.glyph_pixels : c.background_pixels)
                    << "fg " << c.fg << " bg " << c.bg << " at " << j << "," << r;
            }
    }
}

TEST_F(Toolkit, TextcellPlacesByCell) {
    TEXTCELL("Hi", 2, 3, 15, 4);
    EXPECT_TRUE(shows(16, 14, 'H', 15, 4));
    EXPECT_TRUE(cell_shows(2, 4, 'i', 15, 4));
    TEXTCELL("Z", 25, 80, 10, 0);  // the bottom-right cell
    EXPECT_TRUE(shows(632, 336, 'Z', 10, 0));
    EXPECT_EQ(CELLHEIGHT(), 14);
}

TEST(ColourPairs, MadeAndTakenApart) {
    struct Case { int fg, bg, pair; };
    const Case cases[] = {
        {14, 1, 30}, {15, 15, 255}, {0, 0, 0}, {14, 9, 158},
        {30, 1, 158},  // a foreground of 16 or more sets bit 7
        {7, 16 + 2, 39},
    };
    for (const Case& c : cases) {
        int pair = -1;
        COLORPAIR(c.fg, c.bg, pair);
        EXPECT_EQ(pair, c.pair) << c.fg << "," << c.bg;
    }
    struct Split { int pair, fg, bg; };
    const Split splits[] = {{30, 14, 1}, {158, 14, 9}, {256 + 30, 14, 1}, {255, 15, 15}};
    for (const Split& s : splits) {
        int fg = -1, bg = -1;
        SPLITPAIR(fg, bg, s.pair);
        EXPECT_EQ(fg, s.fg) << s.pair;
        EXPECT_EQ(bg, s.bg) << s.pair;
    }
}

TEST_F(Toolkit, FrameboxLiesOutsideTheRectangle) {
    FILLBOX(0, 0, 30, 30, 7);
    FRAMEBOX(10, 10, 14, 12, 4, 2, 2, 3);
    EXPECT_EQ(page_block(6, 7, 18, 15),
              "7777777777777\n"
              "7444444444447\n"
              "7444444444447\n"
              "7444222224447\n"
              "7444222224447\n"
              "7444222224447\n"
              "7444444444447\n"
              "7444444444447\n"
              "7777777777777\n");
    // No fill, no side bars.
    FILLBOX(0, 0, 30, 30, 7);
    FRAMEBOX(10, 10, 14, 12, 4, -1, 1, 0);
    EXPECT_EQ(page_block(9, 8, 15, 14),
              "7777777\n"
              "7444447\n"
              "7777777\n"
              "7777777\n"
              "7777777\n"
              "7444447\n"
              "7777777\n");
}

TEST_F(Toolkit, RecolorboxLooksAtTheColoursBeforeTheCall) {
    struct Case { uint16_t set_a, set_b; int colour_a, colour_b; std::string row; };
    // The row starts as colours 0 1 2 3 4 5.
    const Case cases[] = {
        {1 << 1, 1 << 2, 2, 1, "021345"},          // 1 and 2 exchanged, not both 1
        {1 << 3, 1 << 3, 9, 10, "012A45"},         // the same set: B wins
        {0x003F, 0, 7, 0, "777777"},
        {0, 0, 7, 7, "012345"},
    };
    for (const Case& c : cases) {
        for (int x = 0; x < 6; ++x) FILLBOX(x, 0, x, 2, x);
        FILLBOX(0, 3, 6, 3, 1);
        RECOLORBOX(0, 1, 5, 1, c.set_a, c.set_b, c.colour_a, c.colour_b);
        std::string row = page_block(0, 1, 5, 1);
        row.pop_back();
        for (char& ch : row) if (ch == '.') ch = '0';
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(page_block(0, 0, 5, 0), ".12345\n");  // corners inclusive, nothing more
        EXPECT_EQ(page_block(0, 2, 5, 2), ".12345\n");
    }
    // Whole cells: rows 2-3, columns 2-4 are pixels 8-31 by 14-41.
    FILLBOX(0, 0, 639, 349, 5);
    RECOLORCELLS(2, 2, 3, 4, 1 << 5, 0, 12, 0);
    EXPECT_EQ(count_colour(12), 24 * 28);
    EXPECT_EQ(pget(8, 14), 12);
    EXPECT_EQ(pget(31, 41), 12);
    EXPECT_EQ(pget(7, 14), 5);
    EXPECT_EQ(pget(32, 41), 5);
    EXPECT_EQ(pget(8, 42), 5);
}

struct Window {
    int16_t top = 3, left = 5, bottom = 5, right = 14;  // interior 10 x 3
    int16_t style = 2, fg = 15, bg = 1, explode = 0, shadow = 0, shadow_a = 0, shadow_b = 0;
    int16_t title_colour = -1;
    std::string title;
    void draw() {
        EWINDC(top, left, bottom, right, style, fg, bg, explode, shadow, shadow_a, shadow_b,
               title_colour, title);
    }
};

TEST_F(Toolkit, WindowFramesByStyle) {
    struct Case { int style; unsigned char tl, h, tr, v, bl, br; };
    const Case cases[] = {
        {1, 218, 196, 191, 179, 192, 217},
        {2, 201, 205, 187, 186, 200, 188},
        {3, 214, 196, 183, 186, 211, 189},
        {4, 213, 205, 184, 179, 212, 190},
        {0, ' ', ' ', ' ', ' ', ' ', ' '},
        {9, ' ', ' ', ' ', ' ', ' ', ' '},  // outside 0-4: style 0
    };
    for (const Case& c : cases) {
        headless_reset();
        Window w;
        w.style = static_cast<int16_t>(c.style);
        w.draw();
        EXPECT_EQ(w.style, c.style > 4 ? 0 : c.style);
        SCOPED_TRACE("style " + std::to_string(c.style));
        EXPECT_TRUE(cell_shows(2, 4, c.tl, 15, 1));
        EXPECT_TRUE(cell_shows(2, 15, c.tr, 15, 1));
        EXPECT_TRUE(cell_shows(6, 4, c.bl, 15, 1));
        EXPECT_TRUE(cell_shows(6, 15, c.br, 15, 1));
        for (int col = 5; col <= 14; ++col) {
            EXPECT_TRUE(cell_shows(2, col, c.h, 15, 1));
            EXPECT_TRUE(cell_shows(6, col, c.h, 15, 1));
        }
        for (int row = 3; row <= 5; ++row) {
            EXPECT_TRUE(cell_shows(row, 4, c.v, 15, 1));
            EXPECT_TRUE(cell_shows(row, 15, c.v, 15, 1));
            for (int col = 5; col <= 14; ++col) EXPECT_TRUE(cell_shows(row, col, ' ', 15, 1));
        }
        // Nothing outside the frame: columns 4-15, rows 2-6.
        EXPECT_TRUE(blank_outside(24, 14, 127, 97));
    }
}

TEST_F(Toolkit, WindowTitles) {
    // Interior 10 wide: the top line is 12, so a title of 7 fits.
    struct Case { std::string title; int16_t colour; bool placed; int fg, bg; };
    const Case cases[] = {
        {"ABCDEFG", -1, true, 15, 1},
        {"ABCDEFGH", -1, false, 0, 0},   // one too long: left out
        {"ABCDEFG", 14, true, 14, 1},    // a foreground on the window's background
        {"ABC", 0, true, 0, 1},
        {"ABC", 0x4E, true, 14, 4},      // 33 or more: a colour pair
        {"ABC", 33, true, 1, 2},         // ... from 33 on
        {"ABC", 32, true, 0, 1},         // 32 is still a foreground, its low 4 bits
        {"", 14, false, 0, 0},
    };
    for (const Case& c : cases) {
        headless_reset();
        Window w;
        w.title = c.title;
        w.title_colour = c.colour;
        w.draw();
        SCOPED_TRACE(c.title + " colour " + std::to_string(c.colour));
        EXPECT_EQ(w.title, "");
        EXPECT_TRUE(cell_shows(2, 4, 201, 15, 1));
        EXPECT_TRUE(cell_shows(2, 15, 187, 15, 1));
        if (!c.placed) {
            for (int col = 5; col <= 14; ++col) EXPECT_TRUE(cell_shows(2, col, 205, 15, 1));
            continue;
        }
        EXPECT_TRUE(cell_shows(2, 5, '[', 15, 1));
        for (size_t i = 0; i < c.title.size(); ++i)
            EXPECT_TRUE(cell_shows(2, 6 + static_cast<int>(i), c.title[i], c.fg, c.bg));
        EXPECT_TRUE(cell_shows(2, 6 + static_cast<int>(c.title.size()), ']', 15, 1));
        for (int col = 7 + static_cast<int>(c.title.size()); col <= 14; ++col)
            EXPECT_TRUE(cell_shows(2, col, 205, 15, 1));
    }
}

TEST_F(Toolkit, WindowShadows) {
    // Over a page of colour 7; set A {7} turns dark grey, set B {1} black.
    struct Case { int16_t shadow, a, b; int col1, col2, row_last; int foot_from, foot_to; unsigned char ch; int fg, bg; };
    const Case cases[] = {
        // shade characters one row down and two columns left
        {-1, 0, 0, 2, 3, 6, 2, 13, 176, 0, 0},
        {5, 12, 3, 2, 3, 6, 2, 13, 176, 12, 3},
        {219, 12, 3, 2, 3, 6, 2, 13, 219, 12, 3},
    };
    for (const Case& c : cases) {
        headless_reset();
        FILLBOX(0, 0, 639, 349, 7);
        Window w;
        w.shadow = c.shadow;
        w.shadow_a = c.a;
        w.shadow_b = c.b;
        w.draw();
        SCOPED_TRACE("shadow " + std::to_string(c.shadow));
        EXPECT_EQ(w.shadow, 0);
        for (int row = 3; row <= c.row_last; ++row) {
            EXPECT_TRUE(cell_shows(row, c.col1, c.ch, c.fg, c.bg));
            EXPECT_TRUE(cell_shows(row, c.col2, c.ch, c.fg, c.bg));
            EXPECT_TRUE(cell_shows(row, 1, ' ', 7, 7));
        }
        EXPECT_TRUE(cell_shows(2, 2, ' ', 7, 7));
        for (int col = c.foot_from; col <= c.foot_to; ++col) EXPECT_TRUE(cell_shows(7, col, c.ch, c.fg, c.bg));
        EXPECT_TRUE(cell_shows(7, c.foot_to + 1, ' ', 7, 7));
    }

    // Recoloured shadows.
    struct Dark { int16_t shadow; int row1, col1, row2, col2; int foot_row, foot_from, foot_to, light_after; };
    const Dark darks[] = {
        {-3, 3, 16, 7, 17, 7, 6, 16, 18},  // one row down, two columns right
        {-2, 3, 2, 6, 3, 7, 2, 13, 14},    // one row down, two columns left
    };
    for (const Dark& d : darks) {
        headless_reset();
        FILLBOX(0, 0, 639, 349, 7);
        Window w;
        w.shadow = d.shadow;
        w.shadow_a = 1 << 7;
        w.shadow_b = 1 << 1;
        w.draw();
        SCOPED_TRACE("shadow " + std::to_string(d.shadow));
        for (int row = d.row1; row <= d.row2; ++row)
            for (int col = d.col1; col <= d.col2; ++col) EXPECT_TRUE(cell_shows(row, col, ' ', 8, 8));
        for (int col = d.foot_from; col <= d.foot_to; ++col) EXPECT_TRUE(cell_shows(d.foot_row, col, ' ', 8, 8));
        EXPECT_TRUE(cell_shows(d.foot_row, d.foot_from - 1, ' ', 7, 7));
        EXPECT_TRUE(cell_shows(d.foot_row, d.light_after, ' ', 7, 7));
        EXPECT_TRUE(cell_shows(2, d.col1, ' ', 7, 7));  // the row of the top frame stays
    }
}

TEST_F(Toolkit, ExplodingWindowsEndAsTheWholeWindow) {
    Window plain;
    plain.title = "OPEN";
    plain.title_colour = 14;
    plain.draw();
    const std::vector<uint8_t> whole(page_pixels(0), page_pixels(0) + PAGE_BYTES);
    struct Case { int16_t explode; double ms; };
    // Interior 10 x 3: two steps, each followed by the wait.
    const Case cases[] = {{100, 2 * 100 * 0.046}, {-1, 0}, {1, 2 * 0.046}};
    for (const Case& c : cases) {
        headless_reset();
        Window w;
        w.title = "OPEN";
        w.title_colour = 14;
        w.explode = c.explode;
        w.draw();
        EXPECT_EQ(w.explode, 0);
        EXPECT_EQ(w.title, "");
        EXPECT_NEAR(headless_virtual_ms(), c.ms, 0.01) << c.explode;
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), page_pixels(0))) << "explode " << c.explode;
    }
    // A wide window takes more steps: 40 columns open 3 a side at a time.
    headless_reset();
    Window wide;
    wide.left = 2;
    wide.right = 41;
    wide.explode = 10;
    wide.draw();
    EXPECT_NEAR(headless_virtual_ms(), 7 * 10 * 0.046, 0.01);

    // The steps, counted by their waits: the extent starts at the centre
    // (integer halves) and grows 3 columns and 1 row a side each step.
    struct Steps { int16_t top, left, bottom, right; int steps; };
    const Steps shapes[] = {
        {3, 5, 3, 5, 1},     // one cell: drawn once
        {3, 5, 3, 11, 1},    // 7 wide: from column 8 (5 + 7\2) out to 5 and 11 at once
        {3, 5, 3, 12, 2},    // 8 wide: from 9..8, two steps
        {3, 5, 12, 8, 5},    // 10 high: one row a side each step
        {3, 5, 13, 8, 5},    // 11 high: from row 8 (3 + 11\2), 5 rows up and down
        {2, 2, 21, 71, 12},  // 70 x 20: the columns take 12 steps
    };
    for (const Steps& s : shapes) {
        headless_reset();
        Window w;
        w.top = s.top;
        w.left = s.left;
        w.bottom = s.bottom;
        w.right = s.right;
        w.explode = 10;
        w.draw();
        EXPECT_NEAR(headless_virtual_ms(), s.steps * 10 * 0.046, 0.01)
            << s.top << "," << s.left << " to " << s.bottom << "," << s.right;
    }
}

TEST_F(Toolkit, StyleZeroIsASolidBackground) {
    Window w;
    w.style = 0;
    w.bg = 3;
    w.draw();
    EXPECT_EQ(count_colour(3), 12 * 8 * 5 * 14);
    EXPECT_TRUE(blank_outside(24, 14, 127, 97));
}

}  // namespace

// The dialogs' short form draws what the full call draws with no explode and
// no shadow, its title in the colour given.
TEST_F(Toolkit, TextWindowIsTheFullCallWithoutExplodeOrShadow) {
    struct Case { int top, left, bottom, right, style, fg, bg, title_colour; std::string title; };
    const Case cases[] = {
        {6, 16, 16, 64, 2, 0, 11, -1, ""},
        {3, 4, 22, 77, 1, 15, 1, 14, " A TITLE "},
        {3, 56, 16, 76, 0, 0, 0, 0x4E, " WORDS FOUND: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " at " + std::to_string(c.top) + "," + std::to_string(c.left));
        headless_reset();
        Window w;
        w.top = int16_t(c.top), w.left = int16_t(c.left), w.bottom = int16_t(c.bottom), w.right = int16_t(c.right);
        w.style = int16_t(c.style), w.fg = int16_t(c.fg), w.bg = int16_t(c.bg);
        w.title_colour = int16_t(c.title_colour), w.title = c.title;
        w.draw();
        const std::string full = page_block(0, 0, SCREEN_W - 1, SCREEN_H - 1);
        headless_reset();
        text_window(c.top, c.left, c.bottom, c.right, c.style, c.fg, c.bg, c.title_colour, c.title);
        EXPECT_TRUE(page_block(0, 0, SCREEN_W - 1, SCREEN_H - 1) == full);
        EXPECT_GT(count_colour(c.bg == 0 ? 14 : c.bg), 0);
    }
}
