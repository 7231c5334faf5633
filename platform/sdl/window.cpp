// The game in a window: the screen at the shape of the EGA monitor, the
// keyboard, the clock and the waits. Where the game waits for a key it waits
// in the event queue and costs nothing until the player acts; a keyboard
// poll never sleeps, so work that polls between its steps (the custom word
// search) runs at full speed and still sees keys and the close button.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/printer.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// While the program works between polls, host events are taken in this often.
constexpr auto PUMP_EVERY = std::chrono::milliseconds(2);
// So long without a sound, a wait for a key closes the audio device.
constexpr auto SOUND_REST = std::chrono::seconds(10);

SDL_Window* window = nullptr;

// What the window shows; a changed picture reaches it as the one present
// policy of the back ends says (platform/backend.h).
Presented shown;
SteadyClock::time_point last_pump;

double ms_of(SteadyClock::time_point at) {
    return std::chrono::duration<double, std::milli>(at.time_since_epoch()).count();
}

void present(SteadyClock::time_point now) {
    if (shown.stale) sdl_picture_whole();
    mark_presented(shown, ms_of(now));
    sdl_picture_present();
}

// Presents a changed picture when it is due at this moment of the game.
// Returns the time until one still to show is due (zero: nothing waits).
SteadyClock::duration present_if_due(SteadyClock::time_point now, PresentMoment moment) {
    const double due = present_due_in(shown, moment, ms_of(now));
    if (due < 0) return {};
    if (due > 0)
        return std::max(SteadyClock::duration(1), std::chrono::duration_cast<SteadyClock::duration>(
                                                       std::chrono::duration<double, std::milli>(due)));
    present(now);
    return {};
}

void toggle_full_screen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The pointer stays on view, full screen too: a click plays.
    shown.stale = true;
}

void read_host_locks() {
    SDL_Keymod mod = SDL_GetModState();
    set_host_locks(mod & KMOD_CAPS, mod & KMOD_NUM);
}

// The keys by their place on the keyboard (letters go by the layout).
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

}  // namespace

PcKey sdl_pc_key(SDL_Keycode symbol, SDL_Scancode place) {
    if (symbol >= SDLK_a && symbol <= SDLK_z)
        return static_cast<PcKey>(static_cast<int>(PcKey::A) + (symbol - SDLK_a));
    return key_at(place);
}

namespace {

void take_key(const SDL_KeyboardEvent& key) {
    read_host_locks();
    SDL_Keycode sym = key.keysym.sym;
    Uint16 mod = key.keysym.mod;
    // Alt+Enter and F11 belong to the window, never to the game.
    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
        if (!key.repeat) toggle_full_screen();
        return;
    }
    const PcKey pc = sdl_pc_key(sym, key.keysym.scancode);
    if (pc == PcKey::None) return;
    KeyMods mods;
    mods.shift = mod & KMOD_SHIFT;
    mods.ctrl = mod & KMOD_CTRL;
    mods.alt = mod & KMOD_ALT;
    key_press(pc, mods);  // repeats too, as the keyboard's typematic gave them
}

// A click (or a finger, which SDL also gives as the left button) where the
// picture is: the window's pixels under the pointer, as the picture is
// placed in them, to the screen's.
// lines 0: a press there, else a scroll of that many lines.
void take_pointer(int window_x, int window_y, int lines) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (!surface || w <= 0 || h <= 0) return;
    // Window points to pixels (they differ on a display that scales).
    const double x = (window_x + 0.5) * surface->w / w;
    const double y = (window_y + 0.5) * surface->h / h;
    const SDL_Rect picture = sdl_picture_rect(surface->w, surface->h);
    if (lines == 0) pointer_press_scaled(x - picture.x, y - picture.y, picture.w, picture.h);
    else pointer_scroll_scaled(x - picture.x, y - picture.y, picture.w, picture.h, lines);
}

void take_click(const SDL_MouseButtonEvent& click) {
    if (click.button == SDL_BUTTON_LEFT) take_pointer(click.x, click.y, 0);
}

