// Start-up: from the file check to the finished main screen.
#include "shell/startup.h"

#include <cstdint>

#include "game/datafiles.h"
#include "game/tiles.h"
#include "toolkit/celltext.h"
#include "toolkit/doserror.h"
#include "toolkit/getfont.h"
#include "toolkit/numbers.h"
#include "toolkit/pcx.h"
#include "toolkit/programfont.h"
#include "toolkit/timing.h"
#include "words/masterwords.h"

namespace {

// Every word spells itself from L, E, X, A, T, O and N, each at most once.
const std::vector<std::string> TITLEWORDS = {
    "ANT",  "ATE",  "AXE",  "EAT",  "LAX",  "LET",  "LOT",  "NET",
    "NOT",  "OAT",  "ONE",  "TAN",  "TAX",  "TEA",  "TEN",  "TOE",
    "TON",  "ANTE", "AXLE", "LANE", "LATE", "LEAN", "LENT", "LOAN",
    "LONE", "NEAT", "NEXT", "NOTE", "OXEN", "TALE", "TEAL", "TONE",
};

// Fits the yellow box from x 198 with about as much room on the right.
const char* const CREDIT = "WRITTEN BY LEXATON TEAM";

// The game cannot be played without its master words: a file that passed
// the presence check and still cannot be read ends it with the reason.
void load_word_file(const char* name, int16_t (*load)(const std::string&)) {
    if (const int16_t error = load(name))
        platform_fatal(std::string(name) + " cannot be read: " + dos_error_text(error));
}

void show_picture(const std::string& name) {
    int16_t error = 0;
    SHOWPCX(name, 0, 0, error);  // a broken picture leaves what it drew
}

void load_font() {
    int16_t error = 0;
    GETFONT(program_font_table(), FONT_NAME, program_font(), error);
}

void title_sequence() {
    show_picture(TITLE_FILE);
    SETPALETTE(2, 0);
    SETPALETTE(5, 0);
    FILLBOX(594, 230, 633, 292, 0);  // parts of the picture kept out of view
    FILLBOX(0, 0, 157, 300, 0);
    SHOWPAGE(0);  // the whole title picture at once
    WAITSECONDS(1);

    FRAMEBOX(183, 28, 435, 296, 14, 14, 0, 0);
    font_text_shadowed("PRESENTS", 219, 80, 12, 4, 2);
    TEXTCELL("v1.1", 4, 37, 0, 14);
    font_text_shadowed("LEXATON", 226, 138, 9, 1, 2);
    WAITSECONDS(1);

    // The title sounds play whatever the sound setting.
    for (const std::string& word : pick_title_words()) {
        FILLBOX(220, 170, 410, 202, 14);
        font_text_shadowed(word, 266, 170, 9, 1, 2);
        TONE(200, 0.1);
        WAITTICKS(2);
    }
    WAITTICKS(2);
    FILLBOX(220, 170, 410, 202, 14);
    font_text(CREDIT, 198, 210, 4, 1);
    WAITTICKS(3);

    // The finished title stays on view from page 1 while page 0 is rebuilt.
    COPYPAGE(0, 1);
    SHOWPAGE(1);
    DRAWPAGE(0);
}

// Cell k of a sheet row spans x = 1 + 32(k - 1) to 32k.
void cut_letter_tiles() {
    show_picture(LETTERS_FILE);
    for (int k = 1; k <= 18; ++k)  // A-R
        GETIMAGE(1 + 32 * (k - 1), 2, 32 * k, 24, LETTERIMAGES[k - 1]);
    for (int k = 1; k <= 8; ++k)  // S-Z
        GETIMAGE(1 + 32 * (k - 1), 27, 32 * k, 49, LETTERIMAGES[18 + k - 1]);
    FILLBOX(257, 109, 288, 131, 0);
    GETIMAGE(257, 109, 288, 131, BLANKIMAGE);
}

struct MenuItem {
    int x, y;
    const char* text;
};
// Rows 14 pixels apart, except the last, which stands 15 below the one above.
const MenuItem MENU[] = {
    {25, 265, "<C>hoose Word"},        {240, 265, "<S>end to Printer"},
    {25, 279, "<P>ossible Words"},     {240, 279, "<N>ew Player"},
    {25, 293, "<D>ictionary Options"}, {240, 293, "<I>nput Word"},
    {25, 307, "<T>oggle Sound"},       {240, 307, "k<O>rvel Software"},
    {25, 322, "<G>ame Directions"},    {240, 322, "<Q>uit Lexaton"},
};

void main_screen() {
    DRAWPAGE(0);
    show_picture(MAIN_SCREEN_FILE);
    GETIMAGE(148, 105, 274, 136, NAMEPLATE);
    for (const MenuItem& item : MENU)
        font_text_shadowed(item.text, item.x, item.y, 11, 0, 1);
    BOX(0, 0, 639, 349, 15);
    SHOWPAGE(0);
}

}  // namespace

const std::vector<std::string>& title_words() { return TITLEWORDS; }

std::vector<std::string> pick_title_words() {
    std::vector<int16_t> order;
    NUMBERS(static_cast<int16_t>(TITLEWORDS.size()), order);
    std::vector<std::string> shown;
    for (int i = 1; i <= 6; ++i) shown.push_back(TITLEWORDS[order[i] - 1]);
    return shown;
}

void STARTUP() {
    load_font();
    graphics_mode();  // the two-page 640 x 350 surface, both pages black
    load_word_file(COUNTS_FILE, LOADCOUNTS);
    SETPALETTE(2, 0);
    SETPALETTE(3, 7);
    // The blank page 1 is on view while page 0 is drawn.
    DRAWPAGE(1);
    SHOWPAGE(1);
    DRAWPAGE(0);

    title_sequence();
    cut_letter_tiles();
    load_word_file(MASTER_WORDS_FILE, LOADMASTERWORDS);  // unscrambled while the title is on view
    main_screen();
}
