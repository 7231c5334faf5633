// A folder of its own under /tmp for a test or a fuzz target, removed again
// with everything in it when it goes, so runs leave nothing behind. A fuzz
// target writes a file or more for every input and syncs some: it asks for
// a folder in memory (/dev/shm, where the system has one), where a sync
// costs nothing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

struct WorkFolder {
    std::filesystem::path path;
    explicit WorkFolder(const std::string& name, bool in_memory = false) {
        std::error_code ignored;
        const bool memory = in_memory && std::filesystem::is_directory("/dev/shm", ignored);
        std::string pattern = (memory ? "/dev/shm/lexaton-" : "/tmp/lexaton-") + name + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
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
