// The picture in the window: the 640 x 350 screen at the 4:3 shape of the
// EGA monitor, as large as the window allows and centred, drawn by the
// program itself into the window's own surface. Only what changed since
// the last present is scaled again and sent, so a blinking cursor costs a
// cell of the window, not the window.
//
// Sharp at every size: each pixel of the window takes the colours of the
// screen pixels it covers, in proportion to how much of it each covers. A
// pixel of the window that lies inside one screen pixel has exactly that
// colour; only the pixels on an edge between two screen pixels are mixed,
// so every row keeps its height within one line of the window.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The share of each screen pixel in one pixel of the window, along one
// axis: taps first .. first + count - 1, weights out of 256.
struct Axis {
    int from = 0, to = 0;          // screen pixels and window pixels
    std::vector<int> first;        // a window pixel's first screen pixel
    std::vector<int> offset;       // where its weights start (one past the end last)
    std::vector<uint16_t> weight;  // out of 256, summing to 256 for each pixel
};

void build_axis(Axis& axis, int from, int to) {
    if (axis.from == from && axis.to == to) return;
    axis.from = from;
    axis.to = to;
    axis.first.assign(static_cast<size_t>(to), 0);
    axis.offset.assign(static_cast<size_t>(to) + 1, 0);
    axis.weight.clear();
    // Window pixel i covers [i * from, (i + 1) * from) and screen pixel k
    // covers [k * to, (k + 1) * to), both in units of 1 / to screen pixel.
    for (int i = 0; i < to; ++i) {
        const int64_t lo = int64_t{i} * from, hi = int64_t{i + 1} * from;
        const int k0 = static_cast<int>(lo / to), k1 = static_cast<int>((hi - 1) / to);
        axis.first[static_cast<size_t>(i)] = k0;
        axis.offset[static_cast<size_t>(i)] = static_cast<int>(axis.weight.size());
        int64_t covered = 0;
        int given = 0;
        for (int k = k0; k <= k1; ++k) {
            covered += std::min(hi, int64_t{k + 1} * to) - std::max(lo, int64_t{k} * to);
            // Rounded from the running total, so the weights add up to 256.
            const int upto = static_cast<int>((covered * 256 + from / 2) / from);
            axis.weight.push_back(static_cast<uint16_t>(upto - given));
            given = upto;
        }
    }
    axis.offset[static_cast<size_t>(to)] = static_cast<int>(axis.weight.size());
}

// The colours of count pixels step apart mixed by weights out of 256.
inline uint32_t mix(const uint32_t* pixel, ptrdiff_t step, const uint16_t* weight, int count) {
    if (count == 1) return pixel[0];
    uint32_t red_blue = 0, green = 0;
    for (int t = 0; t < count; ++t) {
        const uint32_t p = pixel[t * step];
        red_blue += (p & 0xFF00FFu) * weight[t];
        green += (p & 0x00FF00u) * weight[t];
    }
    return 0xFF000000u | ((red_blue >> 8) & 0xFF00FFu) | ((green >> 8) & 0x00FF00u);
}

// The window pixels [*lo, *hi) whose taps reach screen pixels [lo, hi).
void reach(const Axis& axis, int lo, int hi, int& out_lo, int& out_hi) {
    out_lo = static_cast<int>(int64_t{lo} * axis.to / axis.from);
    out_hi = static_cast<int>((int64_t{hi} * axis.to + axis.from - 1) / axis.from);
    out_lo = std::clamp(out_lo, 0, axis.to);
    out_hi = std::clamp(out_hi, out_lo, axis.to);
}

std::vector<uint32_t> across;  // screen rows already scaled across, for one area

}  // namespace

