// The game in a window: the screen at the shape of the EGA monitor, the
// keyboard, the clock and the waits. The program polls the keyboard without
// pause and sits in busy waits, as it did on the PC; here those polls and
// waits sleep in the event queue, so a waiting game costs almost nothing.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/cups/printer.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The 640 x 350 surface filled a 4:3 monitor: shown as 640 x 480.
constexpr int SHOWN_W = 640;
constexpr int SHOWN_H = 480;
// A new picture reaches the screen at most this often (one frame at 60 Hz).
constexpr auto FRAME = std::chrono::microseconds(16667);
// A poll that comes this soon after the last one found the program doing
// little in between but asking for a key. The custom word search also polls
// between look-ups this short; it may sleep all the same, as it draws its
// candidates from a generator seeded with the tick counter: one candidate a
// tick (55 ms), which a poll every 16 ms at most still sees every one of.
constexpr auto SPIN = std::chrono::microseconds(200);
// So many such polls in a row before the first sleep.
constexpr int SPINS_BEFORE_SLEEP = 8;
// While the program works between polls, host events are taken in this often.
constexpr auto PUMP_EVERY = std::chrono::milliseconds(2);
// The longest sleep of an idle poll, reached after this many more idle polls
// a millisecond.
constexpr int LONGEST_IDLE_MS = 16;
constexpr int IDLE_POLLS_PER_MS = 10;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* page_texture = nullptr;   // 640 x 350, drawn with nearest pixels
SDL_Texture* scaled_texture = nullptr; // whole multiples of 640 x 350
int scaled_w = 0, scaled_h = 0;
std::vector<uint32_t> argb(SCREEN_W * SCREEN_H);

uint64_t presented_generation = 0;
bool picture_stale = true;   // the window needs drawing whatever the game did
SteadyClock::time_point last_present;
SteadyClock::time_point last_poll_end;
SteadyClock::time_point last_pump;
int idle_polls = 0;

void create_textures() {
    if (page_texture) SDL_DestroyTexture(page_texture);
    page_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
    SDL_SetTextureScaleMode(page_texture, SDL_ScaleModeNearest);
    if (scaled_texture) SDL_DestroyTexture(scaled_texture);
    scaled_texture = nullptr;
    scaled_w = scaled_h = 0;
    picture_stale = true;
}

