// The two EGA pages, the drawing operations on them, the palette registers
// and the 80 x 25 text console. Nothing here touches a device: the back ends
// read what is on view through render_display (display.cpp) and
// display_generation.
#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/core.h"

namespace {

// The palette the EGA BIOS sets: colour 6 shows brown through display 20.
constexpr uint8_t DEFAULT_PALETTE[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                         56, 57, 58, 59, 60, 61, 62, 63};

uint8_t pages[2][PAGE_BYTES];
int shown = 0;
int drawing = 0;
uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
char console[CONSOLE_ROWS][CONSOLE_COLUMNS];  // 0 is a blank cell
bool console_on = true;  // the program starts on the DOS text screen
uint64_t generation = 1;

bool valid_page(int page) { return page == 0 || page == 1; }
bool inside(int x, int y) { return x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H; }

void changed() { ++generation; }
void changed_page(int page) {
    if (page == shown && !console_on) ++generation;
}

void put(int page, int x, int y, int colour) {
    if (inside(x, y)) pages[page][y * SCREEN_W + x] = static_cast<uint8_t>(colour & 15);
}

// A solid rectangle clipped to the surface; corners in either order.
void fill(int page, int x1, int y1, int x2, int y2, int colour) {
    if (!clip_to_surface(x1, y1, x2, y2)) return;
    for (int y = y1; y <= y2; ++y)
        std::memset(&pages[page][y * SCREEN_W + x1], colour & 15, static_cast<size_t>(x2 - x1 + 1));
}

void blank_console() { std::memset(console, 0, sizeof console); }

}  // namespace

void graphics_mode() {
    std::memset(pages, 0, sizeof pages);
    shown = drawing = 0;
    std::memcpy(palette, DEFAULT_PALETTE, sizeof palette);
    console_on = false;
    pointer_drop_all();
    changed();
}

// As at start: the surface cleared, and the DOS text screen on view.
void core_reset_surface() {
    graphics_mode();
    console_clear();
}

void COPYPAGE(int source, int destination) {
    if (!valid_page(source) || !valid_page(destination) || source == destination) return;
    std::memcpy(pages[destination], pages[source], PAGE_BYTES);
    pointer_copy_page(source, destination);
    changed_page(destination);
}

void SHOWPAGE(int page) {
    if (!valid_page(page)) return;
    shown = page;
    console_on = false;
    changed();
}

void DRAWPAGE(int page) {
    if (valid_page(page)) drawing = page;
}

bool clip_to_surface(int& x1, int& y1, int& x2, int& y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, SCREEN_W - 1);
    y2 = std::min(y2, SCREEN_H - 1);
    return x1 <= x2 && y1 <= y2;
}

int shown_page() { return shown; }
int drawing_page() { return drawing; }

void BOX(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    fill(0, x1, y1, x2, y1, colour);
    fill(0, x1, y2, x2, y2, colour);
    fill(0, x1, y1, x1, y2, colour);
    fill(0, x2, y1, x2, y2, colour);
    changed_page(0);
}

void FILLBOX(int x1, int y1, int x2, int y2, int colour) {
    fill(0, x1, y1, x2, y2, colour);
    changed_page(0);
}

void GETIMAGE(int x1, int y1, int x2, int y2, ImageBuffer& buffer) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    buffer.assign(2 + static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    buffer[0] = static_cast<uint16_t>(w);
    buffer[1] = static_cast<uint16_t>(h);
    size_t at = 2;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) buffer[at++] = inside(x, y) ? pages[0][y * SCREEN_W + x] : 0;
}

void PUTIMAGE(int x, int y, const ImageBuffer& buffer) {
    if (buffer.size() < 2) return;
    const int w = buffer[0], h = buffer[1];
    // A buffer shorter than its header says puts what it holds.
    const size_t have = buffer.size() - 2;
    const size_t count = std::min(have, static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t at = 0; at < count; ++at)
        put(0, x + static_cast<int>(at % w), y + static_cast<int>(at / w), buffer[2 + at]);
    changed_page(0);
}

int POINTCOLOR(int x, int y) { return inside(x, y) ? pages[0][y * SCREEN_W + x] : 0; }

void SETPALETTE(int colour, int display) {
    if (colour < 0 || colour > 15) return;
    palette[colour] = static_cast<uint8_t>(display & 63);
    changed();
}

void RESETPALETTE() {
    std::memcpy(palette, DEFAULT_PALETTE, sizeof palette);
    changed();
}

int palette_register(int colour) { return palette[colour & 15]; }
int default_palette_register(int colour) { return DEFAULT_PALETTE[colour & 15]; }

// rgbRGB: bits 2-0 the primary red, green, blue, bits 5-3 the secondary
// ones; each channel is 0x55 times (2 x primary + secondary).
uint32_t display_rgb(int display) {
    auto level = [display](int primary_bit, int secondary_bit) {
        return 0x55u * (2u * ((display >> primary_bit) & 1u) + ((display >> secondary_bit) & 1u));
    };
    return level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3);
}

void pset(int x, int y, int colour) {
    if (!inside(x, y)) return;
    put(drawing, x, y, colour);
    changed_page(drawing);
}

int pget(int x, int y) { return inside(x, y) ? pages[drawing][y * SCREEN_W + x] : 0; }

void pset_bits(int x, int y, uint8_t bits, int planes) {
    if (y < 0 || y >= SCREEN_H || x >= SCREEN_W || x <= -8) return;
    planes &= 15;
    uint8_t* row = pages[drawing] + y * SCREEN_W;
    const int first = x < 0 ? -x : 0, end = std::min(8, SCREEN_W - x);
    for (int j = first; j < end; ++j) {
        const int set = (bits >> (7 - j)) & 1;
        row[x + j] = static_cast<uint8_t>((row[x + j] & ~planes) | (-set & planes));
    }
    changed_page(drawing);
}

const uint8_t* page_pixels(int page) { return pages[valid_page(page) ? page : 0]; }

uint64_t display_generation() { return generation; }
bool console_active() { return console_on; }

void console_clear() {
    blank_console();
    console_on = true;
    changed();
}

// Text runs on into the next row, as PRINT does; what falls off the last
// row is dropped.
void console_at(int row, int column, const std::string& text) {
    if (row < 1 || row > CONSOLE_ROWS || column < 1 || column > CONSOLE_COLUMNS) return;
    int at = (row - 1) * CONSOLE_COLUMNS + (column - 1);
    for (char c : text) {
        if (at >= CONSOLE_ROWS * CONSOLE_COLUMNS) break;
        console[at / CONSOLE_COLUMNS][at % CONSOLE_COLUMNS] = c;
        ++at;
    }
    if (console_on) changed();
}

std::string console_text(int row) {
    if (row < 1 || row > CONSOLE_ROWS) return {};
    std::string text(console[row - 1], CONSOLE_COLUMNS);
    for (char& c : text)
        if (c == 0) c = ' ';
    return text;
}

void TEXTMODE() {
    RESETPALETTE();
    console_clear();
}