SDL_Rect sdl_picture_rect(int out_w, int out_h) {
    SDL_Rect r;
    if (out_w * SDL_SHOWN_H > out_h * SDL_SHOWN_W) {
        r.h = out_h;
        r.w = out_h * SDL_SHOWN_W / SDL_SHOWN_H;
    } else {
        r.w = out_w;
        r.h = out_w * SDL_SHOWN_H / SDL_SHOWN_W;
    }
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

namespace {
Axis across_axis, down_axis;
}  // namespace

SDL_Rect sdl_scale_area(const uint32_t* screen, SDL_Rect area, SDL_Rect picture, uint32_t* out,
                        int out_pitch) {
    build_axis(across_axis, SCREEN_W, picture.w);
    build_axis(down_axis, SCREEN_H, picture.h);
    int x0, x1, y0, y1;
    reach(across_axis, area.x, area.x + area.w, x0, x1);
    reach(down_axis, area.y, area.y + area.h, y0, y1);
    if (x0 >= x1 || y0 >= y1) return SDL_Rect{picture.x, picture.y, 0, 0};
    const int width = x1 - x0;
    // The screen rows these window rows draw on, each scaled across once.
    const int r0 = down_axis.first[static_cast<size_t>(y0)];
    const int r1 = down_axis.first[static_cast<size_t>(y1 - 1)] +
                   (down_axis.offset[static_cast<size_t>(y1)] - down_axis.offset[static_cast<size_t>(y1 - 1)]) - 1;
    across.resize(static_cast<size_t>(r1 - r0 + 1) * static_cast<size_t>(width));
    for (int r = r0; r <= r1; ++r) {
        const uint32_t* row = screen + r * SCREEN_W;
        uint32_t* to = &across[static_cast<size_t>(r - r0) * static_cast<size_t>(width)];
        for (int i = x0; i < x1; ++i) {
            const size_t at = static_cast<size_t>(i);
            const int o = across_axis.offset[at];
            to[i - x0] = mix(row + across_axis.first[at], 1, &across_axis.weight[static_cast<size_t>(o)],
                             across_axis.offset[at + 1] - o);
        }
    }
    for (int j = y0; j < y1; ++j) {
        const size_t at = static_cast<size_t>(j);
        const int o = down_axis.offset[at];
        const int count = down_axis.offset[at + 1] - o;
        const uint32_t* from = &across[static_cast<size_t>(down_axis.first[at] - r0) * static_cast<size_t>(width)];
        uint32_t* to = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                   static_cast<ptrdiff_t>(picture.y + j) * out_pitch) +
                       picture.x + x0;
        if (count == 1) {
            std::memcpy(to, from, static_cast<size_t>(width) * sizeof(uint32_t));
            continue;
        }
        const uint16_t* w = &down_axis.weight[static_cast<size_t>(o)];
        for (int i = 0; i < width; ++i) to[i] = mix(from + i, width, w, count);
    }
    return SDL_Rect{picture.x + x0, picture.y + y0, width, y1 - y0};
}

// ---------------------------------------------------------------------------
// The window's surface.

namespace {

constexpr int MOST_RECTS = 16;

SDL_Window* shown_window = nullptr;
std::vector<uint32_t> screen(SCREEN_W * SCREEN_H);  // what is to be on view now
std::vector<uint32_t> sent(SCREEN_W * SCREEN_H);    // what the window shows
SDL_Surface* last_surface = nullptr;
int last_w = 0, last_h = 0;
bool whole_next = true;
// Where the window's own pixels are not 32-bit xRGB, the picture is drawn
// here first and converted by SDL on the way.
SDL_Surface* staging = nullptr;

bool direct_format(const SDL_Surface* s) {
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

void sdl_picture_open(SDL_Window* window) {
    shown_window = window;
    whole_next = true;
}

void sdl_picture_whole() { whole_next = true; }

void sdl_picture_close() {
    if (staging) SDL_FreeSurface(staging);
    staging = nullptr;
    shown_window = nullptr;
    last_surface = nullptr;
}

bool sdl_picture_present() {
    if (!shown_window) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(shown_window);
    if (!surface) return false;
    render_display(screen.data());
    bool whole = whole_next || surface != last_surface || surface->w != last_w || surface->h != last_h;
    const SDL_Rect picture = sdl_picture_rect(surface->w, surface->h);

    SDL_Surface* target = surface;
    if (!direct_format(surface)) {
        if (!staging || staging->w != surface->w || staging->h != surface->h) {
            if (staging) SDL_FreeSurface(staging);
            staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!staging) return false;
            SDL_SetSurfaceBlendMode(staging, SDL_BLENDMODE_NONE);
            whole = true;
        }
        target = staging;
    }

    ScreenRect changed[MOST_RECTS];
    const int count = screen_areas(whole, sent.data(), screen.data(), changed, MOST_RECTS);
    if (count == 0) return false;
    SDL_Rect areas[MOST_RECTS];
    for (int i = 0; i < count; ++i) areas[i] = SDL_Rect{changed[i].x, changed[i].y, changed[i].w, changed[i].h};

    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    if (whole) {
        // The bands around the picture are black.
        for (int y = 0; y < target->h; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
            if (y < picture.y || y >= picture.y + picture.h) {
                std::fill(row, row + target->w, 0xFF000000u);
            } else {
                std::fill(row, row + picture.x, 0xFF000000u);
                std::fill(row + picture.x + picture.w, row + target->w, 0xFF000000u);
            }
        }
    }
    SDL_Rect updated[MOST_RECTS];
    for (int i = 0; i < count; ++i)
        updated[i] = sdl_scale_area(screen.data(), areas[i], picture, static_cast<uint32_t*>(target->pixels),
                                    target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

    if (target != surface) {
        for (int i = 0; i < count; ++i) {
            SDL_Rect r = whole ? SDL_Rect{0, 0, surface->w, surface->h} : updated[i];
            SDL_BlitSurface(staging, &r, surface, &r);
        }
    }
    if (whole)
        SDL_UpdateWindowSurface(shown_window);
    else
        SDL_UpdateWindowSurfaceRects(shown_window, updated, count);
    sent.swap(screen);
    last_surface = surface;
    last_w = surface->w;
    last_h = surface->h;
    whole_next = false;
    return true;
}
