// The command loop: the idle state before a master word is chosen and the
// playing state while a puzzle is in progress.
#include "shell/loop.h"

#include <cstdint>
#include <string>

#include "game/sound.h"
#include "game/state.h"
#include "lists/printout.h"
#include "lists/showfound.h"
#include "lists/viewtext.h"
#include "lists/wordstats.h"
#include "platform/services.h"
#include "players/progress.h"
#include "players/roster.h"
#include "shell/customword.h"
#include "shell/puzzle.h"
#include "toolkit/celltext.h"
#include "toolkit/ewindc.h"
#include "toolkit/keyboard.h"
#include "toolkit/programfont.h"
#include "toolkit/strip.h"
#include "toolkit/timing.h"
#include "words/dictionary.h"
#include "words/dictionary_dialog.h"

namespace {

// What a confirmed quit saves: the puzzle's words, unless the puzzle is on a
// typed word. False when they were to be saved and could not be.
bool save_on_quit() {
    return !flags.puzzle_started || flags.custom_puzzle || SAVEWORDS(false);
}

// The window of the question asked when the words cannot be saved: the
// quit question's, one row taller, with its frame (columns 6-46, rows 6-12).
constexpr int UNSAVED_X1 = 5 * 8, UNSAVED_Y1 = 5 * 14, UNSAVED_X2 = 46 * 8 - 1, UNSAVED_Y2 = 12 * 14 - 1;

// The words of the puzzle could not be saved: the player is asked, in the
// quit question's style, whether to quit all the same, told which file and
// why. What the window covered comes back when the game goes on. True for Y.
bool quit_unsaved() {
    ImageBuffer covered;
    GETIMAGE(UNSAVED_X1, UNSAVED_Y1, UNSAVED_X2, UNSAVED_Y2, covered);
    std::string why = save_failure();  // "AB.SCR cannot be written: DISK FULL"
    UPCASE(why);
    const size_t colon = why.find(": ");
    text_window(7, 7, 11, 45, 2, 0, 11);
    font_text_shadowed("NOT SAVED", 112, 73, 4, 0, 2);
    font_text(why.substr(0, colon == std::string::npos ? why.size() : colon + 1), 64, 104, 0, 1);
    if (colon != std::string::npos) font_text(why.substr(colon + 2), 64, 119, 0, 1);
    font_text("QUIT ANYWAY?   <Y>es    <N>o ", 104, 139, 1, 1);
    sound_tone(400, 0.3);
    KEYFLUSH();
    std::string answer = " ";
    KEYCHOICE("yYnN", answer);
    if (answer != "Y") PUTIMAGE(UNSAVED_X1, UNSAVED_Y1, covered);
    return answer == "Y";
}

// The window's close button ends the game the way a confirmed quit does,
// and asks as the quit does when the words cannot be saved: N and the game
// goes on (a second close while it asks ends it).
bool close_handler() {
    if (!save_on_quit() && !quit_unsaved()) return false;
    END_PROGRAM();
}

// The page hidden or left for another address, where the browser may throw
// it away without a close: the puzzle's words saved as a quit saves them,
// unseen; the game goes on where it was, and a quit later saves again (or
// asks, should that save fail).
void hide_handler() {
    if (flags.puzzle_started) save_words_unseen();
}

// Key N: the roster; true when a player was chosen.
bool new_player() {
    ROSTER();
    const bool changed = roster_flags.player_changed;
    roster_flags.player_changed = false;
    return changed;
}

// Once, before the loop: a player is chosen. A chosen player whose progress
// file has gone is dropped from the roster, with every other such player,
// and the roster comes again.
void player_selection() {
    for (;;) {
        KEYFLUSH();
        ROSTER();
        if (!roster_flags.progress_missing) break;
        TONE(200, 1.0);
        rebuild_roster();
        roster_flags.progress_missing = false;
    }
    // The choice is made; a later N that exits reports no change of player.
    roster_flags.player_changed = false;
}

void enter_idle() {
    PUZZLEEND();
    typed_word_puzzle(false);
}

void view_text(TextPage which) {
    COPYPAGE(0, 1);
    VIEWTEXT(which);
    COPYPAGE(1, 0);
}

void quit_command() {
    QUITCONFIRM();
    if (flags.quit) END_PROGRAM();
}

void wait_key(int16_t& character, int16_t& scan) {
    do {
        key_wait(character, scan);
    } while (character == 0 && scan == 0);
}

// The command letters: the capital's code or the small letter's.
bool command(int16_t character, char letter) {
    return character == letter || character == letter + ('a' - 'A');
}

void idle_key(int16_t character) {
    if (command(character, 'C')) {
        if (CHOOSEWORD()) {
            STATUSLINE();
            PUZZLESTART();
            return;
        }
    } else if (command(character, 'D')) {
        DICTIONARYDIALOG();
    } else if (command(character, 'N')) {
        new_player();
    } else if (command(character, 'T')) {
        SOUNDTOGGLE();
    } else if (command(character, 'Q')) {
        quit_command();
    } else if (command(character, 'G')) {
        view_text(TextPage::Directions);
    } else if (command(character, 'O')) {
        view_text(TextPage::MakersGames);
    } else if (command(character, 'I')) {
        if (INPUTWORD()) {
            PUZZLESTART();
            return;
        }
    }
    enter_idle();
}

// Each row of the playing table is tested in turn and every row that holds
// acts; a row that starts a puzzle or leaves the playing state ends the key.
void playing_key(int16_t character, int16_t scan) {
    if (command(character, 'C') && CHOOSEWORD()) {
        STATUSLINE();
        PUZZLESTART();
        return;
    }
    if (command(character, 'P')) {
        COPYPAGE(0, 1);
        CLICK();
        PICKLIST(possible_words(), PICK_VIEW, {});
        COPYPAGE(1, 0);
    }
    if (command(character, 'G')) view_text(TextPage::Directions);
    if (command(character, 'O')) view_text(TextPage::MakersGames);
    if (command(character, 'D')) DICTIONARYDIALOG();
    if (command(character, 'Q')) quit_command();
    if (command(character, 'N') && new_player()) {
        FILLBOX(66, 143, 357, 168, 0);
        FILLBOX(431, 14, 618, 236, 0);
        enter_idle();
        return;
    }
    if (command(character, 'S') && word_count(puzzle.found) > 0) PRINTFOUND();
    if (command(character, 'T')) SOUNDTOGGLE();
    if (command(character, 'I')) {
        const bool unsaved = flags.new_word;
        if (INPUTWORD()) {
            // Esc in the word entry gave the puzzle on a master word back:
            // the words found since its last save are still to be saved.
            PUZZLESTART(!flags.custom_puzzle && unsaved);
            return;
        }
    }
    // The arrow tests look at the scan code only, so the keypad digits 2, 4
    // and 6 act as the arrows even with Num Lock on.
    if (scan == SCAN_DOWN || (character == KEY_ENTER && scan == SCAN_ENTER)) CHECKWORD();
    if (character == KEY_ESC && scan == SCAN_ESC) CLEARWORD();
    if (character == KEY_SPACE && scan == SCAN_SPACE) CHOOSELETTER();
    if (scan == SCAN_LEFT) CURSORLEFT();
    if (scan == SCAN_RIGHT) CURSORRIGHT();
}

}  // namespace

