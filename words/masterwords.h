// The 100 master words, their ready-made possible words and counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/datafiles.h"

// Slot i belongs to master word i, counted from 1 (slot 0 unused).
extern std::vector<std::string> MASTERWORDS;     // slots 1-100 (room for 200)
extern std::vector<std::string> WORDLINES;       // slots 1-100, lines as read
extern std::vector<std::string> POSSIBLECOUNTS;  // slots 1-100, items as text

// text changed in place; applying it twice with the same key is the identity.
void SCRAMBLE(std::string& text, const std::string& key);
// The key of line i: its decimal digits, then the fixed key word.
std::string line_key(int line);

// Loading step 1: the counts file into POSSIBLECOUNTS.
// Loading step 2: the master-word file into WORDLINES and MASTERWORDS.
// Each answers 0 when the file was read, else the system's file error
// number (toolkit/doserror.h); the lists are then left empty, never filled
// from part of a file that failed.
int16_t LOADCOUNTS(const std::string& file = COUNTS_FILE);
int16_t LOADMASTERWORDS(const std::string& file = MASTER_WORDS_FILE);
// The same two steps on a file's bytes, read already.
void counts_from(const std::string& bytes);
void masterwords_from(const std::string& bytes);

// The words of a line that holds a master word and its words: a line of
// WORDLINES (the possible words) or a progress line (the words found).
// After the first comma, every run of bytes ended by a comma, in order; an
// empty run (two commas in a row) is an entry too, as the game has always
// counted it; text after the last comma is not a word, and a line without a
// comma has none.
std::vector<std::string> words_after_first_comma(const std::string& line);
