// String and number helpers, clock-time differences and the waits.
#include <algorithm>
#include <numeric>

#include "tests/toolkit/support.h"
#include "toolkit/numbers.h"
#include "toolkit/strip.h"
#include "toolkit/timing.h"

namespace {

using toolkit_test::Toolkit;

// UPCASE changes its argument in place and returns nothing, so each row is copied before the call.
// The lengths passed with the escaped strings fix the exact bytes compared, and the bytes above
// 127 must come back as they went in.
TEST(Upcase, OnlySmallLettersChange) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {std::string("aZ9\x82", 4), std::string("AZ9\x82", 4)},  // 130 is no letter
        {"", ""},
        {"hello, World{}`~", "HELLO, WORLD{}`~"},  // { and ` sit next to z and a
        {std::string("\xe1\x7b\x60", 3), std::string("\xe1\x7b\x60", 3)},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        UPCASE(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
}

// STRIP shortens the string itself, at both ends, and leaves blanks between other characters
// alone: "  A B  " keeps its inner space. A text of nothing but blanks becomes empty.
TEST(Strip, BlanksAreSpaceAndControlCodes) {
    struct Case { std::string in, out; };
    // The length 7 is needed because the text holds a zero byte: built from the bare literal, the
    // string would end before the X. "\xff" is kept apart from "A" because A is also a hex digit
    // and would be read into the escape.
    const Case cases[] = {
        {"  A B  ", "A B"},
        {"     ", ""},
        {"", ""},
        {std::string("\t\r\n\0X\x1f ", 7), "X"},
        {std::string("\xff" "A\xff", 3), std::string("\xff" "A\xff", 3)},  // 255 is not a blank
        {"A", "A"},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        STRIP(t);
        EXPECT_EQ(t, c.out) << '"' << c.in << '"';
    }
}

// The sides value works as two bits: 1 drops leading blanks, 2 trailing ones, 3 both, 0 neither.
// The string keeps its size, and the length to use comes back separately. With 3, "  AB  " has
// only the two kept bytes moved to the front, over the leading blanks, which gives "ABAB  " and
// length 2.
TEST(Trimblanks, SidesAndTheBytesLeftBehind) {
    struct Case { std::string in; int sides; int length; std::string text_after; };
    const Case cases[] = {
        {"  AB  ", 1, 4, "AB    "},     // moved to the front, the tail left as it was
        {"  AB  ", 2, 4, "  AB  "},     // nothing moves, the caller cuts at 4
        {"  AB  ", 3, 2, "ABAB  "},
        {"  AB  ", 0, 6, "  AB  "},
        {"   ", 1, 0, "   "},
        {"   ", 2, 0, "   "},
        {"", 3, 0, ""},
        {" xy z", 1, 4, "xy zz"},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        int length = -5;
        TRIMBLANKS(t, c.sides, length);
        EXPECT_EQ(length, c.length) << '"' << c.in << "\" sides " << c.sides;
        EXPECT_EQ(t, c.text_after) << '"' << c.in << "\" sides " << c.sides;
    }
}

// Digits are written from the right end leftwards, and places to their left keep their old text: 0
// in "xx" gives "x0" with count 1. The count is -1 when the digits do not fit or the base lies
// outside 2 to 35. On overflow the low digits are still written, so 40000 in two places leaves
// "00".
TEST(Formatbase, DigitsAtTheRightEnd) {
    struct Case { unsigned value; int base; std::string text; std::string after; int count; };
    const Case cases[] = {
        {5, 2, "0000", "0101", 3},
        {255, 16, "00", "FF", 2},
        {256, 16, "00", "00", -1},   // the digits written stay: 0 and 0 at 2, 1
        {0, 10, "xx", "x0", 1},
        {65535, 35, "....", "1IHF", 4},  // 1*35^3 + 18*35^2 + 17*35 + 15
        {65535, 2, std::string(16, '0'), std::string(16, '1'), 16},
        {35, 36, "00", "00", -1},
        {1, 1, "00", "00", -1},
        {7, 10, "", "", -1},
        {40000, 10, "AB", "00", -1},
    };
    for (const Case& c : cases) {
        std::string t = c.text;
        int16_t count = 99;
        FORMATBASE(static_cast<uint16_t>(c.value), c.base, t, count);
        EXPECT_EQ(count, c.count) << c.value << " base " << c.base;
        EXPECT_EQ(t, c.after) << c.value << " base " << c.base;
    }
}

// The magnitude may go up to 65535 and is returned as 16 bits, so 65535 reads as -1, and -40000 as
// -40000 + 65536 = 25536. Bases run from 2 to 35, small letters count as digits, and a blank or a
// lone minus sign is an error.
TEST(Parsebase, ValuesAndErrors) {
    struct Case { std::string text; int base; int error; int16_t value; };
    const Case cases[] = {
        {"FF", 16, 0, 255},
        {"ff", 16, 0, 255},
        {"-1", 10, 0, -1},
        {"65535", 10, 0, -1},
        {"32767", 10, 0, 32767},
        {"-32767", 10, 0, -32767},
        {"-40000", 10, 0, 25536},   // a larger magnitude comes back positive
        {"-0", 10, 0, 0},
        {"1010", 2, 0, 10},
        {"Y", 35, 0, 34},
        {"-32768", 10, -1, 77},
        {"65536", 10, -1, 77},
        {"12", 2, -1, 77},
        {"", 10, -1, 77},
        {"-", 10, -1, 77},
        {"1", 1, -1, 77},
        {"1", 36, -1, 77},
        {" 1", 10, -1, 77},
        {"Z", 35, -1, 77},
        {"99999999", 10, -1, 77},
    };
    for (const Case& c : cases) {
        // 77 must survive a failed call, since the value is written only on success. The starting
        // 5 shows that the error is set in both outcomes.
        int16_t value = 77;
        int16_t error = 5;
        PARSEBASE(c.text, c.base, value, error);
        EXPECT_EQ(error, c.error) << '"' << c.text << "\" base " << c.base;
        EXPECT_EQ(value, c.value) << '"' << c.text << "\" base " << c.base;
    }
}

TEST(Formatbase, ReadsBackThroughParsebase) {
    for (unsigned v : {0u, 1u, 77u, 32768u, 65535u}) {
        for (int base : {2, 7, 16, 35}) {
            // Sixteen places hold 65535 even in base 2. Shorter results keep leading zeros, which
            // do not change the value read back.
            std::string t(16, '0');
            int16_t count = 0;
            FORMATBASE(static_cast<uint16_t>(v), base, t, count);
            int16_t value = 0;
            int16_t error = 1;
            PARSEBASE(t, base, value, error);
            EXPECT_EQ(error, 0);
            // 32768 and 65535 come back negative in an int16_t, so the comparison is made on the
            // unsigned value.
            EXPECT_EQ(static_cast<uint16_t>(value), v) << v << " base " << base;
        }
    }
}

TEST_F(Toolkit, NumbersGivesEveryNumberOnce) {
    for (int16_t n : {1, 2, 8, 100}) {
        std::vector<int16_t> order;
        NUMBERS(n, order);
        ASSERT_EQ(order.size(), static_cast<size_t>(n) + 1);
        // The numbers stand in slots 1 to n, so slot 0 is left out of the comparison.
        std::vector<int16_t> sorted(order.begin() + 1, order.end());
        std::sort(sorted.begin(), sorted.end());
        std::vector<int16_t> expected(static_cast<size_t>(n));
        std::iota(expected.begin(), expected.end(), int16_t{1});
        EXPECT_EQ(sorted, expected) << "n = " << n;
    }
    // Not the identity for a long list: the order is really shuffled.
    std::vector<int16_t> order;
    NUMBERS(100, order);
    int in_place = 0;
    for (int i = 1; i <= 100; ++i) in_place += order[i] == i;
    // A good shuffle of 100 leaves about one number in its own slot on average, while an
    // unshuffled list would leave 100. The limit of 20 lies far from both.
    EXPECT_LT(in_place, 20);
}

TEST_F(Toolkit, NumbersReseedsAndDrawsEverySwapFromAllN) {
    // The same moment gives the same seed; every slot i is exchanged with
    // slot floor(n * f) + 1, whatever i is.
    for (int16_t n : {5, 37, 100}) {
        headless_set_clock(2026, 1, 1, 10 * 3600000.0 + 1234.5 * n);
        random_reseed();
        std::vector<int16_t> expected(static_cast<size_t>(n) + 1);
        std::iota(expected.begin(), expected.end(), int16_t{0});
        for (int i = 1; i <= n; ++i) {
            // One fraction is drawn for each slot, in rising order, even when the slot is
            // exchanged with itself; another order or number of draws would give another list. For
            // n = 5, a fraction of 0.5 gives floor(2.5) + 1 = 3.
            const int r = static_cast<int>(n * random_fraction()) + 1;
            std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(r)]);
        }
        // Back to the moment used for the expected list, so that seeding from the clock starts the
        // same sequence again.
        headless_set_clock(2026, 1, 1, 10 * 3600000.0 + 1234.5 * n);
        for (int i = 0; i < 3; ++i) random_fraction();  // NUMBERS must seed afresh
        std::vector<int16_t> order;
        NUMBERS(n, order);
        EXPECT_EQ(std::vector<int16_t>(order.begin() + 1, order.end()),
                  std::vector<int16_t>(expected.begin() + 1, expected.end()))
            << "n = " << n;
    }
}

