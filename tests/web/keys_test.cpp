// The page's keys: the browser's key events (KeyboardEvent.code and .key)
// to the pairs the game reads, through the one key table of the platform.
#include <gtest/gtest.h>

#include "platform/headless/testing.h"
#include "platform/web/web_backend.h"

namespace {

// One key press as the browser reports it, and the pair the game should read for it. The strings
// pick the key and the modifiers then pick its pair, so the same code can stand in several rows:
// KeyA gives 'a' 30, or 'q' 16 when the layout's letter is q.
struct Case {
    const char* code;
    const char* key;
    // The flags are shift, ctrl, alt in that order, and {} means none held. Shift on Numpad2 turns
    // the expected character from a digit into 0 while the scan stays 80.
    KeyMods mods;
    // The first value alone doesn't tell keys apart: ArrowLeft and ArrowDown both give 224 and
    // differ only in scan, 75 and 80. Enter and NumpadEnter both give 13, with scans 28 and 224.
    int16_t character, scan;
};

// Letters by the layout (an AZERTY A key gives Q), everything else by its
// place; the cursor block with 224, the keypad by Num Lock (on).
const Case CASES[] = {
    {"KeyA", "a", {}, 'a', 30},
    {"KeyA", "q", {}, 'q', 16},
    {"KeyA", "A", {true, false, false}, 'A', 30},
    {"KeyC", "c", {false, true, false}, 3, 46},
    {"KeyQ", "\xc3\xa4", {}, 'q', 16},  // no Latin letter on the layout: by place
    {"Digit1", "1", {}, '1', 2},
    {"Digit1", "!", {true, false, false}, '!', 2},
    {"Enter", "Enter", {}, 13, 28},
    {"NumpadEnter", "Enter", {}, 13, 224},
    {"Escape", "Escape", {}, 27, 1},
    {"Space", " ", {}, 32, 57},
    {"Backspace", "Backspace", {}, 8, 14},
    {"ArrowLeft", "ArrowLeft", {}, 224, 75},
    {"ArrowDown", "ArrowDown", {}, 224, 80},
    {"PageDown", "PageDown", {}, 224, 81},
    {"F1", "F1", {}, 0, 59},
    {"F10", "F10", {}, 0, 68},
    {"Numpad4", "4", {}, '4', 75},
    {"Numpad2", "ArrowDown", {true, false, false}, 0, 80},
    {"IntlBackslash", "<", {}, '\\', 43},
};

// Runs both steps in a row: web_pc_key sees only the two strings, and the modifiers come in at
// pc_key_pair. Ctrl with KeyC must therefore end as character 3 with C's own scan, 46.
TEST(WebKeys, EveryKeyGivesThePairOfItsPcKey) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.code) + " " + c.key);
        // A plain TEST has no fixture to reset the platform, so each row does it here and can't
        // depend on keys or state from the row before.
        headless_reset();
        const PcKey key = web_pc_key(c.code, c.key);
        // No row expects -1, so a value left unwritten fails the comparisons below.
        int16_t character = -1, scan = -1;
        // Stops the whole test at the first key without a pair, whereas a wrong character or scan
        // lets the later rows run.
        ASSERT_TRUE(pc_key_pair(key, c.mods, character, scan));
        EXPECT_EQ(character, c.character);
        EXPECT_EQ(scan, c.scan);
    }
}

