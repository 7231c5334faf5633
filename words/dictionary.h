// The dictionary file LEXATON.DIC: sorted, front-coded words in 128-byte
// records. Every use goes through DICTIONARY, which reads the file that the
// name gives at that moment (one renamed over it, or changed, since the
// last request is opened afresh). An add or a delete writes the whole file
// anew, as a copy beside it (LEXATOND.TEM) renamed over it, so that no cut
// can leave it half changed.
//
// Record layout: items, each followed by a comma, in at most 127 bytes, then
// zero bytes up to 128. The first item of a record is its first word, whole;
// a later item is either a whole word or the marker byte 91 + s followed by
// the word's letters after the s it shares with the word before it. Record 1
// opens with the sentinel item, the single byte 0x01.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/doserror.h"
#include "words/dictionary_record.h"

// code in: 1 add, 97 delete, anything else look up.
constexpr int16_t DICTIONARY_LOOK_UP = 0;
constexpr int16_t DICTIONARY_ADD = 1;
constexpr int16_t DICTIONARY_DELETE = 97;
// code out: -1 present / done, 0 absent (also: not a word the file can hold,
// such as an empty word, one with other bytes than letters, or one longer
// than a record), 53 no dictionary file (missing, empty, or no file to use:
// a folder, a pipe, a device), and for a dictionary that is there and
// cannot be opened, read or written: 57 device error, 61 disk full, 67 too
// many files open, 70 the file is read-only, 75 the user may not read it.
// A failed request never ends the game.
constexpr int16_t DICTIONARY_PRESENT = -1;
constexpr int16_t DICTIONARY_ABSENT = 0;
// The failures are the run-time errors of the file's read or change
// (toolkit/doserror.h).
constexpr int16_t DICTIONARY_MISSING = RUNTIME_FILE_NOT_FOUND;               // 53
constexpr int16_t DICTIONARY_IO_ERROR = RUNTIME_DEVICE_ERROR;                // 57
constexpr int16_t DICTIONARY_DISK_FULL = RUNTIME_DISK_FULL;                  // 61
constexpr int16_t DICTIONARY_TOO_MANY_FILES = RUNTIME_TOO_MANY_FILES;        // 67
constexpr int16_t DICTIONARY_READ_ONLY = RUNTIME_PERMISSION_DENIED;          // 70
constexpr int16_t DICTIONARY_UNREADABLE = RUNTIME_ACCESS_ERROR;              // 75
void DICTIONARY(const std::string& word, int16_t& code);

// Lets the file go; the next request reads it again (used at the end of the
// program and by tests that change directory).
void dictionary_close();

// Lets the file go and makes later requests use another one ("LEXATON.DIC"
// in the current directory until then). The data tool checks the dictionary
// it builds through this.
void dictionary_use_file(const std::string& path);

// Every word of the file that can be spelt with the letters of `letters`
// (each used at most as often as it stands there) and has at least
// `shortest` of them, in the file's order, a word that stands twice given
// twice: the walk of every record, item by item, as the look-ups read them.
// Answers as a look-up does: DICTIONARY_PRESENT when the file was read,
// otherwise its code (missing, or why it cannot be read), words then empty.
int16_t dictionary_words_within(const std::string& letters, size_t shortest, std::vector<std::string>& words);
