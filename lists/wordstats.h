// The puzzle's possible words and the statistics panel of the main screen.
#pragma once

#include <cstdint>
#include <string>

#include "lists/wordlist.h"

extern WordList POSSIBLEWORDS;  // capacity 160 for a master word
extern int16_t POSSIBLECOUNT;
extern std::string TOTALTEXT;   // the total with one leading blank, for the printout

// The possible words of master word k (1-100) from WORDLINES(k), sorted.
void LOADPOSSIBLE(int k);
// Counts entries 1..n by length, draws the panel and sets the total text.
void WORDSTATS(const WordList& list, int n);
