// The settings that hide the master words in LEXATON.OV4 from a casual look.
// They are no secret: the data tool and the game must simply agree on them.
#pragma once

#include <cstdint>

inline constexpr char SCRAMBLE_KEYWORD[] = "QUIRKED";  // seven capitals
inline constexpr uint8_t SCRAMBLE_MASK = 0xA5;         // top bit set
