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
