// Reading keystrokes.
#pragma once

#include <cstdint>
#include <string>

// One waiting keystroke or (0, 0) at once; the 224 prefix reads as 0.
void KEYPOLL(int16_t& character, int16_t& scan);
// As KEYPOLL, but waits for the keystroke, asleep until it comes (the
// close button is delivered meanwhile). With tick_changes above 0 the wait
// gives (0, 0) once the tick counter has changed that many times.
void key_wait(int16_t& character, int16_t& scan, uint32_t tick_changes = 0);
void KEYFLUSH();
// Waits for one allowed key (small letters raised first); an empty answer
// returns at once.
void KEYCHOICE(const std::string& allowed, std::string& answer);
