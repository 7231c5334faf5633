// The letter tiles of the main screen: the images cut from the letter sheet
// at start-up (the cutting is start-up's), the tile column table, and
// drawing a word's tiles (the puzzle and the custom word search both do).
#pragma once

#include "platform/services.h"

// Images cut at start-up and kept for the whole run.
extern ImageBuffer LETTERIMAGES[26];  // 32 x 23, A-Z
extern ImageBuffer BLANKIMAGE;        // 32 x 23, every pixel colour 0
extern ImageBuffer NAMEPLATE;         // 127 x 32, the empty name plate

// The tile column table: left edge of tile k (1-17) on the main screen.
int tile_x(int k);
constexpr int TILE_Y = 145;

// Draws the tiles of the current master word from tile 1, each with a
// frame in colour 0, blanks the typed word and makes the current master word
// the puzzle's master word.
void DRAWTILES();
// The frame around tile k in the colour (14: the highlight, 0: none). The
// highlight also makes every tile of the word a press target that takes
// its letter from there.
constexpr int TILE_HIGHLIGHT = 14;
void tile_frame(int k, int colour);
// The typed word under the tiles, and its blanking.
constexpr int TYPED_X = 180, TYPED_Y = 199;
void blank_typed_word();
// The typed word as a press target that checks it (as Down does); given
// again each time the word is drawn.
void typed_word_target();
