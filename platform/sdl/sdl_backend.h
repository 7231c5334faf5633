// Shared between the parts of the window back end (platform/sdl).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>

#include "platform/backend.h"

using SteadyClock = std::chrono::steady_clock;

// Sleeps until the deadline while presenting the screen and taking in key
// and window events; keys stay queued.
void sdl_wait_until(SteadyClock::time_point deadline);

// The speaker. Opening the sound system takes a tenth of a second or more
// on some machines, so it is not done before the first picture: it is
// opened during the first long wait, or by the first sound, whichever comes
// first (a missing device is no error). An open audio device wakes the
// program for every buffer it plays, even of silence: it rests (is let go)
// as soon as what it played has been heard, and the next sound opens it
// again (sdl_sound_rest, called while the program waits or polls). A wait
// for a key ten seconds or more after the last sound also closes the sound
// system; the next long wait or sound opens it again.
void sdl_sound_open();
void sdl_sound_close();
bool sdl_sound_is_open();  // the sound system, the device open or resting
// When the device was opened or last finished a sound.
SteadyClock::time_point sdl_sound_last_used();
// Lets the device go once its silence has lasted long enough; the time
// until it should be asked again (zero: no device open).
SteadyClock::duration sdl_sound_rest(SteadyClock::time_point now);
// For the window's own tests and benchmarks: whether the device rests now,
// how often it has, the moments the device asked for the latest sound's
// first and last samples, and the disk driver (SDL_AUDIODRIVER=disk, which
// writes what it plays to a file at a device's pace) taken as a device.
bool sdl_sound_is_resting();
uint64_t sdl_sound_rests();
void sdl_sound_taken(SteadyClock::time_point& first, SteadyClock::time_point& last);
void sdl_sound_take_any_driver();

// The program as a desktop program (platform/sdl/desktop.cpp).
// --help and --version answer and end the program; false, with a message,
// for any other option or argument (the game takes none).
bool sdl_take_options(int argc, char** argv);
// Starts SDL's video: false, with a one-line message, when it cannot start
// or finds no display and falls back on a driver that shows nothing
// (unless that driver was asked for by name in SDL_VIDEODRIVER).
bool sdl_open_video();
// Standard error sent nowhere while libraries probe for devices, and back.
int sdl_mute_stderr();
void sdl_restore_stderr(int saved);
// The game's icon for the window, in docks and task lists.
void sdl_set_window_icon(SDL_Window* window);

// The key of the PC keyboard that a host key stands for: letters by the
// host's layout (the key's symbol), every other key by its place (the
// scancode); PcKey::None for keys the PC had not.
PcKey sdl_pc_key(SDL_Keycode symbol, SDL_Scancode place);

// The picture (platform/sdl/picture.cpp). The screen is shown at 640 x 480
// (the 4:3 monitor), scaled to the window.
constexpr int SDL_SHOWN_W = 640;
constexpr int SDL_SHOWN_H = 480;
// The 4:3 picture, as large as a window of that size allows, centred.
SDL_Rect sdl_picture_rect(int out_w, int out_h);
// Draws the screen's area into the picture's place in out (32-bit xRGB
// pixels, out_pitch bytes a row), scaled to the picture's size; returns the
// window pixels drawn.
SDL_Rect sdl_scale_area(const uint32_t* screen, SDL_Rect area, SDL_Rect picture, uint32_t* out,
                        int out_pitch);
// The window the picture goes into; sdl_picture_present then draws what
// changed since its last call (the whole window after sdl_picture_whole or
// a change of the window's size) and sends only that to the window. False
// when nothing was sent.
void sdl_picture_open(SDL_Window* window);
void sdl_picture_whole();
bool sdl_picture_present();
void sdl_picture_close();

// For the window's own tests: the window, and how many times the program
// has gone to sleep in the event queue since it started.
SDL_Window* sdl_window();
uint64_t sdl_event_sleeps();
