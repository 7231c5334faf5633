// The roster and progress files on disk. Every change to them is either a
// whole new copy written under a temporary name and renamed over the old
// file, or a delete: a cut at any moment leaves each file as it was or as
// it was meant to become, never half written and never gone.
#pragma once

#include <cstddef>
#include <string>

// The whole file, at most limit bytes. False with the system's error
// number when it cannot be read.
bool player_file_read(const std::string& name, size_t limit, std::string& bytes, int& error_number);
// bytes become the file called name, through temp_name. False with the
// error number when that failed; name is then as it was and temp_name gone.
bool player_file_replace(const std::string& name, const std::string& temp_name, const std::string& bytes,
                         int& error_number);
// The file gone, and its folder on the disk; a file that was not there
// counts as done. A file without any write permission stays: EACCES.
bool player_file_delete(const std::string& name, int& error_number);
// A regular file of that name is here (a folder, a pipe or a device is no
// player file).
bool player_file_present(const std::string& name);

// The line of a player file's bytes that starts at at, without its line
// end (CR LF, or a lone LF; a last line may have none); at moves to the
// next line. False when at is already past the last byte.
bool next_line(const std::string& bytes, size_t& at, std::string& line);
