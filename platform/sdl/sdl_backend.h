// Shared between the parts of the window back end (platform/sdl).
#pragma once

#include <chrono>

using SteadyClock = std::chrono::steady_clock;

// Sleeps until the deadline while presenting the screen and taking in key
// and window events; keys stay queued.
void sdl_wait_until(SteadyClock::time_point deadline);

// The speaker. Opening the audio device takes a tenth of a second or more,
// so it is not done before the first picture: it is opened during the first
// long wait, or by the first sound, whichever comes first (once; a missing
// device is no error), and closed at the end.
void sdl_sound_open();
void sdl_sound_close();

// The program as a desktop program (platform/sdl/desktop.cpp).
struct SDL_Window;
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
