// The words-found panel and the list picker. Both use the same box of the
// right-hand panel: interior cell rows 3-16, columns 56-76, no frame line,
// so the filled area covers rows 2-17 and columns 55-77.
#include "lists/showfound.h"

#include <cstdint>

#include "lists/listtext.h"
#include "platform/services.h"
#include "players/progress.h"
#include "toolkit/celltext.h"
#include "toolkit/ewindc.h"
#include "toolkit/keyboard.h"
#include "toolkit/numbers.h"

namespace {

constexpr int BOX_TOP = 3;
constexpr int BOX_LEFT = 56;
constexpr int BOX_BOTTOM = 16;
constexpr int BOX_RIGHT = 76;
constexpr int ROWS = 14;          // list rows, cell rows 3-16
constexpr int ROW_COLUMN = 57;
constexpr size_t ROW_WIDTH = 21;  // a picker row, columns 57-77
// The title goes in only where it leaves the window's top line room for
// its corners and brackets (EWINDC): 18 of the 23 cells of columns 55-77.
constexpr size_t TITLE_ROOM = (BOX_RIGHT - BOX_LEFT + 1) + 2 - 5;
const std::string FOUND_TITLE = " WORDS FOUND: ";
// The figure after 13 cells of number and word and a blank.
static_assert(ROW_WIDTH - 14 == FIGURE_WIDTH);

constexpr int PANEL_FG = 9;
// Passed for the picker's box alone; its unlit rows are drawn in PANEL_FG.
constexpr int PICKER_FG = 15;
constexpr int BOX_BG = 0;
constexpr int TITLE_COLOUR = 14;
constexpr int HIGHLIGHT_FG = 2;
constexpr int HIGHLIGHT_BG = 15;

void panel_box(int fg, const std::string& title_text) {
    text_window(BOX_TOP, BOX_LEFT, BOX_BOTTOM, BOX_RIGHT, 0, fg, BOX_BG, TITLE_COLOUR, title_text);
}

// The cell row's pixels across the panel, frame columns included.
constexpr int PANEL_X1 = 8 * (BOX_LEFT - 2), PANEL_X2 = 8 * (BOX_RIGHT + 1) - 1;
constexpr int row_y(int cell_row) { return 14 * (cell_row - 1); }

// A press on a row moves the highlight there as the arrows would; a press
// on the highlighted row is Enter. Rows below the list's end take none.
void row_targets(const WordList& list, int top, int cursor) {
    for (int i = 1; i <= ROWS && top + i - 1 <= word_count(list); ++i) {
        PressKeys keys;
        if (i == cursor) keys.push_back(KEYPAIR_ENTER);
        for (int n = i; n < cursor; ++n) keys.push_back(KEYPAIR_UP);
        for (int n = cursor; n < i; ++n) keys.push_back(KEYPAIR_DOWN);
        press_target(PANEL_X1, row_y(i + 2), PANEL_X2, row_y(i + 2) + 13, keys, word_at(list, top + i - 1));
    }
}

void draw_picker_rows(const WordList& list, PickMode mode, const std::vector<std::string>& figures,
                      int top, int cursor) {
    for (int i = 1; i <= ROWS; ++i) {
        bool lit = i == cursor;
        TEXTCELL(picklist_row(list, mode, figures, top + i - 1), i + 2, ROW_COLUMN,
                 lit ? HIGHLIGHT_FG : PANEL_FG, lit ? HIGHLIGHT_BG : BOX_BG);
    }
    row_targets(list, top, cursor);
    // The wheel or a swipe on the rows moves as the arrows do.
    scroll_target(PANEL_X1, row_y(BOX_TOP), PANEL_X2, row_y(BOX_BOTTOM) + 13, KEYPAIR_UP, KEYPAIR_DOWN);
}


}  // namespace

