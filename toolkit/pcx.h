// PCX pictures drawn straight onto the DRAWPAGE page, and the file test.
#pragma once

#include <cstdint>
#include <string>

// error: 0 shown, -2 not a picture, positive the system's file error number
// when the file cannot be opened or a read fails (what was drawn stays).
void SHOWPCX(const std::string& name, int x, int y, int16_t& error);
// The same for a picture file's bytes, read already (an empty one leaves
// error as it was).
void show_pcx(const std::string& bytes, int x, int y, int16_t& error);
// result: -1 when the file can be opened for reading, else 0.
void FILEEXISTS(const std::string& name, int16_t& result);
