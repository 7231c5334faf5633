/*
 * Turns a failed call's errno into a DOS error number, and that number into message text. Both
 * switches share the constants below, so a new code needs a case in each. The disk is consulted
 * only for ENOENT.
 */
#include "toolkit/doserror.h"

#include <cerrno>

#include "platform/services.h"

namespace {

constexpr int16_t FILE_NOT_FOUND = 2;
constexpr int16_t PATH_NOT_FOUND = 3;
constexpr int16_t TOO_MANY_OPEN_FILES = 4;
constexpr int16_t ACCESS_DENIED = 5;
constexpr int16_t DEVICE_ERROR = 19;     // + the device error number
// Added to DEVICE_ERROR before use: a bare 2 would read as file not found.
constexpr int16_t DRIVE_NOT_READY = 2;   // device error numbers
constexpr int16_t GENERAL_FAILURE = 12;

}  // namespace

int16_t dos_error_code(int error_number, const std::string& name) {
    switch (error_number) {
    case ENOENT: {
        // A missing folder on the way is "path not found".
        const size_t slash = name.find_last_of('/');
        // "NO-FOLDER/LEXATON.OV4" tests "NO-FOLDER" and gives 3; a bare name, or one directly
        // under the root, skips the test and gives 2.
        if (slash != std::string::npos && slash > 0 && file_kind(name.substr(0, slash)) != FileKind::Folder)
            return PATH_NOT_FOUND;
        return FILE_NOT_FOUND;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return ACCESS_DENIED;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return DEVICE_ERROR + DRIVE_NOT_READY;
    // Unlisted errno values, zero included, become 19 + 12 = 31.
    default:
        return DEVICE_ERROR + GENERAL_FAILURE;
    }
}

std::string dos_error_text(int16_t code) {
    switch (code) {
    case FILE_NOT_FOUND: return "FILE NOT FOUND";
    case PATH_NOT_FOUND: return "PATH NOT FOUND";
    case TOO_MANY_OPEN_FILES: return "TOO MANY OPEN FILES";
    case ACCESS_DENIED: return "ACCESS DENIED";
    case DEVICE_ERROR + DRIVE_NOT_READY: return "DRIVE NOT READY";
    case DEVICE_ERROR + GENERAL_FAILURE: return "GENERAL FAILURE";
    // Other codes keep their number: 7 gives "ERROR 7".
    default: return "ERROR " + std::to_string(code);
    }
}
