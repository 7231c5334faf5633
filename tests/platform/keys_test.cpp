// The key translation table, the type-ahead buffer and the toggles.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/headless/testing.h"

namespace {

constexpr KeyMods NONE{}, SHIFT{true, false, false}, CTRL{false, true, false}, ALT{false, false, true};

struct KeyCase {
    PcKey key;
    KeyMods mods;
    bool caps, num;
    int character, scan;  // -1: no pair
};

const KeyCase KEYS[] = {
    {PcKey::A, NONE, false, true, 'a', 30},
    {PcKey::A, SHIFT, false, true, 'A', 30},
    {PcKey::Q, NONE, true, true, 'Q', 16},        // Caps Lock
    {PcKey::Q, SHIFT, true, true, 'q', 16},       // shift under Caps Lock
    {PcKey::M, NONE, false, true, 'm', 50},
    {PcKey::Z, NONE, false, true, 'z', 44},
    {PcKey::C, CTRL, false, true, 3, 46},
    {PcKey::E, CTRL, false, true, 5, 18},
    {PcKey::R, CTRL, false, true, 18, 19},
    {PcKey::X, CTRL, false, true, 24, 45},
    {PcKey::A, CTRL, true, true, 1, 30},
    {PcKey::X, ALT, false, true, 0, 45},
    {PcKey::Digit0, NONE, false, true, '0', 11},
    {PcKey::Digit1, NONE, false, true, '1', 2},
    {PcKey::Digit9, NONE, false, true, '9', 10},
    {PcKey::Digit1, SHIFT, false, true, '!', 2},
    {PcKey::Digit1, CTRL, false, true, -1, -1},
    {PcKey::Enter, NONE, false, true, 13, 28},
    {PcKey::KeypadEnter, NONE, false, true, 13, 224},
    {PcKey::Esc, NONE, false, true, 27, 1},
    {PcKey::Space, NONE, false, true, 32, 57},
    {PcKey::Backspace, NONE, false, true, 8, 14},
    {PcKey::Tab, NONE, false, true, 9, 15},
    {PcKey::Tab, SHIFT, false, true, 0, 15},
    // The separate cursor block comes with the 224 prefix.
    {PcKey::Up, NONE, false, true, 224, 72},
    {PcKey::Down, NONE, false, true, 224, 80},
    {PcKey::Left, NONE, false, true, 224, 75},
    {PcKey::Right, NONE, false, true, 224, 77},
    {PcKey::PgUp, NONE, false, true, 224, 73},
    {PcKey::PgDn, NONE, false, true, 224, 81},
    {PcKey::Home, NONE, false, true, 224, 71},
    {PcKey::End, NONE, false, true, 224, 79},
    {PcKey::Ins, NONE, false, true, 224, 82},
    {PcKey::Del, NONE, false, true, 224, 83},
    {PcKey::Up, SHIFT, false, true, 224, 72},
    {PcKey::Left, CTRL, false, true, 0, 115},
    {PcKey::Right, CTRL, false, true, 0, 116},
    {PcKey::End, CTRL, false, true, 0, 117},
    {PcKey::Home, CTRL, false, true, 0, 119},
    {PcKey::F1, NONE, false, true, 0, 59},
    {PcKey::F10, NONE, false, true, 0, 68},
    {PcKey::F1, SHIFT, false, true, 0, 84},
    // The keypad: digits with Num Lock on, cursor keys without the prefix off.
    {PcKey::Keypad0, NONE, false, true, '0', 82},
    {PcKey::Keypad1, NONE, false, true, '1', 79},
    {PcKey::Keypad5, NONE, false, true, '5', 76},
    {PcKey::Keypad7, NONE, false, true, '7', 71},
    {PcKey::Keypad9, NONE, false, true, '9', 73},
    {PcKey::Keypad8, NONE, false, false, 0, 72},
    {PcKey::Keypad2, NONE, false, false, 0, 80},
    {PcKey::Keypad8, SHIFT, false, true, 0, 72},   // shift turns Num Lock round
    {PcKey::Keypad4, SHIFT, false, false, '4', 75},
    {PcKey::Keypad4, CTRL, false, false, 0, 115},
    {PcKey::KeypadPeriod, NONE, false, true, '.', 83},
    {PcKey::KeypadPeriod, NONE, false, false, 0, 83},
    {PcKey::KeypadMinus, NONE, false, true, '-', 74},
    {PcKey::KeypadDivide, NONE, false, true, '/', 224},
    // The punctuation of the main block.
    {PcKey::Minus, NONE, false, true, '-', 12},
    {PcKey::Minus, SHIFT, false, true, '_', 12},
    {PcKey::Equals, SHIFT, false, true, '+', 13},
    {PcKey::LeftBracket, NONE, false, true, '[', 26},
    {PcKey::Semicolon, SHIFT, false, true, ':', 39},
    {PcKey::Apostrophe, SHIFT, false, true, '"', 40},
    {PcKey::Grave, NONE, false, true, '`', 41},
    {PcKey::Backslash, NONE, false, true, '\\', 43},
    {PcKey::Comma, SHIFT, false, true, '<', 51},
    {PcKey::Period, NONE, false, true, '.', 52},
    {PcKey::Slash, SHIFT, false, true, '?', 53},
    {PcKey::None, NONE, false, true, -1, -1},
};

TEST(Keys, TranslationTable) {
    headless_reset();
    for (const KeyCase& c : KEYS) {
        SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(c.key) << " shift " << c.mods.shift
                                          << " ctrl " << c.mods.ctrl << " alt " << c.mods.alt << " caps "
                                          << c.caps << " num " << c.num);
        SETTOGGLES(false, c.caps, c.num, false);
        int16_t character = -5, scan = -5;
        const bool known = pc_key_pair(c.key, c.mods, character, scan);
        if (c.character < 0) {
            EXPECT_FALSE(known);
            continue;
        }
        ASSERT_TRUE(known);
        EXPECT_EQ(character, c.character);
        EXPECT_EQ(scan, c.scan);
    }
}

