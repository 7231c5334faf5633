// Waits on the clock tick and on display scan lines, and differences of
// clock times. The waits sleep in the platform between ticks; none can be
// cut short by a key, and keys typed meanwhile stay queued.
#include "toolkit/timing.h"

#include "platform/services.h"

namespace {

// One scan line of the 350-line display: 21.85 kHz line rate.
constexpr double SCAN_LINE_MS = 0.046;

int two_digits(const std::string& text, size_t at) {
    // Not validated: the custom word search always hands in clock texts.
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

void put_two_digits(std::string& text, size_t at, int value) {
    value = ((value % 100) + 100) % 100;
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
}

}  // namespace

// 18 changes a second: 0.989 s, the first tick being partial.
void WAITSECONDS(uint16_t n) {
    if (n == 0) return;
    wait_tick_changes(18u * n);
}

void WAITTICKS(uint16_t n) {
    if (n == 0) return;
    wait_tick_changes(n);
}

// The window has no retrace to count, so the lines are waited out as time.
void WAITLINES(int32_t n) {
    if (n <= 0) return;
    sleep_ms(n * SCAN_LINE_MS);
}

int32_t TICKCOUNT() { return tick_counter(); }

void ELAPSED(const std::string& start, const std::string& end, std::string& result) {
    if (result.size() < 8 || start.size() < 8 || end.size() < 8) {
        if (result.size() >= 5) result.replace(0, 5, "ERROR");
        return;
    }
    int seconds = two_digits(end, 6) - two_digits(start, 6);
    int minutes = two_digits(end, 3) - two_digits(start, 3);
    int hours = two_digits(end, 0) - two_digits(start, 0);
    if (seconds < 0) {
        seconds += 60;
        --minutes;
    }
    if (minutes < 0) {
        minutes += 60;
        --hours;
    }
    if (hours < 0) hours += 24;  // a span over midnight
    put_two_digits(result, 0, hours);
    result[2] = ':';
    put_two_digits(result, 3, minutes);
    result[5] = ':';
    put_two_digits(result, 6, seconds);
}
