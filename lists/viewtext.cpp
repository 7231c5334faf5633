// The full-screen viewer of the game directions and the page about the
// maker's games: 20 lines of the text at a time in a framed window.
#include "lists/viewtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "game/datafiles.h"
#include "lists/listtext.h"
#include "platform/services.h"
#include "toolkit/celltext.h"
#include "toolkit/doserror.h"
#include "toolkit/ewindc.h"
#include "toolkit/keyboard.h"

namespace {

constexpr int MAX_LINES = TEXT_LINES;
constexpr size_t LINE_WIDTH = TEXT_LINE_WIDTH;
constexpr size_t READ_LIMIT = 1 << 20;  // bytes of a text read at most
constexpr int ROWS = 20;        // window rows 3-22
constexpr int TEXT_FG = 15;
constexpr int TEXT_BG = 1;

}  // namespace

int read_text_lines(const std::string& name, TextLines& lines, int16_t& error, bool& opened) {
    error = 0;
    std::string bytes;
    FileError why{};
    // Lines are cut to 71 characters, but a line may run on for ever in a
    // broken file: no more of a file than this is read.
    opened = file_read_all(name, READ_LIMIT, bytes, why) || why == FileError::TooLarge;
    if (!opened) {
        error = dos_error_code(why);
        return 0;
    }
    return text_lines(bytes, lines);
}

int text_lines(const std::string& bytes, TextLines& lines) {
    int count = 0;
    std::string line;
    bool in_line = false;
    const size_t end = std::min(bytes.size(), READ_LIMIT);
    for (size_t i = 0; i < end; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < end && bytes[i + 1] == '\n') ++i;
            lines[static_cast<size_t>(++count)] = line;
            line.clear();
            in_line = false;
            if (count == MAX_LINES) return count;
            continue;
        }
        in_line = true;
        if (line.size() < LINE_WIDTH) line += c;
    }
    if (in_line && count < MAX_LINES) lines[static_cast<size_t>(++count)] = line;
    return count;
}

namespace {

// The reason a text could not be shown whole, as the line after what was
// read (the last line when the page is full).
void note_error(const std::string& name, int16_t error, bool opened, TextLines& lines, int& count) {
    const std::string text = name + (opened ? " CANNOT BE READ FURTHER: " : " CANNOT BE OPENED: ") +
                             dos_error_text(error);
    if (count < MAX_LINES) ++count;
    lines[static_cast<size_t>(count)] = text.substr(0, LINE_WIDTH);
}

void draw_rows(const TextLines& lines, int last, int top) {
    for (int i = 1; i <= ROWS; ++i) {
        int n = top + i - 1;
        std::string text = n <= last ? fit_text(lines[static_cast<size_t>(n)], 72)
                                     : std::string(71, ' ');
        TEXTCELL(text, i + 2, 5, TEXT_FG, TEXT_BG);
    }
    // A press on the upper half of the text scrolls it as Up does, on the
    // lower half as Down; on the window's frame above or below, a page.
    // Given after the rows, so a hint the text itself holds takes no press.
    constexpr int X1 = 8 * 2, X2 = 8 * 78 - 1, HALF = 14 * (2 + ROWS / 2);
    press_target(X1, 14 * 2, X2, HALF - 1, {KEYPAIR_UP}, "Up");
    press_target(X1, HALF, X2, 14 * (2 + ROWS) - 1, {KEYPAIR_DOWN}, "Down");
    press_target(X1, 14 * 1, X2, 14 * 2 - 1, {KEYPAIR_PGUP}, "PgUp");
    press_target(X1, 14 * (2 + ROWS), X2, 14 * (3 + ROWS) - 1, {KEYPAIR_PGDN}, "PgDn");
    scroll_target(X1, 14 * 2, X2, 14 * (2 + ROWS) - 1, KEYPAIR_UP, KEYPAIR_DOWN);
}


}  // namespace

void VIEWTEXT(TextPage which) {
    bool directions = which == TextPage::Directions;
    FILLBOX(0, 0, 639, 349, 9);
    FILLBOX(6, 4, 632, 344, 1);
    BOX(7, 5, 631, 343, 0);
    TEXTCELL("ARROW KEYS/PGUP/PGDWN TO SCROLL       <ESC> TO EXIT", 24, 14, 14, 1);

    TextLines lines;
    const std::string name = directions ? DIRECTIONS_FILE : MAKER_PAGE_FILE;
    int16_t error = 0;
    bool opened = false;
    int count = read_text_lines(name, lines, error, opened);
    if (error) note_error(name, error, opened, lines, count);
    // Trailing empty lines are never scrolled into view.
    int last = count;
    while (last > 1 && lines[static_cast<size_t>(last)].empty()) --last;
    if (last < 1) last = 1;
    int top = 1;

    text_window(3, 4, 22, 77, 1, TEXT_FG, TEXT_BG, 14,
                directions ? " LEXATON GAME DIRECTIONS " : " KORVEL SOFTWARE LOGIC STRATEGY GAMES ");
    draw_rows(lines, last, top);

    for (;;) {
        int16_t character = 0;
        int16_t scan = 0;
        key_wait(character, scan);
        int code = character & 0xFF;
        if (code == KEY_ESC) return;
        int old_top = top;
        switch (scroll_key(character, scan)) {
            case Scroll::Up:
                if (top > 1) --top;
                break;
            case Scroll::Down:
                if (top + ROWS - 1 < last) ++top;
                break;
            case Scroll::PageUp: top = page_up(top, ROWS); break;
            case Scroll::PageDown: top = page_down(top, last, ROWS); break;
            case Scroll::None: break;
        }
        if (top != old_top) draw_rows(lines, last, top);
    }
}
