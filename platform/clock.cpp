// The clock: the BIOS tick counter derived from the back end's time of day,
// the tick waits, the time and date texts and the random generator that the
// game re-seeds from the timer.
#include <cmath>
#include <cstdio>

#include "platform/backend.h"
#include "platform/core.h"

namespace {

constexpr int32_t LAST_TICK = 1573039;  // the counter returns to 0 at midnight
constexpr double DAY_MS = 86400000.0;

// The random generator: a 24-bit linear congruential sequence.
constexpr uint32_t DEFAULT_SEED = 0x50000;
uint32_t random_state = DEFAULT_SEED;

int32_t ticks_at(double ms_since_midnight) {
    const double t = std::floor(ms_since_midnight / TICK_MS);
    if (t < 0) return 0;
    return t > LAST_TICK ? LAST_TICK : static_cast<int32_t>(t);
}

// The counter changes 1573040 times a day: at each tick boundary and at
// midnight. Changes since a fixed origin, so a wait is not disturbed when
// the counter returns to 0.
int64_t changes_since_origin(const ClockReading& r) {
    return days_from_civil(r.year, r.month, r.day) * (LAST_TICK + 1) + ticks_at(r.ms_since_midnight);
}

// How long from the reading to change number n (counted as above): whole
// days apart and the tick boundary inside the day (tick 0 being midnight),
// kept apart so that the time of day keeps its precision.
double ms_until_change(const ClockReading& r, int64_t change) {
    const int64_t day = change / (LAST_TICK + 1);
    const int64_t tick = change % (LAST_TICK + 1);
    return static_cast<double>(day - days_from_civil(r.year, r.month, r.day)) * DAY_MS +
           (static_cast<double>(tick) * TICK_MS - r.ms_since_midnight);
}

}  // namespace

int32_t tick_counter() { return ticks_at(backend_clock().ms_since_midnight); }

int64_t tick_change_target(uint32_t n) { return changes_since_origin(backend_clock()) + n; }

double ms_until_tick_change(int64_t target) {
    const ClockReading now = backend_clock();
    if (changes_since_origin(now) >= target) return 0;
    // A nanosecond past the boundary, so that rounding does not leave the
    // clock a hair short of it and one wait become two sleeps.
    const double left = ms_until_change(now, target) + 1e-6;
    return left > 0.001 ? left : 0.001;
}

void wait_tick_changes(uint32_t n) {
    if (n == 0) return;
    const int64_t target = tick_change_target(n);
    for (;;) {
        const double left = ms_until_tick_change(target);
        if (left <= 0) return;
        backend_sleep(left);
    }
}

void sleep_ms(double ms) {
    if (ms > 0) backend_sleep(ms);
}

int32_t second_of_day() {
    return static_cast<int32_t>(static_cast<long>(std::floor(backend_clock().ms_since_midnight / 1000.0)) % 86400);
}

// Seconds since the clock's origin, the day included, so that a second
// after midnight comes after one before it.
int64_t second_target(int32_t second) {
    const ClockReading now = backend_clock();
    const int64_t day = days_from_civil(now.year, now.month, now.day) * 86400;
    const int64_t at = day + second;
    const int64_t current = day + static_cast<int64_t>(std::floor(now.ms_since_midnight / 1000.0));
    return at < current ? at + 86400 : at;
}

double ms_until_second(int64_t target) {
    const ClockReading now = backend_clock();
    const double left = static_cast<double>(target - days_from_civil(now.year, now.month, now.day) * 86400) * 1000.0 -
                        now.ms_since_midnight;
    return left > 0 ? left : 0;
}

std::string time_of_day() {
    const long seconds = second_of_day();
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string date_text() {
    const ClockReading r = backend_clock();
    char text[24];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", r.month, r.day, r.year);
    return text;
}

// Seeded from the timer at tick resolution: two re-seeds within one tick
// give the same sequence.
void random_reseed() {
    const uint32_t ticks = static_cast<uint32_t>(tick_counter());
    random_state = (ticks ^ (ticks << 8) ^ (ticks >> 16)) & 0xFFFFFF;
}

double random_fraction() {
    random_state = (random_state * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return random_state / 16777216.0;
}

void core_reset_clock() { random_state = DEFAULT_SEED; }
