/*
 * Lays the current master word out as a row of letter images 33 pixels apart and, as it draws,
 * makes it the puzzle's master word.
 */
#include "game/tiles.h"

#include "game/state.h"
#include "toolkit/celltext.h"

ImageBuffer LETTERIMAGES[26];
ImageBuffer BLANKIMAGE;
ImageBuffer NAMEPLATE;

int tile_x(int k) { return 80 + 33 * (k - 1); }

// Neighbouring frames share an edge: tile 1's runs from x 79 to 112, where tile 2's begins.
void tile_frame(int k, int colour) { BOX(tile_x(k) - 1, 144, tile_x(k + 1) - 1, 168, colour); }

void blank_typed_word() { TEXTAT("        ", TYPED_X, TYPED_Y, 14, 0); }

void DRAWTILES() {
    blank_typed_word();
    puzzle.puzzle_master = puzzle.current_master;
    const int length = static_cast<int>(puzzle.current_master.size());
    for (int k = 1; k <= length; ++k) {
        const char c = puzzle.current_master[static_cast<size_t>(k - 1)];
        if (c >= 'A' && c <= 'Z') PUTIMAGE(tile_x(k), TILE_Y, LETTERIMAGES[c - 'A']);
        tile_frame(k, 0);
    }
}
