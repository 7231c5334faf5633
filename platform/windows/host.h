// What the Windows host's pieces share with the Windows programs beside the
// game (the starter, the spooler's printer).
//
// Names between the game and Windows: the game keeps names as bytes
// (UTF-8 from the command line and the host, the PC character set where the
// game made them), Windows takes and gives UTF-16 at every call.
#pragma once

#include <string>

// UTF-8 to UTF-16; bytes that are no UTF-8 are read as the PC character set
// (code page 437), the game's own.
std::wstring wide_name(const std::string& name);
// UTF-16 to UTF-8.
std::string narrow_name(const std::wstring& name);

// The folder lock this process holds (host_folder_lock) given back: the
// starter brings the players' folder up to date under the lock, then lets
// go of it for the game it starts there.
void host_folder_unlock();
