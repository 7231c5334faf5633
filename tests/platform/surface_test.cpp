// The two pages, the drawing operations at the edges of the surface, the
// palette and what the player is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/testing.h"

namespace {

class Surface : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        graphics_mode();
    }
};

// Colour c pixels of a page and their bounding box.
struct Painted {
    int count = 0, x1 = SCREEN_W, y1 = SCREEN_H, x2 = -1, y2 = -1;
};
Painted painted(int page, int colour) {
    Painted p;
    const uint8_t* pixels = page_pixels(page);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            if (pixels[y * SCREEN_W + x] == colour) {
                ++p.count;
                p.x1 = std::min(p.x1, x);
                p.y1 = std::min(p.y1, y);
                p.x2 = std::max(p.x2, x);
                p.y2 = std::max(p.y2, y);
            }
    return p;
}

struct BoxCase {
    int x1, y1, x2, y2;
    int cx1, cy1, cx2, cy2;  // what is left after clipping; cx1 > cx2 for nothing
};
const BoxCase BOXES[] = {
    {10, 20, 30, 40, 10, 20, 30, 40},          // corners inclusive
    {30, 40, 10, 20, 10, 20, 30, 40},          // corners in either order
    {5, 5, 5, 5, 5, 5, 5, 5},                  // one pixel
    {-5, -7, 3, 2, 0, 0, 3, 2},                // off the top left
    {630, 340, 700, 400, 630, 340, 639, 349},  // off the bottom right, no wrap into row 0
    {0, 0, 639, 349, 0, 0, 639, 349},          // the whole surface
    {640, 10, 700, 20, 1, 1, 0, 0},            // wholly outside
    {-20, -20, -1, -1, 1, 1, 0, 0},
};

TEST_F(Surface, FillboxFillsTheClippedRectangleCornersIncluded) {
    for (const BoxCase& c : BOXES) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
        graphics_mode();
        FILLBOX(c.x1, c.y1, c.x2, c.y2, 9);
        const Painted p = painted(0, 9);
        if (c.cx1 > c.cx2) {
            EXPECT_EQ(p.count, 0);
            continue;
        }
        EXPECT_EQ(p.count, (c.cx2 - c.cx1 + 1) * (c.cy2 - c.cy1 + 1));
        EXPECT_EQ(p.x1, c.cx1);
        EXPECT_EQ(p.y1, c.cy1);
        EXPECT_EQ(p.x2, c.cx2);
        EXPECT_EQ(p.y2, c.cy2);
        EXPECT_EQ(painted(1, 9).count, 0);
    }
}

TEST_F(Surface, BoxIsAnOutlineWithItsCorners) {
    BOX(100, 50, 104, 53, 12);
    EXPECT_EQ(painted(0, 12).count, 2 * 5 + 2 * 2);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{100, 50}, {104, 50}, {100, 53}, {104, 53}})
        EXPECT_EQ(POINTCOLOR(x, y), 12) << x << "," << y;
    EXPECT_EQ(POINTCOLOR(102, 51), 0);
    // Clipped at the edge: only the parts on the surface.
    graphics_mode();
    BOX(635, 345, 645, 355, 3);
    EXPECT_EQ(painted(0, 3).count, 5 + 5 - 1);  // the top and the left side
}

TEST_F(Surface, PageZeroOperationsIgnoreTheDrawingPage) {
    DRAWPAGE(1);
    pset(3, 4, 6);
    FILLBOX(0, 0, 1, 1, 11);
    EXPECT_EQ(pget(3, 4), 6);
    EXPECT_EQ(pget(0, 0), 0);
    EXPECT_EQ(POINTCOLOR(0, 0), 11);
    EXPECT_EQ(POINTCOLOR(3, 4), 0);
    ImageBuffer image;
    GETIMAGE(0, 0, 3, 4, image);
    EXPECT_EQ(image[2], 11);                       // (0, 0) of page 0
    EXPECT_EQ(image[2 + 4 * 4 + 3], 0);            // (3, 4) of page 0
    pset(-1, 0, 5);                                // dropped, not put on row above
    pset(640, 0, 5);                               // dropped, not put on row below
    pset(0, 350, 5);
    EXPECT_EQ(painted(1, 5).count, 0);
    EXPECT_EQ(pget(-1, 0), 0);
    EXPECT_EQ(POINTCOLOR(640, 349), 0);
    pset(7, 7, 0x1F);  // low four bits only
    EXPECT_EQ(pget(7, 7), 15);
}

