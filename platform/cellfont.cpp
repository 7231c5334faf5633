// The 8 x 14 glyphs of the PC character set for cell text and the text
// console. The table itself is made by the build from the readable font
// data/cellfont/cp437-8x14.txt (see data/cellfont/convert.cmake).
#include "platform/services.h"

extern const uint8_t cellfont_rows[256 * 14];

// Codes arrive as ints made from the bytes of PC strings, which may have
// gone through a signed char: only the low byte counts.
const uint8_t* cell_glyph(int code) {
    return cellfont_rows + 14 * (code & 0xFF);
}