TEST(Keys, TypeAheadBufferIsFirstInFirstOut) {
    headless_reset();
    int16_t character = 1, scan = 1;
    const double before = headless_virtual_ms();
    key_take(character, scan);
    EXPECT_EQ(character, 0);
    EXPECT_EQ(scan, 0);
    EXPECT_NEAR(headless_virtual_ms() - before, 1.0, 1e-9);  // an empty poll counts 1 ms

    key_press(PcKey::H, SHIFT);
    key_press(PcKey::I, NONE);
    key_push(0, 59);
    EXPECT_FALSE(key_buffer_empty());
    const int16_t WANT[3][2] = {{'H', 35}, {'i', 23}, {0, 59}};
    for (const auto& want : WANT) {
        key_take(character, scan);
        EXPECT_EQ(character, want[0]);
        EXPECT_EQ(scan, want[1]);
    }
    EXPECT_TRUE(key_buffer_empty());
    key_press(PcKey::Digit1, CTRL);  // no pair: nothing queued
    EXPECT_TRUE(key_buffer_empty());
}

TEST(Keys, ReadcharWaitsForAKey) {
    headless_reset();
    std::string error;
    ASSERT_TRUE(headless_script("wait 500ms\nkey Up\n", error)) << error;
    EXPECT_EQ(READCHAR(), std::string(1, '\0'));  // the cursor block's 224 reads as 0
    EXPECT_GE(headless_virtual_ms(), 500);
    EXPECT_LT(headless_virtual_ms(), 510);
    headless_queue_key("y");
    EXPECT_EQ(READCHAR(), "y");
}

TEST(Keys, Toggles) {
    headless_reset();
    bool insert, caps, num, scroll;
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_FALSE(insert);
    EXPECT_FALSE(caps);
    EXPECT_TRUE(num);
    EXPECT_FALSE(scroll);

    // Ins flips the insert toggle whichever Ins it is; the keypad 0 is Ins
    // only with Num Lock off.
    key_press(PcKey::Ins, NONE);
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_TRUE(insert);
    key_press(PcKey::Keypad0, NONE);  // a digit
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_TRUE(insert);
    SETTOGGLES(true, false, false, false);
    key_press(PcKey::Keypad0, NONE);
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_FALSE(insert);

    // What SETTOGGLES set stands until the host's lock keys change.
    SETTOGGLES(false, true, false, true);
    set_host_locks(false, true);  // as the host last said
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_TRUE(caps);
    EXPECT_FALSE(num);
    EXPECT_TRUE(scroll);
    set_host_locks(false, false);  // Num Lock pressed on the host
    set_host_locks(true, false);   // then Caps Lock
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_TRUE(caps);
    EXPECT_FALSE(num);
    set_host_locks(false, false);
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_FALSE(caps);
}

