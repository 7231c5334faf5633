// The browser's keys by their place on the keyboard, as KeyboardEvent.code
// names them, and the PC keys they stand for. Letters go by the player's
// layout, as in the window.
#include <cstring>

#include "platform/web/web_backend.h"

namespace {

struct Place {
    const char* code;
    PcKey key;
};

constexpr Place PLACES[] = {
    {"Digit0", PcKey::Digit0}, {"Digit1", PcKey::Digit1}, {"Digit2", PcKey::Digit2},
    {"Digit3", PcKey::Digit3}, {"Digit4", PcKey::Digit4}, {"Digit5", PcKey::Digit5},
    {"Digit6", PcKey::Digit6}, {"Digit7", PcKey::Digit7}, {"Digit8", PcKey::Digit8},
    {"Digit9", PcKey::Digit9}, {"Enter", PcKey::Enter}, {"NumpadEnter", PcKey::KeypadEnter},
    {"Escape", PcKey::Esc}, {"Space", PcKey::Space}, {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab}, {"ArrowUp", PcKey::Up}, {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left}, {"ArrowRight", PcKey::Right}, {"PageUp", PcKey::PgUp},
    {"PageDown", PcKey::PgDn}, {"Home", PcKey::Home}, {"End", PcKey::End},
    {"Insert", PcKey::Ins}, {"Delete", PcKey::Del}, {"F1", PcKey::F1},
    {"F2", PcKey::F2}, {"F3", PcKey::F3}, {"F4", PcKey::F4},
    {"F5", PcKey::F5}, {"F6", PcKey::F6}, {"F7", PcKey::F7},
    {"F8", PcKey::F8}, {"F9", PcKey::F9}, {"F10", PcKey::F10},
    {"Numpad0", PcKey::Keypad0}, {"Numpad1", PcKey::Keypad1}, {"Numpad2", PcKey::Keypad2},
    {"Numpad3", PcKey::Keypad3}, {"Numpad4", PcKey::Keypad4}, {"Numpad5", PcKey::Keypad5},
    {"Numpad6", PcKey::Keypad6}, {"Numpad7", PcKey::Keypad7}, {"Numpad8", PcKey::Keypad8},
    {"Numpad9", PcKey::Keypad9}, {"NumpadDecimal", PcKey::KeypadPeriod},
    {"NumpadAdd", PcKey::KeypadPlus}, {"NumpadSubtract", PcKey::KeypadMinus},
    {"NumpadMultiply", PcKey::KeypadMultiply}, {"NumpadDivide", PcKey::KeypadDivide},
    {"Minus", PcKey::Minus}, {"Equal", PcKey::Equals}, {"BracketLeft", PcKey::LeftBracket},
    {"BracketRight", PcKey::RightBracket}, {"Semicolon", PcKey::Semicolon},
    {"Quote", PcKey::Apostrophe}, {"Backquote", PcKey::Grave}, {"Backslash", PcKey::Backslash},
    {"IntlBackslash", PcKey::Backslash},  // the extra key beside the left Shift
    {"Comma", PcKey::Comma}, {"Period", PcKey::Period}, {"Slash", PcKey::Slash},
};

}  // namespace

bool web_key_is_the_games(PcKey key, KeyMods mods) {
    if (key == PcKey::None || mods.alt) return false;
    if (mods.ctrl) {
        // Ctrl+A, F, S, D, G, T, V and Ctrl+Q with its second key (S, D, Y)
        // in the line editor; Ctrl+E, X, R, C in the pickers.
        static constexpr PcKey CTRL_KEYS[] = {PcKey::A, PcKey::C, PcKey::D, PcKey::E, PcKey::F,
                                              PcKey::G, PcKey::Q, PcKey::R, PcKey::S, PcKey::T,
                                              PcKey::V, PcKey::X, PcKey::Y, PcKey::Left, PcKey::Right,
                                              PcKey::End};
        for (PcKey game : CTRL_KEYS)
            if (key == game) return true;
        return false;
    }
    // The game reads no function key by name, and F5 is the page's reload.
    return key != PcKey::F5;
}

PcKey web_pc_key(const std::string& code, const std::string& key) {
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return static_cast<PcKey>(static_cast<int>(PcKey::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return static_cast<PcKey>(static_cast<int>(PcKey::A) + (c - 'A'));
    }
    // A letter key whose layout gives no Latin letter (or a dead key) goes
    // by its place.
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<PcKey>(static_cast<int>(PcKey::A) + (code[3] - 'A'));
    for (const Place& place : PLACES)
        if (code == place.code) return place.key;
    return PcKey::None;
}
