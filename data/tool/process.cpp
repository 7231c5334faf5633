// The tool's runs by their process numbers (data/tool/tool.h), as the host
// counts them.
#include "data/tool/tool.h"

#ifdef _WIN32
#include <windows.h>

long this_run() { return static_cast<long>(GetCurrentProcessId()); }

bool run_ended(long pid) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // An unused process number fails with this error; any other failure, such as denied access,
    // counts as still running.
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    // A zero timeout only polls; the handle is signalled once the process has ended.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>

long this_run() { return static_cast<long>(::getpid()); }

// Signal 0 only tests for existence; EPERM means the process is there, so only ESRCH counts as
// ended.
bool run_ended(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }
#endif
