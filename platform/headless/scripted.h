// A run driven by a key script on a virtual clock: the clock that moves only
// by waits, sounds and keyboard polls, and the script's lines carried out at
// the polls that find no key. The scripted runner plays the game on it, and
// so does the page when a test drives it, so that both see the same keys at
// the same polls and the same time at every reading, and draw the same
// screens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/script.h"

// What the back end does for the lines that reach outside the game: a shot
// of what is on view, the printer's state, a kill. Unset ones do nothing.
struct ScriptedOutputs {
    void (*shot)(const std::string& name) = nullptr;
    void (*printer)(PrinterState state) = nullptr;
    void (*kill)() = nullptr;  // ends the process
};
void scripted_outputs(const ScriptedOutputs& outputs);

// No script, the clock at 2026-01-01 09:00:00, nothing elapsed.
void scripted_reset();
// The clock at that moment, and the virtual time counted from 0 again.
void scripted_set_clock(int year, int month, int day, double ms_since_midnight);
ClockReading scripted_clock();
double scripted_elapsed_ms();
void scripted_advance_ms(double ms);

// The lines to play from the start; the shots armed at its head are armed
// at once, so that the waits of the title sequence can be caught.
void scripted_load(std::vector<ScriptLine> lines);

// At a poll that finds the buffer empty: lines are carried out until one
// has queued a key or started a wait, or the script has run out. Running
// while lines are left (or a wait runs), JustEnded at the poll that found
// the script run out, Ended at every poll after.
enum class ScriptState { Running, JustEnded, Ended };
ScriptState scripted_take_lines();

// A wait or a sound begins: the shot armed for it. The end of the run: the
// shots armed for the end.
void scripted_wait_begins();
void scripted_end_shots();
