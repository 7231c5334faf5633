// The word puzzle on the main screen.
#include "shell/puzzle.h"

#include "game/sound.h"
#include "game/state.h"
#include "game/tiles.h"
#include "lists/showfound.h"
#include "lists/wordstats.h"
#include "platform/services.h"
#include "players/progress.h"
#include "shell/loop.h"
#include "toolkit/celltext.h"
#include "toolkit/timing.h"
#include "words/dictionary.h"
#include "words/masterwords.h"

namespace {

ImageBuffer tile_row_image;  // the tile row as the puzzle start found it

// The tiles come back, the highlight goes to tile 1, the typed word is empty.
void fresh_row() {
    blank_typed_word();
    puzzle.typed.clear();
    PUTIMAGE(66, 143, tile_row_image);
    puzzle.cursor = 1;
    tile_frame(1, 14);
}

// A message on the message line, shown over a saved rectangle that the
// caller puts back.
void message(const char* text, int x1, int x2, ImageBuffer& saved) {
    GETIMAGE(x1, 221, x2, 236, saved);
    TEXTAT(text, x1, 221, 0, 15);
}

int master_length() { return static_cast<int>(puzzle.current_master.size()); }

}  // namespace

bool CHOOSEWORD() {
    COPYPAGE(0, 1);
    CLICK();
    int k = PICKLIST(word_list_of(MASTERWORDS), PICK_SELECT, player.figures);
    // A slot the master-word file could not fill is never played.
    if (k >= 1 && (static_cast<size_t>(k) >= MASTERWORDS.size() || MASTERWORDS[k].empty()))
        k = 0;
    COPYPAGE(1, 0);
    if (k == 0) return false;
    FILLBOX(67, 143, 357, 168, 0);
    puzzle.current_master = MASTERWORDS[k];
    // The puzzle's words are saved before the chosen word's are restored,
    // also when the same word is chosen again: restoring it from the last
    // save would otherwise drop every word found since.
    if (flags.puzzle_started) SAVEWORDS(false);
    // The master word's puzzle takes the place of one on a typed word.
    typed_word_puzzle(false);
    FILLBOX(431, 16, 619, 227, 0);
    LOADPOSSIBLE(k);
    WORDSTATS(possible_words());
    restore_found_words(k <= MASTER_WORDS ? player.progress[k] : std::string(), puzzle.found);
    DRAWTILES();
    return true;
}

void PUZZLESTART(bool words_unsaved) {
    flags.puzzle_started = true;
    flags.new_word = words_unsaved;
    GETIMAGE(66, 143, 357, 168, tile_row_image);
    for (int k = 1; k <= 10; ++k)
        puzzle.letters[k] = k <= master_length() ? puzzle.current_master.substr(k - 1, 1) : "";
    puzzle.cursor = 1;
    tile_frame(1, 14);
    puzzle.typed.clear();
    SHOWFOUND(puzzle.found, word_count(puzzle.found) > 0 ? SHOW_FILLED : SHOW_EMPTY);
}

void PUZZLEEND() {
    flags.puzzle_started = false;
    flags.new_word = false;
    clear_words(puzzle.found);
}

void set_current_master(const std::string& word) { puzzle.current_master = word; }

void CURSORLEFT() {
    if (puzzle.cursor == 1) return;
    tile_frame(puzzle.cursor, 0);
    --puzzle.cursor;
    tile_frame(puzzle.cursor, 14);
}

void CURSORRIGHT() {
    if (puzzle.cursor >= master_length()) return;
    tile_frame(puzzle.cursor, 0);
    ++puzzle.cursor;
    tile_frame(puzzle.cursor, 14);
}

void CHOOSELETTER() {
    int x = tile_x(puzzle.cursor);
    // A used tile shows the blank image: colour 0 where every letter has ink.
    if (POINTCOLOR(x + 3, 149) == 0) return;
    PUTIMAGE(x, TILE_Y, BLANKIMAGE);
    if (puzzle.cursor >= 1 && puzzle.cursor <= 10) puzzle.typed += puzzle.letters[puzzle.cursor];
    TEXTAT(puzzle.typed, TYPED_X, TYPED_Y, 14, 0);
    typed_word_target();
}

void CLEARWORD() { fresh_row(); }

void CHECKWORD() {
    ImageBuffer saved;
    if (puzzle.typed.size() < 3) {
        message("3 LETTERS OR MORE", 149, 296, saved);
        WAITSECONDS(1);
        PUTIMAGE(149, 221, saved);
    } else if (puzzle.typed == puzzle.current_master) {
        CLICK();  // the master word itself never counts
    } else {
        int16_t code = 0;
        DICTIONARY(puzzle.typed, code);
        puzzle.last_lookup = code;
        sound_tone(100, 0.2);
        if (code == DICTIONARY_PRESENT && holds_word(puzzle.found, puzzle.typed)) {
            message("ALREADY FOUND", 163, 267, saved);
            sound_tone(100, 0.5);
            WAITTICKS(15);
            PUTIMAGE(163, 221, saved);
        } else if (code == DICTIONARY_PRESENT) {
            add_word(puzzle.found, puzzle.typed);
            flags.new_word = true;
            CLICK();
            SHOWFOUND(puzzle.found, SHOW_FILLED);
            sound_music("O2L64CDEFG");
        }
    }
    // The low buzz follows every check made while the last look-up of the run
    // did not find its word, the too-short and master-word checks included.
    if (puzzle.last_lookup != DICTIONARY_PRESENT) sound_music("O0L16C");
    fresh_row();
}
