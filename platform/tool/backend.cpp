// The back end of the project's own tools (the data tool): no window, no
// speaker, no printer and no keyboard; the host's clock; changes to files
// made as they come, counted only for a test's cut (platform/tool/crash.h).
// Whatever a tool draws stays in the pages.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/backend.h"
#include "platform/tool/crash.h"

namespace {
uint64_t file_changes = 0;
uint64_t crash_at = 0;  // 0: never
}  // namespace

void tool_crash_at(uint64_t n) {
    crash_at = n;
    file_changes = 0;
}

ClockReading backend_clock() { return host_clock_reading(); }

// No keys ever come: a tool that waited for one would wait for ever, so
// such a wait ends the tool with the fatal status.
void backend_idle_poll() {}
void backend_wait_key(double) {
    std::fprintf(stderr, "a tool waited for a key\n");
    std::exit(FATAL_EXIT_STATUS);
}

void backend_sleep(double ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

void backend_play(const std::vector<Note>&) {}
bool backend_print_line(const std::string&) { return true; }
bool backend_printer_ready(int) { return false; }
void backend_file_change(const char* operation, const std::string& name) {
    if (crash_at == 0 || ++file_changes != crash_at) return;
    std::fprintf(stderr, "crash at file operation %llu: %s %s\n", static_cast<unsigned long long>(file_changes),
                 operation, name.c_str());
    std::fflush(nullptr);
    std::_Exit(137);
}
bool backend_file_done(const std::string&, FileError&) { return true; }
bool backend_folder_lock(const std::string& folder, FileError& error) { return host_folder_lock(folder, error); }

void backend_fatal_end() {
    std::fflush(nullptr);
    std::exit(FATAL_EXIT_STATUS);
}

bool platform_start(int, char**) { return true; }

void platform_exit(int status) {
    std::fflush(nullptr);
    std::exit(status);
}
