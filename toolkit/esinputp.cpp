// The line input editor: one line typed into a field of fixed width on the
// graphics screen, with a blinking cursor, word jumps, deletions and the
// keyboard's insert toggle. Positions count from 1 as the player sees them:
// the cursor runs 1..W+1, and the content's character p is content[p - 1].
#include "toolkit/esinputp.h"

#include "platform/services.h"
#include "toolkit/celltext.h"
#include "toolkit/keyboard.h"

namespace {

constexpr int TICKS_PER_BLINK = 3;  // about 0.16 s on, 0.16 s off

int char_class(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 1;
    if (c >= '0' && c <= '9') return 2;
    if (c == ' ') return 32;
    if (c < 32 || c == 127) return 8;
    if (c >= 128) return 16;
    return 4;  // the other printable characters
}

bool get_insert() {
    bool insert, caps, num, scroll;
    GETTOGGLES(insert, caps, num, scroll);
    return insert;
}

void flip_insert() {
    bool insert, caps, num, scroll;
    GETTOGGLES(insert, caps, num, scroll);
    SETTOGGLES(!insert, caps, num, scroll);
}

struct Editor {
    std::string content;
    int width = 0;
    int cursor = 1;
    bool insert = false;
    int fg = 0, bg = 0, x = 0, y = 0;

    int length() const { return static_cast<int>(content.size()); }
    // The character at position p; past the content there is none, which
    // is not a space either.
    int at(int p) const { return p >= 1 && p <= length() ? static_cast<unsigned char>(content[p - 1]) : -1; }
    bool space_at(int p) const { return at(p) == ' '; }

    // Shows or hides the cursor: fg and bg exchanged in its box, so doing
    // it twice gives the screen back as it was.
    void flip_cursor() const {
        const int h = CELLHEIGHT();
        const int t = insert ? h - 15 / 4 : h - 1;
        RECOLORBOX(x + 8 * (cursor - 1), y + t, x + 8 * cursor - 1, y + h,
                   static_cast<uint16_t>(1u << (fg & 15)), static_cast<uint16_t>(1u << (bg & 15)),
                   bg, fg);
    }

    void show() const {
        TEXTAT(content, x, y, fg, bg);
        TEXTAT(std::string(static_cast<size_t>(width - length()), '\0'), x + 8 * length(), y, fg, bg);
    }

    // Waits for the next key with the cursor blinking; the cursor is off
    // again when it returns.
    // The cursor changes at every third change of the tick counter, counted
    // from the moment the wait began; in between, the program sleeps.
    void next_key(int16_t& character, int16_t& scan) const {
        flip_cursor();
        bool shown = true;
        for (;;) {
            key_wait(character, scan, TICKS_PER_BLINK);  // asleep until a key or the next blink
            if (character != 0 || scan != 0) break;
            flip_cursor();
            shown = !shown;
        }
        if (shown) flip_cursor();
    }

    void erase(int p, int n) { content.erase(static_cast<size_t>(p - 1), static_cast<size_t>(n)); }

    void word_left() {
        int p = std::min(cursor, width);
        if (p > 1) {
            --p;
            while (space_at(p) && p > 1) --p;
        }
        while (!space_at(p) && p > 1) --p;
        if (space_at(p)) ++p;
        cursor = p;
    }

    void word_right() {
        int p = std::min(cursor, width);
        while (!space_at(p) && p < length()) ++p;
        while (space_at(p)) ++p;
        cursor = p;
    }

    void delete_word() {  // Ctrl-T
        if (cursor > length()) return;
        if (space_at(cursor)) {
            while (cursor <= length() && space_at(cursor)) erase(cursor, 1);
        } else {
            while (cursor <= length() && !space_at(cursor)) erase(cursor, 1);
        }
    }

    void cut_rest() {  // Ctrl-End
        if (cursor <= length()) content.resize(static_cast<size_t>(cursor - 1));
    }

    void type(unsigned char c, int16_t classes) {
        if (length() >= width) return;  // full, even in overwrite mode
        if ((char_class(c) & classes) == 0 || cursor > width) return;
        if (cursor > length()) {
            content.resize(static_cast<size_t>(cursor - 1), ' ');
            content.push_back(static_cast<char>(c));
        } else if (insert) {
            content.insert(static_cast<size_t>(cursor - 1), 1, static_cast<char>(c));
        } else {
            content[static_cast<size_t>(cursor - 1)] = static_cast<char>(c);
        }
        ++cursor;
    }
};

}  // namespace

