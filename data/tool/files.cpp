// Whole files in and out for the data tool. Each answers false with a
// message naming the file and the system's reason.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/tool/tool.h"
#include "platform/services.h"

bool read_file(const std::string& path, std::string& bytes, std::string& error) {
    // Sources are small; anything near this is not one.
    constexpr size_t LIMIT = 64u << 20;
    int error_number = 0;
    if (file_read_all(path, LIMIT, bytes, error_number)) return true;
    error = path + ": cannot be read: " + std::strerror(error_number);
    bytes.clear();
    return false;
}

bool write_file(const std::string& path, const std::string& bytes, std::string& error) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    int reason = errno;
    const bool flushed = std::fflush(out) == 0;
    if (written && !flushed) reason = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && flushed && !closed) reason = errno;
    if (!written || !flushed || !closed) {
        error = path + ": cannot be written: " + std::strerror(reason);
        return false;
    }
    return true;
}

bool read_lines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    lines.clear();
    std::string bytes;
    if (!read_file(path, bytes, error)) return false;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string text = bytes.substr(at, end - at);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        lines.push_back(text);
        at = end + 1;
    }
    return true;
}