// The 4:3 picture, as large as the window allows, centred.
SDL_Rect picture_rect(int out_w, int out_h) {
    SDL_Rect r;
    if (out_w * SHOWN_H > out_h * SHOWN_W) {
        r.h = out_h;
        r.w = out_h * SHOWN_W / SHOWN_H;
    } else {
        r.w = out_w;
        r.h = out_w * SHOWN_H / SHOWN_W;
    }
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

// Sharp at any size: the page is first enlarged by whole numbers with
// nearest pixels to at least the size shown, then brought down to that size
// smoothly, so every pixel row keeps its height within one screen line and
// only the edges between pixels are blended.
void present() {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    SDL_Rect dst = picture_rect(out_w, out_h);
    render_display(argb.data());
    SDL_UpdateTexture(page_texture, nullptr, argb.data(), SCREEN_W * 4);

    int kx = std::max(1, (dst.w + SCREEN_W - 1) / SCREEN_W);
    int ky = std::max(1, (dst.h + SCREEN_H - 1) / SCREEN_H);
    if (!scaled_texture || scaled_w != kx * SCREEN_W || scaled_h != ky * SCREEN_H) {
        if (scaled_texture) SDL_DestroyTexture(scaled_texture);
        scaled_w = kx * SCREEN_W;
        scaled_h = ky * SCREEN_H;
        scaled_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, scaled_w, scaled_h);
        if (scaled_texture) SDL_SetTextureScaleMode(scaled_texture, SDL_ScaleModeLinear);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (scaled_texture && SDL_SetRenderTarget(renderer, scaled_texture) == 0) {
        SDL_RenderCopy(renderer, page_texture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, scaled_texture, nullptr, &dst);
    } else {
        // No render targets: nearest pixels straight to the window.
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, page_texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
}

// Presents when the picture changed and a frame has passed since the last
// one. Returns the time until a pending picture is due (zero: nothing waits).
SteadyClock::duration present_if_due(SteadyClock::time_point now) {
    uint64_t generation = display_generation();
    if (generation == presented_generation && !picture_stale) return {};
    if (now - last_present < FRAME) return FRAME - (now - last_present);
    presented_generation = generation;
    picture_stale = false;
    last_present = now;
    present();
    return {};
}

void toggle_full_screen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    picture_stale = true;
}

void read_host_locks() {
    SDL_Keymod mod = SDL_GetModState();
    set_host_locks(mod & KMOD_CAPS, mod & KMOD_NUM);
}

// The keys by their place on the keyboard (letters go by the layout, below).
PcKey key_at(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_1: return PcKey::Digit1;
    case SDL_SCANCODE_2: return PcKey::Digit2;
    case SDL_SCANCODE_3: return PcKey::Digit3;
    case SDL_SCANCODE_4: return PcKey::Digit4;
    case SDL_SCANCODE_5: return PcKey::Digit5;
    case SDL_SCANCODE_6: return PcKey::Digit6;
    case SDL_SCANCODE_7: return PcKey::Digit7;
    case SDL_SCANCODE_8: return PcKey::Digit8;
    case SDL_SCANCODE_9: return PcKey::Digit9;
    case SDL_SCANCODE_0: return PcKey::Digit0;
    case SDL_SCANCODE_RETURN: return PcKey::Enter;
    case SDL_SCANCODE_KP_ENTER: return PcKey::KeypadEnter;
    case SDL_SCANCODE_ESCAPE: return PcKey::Esc;
    case SDL_SCANCODE_SPACE: return PcKey::Space;
    case SDL_SCANCODE_BACKSPACE: return PcKey::Backspace;
    case SDL_SCANCODE_TAB: return PcKey::Tab;
    case SDL_SCANCODE_UP: return PcKey::Up;
    case SDL_SCANCODE_DOWN: return PcKey::Down;
    case SDL_SCANCODE_LEFT: return PcKey::Left;
    case SDL_SCANCODE_RIGHT: return PcKey::Right;
    case SDL_SCANCODE_PAGEUP: return PcKey::PgUp;
    case SDL_SCANCODE_PAGEDOWN: return PcKey::PgDn;
    case SDL_SCANCODE_HOME: return PcKey::Home;
    case SDL_SCANCODE_END: return PcKey::End;
    case SDL_SCANCODE_INSERT: return PcKey::Ins;
    case SDL_SCANCODE_DELETE: return PcKey::Del;
    case SDL_SCANCODE_F1: return PcKey::F1;
    case SDL_SCANCODE_F2: return PcKey::F2;
    case SDL_SCANCODE_F3: return PcKey::F3;
    case SDL_SCANCODE_F4: return PcKey::F4;
    case SDL_SCANCODE_F5: return PcKey::F5;
    case SDL_SCANCODE_F6: return PcKey::F6;
    case SDL_SCANCODE_F7: return PcKey::F7;
    case SDL_SCANCODE_F8: return PcKey::F8;
    case SDL_SCANCODE_F9: return PcKey::F9;
    case SDL_SCANCODE_F10: return PcKey::F10;
    case SDL_SCANCODE_KP_0: return PcKey::Keypad0;
    case SDL_SCANCODE_KP_1: return PcKey::Keypad1;
    case SDL_SCANCODE_KP_2: return PcKey::Keypad2;
    case SDL_SCANCODE_KP_3: return PcKey::Keypad3;
    case SDL_SCANCODE_KP_4: return PcKey::Keypad4;
    case SDL_SCANCODE_KP_5: return PcKey::Keypad5;
    case SDL_SCANCODE_KP_6: return PcKey::Keypad6;
    case SDL_SCANCODE_KP_7: return PcKey::Keypad7;
    case SDL_SCANCODE_KP_8: return PcKey::Keypad8;
    case SDL_SCANCODE_KP_9: return PcKey::Keypad9;
    case SDL_SCANCODE_KP_PERIOD: return PcKey::KeypadPeriod;
    case SDL_SCANCODE_KP_PLUS: return PcKey::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return PcKey::KeypadMinus;
    case SDL_SCANCODE_KP_MULTIPLY: return PcKey::KeypadMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return PcKey::KeypadDivide;
    case SDL_SCANCODE_MINUS: return PcKey::Minus;
    case SDL_SCANCODE_EQUALS: return PcKey::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return PcKey::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return PcKey::RightBracket;
    case SDL_SCANCODE_SEMICOLON: return PcKey::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return PcKey::Apostrophe;
    case SDL_SCANCODE_GRAVE: return PcKey::Grave;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:       // the same key on a European keyboard
    case SDL_SCANCODE_NONUSBACKSLASH:  // the extra key beside the left Shift
        return PcKey::Backslash;
    case SDL_SCANCODE_COMMA: return PcKey::Comma;
    case SDL_SCANCODE_PERIOD: return PcKey::Period;
    case SDL_SCANCODE_SLASH: return PcKey::Slash;
    default: return PcKey::None;
    }
}

