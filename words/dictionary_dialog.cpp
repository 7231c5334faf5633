// The dictionary dialogs: the add-or-delete menu and the word loop of the
// add and the delete screens, all in one window over the main screen.
#include "words/dictionary_dialog.h"

#include "game/sound.h"
#include "platform/services.h"
#include "toolkit/celltext.h"
#include "toolkit/esinputp.h"
#include "toolkit/ewindc.h"
#include "toolkit/keyboard.h"
#include "toolkit/programfont.h"
#include "toolkit/strip.h"
#include "toolkit/timing.h"
#include "words/dictionary.h"

namespace {

// The message line: cell row 18 from column 23, inside the window. Messages
// are white on blue, questions red on the window's cyan, and each is wiped
// by a run of blanks in the window's colours.
constexpr int MESSAGE_ROW = 18;
constexpr int MESSAGE_COLUMN = 23;
constexpr int DONE_COLUMN = 35;  // "ADDED" and "DELETED"
constexpr int MESSAGE_FG = 15, MESSAGE_BG = 1;
constexpr int QUESTION_FG = 4;
constexpr int WINDOW_BG = 11;

enum class Mode { Add, Delete };

// The same window for the menu and for both screens.
void dialog_window() {
    text_window(6, 16, 18, 64, 2, 0, WINDOW_BG);
}

void wipe(int column, size_t blanks) {
    TEXTCELL(std::string(blanks, ' '), MESSAGE_ROW, column, WINDOW_BG, WINDOW_BG);
}

// A message for some seconds, then blanks of the given length over it.
void message(const std::string& text, int column, uint16_t seconds, size_t blanks) {
    TEXTCELL(text, MESSAGE_ROW, column, MESSAGE_FG, MESSAGE_BG);
    WAITSECONDS(seconds);
    wipe(column, blanks);
}

// A heading of size 2 with its shadow two pixels right and one down.
void heading(const std::string& text, int x, int y) {
    font_text(text, x + 2, y + 1, 0, 2);
    font_text(text, x, y, 4, 2);
}

void word_screen(Mode mode) {
    dialog_window();
    if (mode == Mode::Add) {
        heading("  ADD WORDS", 184, 90);
        font_text("Type in word to add to the dictionary.", 160, 150, 1, 1);
        font_text("When finished adding words to the", 160, 165, 1, 1);
        font_text("dictionary, press the <Enter> key", 160, 180, 1, 1);
        font_text("without entering a new word.", 160, 195, 1, 1);
    } else {
        heading(" DELETE WORDS", 174, 90);
        font_text("   Type in the word to delete from", 160, 150, 1, 1);
        font_text("   the master dictionary.  When", 160, 165, 1, 1);
        font_text("   finished, press <Enter> without", 160, 180, 1, 1);
        font_text("   entering a new word.", 160, 195, 1, 1);
    }
}

// The word typed into the 15 places of the field, trimmed and in capitals.
// Enter and Esc both end the entry.
std::string typed_word() {
    std::string field;
    edit_field(field, 15, 1, 0, 15, 253, 221);
    STRIP(field);
    UPCASE(field);
    return field;
}

std::string ask(const std::string& question) {
    TEXTCELL(question, MESSAGE_ROW, MESSAGE_COLUMN, QUESTION_FG, WINDOW_BG);
    std::string answer = " ";
    KEYCHOICE("yYnN", answer);
    wipe(MESSAGE_COLUMN, 42);
    return answer;
}

// The word loop, until an empty word closes the dialog.
void word_loop(Mode mode) {
    const bool adding = mode == Mode::Add;
    for (;;) {
        const std::string word = typed_word();
        if (word.size() == 1 || word.size() == 2) {
            sound_tone(300, 0.5);
            message("Must be at least three letters long", MESSAGE_COLUMN, 2, 35);
            continue;
        }
        if (word.size() > 8) {
            sound_tone(300, 0.5);
            message("Must be 8 letters or less", MESSAGE_COLUMN, 2, 35);
            continue;
        }
        if (word.empty()) return;
        int16_t code = DICTIONARY_LOOK_UP;
        DICTIONARY(word, code);
        sound_tone(100, 0.2);
        const bool present = code == DICTIONARY_PRESENT;
        if (adding && present) {
            message(word + "  is already in dictionary", MESSAGE_COLUMN, 2, 38);
            continue;
        }
        if (!adding && !present) {
            if (code == DICTIONARY_ABSENT || code == DICTIONARY_MISSING) {
                message(word + "  is not found in dictionary", MESSAGE_COLUMN, 2, 39);
            } else {
                // A dictionary that is there and cannot be read: not a word
                // it does not hold, but the true reason. (An add is asked
                // for as ever, and its refusal says the same.)
                const std::string text = dictionary_failure_text(false, code);
                message(text, MESSAGE_COLUMN, 2, text.size());
            }
            continue;
        }
        const std::string question = adding ? "Add  " + word + "  to dictionary ? (Y/N)"
                                            : "Delete  " + word + "  from dictionary ? (Y/N)";
        if (ask(question) != "Y") continue;
        code = adding ? DICTIONARY_ADD : DICTIONARY_DELETE;
        DICTIONARY(word, code);
        if (code == DICTIONARY_PRESENT) {
            if (adding)
                message("ADDED", DONE_COLUMN, 1, 6);
            else
                message("DELETED", DONE_COLUMN, 1, 8);
        } else {
            // The request did not happen: say why, for as long as the
            // dialog's other warnings stay, and go on with the next word.
            const std::string text = dictionary_failure_text(adding, code);
            message(text, MESSAGE_COLUMN, 2, text.size());
        }
    }
}

}  // namespace

std::string dictionary_failure_text(bool adding, int16_t code) {
    std::string reason;
    switch (code) {
    case DICTIONARY_MISSING: reason = "NO DICTIONARY FILE"; break;
    case DICTIONARY_IO_ERROR: reason = "DISK ERROR"; break;
    case DICTIONARY_DISK_FULL: reason = "DISK FULL"; break;
    case DICTIONARY_READ_ONLY: reason = "DICTIONARY IS READ-ONLY"; break;
    case DICTIONARY_UNREADABLE: reason = "DICTIONARY NOT READABLE"; break;
    case DICTIONARY_TOO_MANY_FILES: reason = "TOO MANY FILES OPEN"; break;
    case DICTIONARY_ABSENT: reason = "RECORD CANNOT BE CHANGED"; break;
    default: reason = "ERROR " + std::to_string(code); break;
    }
    return (adding ? "NOT ADDED: " : "NOT DELETED: ") + reason;
}

void DICTIONARYDIALOG() {
    COPYPAGE(0, 1);
    dialog_window();
    font_text("ADD OR DELETE", 164, 60, 1, 2);
    font_text("(Select Option)", 247, 98, 0, 1);
    font_text("< A >dd Words to Dictionary", 170, 155, 4, 1);
    font_text("< D >elete Words from Dictionary", 170, 180, 4, 1);
    font_text("< E >xit ", 170, 205, 4, 1);
    std::string choice = " ";
    KEYCHOICE("AaDdeE", choice);
    if (choice != "E") {
        const Mode mode = choice == "A" ? Mode::Add : Mode::Delete;
        word_screen(mode);
        word_loop(mode);
    }
    COPYPAGE(1, 0);
}
