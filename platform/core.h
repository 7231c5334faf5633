// Inside the shared core only: each module's part of core_reset.
#pragma once

void core_reset_surface();
void core_reset_keys();
void core_reset_clock();
void core_reset_run();

// A close the back end recorded, delivered to the game's handler (once;
// nested deliveries do nothing). Called by each keyboard poll.
void deliver_close();