int16_t edit_field(std::string& field, int width, int classes, int fg, int bg, int x, int y) {
    field.assign(static_cast<size_t>(width), ' ');
    int16_t count = 0, mode = 0, result = 0;
    int16_t classes16 = static_cast<int16_t>(classes), fg16 = static_cast<int16_t>(fg), bg16 = static_cast<int16_t>(bg);
    int16_t x16 = static_cast<int16_t>(x), y16 = static_cast<int16_t>(y);
    ESINPUTP(field, count, classes16, mode, fg16, bg16, x16, y16, result);
    return result;
}

void CHARCLASS(const std::string& text, int16_t mask, int16_t& position) {
    position = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (char_class(static_cast<unsigned char>(text[i])) & mask) {
            position = static_cast<int16_t>(i + 1);
            return;
        }
    }
}

void ESINPUTP(std::string& field, int16_t& count, int16_t& classes, int16_t& mode,
              int16_t& fg, int16_t& bg, int16_t& x, int16_t& y, int16_t& result) {
    result = 0;
    Editor ed;
    ed.width = static_cast<int>(field.size());
    const int given = std::max(0, std::min<int>(count, ed.width));
    ed.content = field.substr(0, static_cast<size_t>(given));
    ed.cursor = ed.length() + 1;
    ed.insert = get_insert();
    ed.fg = fg;
    ed.bg = bg;
    ed.x = x;
    ed.y = y;

    bool prefix = false;  // Ctrl-Q waiting for its second key
    text_entry(true);
    for (;;) {
        ed.show();
        int16_t character = 0;
        int16_t scan = 0;
        ed.next_key(character, scan);
        const int c = character & 0xFF;

        if (prefix) {
            prefix = false;
            if (c == 0) continue;  // an extended key ends the prefix unused
            // The second key counts by its capital, so Ctrl-Q Ctrl-S is
            // Ctrl-Q S.
            int second = c;
            if (second >= 1 && second <= 26) second += 64;
            if (second >= 'a' && second <= 'z') second -= 32;
            if (second == 'S') ed.cursor = 1;
            else if (second == 'D') ed.cursor = ed.length() + 1;
            else if (second == 'Y') ed.cut_rest();
            continue;
        }

        if (c == 0) {  // extended keys go by scan code
            switch (scan) {
            case SCAN_LEFT: if (ed.cursor > 1) --ed.cursor; break;
            case SCAN_RIGHT: if (ed.cursor <= ed.width) ++ed.cursor; break;
            case SCAN_HOME: ed.cursor = 1; break;
            case SCAN_END: ed.cursor = ed.length() + 1; break;
            case SCAN_CTRL_LEFT: ed.word_left(); break;
            case SCAN_CTRL_RIGHT: ed.word_right(); break;
            case SCAN_DEL: if (ed.cursor <= ed.length()) ed.erase(ed.cursor, 1); break;
            case SCAN_CTRL_END: ed.cut_rest(); break;
            case SCAN_INS: ed.insert = get_insert(); break;  // the platform flipped it
            default: break;
            }
            continue;
        }

        switch (c) {
        case KEY_CTRL_S: if (ed.cursor > 1) --ed.cursor; break;
        case KEY_CTRL_D: if (ed.cursor <= ed.width) ++ed.cursor; break;
        case KEY_CTRL_A: ed.word_left(); break;
        case KEY_CTRL_F: ed.word_right(); break;
        case KEY_CTRL_G: if (ed.cursor <= ed.length()) ed.erase(ed.cursor, 1); break;
        case KEY_BACKSPACE:
            if (ed.cursor > 1) {
                --ed.cursor;
                if (ed.cursor <= ed.length()) ed.erase(ed.cursor, 1);
            }
            break;
        case KEY_CTRL_T: ed.delete_word(); break;
        case KEY_CTRL_V:
            flip_insert();
            ed.insert = get_insert();
            break;
        case KEY_CTRL_Q: prefix = true; break;
        case KEY_ENTER:
            if (mode != -1 || ed.length() == ed.width) {
                result = KEY_ENTER;
            }
            break;
        case KEY_ESC:
            if (mode != -1) result = KEY_ESC;
            break;
        default:
            if (c >= 32) ed.type(static_cast<unsigned char>(c), classes);
            break;  // Tab, Ctrl-C, Ctrl-R and the other control codes
        }
        if (result != 0) break;
    }
    text_entry(false);

    // Finish: clear the rest of the field and hand back the content.
    const int len = ed.length();
    TEXTAT(std::string(static_cast<size_t>(ed.width - len), ' '), ed.x + 8 * len, ed.y, ed.fg, ed.bg);
    count = static_cast<int16_t>(len);
    field = ed.content;
    field.resize(static_cast<size_t>(ed.width), ' ');
}