// The wheel turned away from the player (y above 0) scrolls a list towards
// its top, as its Up key does.
void take_wheel(const SDL_MouseWheelEvent& wheel) {
    int lines = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? wheel.y : -wheel.y;
    if (lines == 0) return;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    take_pointer(wheel.mouseX, wheel.mouseY, lines);
#else
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    take_pointer(x, y, lines);
#endif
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
    case SDL_MOUSEBUTTONDOWN:
        take_click(event.button);
        break;
    case SDL_MOUSEWHEEL:
        take_wheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            read_host_locks();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            shown.stale = true;  // shown again or resized: drawn anew
            break;
        default:
            break;
        }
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

// Sleeps up to ms (negative: as long as it takes) waiting for a host
// event; any event ends it at once.
uint64_t event_sleeps = 0;

void wait_for_event(int ms) {
    SDL_Event event;
    ++event_sleeps;
    if (!(ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, ms))) return;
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
        auto pending = present_if_due(now, PresentMoment::Sleep);
        if (now >= deadline) break;
        auto left = deadline - now;
        // Opening the audio device takes a tenth of a second: not while a
        // picture waits to be shown (the title would come that much later).
        if (left > std::chrono::milliseconds(250) && pending.count() == 0) sdl_sound_open();
        if (left < std::chrono::milliseconds(2)) {
            // The last stretch to the exact moment.
            std::this_thread::sleep_until(deadline);
            take_events();
            break;
        }
        int ms = whole_ms_up(left) - 1;
        if (pending.count() > 0) ms = std::min(ms, std::max(1, whole_ms_up(pending)));
        const auto rest = sdl_sound_rest(now);
        if (rest.count() > 0) ms = std::min(ms, std::max(1, whole_ms_up(rest)));
        wait_for_event(ms);
    }
}

SDL_Window* sdl_window() { return window; }
uint64_t sdl_event_sleeps() { return event_sleeps; }

void backend_sleep(double ms) {
    if (ms <= 0) {
        take_events();
        return;
    }
    sdl_wait_until(SteadyClock::now() +
                   std::chrono::duration_cast<SteadyClock::duration>(
                       std::chrono::duration<double, std::milli>(ms)));
}

// A poll that finds no key never sleeps: the game is at work, or it would
// wait in backend_wait_key. Host events are taken in and a changed picture
// presented every few milliseconds, so a long piece of work still sees keys
// and the close button and shows what it draws.
void backend_idle_poll() {
    const auto now = SteadyClock::now();
    if (now - last_pump < PUMP_EVERY) return;
    take_events();
    present_if_due(now, PresentMoment::Work);
    sdl_sound_rest(now);
}

// The game waits for a key: what it drew is shown at once, then the program
// sleeps in the event queue until something comes or the wait's own end
// (the editor's next tick). The audio device rests once its last sound has
// been heard; after a while without sound the sound system is closed too,
// and the next long wait or sound opens it again.
void backend_wait_key(double ms) {
    auto now = SteadyClock::now();
    present_if_due(now, PresentMoment::WaitForKey);
    int timeout = ms < 0 ? -1 : std::max(1, static_cast<int>(std::ceil(ms)));
    const auto device_rest = sdl_sound_rest(now);
    if (device_rest.count() > 0) {
        const int until_rest = std::max(1, whole_ms_up(device_rest));
        if (timeout < 0 || until_rest < timeout) timeout = until_rest;
    }
    if (sdl_sound_is_open()) {
        const auto rest = sdl_sound_last_used() + SOUND_REST;
        if (now >= rest) {
            sdl_sound_close();
        } else {
            const int until_rest = std::max(1, whole_ms_up(rest - now));
            if (timeout < 0 || until_rest < timeout) timeout = until_rest;
        }
    }
    wait_for_event(timeout);
}

ClockReading backend_clock() { return host_clock_reading(); }

