// Other runs on this host, for the project's tools (the data tool and the
// starters), never for the game: which run this is, whether another has
// ended, and who else has a folder open. Each host's piece answers them
// (platform/posix, platform/windows).
#pragma once

#include <string>
#include <vector>

// This run's process number.
long this_process();
// Whether the run of that number has ended (no such process now).
bool process_ended(long id);
// The command lines (program first) of the other runs that have the folder
// open, where the host lets a process see them; none where it does not.
std::vector<std::vector<std::string>> folder_users(const std::string& folder);
