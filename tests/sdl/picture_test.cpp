// The window's key table and its picture, without a window: which PC key a
// host key stands for, the 4:3 place of the picture, the scaling that keeps
// it sharp, and the rectangles a present sends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace {

struct HostKey {
    SDL_Keycode symbol;
    SDL_Scancode place;
    PcKey key;
};

// Letters follow the host's layout (the symbol); everything else goes by
// its place on the keyboard, whatever the layout prints on it.
const HostKey HOST_KEYS[] = {
    {SDLK_a, SDL_SCANCODE_A, PcKey::A},
    {SDLK_q, SDL_SCANCODE_A, PcKey::Q},          // a French keyboard's A key
    {SDLK_z, SDL_SCANCODE_Y, PcKey::Z},          // a German keyboard's Z key
    {SDLK_AMPERSAND, SDL_SCANCODE_1, PcKey::Digit1},
    {SDLK_0, SDL_SCANCODE_0, PcKey::Digit0},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, PcKey::Esc},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDLK_UP, SDL_SCANCODE_UP, PcKey::Up},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, PcKey::PgDn},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, PcKey::Ins},
    {SDLK_F1, SDL_SCANCODE_F1, PcKey::F1},
    {SDLK_F10, SDL_SCANCODE_F10, PcKey::F10},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, PcKey::Keypad7},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, PcKey::KeypadPeriod},
    {SDLK_HASH, SDL_SCANCODE_NONUSHASH, PcKey::Backslash},
    {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, PcKey::Backslash},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, PcKey::Semicolon},
    // Keys the PC keyboard had not, and F11 and F12 (F11 is the window's).
    {SDLK_F11, SDL_SCANCODE_F11, PcKey::None},
    {SDLK_F12, SDL_SCANCODE_F12, PcKey::None},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, PcKey::None},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, PcKey::None},
};

TEST(WindowKeys, HostKeysStandForPcKeys) {
    for (const HostKey& k : HOST_KEYS)
        EXPECT_EQ(sdl_pc_key(k.symbol, k.place), k.key) << SDL_GetScancodeName(k.place);
}

TEST(WindowPicture, FourByThreeCentredInAnyWindow) {
    struct Case {
        int w, h;
        SDL_Rect rect;
    } const CASES[] = {
        {640, 480, {0, 0, 640, 480}},        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},  {800, 1000, {0, 200, 800, 600}},
        {2560, 1600, {213, 0, 2133, 1600}},  {161, 120, {0, 0, 160, 120}},
    };
    for (const Case& c : CASES) {
        const SDL_Rect r = sdl_picture_rect(c.w, c.h);
        EXPECT_EQ(r.x, c.rect.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.rect.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.rect.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.rect.h) << c.w << "x" << c.h;
    }
}

// A screen where every pixel has a colour of its own.
std::vector<uint32_t> numbered_screen() {
    std::vector<uint32_t> screen(SCREEN_W * SCREEN_H);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            screen[static_cast<size_t>(y * SCREEN_W + x)] = 0xFF000000u | static_cast<uint32_t>(x * 7 % 256) << 16 |
                                                            static_cast<uint32_t>(y * 5 % 256) << 8 |
                                                            static_cast<uint32_t>((x + y) % 256);
    return screen;
}

