// The host's clock as the game reads it: the local date and time of day,
// taken from the host once (its piece, platform/posix or platform/windows,
// answers host_local_ns) and then run on by the steady clock, as the PC's
// tick counter ran on by itself. A change of the host's clock during a game
// (summer time ending, a correction) is not followed, so that it cannot
// stretch a running wait by an hour. The back ends that run on the host's
// time (the window, the project's tools, the page when no test drives it)
// read it here.
#include <chrono>

#include "platform/backend.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int64_t NS_PER_DAY = 86400LL * 1000000000LL;

struct ClockAnchor {
    int64_t local_ns;  // since 1970-01-01 00:00 local time
    SteadyClock::time_point steady;
};

const ClockAnchor& clock_anchor() {
    static const ClockAnchor anchor{host_local_ns(), SteadyClock::now()};
    return anchor;
}

}  // namespace

ClockReading host_clock_reading() {
    const ClockAnchor& anchor = clock_anchor();
    const int64_t ns = anchor.local_ns +
                       std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - anchor.steady).count();
    // Floor division: a local time before 1970 still gives its own day.
    const int64_t days = ns >= 0 ? ns / NS_PER_DAY : -((-ns + NS_PER_DAY - 1) / NS_PER_DAY);
    ClockReading r;
    civil_from_days(days, r.year, r.month, r.day);
    r.ms_since_midnight = static_cast<double>(ns - days * NS_PER_DAY) / 1e6;
    return r;
}
