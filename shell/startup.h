// Start-up after the file check: the font, the two-page surface and its
// palette, the title sequence, the letter tiles cut from the letter sheet
// (into game/tiles.h), the master words and the main screen.
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

// Runs once; on return page 0 shows the finished main screen and page 1
// still holds the title.
void STARTUP();

// The 32 title words: three or four capitals, each made from the letters of
// the program's name, every letter used at most once.
const std::vector<std::string>& title_words();
// The six title words of one run, in the order shown: the words whose
// numbers stand at places 1-6 of a random order of 1-32.
std::vector<std::string> pick_title_words();
