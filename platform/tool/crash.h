// The tools' cut for tests: as the scripted runner's --crash-at, the process
// ends at once with status 137 just before its nth change to a file (n from
// 1; 0 never), so a test can show what every cut leaves.
#pragma once

#include <cstdint>

void tool_crash_at(uint64_t n);