// Every window pixel that lies wholly inside one screen pixel has exactly
// its colour, and a pixel on an edge has colours between those of the two
// screen pixels it straddles, at every size the window can take.
TEST(WindowPicture, SharpAtEverySize) {
    const std::vector<uint32_t> screen = numbered_screen();
    for (SDL_Rect picture : {SDL_Rect{0, 0, 640, 480}, SDL_Rect{0, 0, 1280, 960}, SDL_Rect{240, 0, 1440, 1080},
                             SDL_Rect{213, 0, 2133, 1600}, SDL_Rect{3, 2, 1000, 750}}) {
        const int out_w = picture.x + picture.w, out_h = picture.y + picture.h;
        std::vector<uint32_t> out(static_cast<size_t>(out_w) * static_cast<size_t>(out_h), 0x12345678u);
        const SDL_Rect drawn = sdl_scale_area(screen.data(), SDL_Rect{0, 0, SCREEN_W, SCREEN_H}, picture, out.data(),
                                              out_w * 4);
        ASSERT_EQ(drawn.x, picture.x);
        ASSERT_EQ(drawn.w, picture.w);
        ASSERT_EQ(drawn.h, picture.h);
        int pure = 0, mixed = 0;
        for (int j = 0; j < picture.h; ++j) {
            // The screen rows this window row covers.
            const double top = double(j) * SCREEN_H / picture.h, bottom = double(j + 1) * SCREEN_H / picture.h;
            const int r0 = static_cast<int>(std::floor(top)), r1 = static_cast<int>(std::ceil(bottom)) - 1;
            for (int i = 0; i < picture.w; i += 7) {
                const double left = double(i) * SCREEN_W / picture.w, right = double(i + 1) * SCREEN_W / picture.w;
                const int c0 = static_cast<int>(std::floor(left)), c1 = static_cast<int>(std::ceil(right)) - 1;
                const uint32_t got = out[static_cast<size_t>((picture.y + j) * out_w + picture.x + i)];
                if (r0 == r1 && c0 == c1) {
                    ++pure;
                    ASSERT_EQ(got, screen[static_cast<size_t>(r0 * SCREEN_W + c0)])
                        << picture.w << "x" << picture.h << " at " << i << "," << j;
                    continue;
                }
                ++mixed;
                ASSERT_LE(r1 - r0, 1);
                ASSERT_LE(c1 - c0, 1);
                for (int shift : {0, 8, 16}) {
                    int lo = 255, hi = 0;
                    for (int r = r0; r <= r1; ++r)
                        for (int c = c0; c <= c1; ++c) {
                            const int v = static_cast<int>(screen[static_cast<size_t>(r * SCREEN_W + c)] >> shift & 255);
                            lo = std::min(lo, v);
                            hi = std::max(hi, v);
                        }
                    const int v = static_cast<int>(got >> shift & 255);
                    ASSERT_GE(v, lo - 1) << picture.w << "x" << picture.h << " at " << i << "," << j;
                    ASSERT_LE(v, hi + 1) << picture.w << "x" << picture.h << " at " << i << "," << j;
                }
            }
        }
        EXPECT_GT(pure, 0) << picture.w << "x" << picture.h;
        // Nothing outside the picture is touched.
        if (picture.x > 0) {
            EXPECT_EQ(out[static_cast<size_t>(picture.x - 1)], 0x12345678u);
        }
    }
}

// A change is sent as the rectangles around it: a blinking cursor's cell,
// two changes far apart as two, and past the most asked for, one more
// taking in the rest.
TEST(WindowPicture, OnlyWhatChangedIsSent) {
    std::vector<uint32_t> before = numbered_screen(), after = before;
    ScreenRect rects[4];
    EXPECT_EQ(changed_rects(before.data(), after.data(), rects, 4), 0);

    for (int y = 200; y < 214; ++y)
        for (int x = 96; x < 104; ++x) after[static_cast<size_t>(y * SCREEN_W + x)] ^= 0xFFFFFFu;
    after[5 * SCREEN_W + 600] = 0;
    ASSERT_EQ(changed_rects(before.data(), after.data(), rects, 4), 2);
    EXPECT_EQ(rects[0].x, 600);
    EXPECT_EQ(rects[0].y, 5);
    EXPECT_EQ(rects[0].w, 1);
    EXPECT_EQ(rects[0].h, 1);
    EXPECT_EQ(rects[1].x, 96);
    EXPECT_EQ(rects[1].y, 200);
    EXPECT_EQ(rects[1].w, 8);
    EXPECT_EQ(rects[1].h, 14);

    // The cell enlarged to 1280 x 960 covers its own pixels and at most the
    // edge pixels it shares with its neighbours.
    const SDL_Rect picture{0, 0, 1280, 960};
    std::vector<uint32_t> out(1280 * 960);
    const SDL_Rect cell = sdl_scale_area(after.data(), SDL_Rect{rects[1].x, rects[1].y, rects[1].w, rects[1].h}, picture, out.data(), 1280 * 4);
    EXPECT_EQ(cell.x, 192);
    EXPECT_EQ(cell.w, 16);
    EXPECT_GE(cell.y, 200 * 960 / 350 - 1);
    EXPECT_LE(cell.y + cell.h, 214 * 960 / 350 + 2);

    for (int y = 20; y < 30; y += 2) after[static_cast<size_t>(y * SCREEN_W + y)] = 0;
    ASSERT_EQ(changed_rects(before.data(), after.data(), rects, 4), 4);
    EXPECT_EQ(rects[1].y, 20);
    EXPECT_EQ(rects[2].y, 22);
    EXPECT_EQ(rects[3].y, 24);  // the last takes in rows 26 and 28 and the cell
    EXPECT_EQ(rects[3].y + rects[3].h, 214);
    EXPECT_EQ(rects[3].x, 24);
    EXPECT_EQ(rects[3].x + rects[3].w, 104);
}

}  // namespace