TEST(Keys, ScriptNamesAndTypedText) {
    headless_reset();
    struct Named {
        const char* name;
        int character, scan;
    };
    const Named NAMES[] = {
        {"A", 'A', 30},         {"a", 'a', 30},          {"7", '7', 8},         {"Enter", 13, 28},
        {"KeypadEnter", 13, 224}, {"Esc", 27, 1},        {"Space", 32, 57},     {"Backspace", 8, 14},
        {"Tab", 9, 15},         {"Up", 224, 72},         {"PgDn", 224, 81},     {"Del", 224, 83},
        {"F1", 0, 59},          {"F10", 0, 68},          {"Ctrl+C", 3, 46},     {"Ctrl+Z", 26, 44},
        {"Ctrl+Left", 0, 115},  {"Keypad0", '0', 82},    {"Keypad9", '9', 73},  {"Shift+Tab", 0, 15},
    };
    for (const Named& n : NAMES) {
        ASSERT_TRUE(headless_queue_key(n.name)) << n.name;
        int16_t character, scan;
        key_take(character, scan);
        EXPECT_EQ(character, n.character) << n.name;
        EXPECT_EQ(scan, n.scan) << n.name;
    }
    for (const char* bad : {"Return", "F11", "Ctrl+1", "Keypad10", "", "aa"})
        EXPECT_FALSE(headless_queue_key(bad)) << bad;

    // The named letter comes out whatever Caps Lock says.
    SETTOGGLES(false, true, true, false);
    ASSERT_TRUE(headless_type("Ab 1!?"));
    const int WANT[6][2] = {{'A', 30}, {'b', 48}, {' ', 57}, {'1', 2}, {'!', 2}, {'?', 53}};
    for (const auto& want : WANT) {
        int16_t character, scan;
        key_take(character, scan);
        EXPECT_EQ(character, want[0]);
        EXPECT_EQ(scan, want[1]);
    }
    EXPECT_FALSE(headless_type("ok\t"));
    EXPECT_TRUE(key_buffer_empty());  // all or nothing
}

}  // namespace

