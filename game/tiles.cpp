#include "game/tiles.h"

#include "game/state.h"
#include "toolkit/celltext.h"

namespace {

constexpr int TILE_W = 32, TILE_H = 23;

// With the highlight on tile k, a press on tile j takes j's letter as the
// arrows and Space would: the highlight moved there, then Space. A used
// tile shows the blank image, which is no target any more.
void tile_targets(int k) {
    const int length = static_cast<int>(puzzle.current_master.size());
    for (int j = 1; j <= length; ++j) {
        PressKeys keys(static_cast<size_t>(j > k ? j - k : k - j), j > k ? KEYPAIR_RIGHT : KEYPAIR_LEFT);
        keys.push_back(KEYPAIR_SPACE);
        press_target(tile_x(j), TILE_Y, tile_x(j) + TILE_W - 1, TILE_Y + TILE_H - 1, keys,
                     puzzle.current_master.substr(static_cast<size_t>(j - 1), 1));
    }
}

}  // namespace

ImageBuffer LETTERIMAGES[26];
ImageBuffer BLANKIMAGE;
ImageBuffer NAMEPLATE;

int tile_x(int k) { return 80 + 33 * (k - 1); }

void tile_frame(int k, int colour) {
    BOX(tile_x(k) - 1, 144, tile_x(k + 1) - 1, 168, colour);
    if (colour == TILE_HIGHLIGHT) tile_targets(k);
}

void blank_typed_word() {
    TEXTAT("        ", TYPED_X, TYPED_Y, 14, 0);
    typed_word_target();
}

void typed_word_target() {
    press_target(TYPED_X, TYPED_Y, TYPED_X + 8 * 8 - 1, TYPED_Y + 13, {KEYPAIR_DOWN}, "Check Word");
}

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