// The game's keys, the line editor's and the pickers' Ctrl keys among
// them, stay the game's; the keys it never uses are the browser's (its
// reload, history, address bar and tabs).
TEST(WebKeys, TheKeysTheGameNeverUsesStayTheBrowsers) {
    const KeyMods none{}, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
    const KeyMods ctrl_shift{true, true, false};
    struct Case {
        const char* what;
        PcKey key;
        KeyMods mods;
        bool games;
    };
    // Hides the outer CASES inside this test. The answer depends on key and modifiers together:
    // Left is the game's alone or with Ctrl but the browser's with Alt, and PgDn is lost to the
    // browser once Ctrl is held.
    const Case CASES[] = {
        {"a letter", PcKey::A, none, true},
        {"a capital", PcKey::Z, shift, true},
        {"a digit", PcKey::Digit7, none, true},
        {"Enter", PcKey::Enter, none, true},
        {"Esc", PcKey::Esc, none, true},
        {"Space", PcKey::Space, none, true},
        {"Backspace", PcKey::Backspace, none, true},
        {"Tab", PcKey::Tab, none, true},
        {"Down", PcKey::Down, none, true},
        {"PgDn", PcKey::PgDn, none, true},
        {"Ins", PcKey::Ins, none, true},
        {"keypad 5", PcKey::Keypad5, none, true},
        {"F1", PcKey::F1, none, true},
        {"F10", PcKey::F10, none, true},
        {"Ctrl+S: editor, a cell left", PcKey::S, ctrl, true},
        {"Ctrl+D: editor, a cell right", PcKey::D, ctrl, true},
        {"Ctrl+A: editor, a word left", PcKey::A, ctrl, true},
        {"Ctrl+F: editor, a word right", PcKey::F, ctrl, true},
        {"Ctrl+G: editor, delete", PcKey::G, ctrl, true},
        {"Ctrl+T: editor, delete a word", PcKey::T, ctrl, true},
        {"Ctrl+V: editor, insert", PcKey::V, ctrl, true},
        {"Ctrl+Q: editor, the prefix", PcKey::Q, ctrl, true},
        {"Ctrl+Y: editor, after Ctrl+Q", PcKey::Y, ctrl, true},
        {"Ctrl+Left: editor", PcKey::Left, ctrl, true},
        {"Ctrl+Right: editor", PcKey::Right, ctrl, true},
        {"Ctrl+End: editor", PcKey::End, ctrl, true},
        {"Ctrl+E: picker, up", PcKey::E, ctrl, true},
        {"Ctrl+X: picker, down", PcKey::X, ctrl, true},
        {"Ctrl+R: picker, a page up", PcKey::R, ctrl, true},
        {"Ctrl+C: picker, a page down", PcKey::C, ctrl, true},
        {"Ctrl+Shift+S", PcKey::S, ctrl_shift, true},
        {"F5: reload", PcKey::F5, none, false},
        {"Shift+F5", PcKey::F5, shift, false},
        {"Ctrl+F5", PcKey::F5, ctrl, false},
        {"Alt+Left: back", PcKey::Left, alt, false},
        {"Alt+Right: forward", PcKey::Right, alt, false},
        {"Alt+D: the address", PcKey::D, alt, false},
        {"Alt+F: the menu", PcKey::F, alt, false},
        {"Ctrl+L: the address", PcKey::L, ctrl, false},
        {"Ctrl+N: a window", PcKey::N, ctrl, false},
        {"Ctrl+W: the tab closed", PcKey::W, ctrl, false},
        {"Ctrl+Shift+W", PcKey::W, ctrl_shift, false},
        {"Ctrl+1: the first tab", PcKey::Digit1, ctrl, false},
        {"Ctrl+PgDn: the next tab", PcKey::PgDn, ctrl, false},
        {"Ctrl+Tab: the next tab", PcKey::Tab, ctrl, false},
        {"Ctrl+Minus: zoom", PcKey::Minus, ctrl, false},
        {"Ctrl+H: history", PcKey::H, ctrl, false},
        {"Ctrl+P: print", PcKey::P, ctrl, false},
        {"no PC key", PcKey::None, none, false},
    };
    for (const Case& c : CASES) EXPECT_EQ(web_key_is_the_games(c.key, c.mods), c.games) << c.what;
}

// Shift is in the list too: it counts as a KeyMods flag on other keys, and its own key event must
// give no PcKey. The table above expects PcKey::None to be left to the browser.
TEST(WebKeys, KeysThePcHadNotStayTheBrowsers) {
    for (const char* code : {"F11", "F12", "MetaLeft", "ContextMenu", "AudioVolumeUp", "ShiftLeft"})
        EXPECT_EQ(web_pc_key(code, ""), PcKey::None) << code;
}

}  // namespace
