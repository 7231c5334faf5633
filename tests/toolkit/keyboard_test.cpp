// Keystrokes: the 224 rule, flushing, and the choice among allowed keys.
#include "tests/toolkit/support.h"
#include "toolkit/keyboard.h"

namespace {

using toolkit_test::Toolkit;

TEST_F(Toolkit, KeypollPairs) {
    struct Case { const char* key; int16_t character, scan; };
    const Case cases[] = {
        {"Up", 0, 72},          // the cursor block's 224 reads as 0
        {"Keypad8", 0, 72},     // the keypad's Up with Num Lock off (below)
        {"Del", 0, 83},
        {"KeypadEnter", 13, 224},  // scan 224 stays: the rule is on the character
        {"Enter", 13, 28},
        {"a", 97, 30},
        {"Esc", 27, 1},
    };
    bool insert, caps, num, scroll;
    GETTOGGLES(insert, caps, num, scroll);
    SETTOGGLES(insert, caps, false, scroll);
    for (const Case& c : cases) {
        ASSERT_TRUE(headless_queue_key(c.key)) << c.key;
        int16_t character = -9, scan = -9;
        KEYPOLL(character, scan);
        EXPECT_EQ(character, c.character) << c.key;
        EXPECT_EQ(scan, c.scan) << c.key;
    }
}

TEST_F(Toolkit, KeypollRaw224Pairs) {
    struct Case { int16_t in_c, in_s, out_c, out_s; };
    const Case cases[] = {
        {224, 80, 0, 80},
        {224, 0, 224, 0},  // a typed character 224 (Alt and the keypad) stays
        {13, 224, 13, 224},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.in_c || c.in_s) headless_queue_pair(c.in_c, c.in_s);
        int16_t character = -9, scan = -9;
        KEYPOLL(character, scan);
        EXPECT_EQ(character, c.out_c) << c.in_c << "," << c.in_s;
        EXPECT_EQ(scan, c.out_s) << c.in_c << "," << c.in_s;
    }
}

TEST_F(Toolkit, KeypollWithNothingWaitingReturnsAtOnce) {
    int16_t character = 5, scan = 5;
    KEYPOLL(character, scan);
    EXPECT_EQ(character, 0);
    EXPECT_EQ(scan, 0);
    EXPECT_LE(headless_virtual_ms(), 1.0);
}

TEST_F(Toolkit, KeyflushEmptiesTheBuffer) {
    ASSERT_TRUE(headless_type("abcde"));
    KEYFLUSH();
    int16_t character = 5, scan = 5;
    KEYPOLL(character, scan);
    EXPECT_EQ(character, 0);
    EXPECT_EQ(scan, 0);
}

TEST_F(Toolkit, KeychoiceSkipsUnwantedKeys) {
    struct Case { std::vector<std::string> keys; std::string allowed; std::string answer; };
    const Case cases[] = {
        {{"y"}, "yYnN", "Y"},
        {{"x", "F1", "Up", "Left", "n"}, "yYnN", "N"},
        {{"F1", "Down", "7"}, "", "7"},   // an empty set takes any character key
        {{"Esc"}, "", "\x1b"},
    };
    for (const Case& c : cases) {
        KEYFLUSH();
        for (const auto& k : c.keys) ASSERT_TRUE(headless_queue_key(k)) << k;
        std::string answer = " ";
        KEYCHOICE(c.allowed, answer);
        EXPECT_EQ(answer, c.answer) << c.allowed;
        // Nothing more was taken than the keys up to the answer.
        int16_t character = 5, scan = 5;
        KEYPOLL(character, scan);
        EXPECT_EQ(character, 0);
    }
}

TEST_F(Toolkit, KeychoiceAfterSmallLettersOnlyCapitalsMatch) {
    // "y" alone never matches: y is raised to Y before the test.
    ASSERT_TRUE(headless_queue_key("y"));
    ASSERT_TRUE(headless_queue_key("Y"));
    std::string answer = " ";
    KEYCHOICE("yY", answer);
    EXPECT_EQ(answer, "Y");
    ASSERT_TRUE(headless_queue_key("y"));
    ASSERT_TRUE(headless_queue_key("n"));
    answer = " ";
    KEYCHOICE("yN", answer);
    EXPECT_EQ(answer, "N");  // the small y was passed over
}

TEST_F(Toolkit, KeychoiceWithEmptyAnswerReadsNoKey) {
    ASSERT_TRUE(headless_queue_key("y"));
    std::string answer;
    KEYCHOICE("yYnN", answer);
    EXPECT_EQ(answer, "");
    int16_t character = 0, scan = 0;
    KEYPOLL(character, scan);
    EXPECT_EQ(character, 'y');
}

}  // namespace
