// A folder of its own under /tmp for a test or a fuzz target, removed again
// with everything in it when it goes, so runs leave nothing behind.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

struct WorkFolder {
    std::filesystem::path path;
    explicit WorkFolder(const std::string& name) {
        std::string pattern = "/tmp/lexaton-" + name + "-XXXXXX";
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
    explicit InWorkFolder(const std::string& name)
        : home(std::filesystem::current_path()), folder(name) {
        std::filesystem::current_path(folder.path);
    }
    ~InWorkFolder() {
        std::error_code ignored;
        std::filesystem::current_path(home, ignored);
    }
};
