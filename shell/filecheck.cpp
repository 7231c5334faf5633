// The first thing the program does: make sure its eight data files are here.
// The missing-files screen goes to the text console as the program found
// it (the graphics surface is not set up yet), and to standard error.
#include "shell/filecheck.h"

#include <cstdint>
#include <cstdio>

#include "platform/services.h"
#include "toolkit/keyboard.h"
#include "toolkit/pcx.h"

namespace {

// Checked in this order; the first absent one ends the check.
constexpr const char* REQUIRED[8] = {"LEXATON.OV0", "LEXATON.OV1", "LEXATON.OV2", "LEXATON.OV4",
                                     "LEXATON.OV5", "LEXATON.OV6", "LEXATON.OV7", "LEXATON.JFT"};

// The screen lists all eight whichever is missing.
constexpr const char* HEADING = "LEXATON IS MISSING FILES, IT REQUIRES:";
constexpr const char* LIST[3] = {"LEXATON.OV0  LEXATON.OV1  LEXATON.OV2", "LEXATON.OV4  LEXATON.OV5",
                                 "LEXATON.OV6  LEXATON.OV7  LEXATON.JFT"};

}  // namespace

bool FILECHECK() {
    const char* missing = nullptr;
    for (const char* name : REQUIRED) {
        int16_t present = 0;
        FILEEXISTS(name, present);
        if (!present) {
            missing = name;
            break;
        }
    }
    if (!missing) return true;

    console_clear();
    BEEP();
    console_at(10, 10, HEADING);
    for (int i = 0; i < 3; ++i) console_at(12 + i, 10, LIST[i]);
    std::fprintf(stderr, "%s\n%s\n%s\n%s\n(%s was not found in this folder)\n", HEADING, LIST[0], LIST[1],
                 LIST[2], missing);
    KEYFLUSH();
    READCHAR();
    console_clear();
    return false;
}
