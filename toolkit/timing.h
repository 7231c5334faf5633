// Waits on the clock tick and the display, and clock-time differences.
#pragma once

#include <cstdint>
#include <string>

void WAITSECONDS(uint16_t n);  // 18 changes of the tick counter per second
void WAITTICKS(uint16_t n);
void WAITLINES(int32_t n);     // display scan lines, about 46 us each
int32_t TICKCOUNT();
void ELAPSED(const std::string& start, const std::string& end, std::string& result);
