// Other runs on Windows (platform/processes.h). Windows does not tell one
// process which others have a folder open, so nobody is named.
#include "platform/processes.h"

#include <windows.h>

long this_process() { return static_cast<long>(GetCurrentProcessId()); }

bool process_ended(long id) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

std::vector<std::vector<std::string>> folder_users(const std::string&) { return {}; }