// An end earlier than the start is taken as the next day: 23:59:50 to 00:00:10 is 10 - 86390 +
// 86400 = 20 seconds. The result is written over the caller's string without resizing it. Fewer
// than 8 places, or a time that is not complete, gives ERROR in the first five, and a string too
// short even for that stays as it was.
TEST(Elapsed, ClockDifferences) {
    struct Case { std::string start, end, result_in, result_out; };
    const Case cases[] = {
        {"23:59:50", "00:00:10", "........", "00:00:20"},
        {"10:00:00", "12:30:45", "........", "02:30:45"},
        {"12:30:45", "12:30:45", "........", "00:00:00"},
        {"09:59:59", "10:00:00", "........", "00:00:01"},
        {"00:00:01", "00:00:00", "........", "23:59:59"},
        {"01:02:03", "04:05:06", "..........", "03:03:03.."},  // beyond 8 left alone
        {"", "00:00:10", "12345678", "ERROR678"},
        {"23:59:50", "00:00", "12345678", "ERROR678"},
        {"23:59:50", "00:00:10", "1234567", "ERROR67"},
        {"23:59:50", "00:00:10", "1234", "1234"},
    };
    for (const Case& c : cases) {
        std::string result = c.result_in;
        ELAPSED(c.start, c.end, result);
        EXPECT_EQ(result, c.result_out) << c.start << " -> " << c.end;
    }
}

