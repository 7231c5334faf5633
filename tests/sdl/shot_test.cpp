// The window's picture against the scripted runner's shot of the same
// screen: tests/sdl/clicks_test.sh names both (LEXATON_WINDOW_ID, the game's
// window on the X server, whose pixels are read off the server here;
// LEXATON_RUNNER_SHOT, the runner's 640 x 350 shot as a binary portable
// pixmap). Without them the test has nothing to compare and is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

// After the game's headers: Xlib's macros would clash.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
};

// A binary pixmap (P6) of 8 or 16 bits a channel.
bool read_pixmap(const char* path, Pixels& p) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(in >> magic >> p.w >> p.h >> maxval) || magic != "P6" || p.w <= 0 || p.h <= 0 || maxval <= 0) return false;
    in.get();
    const int bytes = maxval > 255 ? 2 : 1;
    std::vector<unsigned char> raw(static_cast<size_t>(p.w) * p.h * 3 * bytes);
    if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()))) return false;
    p.rgb.resize(static_cast<size_t>(p.w) * p.h);
    for (size_t i = 0; i < p.rgb.size(); ++i) {
        uint32_t v = 0;
        for (int c = 0; c < 3; ++c) {
            const size_t at = (i * 3 + c) * bytes;
            const int level = bytes == 2 ? raw[at] * 256 + raw[at + 1] : raw[at];
            v = v << 8 | static_cast<uint32_t>((level * 255 + maxval / 2) / maxval);
        }
        p.rgb[i] = v;
    }
    return true;
}

// A channel of an X pixel by its mask, as 8 bits.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

// The window's pixels off the X server.
bool read_window(unsigned long id, Pixels& p) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XWindowAttributes a;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, id, &a))
        image = XGetImage(display, id, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                          AllPlanes, ZPixmap);
    if (image) {
        p.w = a.width;
        p.h = a.height;
        p.rgb.resize(static_cast<size_t>(p.w) * p.h);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const unsigned long v = XGetPixel(image, x, y);
                p.rgb[static_cast<size_t>(y) * p.w + x] = channel(v, image->red_mask) << 16 |
                                                          channel(v, image->green_mask) << 8 |
                                                          channel(v, image->blue_mask);
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return image != nullptr;
}

}  // namespace

TEST(WindowShot, TheWindowShowsTheRunnersShot) {
    const char* id = std::getenv("LEXATON_WINDOW_ID");
    const char* shot = std::getenv("LEXATON_RUNNER_SHOT");
    if (!id || !shot) GTEST_SKIP() << "no window and runner shot to compare";
    Pixels window, runner;
    ASSERT_TRUE(read_window(std::strtoul(id, nullptr, 0), window)) << "window " << id;
    ASSERT_TRUE(read_pixmap(shot, runner)) << shot;
    ASSERT_EQ(runner.w, SCREEN_W);
    ASSERT_EQ(runner.h, SCREEN_H);
    // The runner's screen as the window draws it at the window's size.
    std::vector<uint32_t> expected(window.rgb.size(), 0);
    const SDL_Rect picture = sdl_picture_rect(window.w, window.h);
    sdl_scale_area(runner.rgb.data(), SDL_Rect{0, 0, SCREEN_W, SCREEN_H}, picture, expected.data(),
                   window.w * 4);
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        if ((expected[i] & 0xFFFFFF) != window.rgb[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "first at " << first % window.w << "," << first / window.w << ": window "
                          << std::hex << window.rgb[first] << ", runner's shot scaled " << (expected[first] & 0xFFFFFF);
}
