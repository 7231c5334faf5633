// The host-free part of the file services: the lines of a file's bytes,
// the words of a file error, and the folder's lock as the back end takes
// it. The host's own calls live in its folder (platform/posix).
#include "platform/backend.h"

const char* file_error_text(FileError error) {
    switch (error) {
    case FileError::None: return "no error";
    case FileError::NotFound: return "no such file";
    case FileError::PathNotFound: return "no such folder on the way";
    case FileError::NotAFile: return "a folder, not a file";
    case FileError::NotAllowed: return "not allowed";
    case FileError::NotReady: return "the drive or device is not ready";
    case FileError::TooManyFiles: return "too many files open";
    case FileError::DiskFull: return "the disk is full";
    case FileError::TooLarge: return "larger than any such file can be";
    case FileError::Busy: return "in use by another program";
    case FileError::NotSupported: return "not supported there";
    case FileError::DiskError: return "a disk error";
    }
    return "a disk error";
}

bool next_line(const std::string& bytes, size_t& at, std::string& line) {
    if (at >= bytes.size()) return false;
    size_t end = bytes.find('\n', at);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > at && bytes[end - 1] == '\r') --end;
    line.assign(bytes, at, end - at);
    at = next;
    return true;
}

bool folder_lock(const std::string& folder, FileError& error) { return backend_folder_lock(folder, error); }