// The first tick change can come almost at once, so a wait of n changes lasts between n - 1 and n
// ticks. A second counts as 18 changes, hence 35 to 36 ticks for two seconds.
TEST_F(Toolkit, WaitsCountTickChanges) {
    const double tick = TICK_MS;
    struct Case { const char* what; void (*wait)(); double min_ms, max_ms; };
    const Case cases[] = {
        {"WAITSECONDS 0", [] { WAITSECONDS(0); }, 0, 0},
        {"WAITTICKS 0", [] { WAITTICKS(0); }, 0, 0},
        {"WAITLINES 0", [] { WAITLINES(0); }, 0, 0},
        {"WAITTICKS 1", [] { WAITTICKS(1); }, 0.001, tick + 0.01},
        {"WAITTICKS 10", [] { WAITTICKS(10); }, 9 * tick, 10 * tick + 0.01},
        {"WAITSECONDS 2", [] { WAITSECONDS(2); }, 35 * tick, 36 * tick + 0.01},
        {"WAITLINES 1000", [] { WAITLINES(1000); }, 40, 52},
    };
    for (const Case& c : cases) {
        // The limits are measured from this call, so each case has to set the clock again before
        // its wait.
        headless_set_clock(2026, 1, 1, 9 * 3600000.0 + 20);
        c.wait();
        EXPECT_GE(headless_virtual_ms(), c.min_ms) << c.what;
        EXPECT_LE(headless_virtual_ms(), c.max_ms) << c.what;
    }
}

TEST_F(Toolkit, AWaitRunsOnOverMidnight) {
    // Ten ticks before midnight: the counter returns to 0 during the wait,
    // which still lasts its 18 changes.
    const double tick = TICK_MS;
    headless_set_clock(2026, 1, 1, 86400000.0 - 10 * tick + 1);
    // A wait for the counter to reach this value plus 18 would never end, as the counter returns
    // to 0 about ten ticks later.
    const int32_t before = TICKCOUNT();
    WAITSECONDS(1);
    EXPECT_GE(headless_virtual_ms(), 17 * tick);
    // The day is not a whole number of ticks: its last tick lasts longer.
    EXPECT_LE(headless_virtual_ms(), 22 * tick);
    // Without this check the time limits alone would not show that the wait really crossed the
    // counter's return to 0.
    EXPECT_LT(TICKCOUNT(), before);  // past midnight
}

}  // namespace
