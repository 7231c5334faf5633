// The host's local time on a POSIX host: the wall clock with the zone's
// offset applied, for the shared clock (platform/hostclock.cpp), which takes
// it once and runs it on.
#include <ctime>

#include "platform/backend.h"

int64_t host_local_ns() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local;
    localtime_r(&ts.tv_sec, &local);
    return (static_cast<int64_t>(ts.tv_sec) + local.tm_gmtoff) * 1000000000 + ts.tv_nsec;
}
