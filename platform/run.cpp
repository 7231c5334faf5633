// The printer ports and the end of the run: the close that the window's
// close button (or the end of a script) asks for, delivered at a keyboard
// poll, and the fatal path.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"

namespace {

bool (*close_handler)() = nullptr;
void (*hide_handler)() = nullptr;
bool hide_asked = false;
// Closes asked for (the window's button, a script's close) and how many of
// them have been handed to the game; one that is being handled.
uint32_t closes_asked = 0;
uint32_t closes_handled = 0;
bool closing = false;

// Where the message of a fatal failure starts: a few rows down, as the
// missing-files screen is, from the first column.
constexpr int FATAL_ROW = 10;

// Below the message, after a blank row: the window keeps the message on
// view until a key, and says so. A message too long for the screen is cut
// so that this line still shows.
constexpr const char* FATAL_KEY_LINE = "Press a key to end the game.";

// One line of the message cut into console lines at blanks; a word longer
// than a console line is cut where the line ends.
void wrap(std::string rest, std::vector<std::string>& lines) {
    for (;;) {
        if (static_cast<int>(rest.size()) <= CONSOLE_COLUMNS) {
            lines.push_back(rest);
            return;
        }
        size_t cut = rest.rfind(' ', CONSOLE_COLUMNS);
        size_t next = cut + 1;
        if (cut == std::string::npos || cut == 0) cut = next = CONSOLE_COLUMNS;
        lines.push_back(rest.substr(0, cut));
        rest.erase(0, next);
    }
}

// The message as console lines: its own line breaks kept, each line wrapped.
std::vector<std::string> console_lines(const std::string& message) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = message.find('\n', start);
        wrap(message.substr(start, end == std::string::npos ? std::string::npos : end - start), lines);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

bool PRINTLINE(const std::string& text) { return backend_print_line(text); }

// Only port 1 leads to a printer; 2 and 3 are never ready.
bool PRINTERREADY(int port) { return port == 1 && backend_printer_ready(1); }

void on_close(bool (*handler)()) { close_handler = handler; }

void request_close() { ++closes_asked; }
bool close_requested() { return closes_asked != closes_handled; }

void on_hide(void (*handler)()) { hide_handler = handler; }
void request_hide() { hide_asked = true; }

// A hide asked for is handed to the game first; a close then ends it.
void deliver_close() {
    if (hide_asked) {
        hide_asked = false;
        if (hide_handler) hide_handler();
    }
    if (!close_requested()) return;
    // Closed again while the game answers a close (it asks before words
    // are lost): the player insists, and the program ends.
    if (closing) platform_exit(0);
    closing = true;
    closes_handled = closes_asked;
    const bool end = !close_handler || close_handler();
    closing = false;
    if (end) platform_exit(0);
}

void host_message(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void platform_fatal(const std::string& message) {
    std::fprintf(stderr, "LEXATON: %s\n", message.c_str());
    std::fflush(stderr);
    TEXTMODE();
    int row = FATAL_ROW;
    for (const std::string& line : console_lines(message)) {
        if (row > CONSOLE_ROWS - 2) break;
        console_at(row++, 1, line);
    }
    console_at(row + 1, 1, FATAL_KEY_LINE);
    backend_fatal_end();
}

void core_reset_run() {
    close_handler = nullptr;
    hide_handler = nullptr;
    hide_asked = false;
    closes_asked = closes_handled = 0;
    closing = false;
}

void core_reset() {
    core_reset_surface();
    core_reset_keys();
    core_reset_clock();
    core_reset_run();
    core_reset_pointer();
}