// Counts back from the newest entry: with 20 words row 1 shows entry 20 and row 14 entry 7; with 3
// words row 4 comes to entry 0 and is blank. SHOW_EMPTY counts as one entry, so row 1 still
// carries the number 1.
std::string showfound_row(const WordList& list, int state, int row) {
    // The newest entry on row 1: row r shows entry last - r + 1.
    const int last = state == SHOW_EMPTY ? 1 : word_count(list);
    const int entry = last - row + 1;
    if (entry <= 0) return std::string(11, ' ');
    std::string text = std::to_string(entry);
    // Keeps the colon in one column for entries 1 to 99: "7 : " and "42: ".
    if (entry < 10) text += ' ';
    text += ": ";
    text += word_at(list, entry);
    return fit_text(text, 19);
}

void SHOWFOUND(const WordList& list, int state) {
    const int n = word_count(list);
    // The count in the room the title leaves it, with its blank after it:
    // whole up to 999, in thousands beyond ("40K"); the top row shows the
    // newest word's number whole.
    std::string title = FOUND_TITLE;
    title += state == SHOW_EMPTY ? "0" : short_count(n, TITLE_ROOM - FOUND_TITLE.size() - 1);
    title += ' ';
    panel_box(PANEL_FG, title);
    for (int e = 1; e <= ROWS; ++e)
        TEXTCELL(showfound_row(list, state, e), e + 2, ROW_COLUMN, PANEL_FG, BOX_BG);
}

std::string picklist_row(const WordList& list, PickMode mode, const std::vector<std::string>& figures,
                         int n) {
    const std::string number = entry_number(n);
    std::string word = n <= word_count(list) ? fit_text(word_at(list, n), 19) : "";
    // The number and at most 8 letters of the word.
    std::string row = (number + word).substr(0, 13);
    if (mode == PICK_SELECT) row += " " + slot_text(figures, n);
    return fit_text(row, ROW_WIDTH);
}

int PICKLIST(const WordList& list, PickMode mode, const std::vector<std::string>& figures) {
    FILLBOX(16, 245, 413, 260, 0);
    TEXTAT(mode == PICK_VIEW ? "Use Arrow Keys to Scroll Words    <Esc>=Exit"
                             : "Use Arrow Keys   <Enter>=Select   <Esc>=Cancel",
           26, 245, 14, 0);
    const int last = word_count(list);
    int top = 1;
    int cursor = 1;
    panel_box(PICKER_FG, mode == PICK_SELECT ? " SELECT WORD  Ps/F" : " POSSIBLE WORDS ");
    if (mode == PICK_SELECT) {
        FILLBOX(431, 245, 619, 259, 9);
        TEXTAT("Ps=Possible  F=Found", 444, 246, 15, 9);
    }
    // The frame's rows above and below the list page it up and down.
    press_target(PANEL_X1, row_y(BOX_TOP - 1), PANEL_X2, row_y(BOX_TOP - 1) + 13, {KEYPAIR_PGUP}, "PgUp");
    press_target(PANEL_X1, row_y(BOX_BOTTOM + 1), PANEL_X2, row_y(BOX_BOTTOM + 1) + 13, {KEYPAIR_PGDN}, "PgDn");
    draw_picker_rows(list, mode, figures, top, cursor);
    for (;;) {
        int16_t character = 0;
        int16_t scan = 0;
        key_wait(character, scan);
        int code = character & 0xFF;
        int old_top = top;
        int old_cursor = cursor;
        if (code == KEY_ENTER) return top + cursor - 1;
        if (code == KEY_ESC) return 0;
        switch (scroll_key(character, scan)) {
            case Scroll::Up:
                if (cursor > 1) --cursor;
                else if (top > 1) --top;
                break;
            case Scroll::Down:
                if (cursor < ROWS && top + cursor - 1 < last) ++cursor;
                else if (top + ROWS - 1 < last) ++top;
                break;
            case Scroll::PageUp: top = page_up(top, ROWS); break;
            case Scroll::PageDown: top = page_down(top, last, ROWS); break;
            case Scroll::None: break;
        }
        if (top != old_top || cursor != old_cursor)
            draw_picker_rows(list, mode, figures, top, cursor);
    }
}
