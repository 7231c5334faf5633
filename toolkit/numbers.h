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
// n in decimal in at most width characters (width 3 or more): whole when
// it fits, else in thousands rounded down with a K ("40K" for 40 000 to
// 40 999), or in millions with an M, or in thousands of millions with a G.
// Never more than n, so a figure cut to its column never tells more words
// than there are.
std::string short_count(int32_t n, size_t width);
void FORMATBASE(uint16_t value, int base, std::string& text, int16_t& count);
void PARSEBASE(const std::string& text, int base, int16_t& value, int16_t& error);
