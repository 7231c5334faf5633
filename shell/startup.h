// Start-up after the file check: the font, the two-page surface and its
// palette, the title sequence, the letter tiles cut from the letter sheet,
// the master words and the main screen.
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

// Images cut at start-up and kept for the whole run.
extern ImageBuffer LETTERIMAGES[26];  // 32 x 23, A-Z
extern ImageBuffer BLANKIMAGE;        // 32 x 23, every pixel colour 0
extern ImageBuffer NAMEPLATE;         // 127 x 32, the empty name plate

// The tile column table: left edge of tile k (1-17) on the main screen.
int tile_x(int k);
