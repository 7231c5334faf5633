// The virtual clock: the tick counter, the waits on it across midnight, the
// time and date texts and the random generator's seed.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/backend.h"
#include "platform/headless/testing.h"

namespace {

constexpr double HOUR = 3600000.0;

class Clock : public ::testing::Test {
protected:
    void SetUp() override { headless_reset(); }
};

TEST_F(Clock, TickCounterSinceMidnight) {
    const std::pair<double, int32_t> TICKS[] = {
        {0, 0},
        {54.9, 0},
        {54.93, 1},
        {1000, 18},
        {HOUR, 65543},              // the BIOS's ticks an hour
        {9 * HOUR, 589891},
        {86399798.0, 1573038},
        {86399799.0, 1573039},
        {86399853.0, 1573039},      // the last tick of the day ...
        {86399999.0, 1573039},      // ... lasts to midnight
    };
    for (auto [ms, ticks] : TICKS) {
        headless_set_clock(2026, 1, 1, ms);
        EXPECT_EQ(tick_counter(), ticks) << ms;
    }
}

TEST_F(Clock, WaitsCountChangesOfTheCounter) {
    wait_tick_changes(0);
    EXPECT_EQ(headless_virtual_ms(), 0);

    // From the start of a tick, n changes take n ticks.
    headless_set_clock(2026, 1, 1, 0);
    wait_tick_changes(18);
    EXPECT_EQ(tick_counter(), 18);
    EXPECT_NEAR(headless_virtual_ms(), 18 * TICK_MS, 0.001);

    // From the middle of a tick the first one is partial.
    headless_set_clock(2026, 1, 1, 10 * TICK_MS + 50);
    wait_tick_changes(1);
    EXPECT_EQ(tick_counter(), 11);
    EXPECT_NEAR(headless_virtual_ms(), TICK_MS - 50, 0.001);
    wait_tick_changes(2);
    EXPECT_EQ(tick_counter(), 13);
}

TEST_F(Clock, MidnightDisturbsNeitherWaitsNorTheDate) {
    headless_set_clock(2026, 12, 31, 86399900.0);
    EXPECT_EQ(time_of_day(), "23:59:59");
    EXPECT_EQ(date_text(), "12-31-2026");
    wait_tick_changes(5);  // midnight is one change, then ticks 1 to 4
    EXPECT_EQ(tick_counter(), 4);
    EXPECT_NEAR(headless_virtual_ms(), 100 + 4 * TICK_MS, 0.001);
    EXPECT_EQ(time_of_day(), "00:00:00");
    EXPECT_EQ(date_text(), "01-01-2027");

    // A long wait over midnight: 18 x 60 x 60 changes are about an hour.
    headless_set_clock(2028, 2, 28, 23.5 * HOUR);
    wait_tick_changes(18 * 3600);
    EXPECT_EQ(date_text(), "02-29-2028");
    EXPECT_EQ(time_of_day(), "00:29:19");

    headless_set_clock(2027, 2, 28, 86399999.0);
    sleep_ms(1);
    EXPECT_EQ(date_text(), "03-01-2027");
    EXPECT_EQ(tick_counter(), 0);
}

TEST_F(Clock, TimeOfDayText) {
    const std::pair<double, const char*> TIMES[] = {
        {0, "00:00:00"}, {999.9, "00:00:00"}, {9 * HOUR + 61000, "09:01:01"}, {86399999, "23:59:59"}};
    for (auto [ms, text] : TIMES) {
        headless_set_clock(2026, 7, 4, ms);
        EXPECT_EQ(time_of_day(), text);
    }
    EXPECT_EQ(date_text(), "07-04-2026");
}

TEST_F(Clock, RandomSequenceFollowsTheTimerTick) {
    auto sequence = [] {
        std::vector<double> v;
        for (int i = 0; i < 20; ++i) v.push_back(random_fraction());
        return v;
    };
    headless_set_clock(2026, 1, 1, 40000 * TICK_MS + 1);
    random_reseed();
    const std::vector<double> first = sequence();
    sleep_ms(TICK_MS - 2);  // still the same tick
    random_reseed();
    EXPECT_EQ(sequence(), first);
    sleep_ms(2);  // the next tick
    random_reseed();
    EXPECT_NE(sequence(), first);

    double low = 1, high = 0;
    for (int i = 0; i < 100000; ++i) {
        const double f = random_fraction();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        low = std::min(low, f);
        high = std::max(high, f);
    }
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
}

}  // namespace

// The host's clock, as the window and the tools read it: the local date and
// time of day of the system, and from the first reading on running with the
// system's monotonic clock, never with a change of the time of day.
TEST(HostClock, StartsAtTheLocalTimeAndRunsWithTheMonotonicClock) {
    timespec real {};
    clock_gettime(CLOCK_REALTIME, &real);
    tm local {};
    localtime_r(&real.tv_sec, &local);
    const ClockReading first = host_clock_reading();
    const double local_ms = ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0;
    // Read within a second of the system's own local time (a midnight in
    // between aside).
    if (first.day == local.tm_mday) {
        EXPECT_EQ(first.year, local.tm_year + 1900);
        EXPECT_EQ(first.month, local.tm_mon + 1);
        EXPECT_NEAR(first.ms_since_midnight, local_ms, 1500.0);
    }
    const auto monotonic_ms = [] {
        timespec t {};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    for (const double pause_ms : {20.0, 150.0}) {
        const double m0 = monotonic_ms();
        const ClockReading a = host_clock_reading();
        const timespec pause{0, static_cast<long>(pause_ms * 1e6)};
        nanosleep(&pause, nullptr);
        const ClockReading b = host_clock_reading();
        const double m1 = monotonic_ms();
        if (a.day != b.day) continue;  // midnight came in between
        const double advanced = b.ms_since_midnight - a.ms_since_midnight;
        EXPECT_GE(advanced, pause_ms) << pause_ms;
        EXPECT_LE(advanced, m1 - m0 + 0.01) << pause_ms;
    }
}
