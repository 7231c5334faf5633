/*
 * Fits texts and entry numbers to fixed widths and turns keys into scroll steps. The page
 * functions only work out a new top line; drawing is left to the caller.
 */
#include "lists/listtext.h"

#include "platform/services.h"

namespace {
const std::string no_entry;
}  // namespace

const std::string& slot_text(const std::vector<std::string>& slots, int k) {
    if (k < 1 || static_cast<size_t>(k) >= slots.size()) return no_entry;
    return slots[static_cast<size_t>(k)];
}

std::string fit_text(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

std::string entry_number(int n) {
    return std::to_string(n) + (n < 10 ? "  : " : n <= 99 ? " : " : ": ");
}

Scroll scroll_key(int16_t character, int16_t scan) {
    const int code = character & 0xFF;
    if (scan == SCAN_UP || code == KEY_CTRL_E) return Scroll::Up;
    if (scan == SCAN_DOWN || code == KEY_CTRL_X) return Scroll::Down;
    if (scan == SCAN_PGUP || code == KEY_CTRL_R) return Scroll::PageUp;
    if (scan == SCAN_PGDN || code == KEY_CTRL_C) return Scroll::PageDown;
    return Scroll::None;
}

int page_up(int top, int rows) {
    top -= rows;
    return top < 1 ? 1 : top;
}

int page_down(int top, int last, int rows) {
    top += rows;
    // The last page starts at last - rows + 1: with 30 entries and 14 rows, top 10 goes to 24 and
    // is held at 17.
    if (top > last - (rows - 1)) top = last - (rows - 1);
    // A list shorter than a page puts that start below 1.
    return top < 1 ? 1 : top;
}
