// The platform's file errors as the game reports them, in one table: the
// system's error codes of a failed open, read or write (2 file not found,
// 3 path not found, 4 too many open files, 5 access denied, 39 disk full,
// and 19 + the device error number for a device error, which is never put
// to the player as a question), and the run-time error numbers that a request of the
// dictionary answers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services.h"

// The system's error code of a failed open, read or write.
int16_t dos_error_code(FileError error);
// A few words naming such a code, in capitals as the game's messages are:
// "FILE NOT FOUND", "ACCESS DENIED", "DISK FULL", "GENERAL FAILURE" ...
std::string dos_error_text(int16_t code);

// The run-time error numbers: 53 file not found, 57 device I/O error, 61
// disk full, 67 too many files, 70 permission denied, 75 path/file access
// error.
constexpr int16_t RUNTIME_FILE_NOT_FOUND = 53;
constexpr int16_t RUNTIME_DEVICE_ERROR = 57;
constexpr int16_t RUNTIME_DISK_FULL = 61;
constexpr int16_t RUNTIME_TOO_MANY_FILES = 67;
constexpr int16_t RUNTIME_PERMISSION_DENIED = 70;
constexpr int16_t RUNTIME_ACCESS_ERROR = 75;
// The run-time error of a failed read of a file (writing false) or a
// failed change of it (writing true).
int16_t runtime_error_code(FileError error, bool writing);
