// Opening a data file for reading the way the game's own system did: at
// once, and only when it is a file. A pipe that nobody writes to or a device
// (a hand-made link to /dev/zero, say) would otherwise hold the game at the
// open or feed it without end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The open file, or nullptr with error set: 5 (access denied) for a folder,
// 2 (file not found) for anything else that is not a regular file, else the
// system's open error (toolkit/doserror.h).
std::FILE* open_data_file(const std::string& name, int16_t& error);