void STATUSLINE() {
    FILLBOX(16, 245, 413, 260, 0);
    TEXTAT("<Spacebar>=Choose Letter   Arrow Down=Check Word", 25, 245, 14, 0);
    // The second hint names its key without brackets: a press on it checks.
    press_target(25 + 27 * 8, 245, 25 + 48 * 8 - 1, 258, {KEYPAIR_DOWN}, "Arrow Down=Check Word");
}

void SOUNDTOGGLE() {
    COPYPAGE(0, 1);
    FILLBOX(16, 245, 413, 260, 0);
    // The message names the setting being switched to.
    std::string text = " SOUND IS OFF ";
    if (!flags.sound) {
        text = " SOUND IS ON ";
        TONE(300, 0.5);
    }
    TEXTAT(text, 165, 245, 14, 1);
    WAITSECONDS(1);
    flags.sound = !flags.sound;
    COPYPAGE(1, 0);
}

void QUITCONFIRM() {
    COPYPAGE(0, 1);
    text_window(7, 7, 10, 45, 2, 0, 11);
    font_text_shadowed("QUIT LEXATON?", 64, 73, 1, 0, 2);
    font_text("<Y>es    <N>o ", 155, 120, 4, 1);
    sound_tone(400, 0.3);
    std::string answer = " ";
    KEYCHOICE("yYnN", answer);
    if (answer == "Y") flags.quit = save_on_quit() || quit_unsaved();
    COPYPAGE(1, 0);
}

void typed_word_puzzle(bool typed) { flags.custom_puzzle = typed; }

void END_PROGRAM() {
    TEXTMODE();
    dictionary_close();
    platform_exit(0);
}

void COMMANDLOOP() {
    on_close(close_handler);
    on_hide(hide_handler);
    player_selection();
    enter_idle();
    for (;;) {
        int16_t character = 0, scan = 0;
        wait_key(character, scan);
        if (flags.puzzle_started)
            playing_key(character, scan);
        else
            idle_key(character);
    }
}