void take_key(const SDL_KeyboardEvent& key) {
    read_host_locks();
    SDL_Keycode sym = key.keysym.sym;
    Uint16 mod = key.keysym.mod;
    // Alt+Enter and F11 belong to the window, never to the game.
    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
        if (!key.repeat) toggle_full_screen();
        return;
    }
    PcKey pc = PcKey::None;
    if (sym >= SDLK_a && sym <= SDLK_z)
        pc = static_cast<PcKey>(static_cast<int>(PcKey::A) + (sym - SDLK_a));
    else
        pc = key_at(key.keysym.scancode);
    if (pc == PcKey::None) return;
    KeyMods mods;
    mods.shift = mod & KMOD_SHIFT;
    mods.ctrl = mod & KMOD_CTRL;
    mods.alt = mod & KMOD_ALT;
    key_press(pc, mods);  // repeats too, as the keyboard's typematic gave them
}

void take_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Delivered by the next keyboard poll, never inside this wait or
        // sound, so a close cannot cut into what the game is doing.
        request_close();
        break;
    case SDL_KEYDOWN:
        take_key(event.key);
        break;
    case SDL_KEYUP:
        read_host_locks();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) read_host_locks();
        picture_stale = true;  // shown again, resized or moved: draw anew
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        create_textures();
        break;
    default:
        break;
    }
}

void take_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) take_event(event);
    last_pump = SteadyClock::now();
}

// Sleeps up to ms waiting for a host event; any event ends it at once.
void wait_for_event(int ms) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, ms)) return;  // nothing came
    take_event(event);
    take_events();
}

int whole_ms_up(SteadyClock::duration d) {
    return static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(d).count());
}

}  // namespace

void sdl_wait_until(SteadyClock::time_point deadline) {
    for (;;) {
        auto now = SteadyClock::now();
        auto pending = present_if_due(now);
        if (now >= deadline) break;
        auto left = deadline - now;
        if (left > std::chrono::milliseconds(250)) sdl_sound_open();
        if (left < std::chrono::milliseconds(2)) {
            // The last stretch to the exact moment.
            std::this_thread::sleep_until(deadline);
            take_events();
            break;
        }
        int ms = whole_ms_up(left) - 1;
        ms = std::min(ms, LONGEST_IDLE_MS);
        if (pending.count() > 0) ms = std::min(ms, std::max(1, whole_ms_up(pending)));
        wait_for_event(ms);
    }
    idle_polls = 0;
    last_poll_end = SteadyClock::now();
}

void backend_sleep(double ms) {
    if (ms <= 0) {
        take_events();
        return;
    }
    sdl_wait_until(SteadyClock::now() +
                   std::chrono::duration_cast<SteadyClock::duration>(
                       std::chrono::duration<double, std::milli>(ms)));
}

