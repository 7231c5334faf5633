// Press targets: a press gives the keys of the target under it while what
// was drawn there is still on view, on the page it was drawn on.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/testing.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// What the presses queued, taken from the buffer.
Pairs taken() {
    Pairs keys;
    for (;;) {
        int16_t c = 0, s = 0;
        key_take(c, s);
        if (c == 0 && s == 0) return keys;
        keys.emplace_back(c, s);
    }
}

// A poll with the buffer empty: targets given so far are taken as they look.
void poll() {
    int16_t c = 0, s = 0;
    key_take(c, s);
}

class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        graphics_mode();
    }
};

TEST_F(Pointer, APressGivesTheKeysOfTheTargetUnderItInOrder) {
    FILLBOX(100, 100, 139, 119, 4);
    press_target(100, 100, 139, 119, {KEYPAIR_RIGHT, KEYPAIR_RIGHT, KEYPAIR_SPACE});
    poll();
    const Pairs moved_and_taken = {{224, 77}, {224, 77}, {32, 57}};
    const struct {
        int x, y;
        Pairs keys;
    } presses[] = {
        {100, 100, moved_and_taken}, {139, 119, moved_and_taken},  // corners inclusive
        {99, 100, {}}, {140, 119, {}}, {120, 99, {}}, {120, 120, {}},
        {-1, 0, {}}, {640, 349, {}},
    };
    for (const auto& p : presses) {
        EXPECT_EQ(pointer_press(p.x, p.y), !p.keys.empty()) << p.x << "," << p.y;
        EXPECT_EQ(taken(), p.keys) << p.x << "," << p.y;
    }
    // The window's logical 640 x 480 picture: y 480 / 350 times as tall.
    EXPECT_TRUE(pointer_press_scaled(110, 110 * 480.0 / 350 + 1, 640, 480));
    EXPECT_EQ(taken(), moved_and_taken);
    EXPECT_FALSE(pointer_press_scaled(110, 99 * 480.0 / 350, 640, 480));
}

TEST_F(Pointer, ATargetDrawnOverTakesNoPressUntilItsPictureIsBack) {
    FILLBOX(100, 100, 139, 119, 4);
    press_target(100, 100, 139, 119, {key_of_character('c')});
    poll();
    ImageBuffer under;
    GETIMAGE(90, 90, 200, 200, under);
    FILLBOX(130, 115, 200, 200, 11);  // a window over a corner of it
    EXPECT_FALSE(pointer_press(105, 105));
    PUTIMAGE(90, 90, under);
    EXPECT_TRUE(pointer_press(105, 105));
    EXPECT_EQ(taken(), (Pairs{{'c', 46}}));
}

TEST_F(Pointer, ATargetIsTakenAsItLooksAtThePollAfterItWasGiven) {
    press_target(100, 100, 139, 119, {KEYPAIR_ENTER});
    FILLBOX(100, 100, 139, 119, 4);  // drawn after the target, before the poll
    poll();
    EXPECT_TRUE(pointer_press(120, 110));
    EXPECT_EQ(taken(), (Pairs{{13, 28}}));
}

TEST_F(Pointer, TargetsBelongToTheirPageAndTravelWithCopyPage) {
    DRAWPAGE(1);
    press_target(0, 0, 50, 50, {KEYPAIR_ESC});
    DRAWPAGE(0);
    poll();
    EXPECT_FALSE(pointer_press(10, 10));  // page 0 on view
    SHOWPAGE(1);
    EXPECT_TRUE(pointer_press(10, 10));
    EXPECT_EQ(taken(), (Pairs{{27, 1}}));
    SHOWPAGE(0);
    COPYPAGE(1, 0);
    EXPECT_TRUE(pointer_press(10, 10));
    EXPECT_EQ(taken(), (Pairs{{27, 1}}));
    graphics_mode();
    EXPECT_FALSE(pointer_press(10, 10));
}

TEST_F(Pointer, ANewerTargetOverAnOldersMiddleReplacesIt) {
    press_target(0, 0, 99, 15, {key_of_character('a')});
    press_target(0, 14, 99, 29, {key_of_character('b')});  // the next row, overlapping by two
    poll();
    pointer_press(50, 5);
    pointer_press(50, 15);  // both hold it: the newer wins
    EXPECT_EQ(taken(), (Pairs{{'a', 30}, {'b', 48}}));
    press_target(1, 1, 100, 16, {key_of_character('d')});  // over a's middle: a is gone
    poll();
    pointer_press(0, 0);
    pointer_press(50, 5);
    EXPECT_EQ(taken(), (Pairs{{'d', 32}}));
}

TEST_F(Pointer, AScrollGivesItsListsKeyOnceALineAndTakesNoPress) {
    FILLBOX(400, 20, 600, 200, 9);
    scroll_target(400, 20, 600, 200, KEYPAIR_UP, KEYPAIR_DOWN);
    press_target(400, 20, 600, 33, {KEYPAIR_ENTER});  // the first row
    poll();
    EXPECT_TRUE(pointer_scroll(500, 100, 3));
    EXPECT_EQ(taken(), (Pairs{{224, 80}, {224, 80}, {224, 80}}));
    EXPECT_TRUE(pointer_scroll(500, 25, -2));  // over the row too: the list scrolls
    EXPECT_EQ(taken(), (Pairs{{224, 72}, {224, 72}}));
    EXPECT_FALSE(pointer_press(500, 100));  // the list itself takes no press
    EXPECT_TRUE(pointer_press(500, 25));
    EXPECT_EQ(taken(), (Pairs{{13, 28}}));
    EXPECT_FALSE(pointer_scroll(300, 100, 1));
    EXPECT_FALSE(pointer_scroll(500, 100, 0));
    FILLBOX(400, 20, 600, 200, 1);  // drawn over
    EXPECT_FALSE(pointer_scroll(500, 100, 1));
    EXPECT_EQ(live_press_targets().size(), 0u);
}

TEST_F(Pointer, OnTheTextConsoleAPressAnywhereIsEnter) {
    console_clear();
    EXPECT_TRUE(pointer_press(5, 5));
    EXPECT_EQ(taken(), (Pairs{{13, 28}}));
}

TEST_F(Pointer, AHeldPressComesAtTheNextPollAgainstTheScreenThen) {
    pointer_press_next_poll(120, 110);
    FILLBOX(100, 100, 139, 119, 4);
    press_target(100, 100, 139, 119, {key_of_character('1')});
    int16_t c = 0, s = 0;
    key_take(c, s);  // this poll carries the press out, then takes its key
    EXPECT_EQ(std::make_pair(int(c), int(s)), std::make_pair(int('1'), 2));
}

TEST(KeyOfCharacter, LettersAndDigitsAsTheirKeysTypeThem) {
    const struct {
        char c;
        int character, scan;
    } cases[] = {{'a', 'a', 30}, {'Y', 'Y', 21}, {'n', 'n', 49}, {'1', '1', 2}, {'8', '8', 9},
                 {'0', '0', 11}, {'<', 0, 0}, {' ', 0, 0}};
    for (const auto& k : cases) {
        const KeyPair p = key_of_character(k.c);
        EXPECT_EQ(p.character, k.character) << k.c;
        EXPECT_EQ(p.scan, k.scan) << k.c;
    }
}

}  // namespace
