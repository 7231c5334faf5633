// The system's file error numbers as the game reports them: 2 file not
// found, 3 path not found, 5 access denied, and 19 + the device error
// number for a device error (which is never put to the player as a
// question).
#pragma once

#include <cstdint>
#include <string>

// errno of a failed open or read of the file called name.
int16_t dos_error_code(int error_number, const std::string& name);
// A few words naming a file error number, in capitals as the game's
// messages are: "FILE NOT FOUND", "ACCESS DENIED", "GENERAL FAILURE" ...
std::string dos_error_text(int16_t code);
