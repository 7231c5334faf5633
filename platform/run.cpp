// The printer ports and the end of the run: the close that the window's
// close button (or the end of a script) asks for, delivered at a keyboard
// poll.
#include <cstdio>

#include "platform/backend.h"
#include "platform/core.h"

namespace {

void (*close_handler)() = nullptr;
bool close_asked = false;
bool closing = false;

}  // namespace

void PRINTLINE(const std::string& text) { backend_print_line(text); }

// Only port 1 leads to a printer; 2 and 3 are never ready.
bool PRINTERREADY(int port) { return port == 1 && backend_printer_ready(1); }

void on_close(void (*handler)()) { close_handler = handler; }

void platform_fatal(const std::string& message) {
    TEXTMODE();
    console_at(2, 1, ("LEXATON: " + message).substr(0, CONSOLE_COLUMNS));
    std::fprintf(stderr, "LEXATON: %s\n", message.c_str());
    platform_exit(4);
}

void request_close() { close_asked = true; }
bool close_requested() { return close_asked; }

void deliver_close() {
    if (!close_asked || closing) return;
    closing = true;
    if (close_handler) close_handler();
    platform_exit(0);
}

void core_reset_run() {
    close_handler = nullptr;
    close_asked = false;
    closing = false;
}

void core_reset() {
    core_reset_surface();
    core_reset_keys();
    core_reset_clock();
    core_reset_run();
}
