// The printout of the words found, and its dialog of three screens: the
// question, the request to prepare the printer, and the notice of a printer
// that is not ready.
#include "lists/printout.h"

#include <string>
#include <vector>

#include "game/state.h"
#include "lists/listtext.h"
#include "platform/services.h"
#include "players/progress.h"
#include "toolkit/ewindc.h"
#include "toolkit/keyboard.h"
#include "toolkit/programfont.h"
#include "toolkit/timing.h"

namespace {

constexpr char FORM_FEED = 12;

// The one window every screen of the dialog stands in: rows 6-16, columns
// 16-64, double frame, black on light cyan. Each screen draws it afresh,
// which also blanks what the screen before showed.
void dialog_window() {
    text_window(6, 16, 16, 64, 2, 0, 11);
}

void heading() { font_text_shadowed("PRINT WORDS FOUND", 132, 60, 1, 0, 2); }

// True for Y.
bool ask_to_print() {
    dialog_window();
    heading();
    font_text("(Select Option)", 247, 98, 9, 1);
    font_text("SEND FOUND WORDS TO PRINTER ?", 161, 160, 0, 1);
    font_text("     <Y>ES     <N>O        ", 206, 190, 4, 1);
    std::string answer = " ";
    KEYCHOICE("YyNn", answer);
    return answer == "Y";
}

// True for P.
bool ask_to_prepare() {
    dialog_window();
    heading();
    font_text(" PLEASE PREPARE YOUR PRINTER ", 161, 142, 1, 1);
    font_text("       <P>rint      <C>ancel   ", 175, 190, 0, 1);
    std::string answer = " ";
    KEYCHOICE("PpcC", answer);
    return answer == "P";
}

void not_ready_notice() {
    BEEP();
    dialog_window();
    font_text(" PLEASE PREPARE YOUR PRINTER ", 161, 132, 1, 1);
    WAITTICKS(2 * 18);
}

// The lines of the printout, each without its line break: the header (lines
// 1-9), one line for each found word 1..count in list order, and the form
// feed alone as the last line. total: the possible words with their leading
// blank, as the statistics panel keeps them.
std::vector<std::string> printout_lines(const std::string& initials, const std::string& date,
                                        const std::string& master, const WordList& found,
                                        const std::string& total) {
    const int32_t count = word_count(found);
    std::vector<std::string> lines = {
        std::string(23, ' ') + "LEXATON GAME BY KORVEL SOFTWARE",
        "",
        "",
        "          PLAYER: " + initials + "             DATE: " + date,
        "",
        "",
        "          WORD: " + master + "      WORDS FOUND: " + " " + std::to_string(count) +
            "     WORDS POSSIBLE: " + total,
        "",
        "",
    };
    // The colon is always the 21st character and the word starts at the 24th.
    for (int32_t i = 1; i <= count; ++i)
        lines.push_back(std::string(17, ' ') + entry_number(i) + " " + word_at(found, i));
    lines.push_back(std::string(1, FORM_FEED));
    return lines;
}

// Every line goes to the printer; false when the print system did not take
// the printout.
bool print_words_found() {
    bool taken = true;
    for (const std::string& line :
         printout_lines(player.initials, date_text(), puzzle.puzzle_master, puzzle.found, TOTALTEXT))
        taken = PRINTLINE(line) && taken;
    return taken;
}

}  // namespace

void PRINTFOUND() {
    SAVEWORDS(false);
    COPYPAGE(0, 1);
    if (ask_to_print()) {
        while (ask_to_prepare()) {
            // Port 2 is asked as the game always did; today it is never ready.
            if ((PRINTERREADY(1) || PRINTERREADY(2)) && print_words_found()) break;
            not_ready_notice();
        }
    }
    COPYPAGE(1, 0);
}
