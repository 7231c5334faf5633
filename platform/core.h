// Inside the shared core only: each module's part of core_reset.
#pragma once

#include <cstdint>

void core_reset_surface();
void core_reset_keys();
void core_reset_clock();
void core_reset_run();
void core_reset_pointer();

// The press targets (pointer.cpp) as the pages change: every one dropped
// (a fresh surface), a page's copied with its pixels, and the targets
// given since the last poll taken as they look now.
void pointer_drop_all();
void pointer_copy_page(int source, int destination);
void pointer_seal();
// Each keyboard poll, before it looks at the buffer: the targets sealed,
// then the presses held for it (pointer_press_next_poll) carried out.
void pointer_poll();

// A close the back end recorded, delivered to the game's handler (once;
// nested deliveries do nothing), and before it a hide. Called by each
// keyboard poll.
void deliver_close();

// The tick counter's change n changes from now, counted so that midnight
// does not disturb it, and how long until it comes: 0 once it has come,
// otherwise at least a microsecond.
int64_t tick_change_target(uint32_t n);
double ms_until_tick_change(int64_t target);

// The time of day's second `second` (0-86399) as a moment counted like the
// tick changes (the next time the clock shows it, or now), and how long
// until it comes: 0 once it has come.
int64_t second_target(int32_t second);
double ms_until_second(int64_t target);
