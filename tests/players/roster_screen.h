// The roster dialog as its places and colours say it should look, drawn in
// the test process over a screen that a run showed, to compare pixel for
// pixel with what the run showed next.
#pragma once

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/testing.h"
#include "platform/services.h"
#include "tests/support/drawn.h"
#include "tests/support/scenario.h"
#include "toolkit/celltext.h"
#include "toolkit/ewindc.h"
#include "toolkit/getfont.h"
#include "toolkit/programfont.h"

// The window with its heading and command line: interior rows 6-18,
// columns 16-64, double frame, black on cyan.
inline void roster_window() {
    int16_t top = 6, left = 16, bottom = 18, right = 64, style = 2, fg = 0, bg = 11;
    int16_t explode = 0, shadow = 0, a = 0, b = 0, title_colour = -1;
    std::string title;
    EWINDC(top, left, bottom, right, style, fg, bg, explode, shadow, a, b, title_colour, title);
    font_text("SELECT PLAYER", 164, 60, 0, 2);
    font_text("<A>dd Player   <D>elete Player   <E>xit", 155, 235, 0, 1);
}

// The list of players: " 1 = AB" in two columns of four, and the numbers
// to choose from, placed by how many there are.
inline void roster_list(const std::vector<std::string>& players) {
    FILLBOX(180, 210, 460, 236, 11);
    std::string numbers;
    for (size_t i = 0; i < players.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        font_text(" " + std::to_string(n) + " = " + players[i], n <= 4 ? 210 : 325, 139 + 16 * ((n - 1) % 4), 4, 1);
        numbers += (i ? "/" : "") + std::to_string(n);
    }
    const size_t n = players.size();
    font_text("(Select: " + numbers + ")", n <= 3 ? 247 : n <= 5 ? 227 : 218, 98, 9, 1);
}

// The roster with these players listed, waiting for a key.
inline void roster_listed(const std::vector<std::string>& players) {
    roster_window();
    roster_list(players);
}

// An input field of the line editor as it stands after Enter: the text in
// black on white, blank cells after it.
inline void input_field(const std::string& text, int width, int x, int y) {
    TEXTAT(text + std::string(static_cast<size_t>(width) - text.size(), '\0'), x, y, 0, 15);
}

// The initials of the chosen player on the main screen's name plate.
inline void name_plate(const std::string& initials) { font_text_shadowed(initials, 179, 106, 9, 0, 2); }