// A byte of the colour planes: its pixels in order, bit 7 leftmost, only
// the planes named change, and nothing beyond the surface's edges moves.
TEST_F(Surface, PsetBitsWritesTheNamedPlanesOfEightPixels) {
    struct Case {
        int x, y;
        uint8_t bits;
        int planes;
        const char* row;  // colours of x 0-9 (or 630-639) afterwards, row y; the rest stays 5
    };
    const Case CASES[] = {
        {1, 3, 0xA5, 15, "5F0F00F0F5"},    // every plane: 15 or 0
        {1, 3, 0xA5, 2, "5757557575"},     // plane 1 set or cleared, the others kept (5 = 0101)
        {1, 3, 0xFF, 0x18, "5DDDDDDDD5"},  // only the low four bits name planes
        {-3, 3, 0xFF, 15, "FFFFF55555"},   // cut at the left edge
        {635, 3, 0x81, 15, "55555F0000"},  // cut at the right edge, x 630-639
        {0, 350, 0xFF, 15, "5555555555"},  // below the surface: nothing
        {0, -1, 0xFF, 15, "5555555555"},
        {-8, 3, 0xFF, 15, "5555555555"},
        {640, 3, 0xFF, 15, "5555555555"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        DRAWPAGE(1);
        const uint8_t* page = page_pixels(1);
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) pset(x, y, 5);
        pset_bits(c.x, c.y, c.bits, c.planes);
        const int row = c.y >= 0 && c.y < SCREEN_H ? c.y : 3, from = c.x >= 630 ? 630 : 0;
        std::string got;
        for (int x = from; x < from + 10; ++x) got += "0123456789ABCDEF"[page[row * SCREEN_W + x]];
        EXPECT_EQ(got, c.row);
        EXPECT_EQ(painted(1, 5).count + static_cast<int>(std::count_if(got.begin(), got.end(), [](char k) { return k != '5'; })),
                  PAGE_BYTES)
            << "a pixel outside the ten changed";
        EXPECT_EQ(painted(0, 5).count, 0) << "page 0 is not the drawing page";
    }
}

TEST_F(Surface, GetimageAndPutimageRoundTrip) {
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) FILLBOX(20 + x, 30 + y, 20 + x, 30 + y, (x + 3 * y) % 16);
    ImageBuffer image;
    GETIMAGE(28, 35, 20, 30, image);  // corners in either order
    ASSERT_EQ(image.size(), 2u + 9 * 6);
    EXPECT_EQ(image[0], 9);
    EXPECT_EQ(image[1], 6);
    PUTIMAGE(300, 200, image);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(POINTCOLOR(300 + x, 200 + y), (x + 3 * y) % 16) << x << "," << y;
    // Replaces what was there, colour 0 included.
    FILLBOX(400, 100, 420, 120, 14);
    PUTIMAGE(405, 105, image);
    EXPECT_EQ(POINTCOLOR(405, 105), 0);
    EXPECT_EQ(POINTCOLOR(404, 105), 14);
    EXPECT_EQ(POINTCOLOR(414, 105), 14);
    // Put partly off the right edge: the rest is dropped, nothing wraps.
    graphics_mode();
    FILLBOX(0, 0, 8, 5, 15);
    GETIMAGE(0, 0, 8, 5, image);
    graphics_mode();
    PUTIMAGE(636, 346, image);
    EXPECT_EQ(painted(0, 15).count, 4 * 4);
    EXPECT_EQ(POINTCOLOR(0, 347), 0);
}

