// The player files through the platform's file services, each change one
// counted step (so a scripted run can be cut between any two).
#include "players/playerfiles.h"

#include <cerrno>

#include <sys/stat.h>

#include "platform/services.h"

bool player_file_read(const std::string& name, size_t limit, std::string& bytes, int& error_number) {
    return file_read_all(name, limit, bytes, error_number);
}

bool player_file_replace(const std::string& name, const std::string& temp_name, const std::string& bytes,
                         int& error_number) {
    return file_replace(name, temp_name, bytes, error_number);
}

bool player_file_delete(const std::string& name, int& error_number) {
    error_number = 0;
    if (!player_file_present(name)) return true;
    // A player's file made read-only is not taken away either, as it is
    // never replaced.
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        error_number = EACCES;
        return false;
    }
    return file_delete(name, error_number) && file_sync_folder(name, error_number);
}

bool player_file_present(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool next_line(const std::string& bytes, size_t& at, std::string& line) {
    if (at >= bytes.size()) return false;
    size_t end = bytes.find('\n', at);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > at && end < bytes.size() && bytes[end - 1] == '\r') --end;
    line = bytes.substr(at, end - at);
    at = next;
    return true;
}
