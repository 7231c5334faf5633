// Keystrokes as the game's screens read them: (character code, scan code)
// pairs of the PC keyboard BIOS.
#include "toolkit/keyboard.h"

#include "platform/services.h"

void KEYPOLL(int16_t& character, int16_t& scan) {
    key_take(character, scan);
    character = keypad_character(character, scan);
}

void key_wait(int16_t& character, int16_t& scan, uint32_t tick_changes) {
    key_take_waiting(character, scan, tick_changes);
    character = keypad_character(character, scan);
}

void KEYFLUSH() {
    int16_t character = 0;
    int16_t scan = 0;
    do {
        KEYPOLL(character, scan);
    } while (character != 0 || scan != 0);
}

void KEYCHOICE(const std::string& allowed, std::string& answer) {
    if (answer.empty()) return;
    for (;;) {
        int16_t character = 0;
        int16_t scan = 0;
        key_wait(character, scan);
        if (character == 0) continue;  // no key, an arrow, a function key
        int c = character & 0xFF;
        if (c >= 'a' && c <= 'z') c -= 32;
        // Raised before the test: only the capitals of an allowed set match.
        if (!allowed.empty() && allowed.find(static_cast<char>(c)) == std::string::npos) continue;
        answer = std::string(1, static_cast<char>(c));
        return;
    }
}
