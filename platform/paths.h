// Paths of the C++ library's file system made from the names the game and
// its tools keep (UTF-8 bytes), and back. On Linux and macOS a name is its
// path's bytes as they are; on Windows the library would read a narrow name
// byte by byte as Latin-1, so a folder named in another script would be
// made, listed or removed under another name than the one the platform's
// own file services open.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path path_of(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string name_of(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}
