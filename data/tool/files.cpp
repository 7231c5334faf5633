// Whole files in and out for the data tool. Each answers false with a
// message naming the file and the system's reason.

#include "data/tool/tool.h"
#include "platform/services.h"

bool read_file(const std::string& path, std::string& bytes, std::string& error) {
    // Sources are small; anything near this is not one.
    constexpr size_t LIMIT = 64u << 20;
    FileError why{};
    if (file_read_all(path, LIMIT, bytes, why)) return true;
    error = path + ": cannot be read: " + file_error_text(why);
    bytes.clear();
    return false;
}

bool write_file(const std::string& path, const std::string& bytes, std::string& error) {
    FileError why{};
    if (file_replace(path, path + ".new", bytes, why)) return true;
    error = path + ": cannot be written: " + file_error_text(why);
    return false;
}

bool read_lines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    lines.clear();
    std::string bytes, line;
    if (!read_file(path, bytes, error)) return false;
    for (size_t at = 0; next_line(bytes, at, line);) lines.push_back(line);
    return true;
}
