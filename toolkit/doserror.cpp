#include "toolkit/doserror.h"

namespace {

constexpr int16_t FILE_NOT_FOUND = 2;
constexpr int16_t PATH_NOT_FOUND = 3;
constexpr int16_t TOO_MANY_OPEN_FILES = 4;
constexpr int16_t ACCESS_DENIED = 5;
// No room left on the disk. DOS had no words for this at an open or a read
// (a write that found no room wrote short); the game names it as the
// dictionary's requests do.
constexpr int16_t DISK_FULL = 39;
constexpr int16_t DEVICE_ERROR = 19;     // + the device error number
// Added to DEVICE_ERROR before use: a bare 2 would read as file not found.
constexpr int16_t DRIVE_NOT_READY = 2;   // device error numbers
constexpr int16_t GENERAL_FAILURE = 12;

// Each file error as the system's code, and as a read's and a change's
// run-time error. A file that is not there (or a folder, or nothing the
// game can read in its place) is no file to read, so a read finds "file not
// found"; a change that fails for want of room is "disk full", and one that
// is not allowed "permission denied".
struct Codes {
    FileError error;
    int16_t dos, read, write;
};
constexpr Codes CODES[] = {
    {FileError::NotFound, FILE_NOT_FOUND, RUNTIME_FILE_NOT_FOUND, RUNTIME_DEVICE_ERROR},
    {FileError::PathNotFound, PATH_NOT_FOUND, RUNTIME_FILE_NOT_FOUND, RUNTIME_DEVICE_ERROR},
    {FileError::NotAFile, ACCESS_DENIED, RUNTIME_FILE_NOT_FOUND, RUNTIME_DEVICE_ERROR},
    {FileError::NotAllowed, ACCESS_DENIED, RUNTIME_ACCESS_ERROR, RUNTIME_PERMISSION_DENIED},
    {FileError::NotReady, DEVICE_ERROR + DRIVE_NOT_READY, RUNTIME_FILE_NOT_FOUND, RUNTIME_DEVICE_ERROR},
    {FileError::TooManyFiles, TOO_MANY_OPEN_FILES, RUNTIME_TOO_MANY_FILES, RUNTIME_DEVICE_ERROR},
    {FileError::DiskFull, DISK_FULL, RUNTIME_DEVICE_ERROR, RUNTIME_DISK_FULL},
    // Larger than any file of its kind: none to use.
    {FileError::TooLarge, DEVICE_ERROR + GENERAL_FAILURE, RUNTIME_FILE_NOT_FOUND, RUNTIME_DISK_FULL},
};

const Codes* codes_of(FileError error) {
    for (const Codes& c : CODES)
        if (c.error == error) return &c;
    return nullptr;  // Busy, NotSupported, DiskError: a general failure
}

}  // namespace

int16_t dos_error_code(FileError error) {
    const Codes* c = codes_of(error);
    return c ? c->dos : DEVICE_ERROR + GENERAL_FAILURE;
}

int16_t runtime_error_code(FileError error, bool writing) {
    const Codes* c = codes_of(error);
    return c ? (writing ? c->write : c->read) : RUNTIME_DEVICE_ERROR;
}

std::string dos_error_text(int16_t code) {
    switch (code) {
    case FILE_NOT_FOUND: return "FILE NOT FOUND";
    case PATH_NOT_FOUND: return "PATH NOT FOUND";
    case TOO_MANY_OPEN_FILES: return "TOO MANY OPEN FILES";
    case ACCESS_DENIED: return "ACCESS DENIED";
    case DISK_FULL: return "DISK FULL";
    case DEVICE_ERROR + DRIVE_NOT_READY: return "DRIVE NOT READY";
    case DEVICE_ERROR + GENERAL_FAILURE: return "GENERAL FAILURE";
    default: return "ERROR " + std::to_string(code);
    }
}
