// The program's bitmap fonts: GETFONT reads a .JFT file into the one font
// table that holds every loaded font and its directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Index 0 unused, 1 the number of fonts, 2.. the bases, 11.. the files.
using FontTable = std::vector<uint16_t>;

FontTable empty_font_table();  // indices 0 and 1 only

// name: base name, ".JFT" is appended; font_number out; error in/out
// (0 loaded, 1 table full, 4 bad signature, -1 short read, else the system's error code).
void GETFONT(FontTable& table, const std::string& name, int16_t& font_number,
             int16_t& error);
// The same for a font file's bytes, read already.
void load_font(FontTable& table, const std::string& bytes, int16_t& font_number, int16_t& error);
