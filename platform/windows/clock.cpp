// The host's clock on Windows, as the game reads it: the local date and time
// of day taken once, then run on by the steady clock, as the PC's tick
// counter ran on by itself (a change of the clock during a game, summer
// time ending, is not followed; see platform/posix/clock.cpp).
#include <windows.h>

#include <chrono>

#include "platform/backend.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

struct ClockAnchor {
    int64_t local_ns;  // since 1970-01-01 00:00 local time
    SteadyClock::time_point steady;
};

const ClockAnchor& clock_anchor() {
    static const ClockAnchor anchor = [] {
        SYSTEMTIME t;
        GetLocalTime(&t);
        const int64_t seconds = days_from_civil(t.wYear, t.wMonth, t.wDay) * 86400 +
                                (t.wHour * 60 + t.wMinute) * 60 + t.wSecond;
        return ClockAnchor{seconds * 1000000000 + static_cast<int64_t>(t.wMilliseconds) * 1000000,
                           SteadyClock::now()};
    }();
    return anchor;
}

}  // namespace

ClockReading host_clock_reading() {
    const ClockAnchor& anchor = clock_anchor();
    const int64_t ns = anchor.local_ns +
                       std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - anchor.steady).count();
    const int64_t days = ns / 86400000000000;
    ClockReading r;
    civil_from_days(days, r.year, r.month, r.day);
    r.ms_since_midnight = static_cast<double>(ns - days * 86400000000000) / 1e6;
    return r;
}
