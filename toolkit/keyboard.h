// Reading keystrokes.
#pragma once

#include <cstdint>
#include <string>

// One waiting keystroke or (0, 0) at once; the 224 prefix reads as 0.
void KEYPOLL(int16_t& character, int16_t& scan);
void KEYFLUSH();
// Waits for one allowed key (small letters raised first); an empty answer
// returns at once.
void KEYCHOICE(const std::string& allowed, std::string& answer);
