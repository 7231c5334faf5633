// Hooks for unit tests that link the scripted back end without starting the
// runner. Without platform_start the back end is in test mode: the virtual
// clock starts at 2026-01-01 09:00:00, a keyboard poll that finds no key
// counts 1 ms, and after 10 virtual minutes of polls without a key the test
// is stopped with a message and status 3 (a test waiting for a key that
// never comes fails instead of hanging).
//
// The end of the program is never a pass: platform_exit (reached by a
// close, a confirmed quit or the end of the game) prints "lexaton test: the
// program ended during a test (status N)" and ends the process with
// HEADLESS_TEST_EXIT, so a test that ends the program by surprise fails,
// and one that expects the end says so:
//     EXPECT_EXIT(..., ::testing::ExitedWithCode(HEADLESS_TEST_EXIT), "status 0");
// platform_fatal ends with FATAL_EXIT_STATUS (services.h) and its message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int HEADLESS_TEST_EXIT = 5;

struct LoggedNote {
    double start_ms;   // virtual time since the reset
    double frequency;  // Hz, 0 for a rest
    double ms;
};

// Everything as at start: pages, palette, console, toggles (Num Lock on, the
// rest off), type-ahead buffer, close handler, random generator, clock,
// sound log, printed lines, printer ready, armed shots, the count of file
// operations and the crash point.
void headless_reset();

void headless_queue_pair(int16_t character, int16_t scan);
// A key by the runner's script name ("Enter", "a", "Ctrl+X", "Keypad7" ...);
// false for an unknown name.
bool headless_queue_key(const std::string& name);
// A `type` line: every character as its key; false (nothing queued) when a
// character has no key.
bool headless_type(const std::string& text);

// Loads a key script (the runner's lines) for the polls to come: lines are
// taken as in the runner, except that the end of the script does not close
// (a `close` line does). Shots go to the current folder.
// False with the message in error for a bad line.
bool headless_script(const std::string& text, std::string& error);

// Sets the clock to that moment (ms_since_midnight from 0 to 86399999.999)
// and counts the virtual time from 0 again.
void headless_set_clock(int year, int month, int day, double ms_since_midnight);
double headless_virtual_ms();  // since the reset or the last headless_set_clock

const std::vector<LoggedNote>& headless_sounds();
const std::vector<std::string>& headless_printed();
void headless_set_printer(bool ready);

// Operations that changed a file (create, write, sync, close of a written
// file, rename, delete, sync folder) since the reset.
uint64_t headless_file_operations();
// As the runner's --crash-at: the process ends at once with status 137 just
// before the nth such operation from the reset (0: never), naming it on
// standard error. For a forked child or a death test.
void headless_crash_at(uint64_t n);
