// The key hints of drawn text, and the targets PRINTFNT and TEXTAT give
// for them where the hint's letters stand.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/testing.h"
#include "toolkit/celltext.h"
#include "toolkit/presses.h"

namespace {

struct HintCase {
    const char* text;
    std::vector<std::string> stretches;  // the text of each hint, in order
    std::vector<char> keys;              // its key's character
};

const HintCase HINTS[] = {
    {"<C>hoose Word", {"<C>hoose Word"}, {'C'}},
    {"k<O>rvel Software", {"k<O>rvel Software"}, {'O'}},
    {"QUIT ANYWAY?   <Y>es    <N>o ", {"<Y>es", "<N>o"}, {'Y', 'N'}},
    {"     <Y>ES     <N>O        ", {"<Y>ES", "<N>O"}, {'Y', 'N'}},
    {"< A >dd Words to Dictionary", {"< A >dd Words to Dictionary"}, {'A'}},
    {"Use Arrow Keys   <Enter>=Select   <Esc>=Cancel", {"<Enter>=Select", "<Esc>=Cancel"}, {13, 27}},
    {"ARROW KEYS/PGUP/PGDWN TO SCROLL       <ESC> TO EXIT", {"<ESC> TO EXIT"}, {27}},
    {"<Spacebar>=Choose Letter   Arrow Down=Check Word", {"<Spacebar>=Choose Letter"}, {32}},
    {"Add  WORD  to dictionary ? (Y/N)", {"(Y", "/N)"}, {'Y', 'N'}},
    {"DELETE PLAYER: AB   (Y/N)?", {"(Y", "/N)"}, {'Y', 'N'}},
    {"ROWS <3 AND >5", {}, {}},  // no key in the brackets
    {"Ps=Possible  F=Found", {}, {}},
    {"<>", {}, {}},
};

TEST(KeyHints, EachHintIsItsStretchOfTextAndTheKeyInItsBrackets) {
    for (const HintCase& c : HINTS) {
        const std::string text = c.text;
        const std::vector<KeyHint> hints = key_hints(text);
        ASSERT_EQ(hints.size(), c.stretches.size()) << text;
        for (size_t i = 0; i < hints.size(); ++i) {
            EXPECT_EQ(text.substr(hints[i].first, hints[i].last - hints[i].first), c.stretches[i]) << text;
            ASSERT_EQ(hints[i].keys.size(), 1u) << text;
            EXPECT_EQ(hints[i].keys[0].character, c.keys[i]) << text;
        }
    }
}

TEST(KeyHints, CellTextGivesEachHintItsCellsAsATarget) {
    headless_reset();
    graphics_mode();
    // "<Y>es" in cells 5-9 of the text at x 16, rows 30-43.
    TEXTAT("ok?  <Y>es  <N>o", 16, 30, 15, 1);
    const std::vector<LiveTarget> live = live_press_targets();
    ASSERT_EQ(live.size(), 2u);
    const LiveTarget& yes = live[1];  // newest first
    EXPECT_EQ(yes.label, "<Y>es");
    EXPECT_EQ(yes.x1, 16 + 5 * 8);
    EXPECT_EQ(yes.x2, 16 + 10 * 8 - 1);
    EXPECT_EQ(yes.y1, 30);
    EXPECT_EQ(yes.y2, 43);
    EXPECT_EQ(live[0].label, "<N>o");
    EXPECT_EQ(live[0].x1, 16 + 12 * 8);
}

}  // namespace
