// The host's local time on Windows: the local date and time of day, for the
// shared clock (platform/hostclock.cpp), which takes it once and runs it on.
#include <windows.h>

#include "platform/backend.h"

int64_t host_local_ns() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    const int64_t seconds =
        days_from_civil(t.wYear, t.wMonth, t.wDay) * 86400 + (t.wHour * 60 + t.wMinute) * 60 + t.wSecond;
    return seconds * 1000000000 + static_cast<int64_t>(t.wMilliseconds) * 1000000;
}
