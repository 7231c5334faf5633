// The dictionary file LEXATON.DIC: sorted, front-coded words in 128-byte
// records. Every use goes through DICTIONARY.
#pragma once

#include <cstdint>
#include <string>

// code in: 1 add, 97 delete, anything else look up.
// code out: -1 present / done, 0 absent, 53 file missing or empty.
void DICTIONARY(const std::string& word, int16_t& code);

// Closes the file; the next request opens it again (used at the end of the
// program and by tests that change directory).
void dictionary_close();