// The program asks for a key and finds none. When it did work since its last
// poll it is busy: events are taken in now and then and it runs on at full
// speed. When it only asks again and again, many times in a row, it is
// waiting for the player: it then sleeps in the event queue, a little longer
// each time, up to a frame; a key or any other event wakes it at once.
void backend_idle_poll() {
    auto now = SteadyClock::now();
    bool busy = now - last_poll_end > SPIN;
    uint64_t before = presented_generation;
    auto pending = present_if_due(now);
    bool drew = presented_generation != before || pending.count() > 0;
    if (busy || drew)
        idle_polls = 0;
    else
        ++idle_polls;
    if (idle_polls < SPINS_BEFORE_SLEEP) {
        if (now - last_pump >= PUMP_EVERY) take_events();
    } else {
        int ms = std::clamp((idle_polls - SPINS_BEFORE_SLEEP) / IDLE_POLLS_PER_MS, 1,
                            LONGEST_IDLE_MS);
        if (pending.count() > 0) ms = std::min(ms, std::max(1, whole_ms_up(pending)));
        wait_for_event(ms);
    }
    last_poll_end = SteadyClock::now();
}

// The local time when the clock was first read, and the steady clock then.
// From there the game's clock runs on by the steady clock, as the PC's tick
// counter ran on by itself: a change of the host's clock while the game runs
// (summer time ending, a correction) cannot stretch a wait by an hour.
namespace {
struct ClockAnchor {
    int64_t local_ns;  // since 1970-01-01 00:00 local time
    SteadyClock::time_point steady;
};
const ClockAnchor& clock_anchor() {
    static const ClockAnchor anchor = [] {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        tm local;
        localtime_r(&ts.tv_sec, &local);
        return ClockAnchor{(static_cast<int64_t>(ts.tv_sec) + local.tm_gmtoff) * 1000000000 + ts.tv_nsec,
                           SteadyClock::now()};
    }();
    return anchor;
}
}  // namespace

ClockReading backend_clock() {
    const ClockAnchor& anchor = clock_anchor();
    const int64_t ns = anchor.local_ns + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             SteadyClock::now() - anchor.steady).count();
    const time_t seconds = static_cast<time_t>(ns / 1000000000);
    tm local;
    gmtime_r(&seconds, &local);  // already local time: no zone to apply
    ClockReading r;
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.ms_since_midnight = ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 +
                          static_cast<double>(ns % 1000000000) / 1e6;
    return r;
}

bool backend_print_line(const std::string& text) { return cups_print_line(text); }
bool backend_printer_ready(int port) { return cups_printer_ready(port); }

// The window takes no options to play; it answers --help and --version.
bool platform_start(int argc, char** argv) {
    if (!sdl_take_options(argc, argv) || !sdl_open_video()) return false;
    // Twice the monitor's size where the desktop has room, else once.
    int scale = 1;
    SDL_Rect desk;
    if (SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.w >= 2 * SHOWN_W &&
        desk.h >= 2 * SHOWN_H)
        scale = 2;
    window = SDL_CreateWindow("LEXATON", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              scale * SHOWN_W, scale * SHOWN_H, SDL_WINDOW_RESIZABLE);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "LEXATON: no window can be opened: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(window, SHOWN_W / 4, SHOWN_H / 4);
    sdl_set_window_icon(window);
    // The game takes no mouse input and no composed text.
    SDL_StopTextInput();
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                        SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_FINGERMOTION})
        SDL_EventState(type, SDL_IGNORE);
    create_textures();
    read_host_locks();
    auto now = SteadyClock::now();
    last_present = now - FRAME;
    last_poll_end = last_pump = now;
    present_if_due(now);
    return true;
}

// Every file the game changes goes through the platform; the window lets
// each operation pass.
void backend_file_change(const char*, const std::string&) {}

// The message stays on view until the player has read it: a key pressed
// after it came (keys typed before are dropped) or the close button.
void backend_fatal_end() {
    if (window) {
        key_buffer_clear();
        picture_stale = true;
        while (!close_requested() && key_buffer_empty()) {
            auto pending = present_if_due(SteadyClock::now());
            wait_for_event(pending.count() > 0 ? std::max(1, whole_ms_up(pending)) : LONGEST_IDLE_MS);
        }
    }
    platform_exit(FATAL_EXIT_STATUS);
}

void platform_exit(int status) {
    cups_send_pending();
    sdl_sound_close();
    if (scaled_texture) SDL_DestroyTexture(scaled_texture);
    if (page_texture) SDL_DestroyTexture(page_texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    std::exit(status);
}
