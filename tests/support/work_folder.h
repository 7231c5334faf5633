// A folder of its own under /tmp for a test or a fuzz target, removed again
// with everything in it when it goes, so runs leave nothing behind. A fuzz
// target writes a file or more for every input and syncs some: it asks for
// a folder in memory (/dev/shm, where the system has one), where a sync
// costs nothing.
//
// Where a folder cannot be made in one place (a /dev/shm that is there but
// full or not writable), the next one is tried: /dev/shm (only in memory),
// /tmp, /var/tmp. When none works the process ends with a message naming
// each place tried and why it failed.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

// The places a work folder may go, in the order they are tried.
inline std::vector<std::string> work_folder_places(bool in_memory) {
    std::vector<std::string> places;
    std::error_code ignored;
    if (in_memory && std::filesystem::is_directory("/dev/shm", ignored)) places.push_back("/dev/shm");
    places.push_back("/tmp");
    places.push_back("/var/tmp");
    return places;
}

// A new folder lexaton-NAME-XXXXXX in the first of the places where one can
// be made; without one, the message and the end of the process.
inline std::filesystem::path make_work_folder(const std::string& name, const std::vector<std::string>& places) {
    std::string tried;
    for (const std::string& place : places) {
        std::string pattern = place + "/lexaton-" + name + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) return pattern;
        tried += (tried.empty() ? "" : ", ") + place + " (" + std::strerror(errno) + ")";
    }
    std::fprintf(stderr, "lexaton test: no work folder for %s can be made in %s\n", name.c_str(),
                 tried.empty() ? "no place at all" : tried.c_str());
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

struct WorkFolder {
    std::filesystem::path path;
    explicit WorkFolder(const std::string& name, bool in_memory = false)
        : path(make_work_folder(name, work_folder_places(in_memory))) {}
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
};

// The same, as the current folder for as long as it lives (the game reads
// and writes its files in the current folder).
struct InWorkFolder {
    std::filesystem::path home;
    WorkFolder folder;
    explicit InWorkFolder(const std::string& name, bool in_memory = false)
        : home(std::filesystem::current_path()), folder(name, in_memory) {
        std::filesystem::current_path(folder.path);
    }
    ~InWorkFolder() {
        std::error_code ignored;
        std::filesystem::current_path(home, ignored);
    }
};
