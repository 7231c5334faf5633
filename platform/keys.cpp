// The keyboard as the PC BIOS presents it: the one table that turns a key
// and its modifiers into a (character code, scan code) pair, the type-ahead
// buffer, and the Insert, Caps Lock, Num Lock and Scroll Lock toggles.
#include <vector>
#include <utility>

#include "platform/backend.h"
#include "platform/core.h"

namespace {

// The type-ahead buffer, oldest key first.
std::vector<std::pair<int16_t, int16_t>> typeahead;
bool insert_on = false;  // the program's own: the host keyboard has none
bool scroll_on = false;
bool caps_on = false;
bool num_on = true;  // as the BIOS of the day left it, until the host tells
// The locks as the host last reported them: a host change is taken over,
// otherwise what SETTOGGLES set stands.
bool host_caps = false;
bool host_num = false;
bool host_known = false;

// Position codes of the letters A-Z.
constexpr int16_t LETTER_SCAN[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct Punctuation {
    PcKey key;
    char plain, shifted;
    int16_t scan;
    int16_t control;  // the character with Ctrl, 0 for none
};
constexpr Punctuation PUNCTUATION[] = {
    {PcKey::Minus, '-', '_', 12, 31},        {PcKey::Equals, '=', '+', 13, 0},
    {PcKey::LeftBracket, '[', '{', 26, 27},  {PcKey::RightBracket, ']', '}', 27, 29},
    {PcKey::Semicolon, ';', ':', 39, 0},     {PcKey::Apostrophe, '\'', '"', 40, 0},
    {PcKey::Grave, '`', '~', 41, 0},         {PcKey::Backslash, '\\', '|', 43, 28},
    {PcKey::Comma, ',', '<', 51, 0},         {PcKey::Period, '.', '>', 52, 0},
    {PcKey::Slash, '/', '?', 53, 0},
};

// The cursor block and the keypad keys that share its scan codes, with the
// scan codes Ctrl gives them (0: none).
struct Cursor {
    int16_t scan;
    int16_t control;
};
Cursor cursor_scan(PcKey key) {
    switch (key) {
        case PcKey::Home: return {71, 119};
        case PcKey::Up: return {72, 141};
        case PcKey::PgUp: return {73, 132};
        case PcKey::Left: return {75, 115};
        case PcKey::Right: return {77, 116};
        case PcKey::End: return {79, 117};
        case PcKey::Down: return {80, 145};
        case PcKey::PgDn: return {81, 118};
        case PcKey::Ins: return {82, 146};
        case PcKey::Del: return {83, 147};
        default: return {0, 0};
    }
}

// Keypad digits: the key's position code and the cursor key it doubles as.
struct Keypad {
    int16_t scan;
    PcKey cursor;  // None for the 5
};
constexpr Keypad KEYPAD[10] = {
    {82, PcKey::Ins},  {79, PcKey::End},  {80, PcKey::Down}, {81, PcKey::PgDn},
    {75, PcKey::Left}, {76, PcKey::None}, {77, PcKey::Right}, {71, PcKey::Home},
    {72, PcKey::Up},   {73, PcKey::PgUp},
};

bool pair(int16_t& character, int16_t& scan, int c, int s) {
    character = static_cast<int16_t>(c);
    scan = static_cast<int16_t>(s);
    return true;
}

int index_of(PcKey key, PcKey first) { return static_cast<int>(key) - static_cast<int>(first); }
bool in_range(PcKey key, PcKey first, PcKey last) {
    return static_cast<int>(key) >= static_cast<int>(first) && static_cast<int>(key) <= static_cast<int>(last);
}

}  // namespace

bool pc_key_pair(PcKey key, KeyMods mods, int16_t& character, int16_t& scan) {
    if (in_range(key, PcKey::A, PcKey::Z)) {
        const int i = index_of(key, PcKey::A);
        const int s = LETTER_SCAN[i];
        if (mods.alt) return pair(character, scan, 0, s);
        if (mods.ctrl) return pair(character, scan, i + 1, s);
        return pair(character, scan, ((mods.shift != caps_on) ? 'A' : 'a') + i, s);
    }
    if (in_range(key, PcKey::Digit0, PcKey::Digit9)) {
        static constexpr char SHIFTED[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};
        const int d = index_of(key, PcKey::Digit0);
        const int s = d == 0 ? 11 : d + 1;
        if (mods.alt) return pair(character, scan, 0, s + 118);  // Alt+1 ... Alt+0: 120-129
        if (mods.ctrl) {
            if (d == 2) return pair(character, scan, 0, 3);   // Ctrl+2 is the NUL key
            if (d == 6) return pair(character, scan, 30, 7);  // Ctrl+6 is RS
            return false;
        }
        return pair(character, scan, mods.shift ? SHIFTED[d] : '0' + d, s);
    }
    if (in_range(key, PcKey::F1, PcKey::F10)) {
        const int f = index_of(key, PcKey::F1);
        if (mods.alt) return pair(character, scan, 0, 104 + f);
        if (mods.ctrl) return pair(character, scan, 0, 94 + f);
        if (mods.shift) return pair(character, scan, 0, 84 + f);
        return pair(character, scan, 0, 59 + f);
    }
    if (in_range(key, PcKey::Up, PcKey::Del)) {
        // The separate cursor block of the enhanced keyboard: prefix 224.
        const Cursor c = cursor_scan(key);
        if (mods.alt) return pair(character, scan, 0, c.scan + 80);
        if (mods.ctrl) return pair(character, scan, 0, c.control);
        return pair(character, scan, 224, c.scan);
    }
    if (in_range(key, PcKey::Keypad0, PcKey::Keypad9)) {
        const Keypad k = KEYPAD[index_of(key, PcKey::Keypad0)];
        if (mods.alt) return false;  // Alt with keypad digits composes a code
        const bool digit = num_on != mods.shift;
        if (digit && !mods.ctrl) return pair(character, scan, '0' + index_of(key, PcKey::Keypad0), k.scan);
        if (k.cursor == PcKey::None) return mods.ctrl ? pair(character, scan, 0, 143) : pair(character, scan, 0, 76);
        const Cursor c = cursor_scan(k.cursor);
        return pair(character, scan, 0, mods.ctrl ? c.control : c.scan);
    }
    for (const Punctuation& p : PUNCTUATION) {
        if (p.key != key) continue;
        if (mods.alt) {
            if (key == PcKey::Minus) return pair(character, scan, 0, 130);
            if (key == PcKey::Equals) return pair(character, scan, 0, 131);
            return pair(character, scan, 0, p.scan);
        }
        if (mods.ctrl) return p.control ? pair(character, scan, p.control, p.scan) : false;
        return pair(character, scan, mods.shift ? p.shifted : p.plain, p.scan);
    }
    switch (key) {
        case PcKey::Enter:
            if (mods.alt) return pair(character, scan, 0, 28);
            return pair(character, scan, mods.ctrl ? 10 : 13, 28);
        case PcKey::KeypadEnter:
            if (mods.alt) return pair(character, scan, 0, 166);
            return pair(character, scan, mods.ctrl ? 10 : 13, 224);
        case PcKey::Esc: return pair(character, scan, mods.alt ? 0 : 27, 1);
        case PcKey::Space: return pair(character, scan, 32, 57);
        case PcKey::Backspace:
            if (mods.alt) return pair(character, scan, 0, 14);
            return pair(character, scan, mods.ctrl ? 127 : 8, 14);
        case PcKey::Tab:
            if (mods.alt) return pair(character, scan, 0, 165);
            if (mods.ctrl) return pair(character, scan, 0, 148);
            return pair(character, scan, mods.shift ? 0 : 9, 15);
        case PcKey::KeypadPeriod:
            if (mods.alt) return false;
            if (num_on != mods.shift && !mods.ctrl) return pair(character, scan, '.', 83);
            return pair(character, scan, 0, mods.ctrl ? 147 : 83);
        case PcKey::KeypadPlus: return pair(character, scan, mods.alt ? 0 : '+', mods.alt ? 78 : (mods.ctrl ? 144 : 78));
        case PcKey::KeypadMinus: return pair(character, scan, mods.alt ? 0 : '-', mods.alt ? 74 : (mods.ctrl ? 142 : 74));
        case PcKey::KeypadMultiply: return pair(character, scan, mods.alt ? 0 : '*', mods.alt ? 55 : (mods.ctrl ? 150 : 55));
        case PcKey::KeypadDivide: return pair(character, scan, mods.alt ? 0 : '/', mods.alt ? 164 : (mods.ctrl ? 149 : 224));
        default: return false;
    }
}

void key_press(PcKey key, KeyMods mods) {
    int16_t character = 0, scan = 0;
    const bool known = pc_key_pair(key, mods, character, scan);
    if (scan == 82 && (key == PcKey::Ins || (key == PcKey::Keypad0 && character == 0)) && !mods.alt)
        insert_on = !insert_on;
    if (known) key_push(character, scan);
}

KeyPair key_of_character(char c) {
    if (c >= 'a' && c <= 'z') return {c, LETTER_SCAN[c - 'a']};
    if (c >= 'A' && c <= 'Z') return {c, LETTER_SCAN[c - 'A']};
    if (c >= '1' && c <= '9') return {c, static_cast<int16_t>(c - '0' + 1)};
    if (c == '0') return {'0', 11};
    return {0, 0};
}

void key_push(int16_t character, int16_t scan) { typeahead.emplace_back(character, scan); }

bool key_buffer_empty() { return typeahead.empty(); }

void set_host_locks(bool caps, bool num) {
    if (!host_known || caps != host_caps) caps_on = caps;
    if (!host_known || num != host_num) num_on = num;
    host_caps = caps;
    host_num = num;
    host_known = true;
}

void key_buffer_clear() { typeahead.clear(); }

// The buffer is looked at first; only a poll that finds it empty lets the
// back end take in new keys, which the next poll then finds. A close asked
// for since the last poll (during a wait, a sound, or the back end's events
// of this poll) is delivered here, before a key is taken: the one place in
// both back ends.
void key_take(int16_t& character, int16_t& scan) {
    pointer_poll();
    deliver_close();
    if (typeahead.empty()) {
        character = scan = 0;
        backend_idle_poll();
        deliver_close();
        return;
    }
    character = typeahead.front().first;
    scan = typeahead.front().second;
    typeahead.erase(typeahead.begin());
}

void GETTOGGLES(bool& insert, bool& caps, bool& num, bool& scroll) {
    insert = insert_on;
    caps = caps_on;
    num = num_on;
    scroll = scroll_on;
}

void SETTOGGLES(bool insert, bool caps, bool num, bool scroll) {
    insert_on = insert;
    caps_on = caps;
    num_on = num;
    scroll_on = scroll;
}

// The wait for a key: as key_take, but while the buffer is empty the back
// end waits for the host (the window presents the screen and sleeps in its
// event queue; the scripted back end counts it as one empty poll a turn)
// until a key comes, a close is asked for (delivered here) or the tick
// counter reaches the wait's own end.
void key_take_waiting(int16_t& character, int16_t& scan, uint32_t tick_changes) {
    pointer_poll();
    deliver_close();
    const int64_t target = tick_changes ? tick_change_target(tick_changes) : 0;
    while (typeahead.empty()) {
        double limit = -1;  // no end but a key or the close
        if (tick_changes) {
            limit = ms_until_tick_change(target);
            if (limit <= 0) {
                character = scan = 0;
                return;
            }
        }
        backend_wait_key(limit);
        pointer_poll();  // a press taken by this turn comes as its keys would
        deliver_close();
    }
    key_take(character, scan);
}

// One poll as key_take makes it, then, with the buffer still empty, the
// wait for the host up to the second's moment, then the clock: the same
// turns as a loop of key_take that reads the clock after each poll.
void key_take_until(int16_t& character, int16_t& scan, int32_t second) {
    pointer_poll();
    const int64_t target = second_target(second);
    for (;;) {
        deliver_close();
        if (!typeahead.empty()) {
            key_take(character, scan);
            return;
        }
        const double left = ms_until_second(target);
        if (left > 0) {
            backend_wait_key(left);
            pointer_poll();
            deliver_close();
        }
        if (ms_until_second(target) <= 0) {
            character = scan = 0;
            return;
        }
    }
}

int16_t keypad_character(int16_t character, int16_t scan) {
    return (character & 0xFF) == KEY_CURSOR_BLOCK && scan != 0 ? 0 : character;
}

std::string READCHAR() {
    int16_t character = 0, scan = 0;
    while (character == 0 && scan == 0) key_take_waiting(character, scan, 0);
    return std::string(1, static_cast<char>(keypad_character(character, scan)));
}

void core_reset_keys() {
    typeahead.clear();
    insert_on = scroll_on = caps_on = false;
    num_on = true;
    host_caps = host_num = host_known = false;
}
