// Random orders and digit strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// order gets slots 0..n; slots 1..n hold 1..n in a random order.
void NUMBERS(int16_t n, std::vector<int16_t>& order);
// The same order drawn from the random generator as it stands, without the
// re-seeding from the clock that NUMBERS does first.
void random_order(int16_t n, std::vector<int16_t>& order);
void FORMATBASE(uint16_t value, int base, std::string& text, int16_t& count);
void PARSEBASE(const std::string& text, int base, int16_t& value, int16_t& error);
