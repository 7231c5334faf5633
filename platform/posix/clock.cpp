// The host's clock as the game reads it: the local time of day and date,
// taken from the host once and then run on by its steady clock, as the
// PC's tick counter ran on by itself. A change of the host's clock during
// a game (summer time ending, a correction) is not followed, so that it
// cannot stretch a running wait by an hour. The back ends that run on the
// host's time (the window, the project's tools, the page when no test
// drives it) read it here, on a POSIX host.
#include <chrono>
#include <ctime>

#include "platform/backend.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

struct ClockAnchor {
    int64_t local_ns;  // since 1970-01-01 00:00 local time
    SteadyClock::time_point steady;
};

const ClockAnchor& clock_anchor() {
    static const ClockAnchor anchor = [] {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        tm local;
        localtime_r(&ts.tv_sec, &local);
        return ClockAnchor{(static_cast<int64_t>(ts.tv_sec) + local.tm_gmtoff) * 1000000000 + ts.tv_nsec,
                           SteadyClock::now()};
    }();
    return anchor;
}

}  // namespace

ClockReading host_clock_reading() {
    const ClockAnchor& anchor = clock_anchor();
    const int64_t ns = anchor.local_ns +
                       std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - anchor.steady).count();
    const time_t seconds = static_cast<time_t>(ns / 1000000000);
    tm local;
    gmtime_r(&seconds, &local);  // already local time: no zone to apply
    ClockReading r;
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.ms_since_midnight = ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 +
                          static_cast<double>(ns % 1000000000) / 1e6;
    return r;
}
