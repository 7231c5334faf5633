// The 100 master words, their ready-made possible words and counts.
#pragma once

#include <string>
#include <vector>

// Slot i belongs to master word i, counted from 1 (slot 0 unused).
extern std::vector<std::string> MASTERWORDS;     // slots 1-100 (room for 200)
extern std::vector<std::string> WORDLINES;       // slots 1-100, lines as read
extern std::vector<std::string> POSSIBLECOUNTS;  // slots 1-100, items as text

// text changed in place; applying it twice with the same key is the identity.
void SCRAMBLE(std::string& text, const std::string& key);
// The key of line i: its decimal digits, then the fixed key word.
std::string line_key(int line);

// Loading step 1: the counts file into POSSIBLECOUNTS.
void LOADCOUNTS(const std::string& file = "LEXATON.OV5");
// Loading step 2: the master-word file into WORDLINES and MASTERWORDS.
void LOADMASTERWORDS(const std::string& file = "LEXATON.OV4");

// The possible words held by a line of WORDLINES: after the first comma,
// every non-empty run of bytes ended by a comma; text after the last comma
// is not a word.
std::vector<std::string> possible_words_of(const std::string& line);
