// Small text helpers shared by the list panels, the statistics panel and
// the text viewer.
#pragma once

#include <string>

#include "game/wordlist.h"

// Entry k of a list, or "" when k is outside its slots.
const std::string& list_entry(const WordList& list, int k);
// text padded with blanks or cut to exactly width characters.
std::string fit_text(const std::string& text, size_t width);