TEST_F(Surface, CopyAndShowPagesAndWhatIsOnView) {
    FILLBOX(0, 0, 9, 9, 4);
    COPYPAGE(0, 1);
    FILLBOX(0, 0, 9, 9, 2);
    EXPECT_EQ(page_pixels(1)[0], 4);
    EXPECT_EQ(page_pixels(0)[0], 2);

    static uint8_t shown[PAGE_BYTES];
    uint64_t before = display_generation();
    DRAWPAGE(1);
    pset(100, 100, 1);  // page 1 is not on view
    EXPECT_EQ(display_generation(), before);
    SHOWPAGE(1);
    EXPECT_NE(display_generation(), before);
    render_display_colours(shown);
    EXPECT_EQ(shown[0], 4);
    EXPECT_EQ(shown[100 * SCREEN_W + 100], 1);
    before = display_generation();
    FILLBOX(0, 0, 5, 5, 8);  // page 0, hidden now
    EXPECT_EQ(display_generation(), before);
    COPYPAGE(0, 1);  // onto the shown page
    EXPECT_NE(display_generation(), before);
}

TEST_F(Surface, PaletteMapsColourNumbersToDisplayColours) {
    const std::pair<int, uint32_t> DISPLAY[] = {
        {0, 0x000000}, {1, 0x0000AA}, {7, 0xAAAAAA}, {20, 0xAA5500}, {56, 0x555555},
        {57, 0x5555FF}, {60, 0xFF5555}, {63, 0xFFFFFF}, {36, 0xFF0000}, {18, 0x00FF00}, {58, 0x55FF55}, {12, 0xAA0055},
    };
    for (auto [display, rgb] : DISPLAY) EXPECT_EQ(display_rgb(display), rgb) << display;

    const int DEFAULTS[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(palette_register(c), DEFAULTS[c]);

    static uint32_t argb[PAGE_BYTES];
    FILLBOX(0, 0, 0, 0, 3);
    FILLBOX(1, 0, 1, 0, 6);
    const uint64_t before = display_generation();
    SETPALETTE(3, 7);
    EXPECT_NE(display_generation(), before);
    render_display(argb);
    EXPECT_EQ(argb[0], 0xFFAAAAAAu);
    EXPECT_EQ(argb[1], 0xFFAA5500u);  // brown
    RESETPALETTE();
    render_display(argb);
    EXPECT_EQ(argb[0], 0xFF00AAAAu);
}

TEST_F(Surface, ConsoleIsGreyOnBlackWithTheCellFont) {
    console_clear();
    SETPALETTE(7, 0);  // the console does not go through the palette
    console_at(2, 79, "ABC");  // runs on into the next row
    EXPECT_EQ(console_text(2).substr(78), "AB");
    EXPECT_EQ(console_text(3).substr(0, 2), "C ");
    console_at(25, 80, "XY");  // off the end of the screen: dropped
    EXPECT_EQ(console_text(25).back(), 'X');

    static uint32_t argb[PAGE_BYTES];
    render_display(argb);
    const uint8_t* glyph = cell_glyph('A');
    int lit = 0;
    for (int line = 0; line < 14; ++line)
        for (int bit = 0; bit < 8; ++bit) {
            const uint32_t want = (glyph[line] & (0x80 >> bit)) ? 0xFFAAAAAAu : 0xFF000000u;
            lit += want != 0xFF000000u;
            ASSERT_EQ(argb[(14 + line) * SCREEN_W + 78 * 8 + bit], want) << line << "," << bit;
        }
    EXPECT_GT(lit, 10);

    TEXTMODE();
    EXPECT_EQ(console_text(2), std::string(80, ' '));
    SHOWPAGE(0);
    EXPECT_FALSE(console_active());
}

}  // namespace
