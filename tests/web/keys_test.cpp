// The page's keys: the browser's key events (KeyboardEvent.code and .key)
// to the pairs the game reads, through the one key table of the platform.
#include <gtest/gtest.h>

#include "platform/headless/testing.h"
#include "platform/web/web_backend.h"

namespace {

struct Case {
    const char* code;
    const char* key;
    KeyMods mods;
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

TEST(WebKeys, EveryKeyGivesThePairOfItsPcKey) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.code) + " " + c.key);
        headless_reset();
        const PcKey key = web_pc_key(c.code, c.key);
        int16_t character = -1, scan = -1;
        ASSERT_TRUE(pc_key_pair(key, c.mods, character, scan));
        EXPECT_EQ(character, c.character);
        EXPECT_EQ(scan, c.scan);
    }
}

TEST(WebKeys, KeysThePcHadNotStayTheBrowsers) {
    for (const char* code : {"F11", "F12", "MetaLeft", "ContextMenu", "AudioVolumeUp", "ShiftLeft"})
        EXPECT_EQ(web_pc_key(code, ""), PcKey::None) << code;
}

}  // namespace