namespace {

// A call of the printer code, made on a thread of its own.
struct PrinterCall {
    std::function<bool()> work;
    bool answer = false;
    std::atomic<bool> done{false};
};

int make_printer_call(void* data) {
    auto& call = *static_cast<PrinterCall*>(data);
    call.answer = call.work();
    call.done.store(true);
    SDL_Event wake{};  // wakes the window's wait below at once
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
    return 0;
}

// How often the window's wait looks whether the printer is done, should the
// wake-up not come: only a backstop.
constexpr int PRINTER_LOOK_MS = 100;

// The printer code waits on the print server (seconds, when the server does
// not answer); meanwhile the window goes on as in every other wait of the
// game: the picture stays on view and is drawn again after an expose or a
// resize, keys typed are queued and the close button is recorded, to be
// delivered at the next keyboard poll after the printer's answer, never in
// the middle of the printer call. Without a window (or without a thread)
// the call is made here.
bool call_the_printer(std::function<bool()> work) {
    PrinterCall call;
    call.work = std::move(work);
    SDL_Thread* thread = window ? SDL_CreateThread(make_printer_call, "printer", &call) : nullptr;
    if (!thread) return call.work();
    while (!call.done.load()) {
        int ms = PRINTER_LOOK_MS;
        const auto pending = present_if_due(SteadyClock::now(), PresentMoment::Sleep);
        if (pending.count() > 0) ms = std::min(ms, std::max(1, whole_ms_up(pending)));
        wait_for_event(ms);
    }
    SDL_WaitThread(thread, nullptr);
    return call.answer;
}

}  // namespace

// Only the line that ends a printout reaches the print server; the others
// are collected at once.
bool backend_print_line(const std::string& text) {
    if (!printer_line_ends_printout(text)) return printer_print_line(text);
    return call_the_printer([&text] { return printer_print_line(text); });
}
bool backend_printer_ready(int port) {
    return call_the_printer([port] { return printer_ready(port); });
}

namespace {
// The video drivers of SDL that give a window pixels of their own (on the
// X server, through shared memory where it can).
bool driver_draws_pixels(const char* driver) {
    if (!driver) return false;
    for (const char* name : {"x11", "offscreen", "dummy"})
        if (std::strcmp(driver, name) == 0) return true;
    return false;
}
}  // namespace

// The window takes no options to play; it answers --help and --version.
bool platform_start(int argc, char** argv) {
    if (!sdl_take_options(argc, argv) || !sdl_open_video()) return false;
    // The program draws the picture itself into the window's own pixels and
    // hands SDL only the rectangles that changed: no renderer and no OpenGL,
    // which on a machine without a graphics card means Mesa's software
    // rasteriser, its threads and tens of megabytes, and a start slower by
    // the time it takes to set up. A video driver that has no pixels of its
    // own to give a window (Wayland's) gets them from SDL as the texture of
    // a renderer, as SDL does by default.
    if (driver_draws_pixels(SDL_GetCurrentVideoDriver())) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Twice the monitor's size where the desktop has room, else once.
    int scale = 1;
    SDL_Rect desk;
    if (SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.w >= 2 * SDL_SHOWN_W &&
        desk.h >= 2 * SDL_SHOWN_H)
        scale = 2;
    window = SDL_CreateWindow("LEXATON", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              scale * SDL_SHOWN_W, scale * SDL_SHOWN_H, SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GetWindowSurface(window)) {
        std::fprintf(stderr, "LEXATON: no window can be opened: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(window, SDL_SHOWN_W / 4, SDL_SHOWN_H / 4);
    sdl_set_window_icon(window);
    // The game takes clicks, the wheel and no composed text; the pointer's
    // moves would only wake the program.
    SDL_StopTextInput();
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP,
                        SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_FINGERMOTION})
        SDL_EventState(type, SDL_IGNORE);
    sdl_picture_open(window);
    read_host_locks();
    // Nothing is drawn yet: the first wait or poll shows the game's first
    // picture at once, the title in the window's first present.
    last_pump = SteadyClock::now();
    return true;
}

// Every file the game changes goes through the platform; the window lets
// each operation pass.
void backend_file_change(const char*, const std::string&) {}
bool backend_file_done(const std::string&, FileError&) { return true; }
bool backend_folder_lock(const std::string& folder, FileError& error) { return host_folder_lock(folder, error); }

// The message stays on view until the player has read it: a key pressed
// after it came (keys typed before are dropped) or the close button.
void backend_fatal_end() {
    if (window) {
        key_buffer_clear();
        shown.stale = true;
        while (!close_requested() && key_buffer_empty()) backend_wait_key(-1);
    }
    platform_exit(FATAL_EXIT_STATUS);
}

void platform_exit(int status) {
    call_the_printer(printer_send_pending);
    sdl_sound_close();
    sdl_picture_close();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    std::exit(status);
}