namespace {

TEST(KeysDeathTest, WaitingForAKeyThatNeverComesStopsTheTest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    headless_reset();
    EXPECT_EXIT(READCHAR(), ::testing::ExitedWithCode(3), "10 virtual minutes for a key that never came");
}

int closings = 0;
bool closing() {
    ++closings;
    // The polls of the close itself (a question it asks) deliver it no more.
    int16_t character = 0, scan = 0;
    key_take(character, scan);
    std::fprintf(stderr, "closed %d time(s)\n", closings);
    return true;
}

// A handler that asks and is told to stay: the game goes on, and the next
// close asks again. Closed again while it asks, the program ends there.
bool staying() {
    ++closings;
    std::fprintf(stderr, "asked %d\n", closings);
    if (closings == 2) {
        request_close();
        int16_t character = 0, scan = 0;
        key_take(character, scan);
        std::fprintf(stderr, "never here\n");
    }
    return false;
}

void close_declined_then_insisted() {
    on_close(staying);
    for (int i = 0; i < 3; ++i) {
        request_close();
        int16_t character = 0, scan = 0;
        key_take(character, scan);
        std::fprintf(stderr, "went on\n");
    }
}

// Asked for during waits and a sound, the close comes at the next keyboard
// poll, once, before that poll takes the key waiting in the buffer.
void close_asked_in_a_wait() {
    on_close(closing);
    ASSERT_TRUE(headless_queue_key("A"));
    request_close();
    wait_tick_changes(2);
    TONE(440, 1);
    sleep_ms(5);
    std::fprintf(stderr, "waited\n");
    int16_t character = 0, scan = 0;
    key_take(character, scan);
    std::fprintf(stderr, "took %d\n", character);
}

void close_without_handler() {
    request_close();
    int16_t character = 0, scan = 0;
    key_take(character, scan);
}

// A script's `close` line, taken at a poll that finds no key.
void close_line() {
    std::string error;
    ASSERT_TRUE(headless_script("close\ntype never\n", error)) << error;
    const std::string never = READCHAR();
    std::fprintf(stderr, "read %s\n", never.c_str());
}

TEST(KeysDeathTest, TheCloseComesAtTheNextKeyPollAndTheEndFailsATest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string ended = "lexaton test: the program ended during a test \\(status 0\\)\n$";
    headless_reset();
    EXPECT_EXIT(close_asked_in_a_wait(), ::testing::ExitedWithCode(HEADLESS_TEST_EXIT),
                "^waited\nclosed 1 time\\(s\\)\n" + ended);
    headless_reset();
    EXPECT_EXIT(close_without_handler(), ::testing::ExitedWithCode(HEADLESS_TEST_EXIT), "^" + ended);
    headless_reset();
    EXPECT_EXIT(close_line(), ::testing::ExitedWithCode(HEADLESS_TEST_EXIT), "^" + ended);
    headless_reset();
    EXPECT_EXIT(close_declined_then_insisted(), ::testing::ExitedWithCode(HEADLESS_TEST_EXIT),
                "^asked 1\nwent on\nasked 2\n" + ended);
}

int hides = 0;
void hidden() { ++hides; }

// The page hidden during a wait and a sound: the hide handler runs at the
// next keyboard poll, once, before that poll takes the key waiting; the
// game goes on. A close asked for with it comes after it.
TEST(Keys, AHideComesAtTheNextKeyPollOnceAndTheGameGoesOn) {
    headless_reset();
    hides = 0;
    on_hide(hidden);
    ASSERT_TRUE(headless_queue_key("A"));
    request_hide();
    wait_tick_changes(2);
    TONE(440, 1);
    EXPECT_EQ(hides, 0) << "a wait or a sound is no keyboard poll";
    int16_t character = 0, scan = 0;
    key_take(character, scan);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(character, 'A');
    key_take(character, scan);
    EXPECT_EQ(hides, 1) << "one hide, one run of the handler";
    request_hide();
    request_hide();
    key_take(character, scan);
    EXPECT_EQ(hides, 2);
    EXPECT_FALSE(close_requested());
}

void hide_and_close() {
    on_hide([] { std::fprintf(stderr, "hidden\n"); });
    on_close(closing);
    request_hide();
    request_close();
    int16_t character = 0, scan = 0;
    key_take(character, scan);
}

TEST(KeysDeathTest, AHideAskedWithACloseComesFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    headless_reset();
    EXPECT_EXIT(hide_and_close(), ::testing::ExitedWithCode(HEADLESS_TEST_EXIT),
                "^hidden\nclosed 1 time\\(s\\)\nlexaton test: the program ended during a test \\(status 0\\)\n$");
}

}  // namespace

// A wait for a key until a second of the day: a poll of 1 ms a turn, the
// clock looked at after each, so it ends at the first poll that finds the
// clock at that second, or with the key a poll takes first. A key that the
// script queues at the poll that reaches the second stays for the next poll.
TEST(Keys, WaitUntilASecondEndsAtThePollThatReachesIt) {
    struct Case {
        const char* what;
        int month, day;
        double start_ms;  // the time of day at the start
        const char* script;
        int32_t second;
        double ends_ms;   // virtual time of the end
        int16_t character;
        int16_t left;     // the key the next poll takes
    };
    constexpr double NINE = 9 * 3600000.0;
    const Case cases[] = {
        {"no key", 1, 1, NINE + 250, "", 9 * 3600 + 5, 4750, 0, 0},
        {"a key first", 1, 1, NINE + 250, "wait 2s\nkey x\n", 9 * 3600 + 5, 2001, 'x', 0},
        {"a key queued as the second comes", 1, 1, NINE + 4990, "wait 9ms\nkey x\n", 9 * 3600 + 5, 10, 0, 'x'},
        {"over midnight", 12, 31, 86398500.0, "", 0, 1500, 0, 0},
        {"the second already on the clock", 1, 1, NINE + 5400, "key x\n", 9 * 3600 + 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless_reset();
        headless_set_clock(2026, c.month, c.day, c.start_ms);
        std::string error;
        ASSERT_TRUE(headless_script(c.script, error)) << error;
        int16_t character = -1, scan = -1;
        key_take_until(character, scan, c.second);
        EXPECT_EQ(headless_virtual_ms(), c.ends_ms);
        EXPECT_EQ(character, c.character);
        if (c.character == 0) {
            EXPECT_EQ(scan, 0);
            EXPECT_EQ(second_of_day(), c.second);
        }
        if (c.month == 12) {
            EXPECT_EQ(date_text(), "01-01-2027") << "the clock ran into the new year";
        }
        if (c.left == 0) continue;
        key_take(character, scan);
        EXPECT_EQ(character, c.left);
    }
}
