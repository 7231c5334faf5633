// PCX pictures decoded straight onto the drawing page, and the file test
// that start-up and the player screens make before opening a data file.
#include "toolkit/pcx.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services.h"
#include "toolkit/datafile.h"
#include "toolkit/doserror.h"

namespace {

constexpr size_t PIECE = 128;  // the file is read through a 128-byte buffer
constexpr int MANUFACTURER = 10;
constexpr int PCX_NOT_A_PICTURE = -2;

// The decoder's state: where the next data byte goes.
struct Pen {
    int x = 0;                // picture column 0 on the page
    int row = 0;              // page row of the current scan line
    int plane = 0;            // 0-3 for a four-plane picture
    long byte_counter = 0;    // bytes written into the current plane line
    long bytes_per_line = 0;
    bool four_planes = false;
};

// One data byte, bit 7 leftmost, into the current plane at the pen. On the
// display this is the byte rotated right by x mod 8 and spread over two
// screen bytes; here each of its eight pixels lands exactly x pixels to the
// right of where it would at x = 0, and every other pixel and plane keeps
// its value. Pixels beyond the surface are dropped.
void put_byte(const Pen& pen, uint8_t data) {
    if (pen.row < 0 || pen.row >= SCREEN_H) return;
    const long left = pen.x + 8 * pen.byte_counter;
    if (left >= SCREEN_W || left + 8 <= 0) return;
    // A one-plane picture goes into all four planes at once.
    pset_bits(static_cast<int>(left), pen.row, data, pen.four_planes ? 1 << pen.plane : 15);
}

void advance(Pen& pen) {
    ++pen.byte_counter;
    if (pen.byte_counter != pen.bytes_per_line) return;
    pen.byte_counter = 0;
    if (pen.four_planes && pen.plane < 3) {
        ++pen.plane;
        return;
    }
    pen.plane = 0;
    ++pen.row;
}

}  // namespace

void SHOWPCX(const std::string& name, int x, int y, int16_t& error) {
    // A folder could not be opened as a file on the game's system: its
    // open error, not an empty picture; nor is a pipe or a device a picture.
    FILE* file = open_data_file(name, error);
    if (file == nullptr) return;
    uint8_t buffer[PIECE] = {};
    size_t got = std::fread(buffer, 1, PIECE, file);
    if (got == 0) {
        // An empty file: nothing to show, error as given. A failed read is
        // the system's error, never an empty picture.
        if (std::ferror(file)) error = dos_error_code(errno, name);
        std::fclose(file);
        return;
    }
    if (buffer[0] != MANUFACTURER) {
        error = PCX_NOT_A_PICTURE;
        std::fclose(file);
        return;
    }
    error = 0;

    Pen pen;
    pen.four_planes = buffer[65] == 4;
    pen.bytes_per_line = buffer[66] | (buffer[67] << 8);
    // x mod 8 only decides how each byte is split over two screen bytes;
    // the write position starts at byte x div 8, so the picture lands at x.
    pen.x = x;
    pen.row = y;

    // A run may run across the end of a plane line and of a scan line, and
    // a count byte may be the last of one 128-byte piece with its data byte
    // the first of the next.
    int pending_count = -1;  // a count byte waiting for its data byte
    // No picture needs more of its file than 350 rows of four plane lines
    // whose every byte takes a count byte (the pen is below the surface by
    // then): a longer file is read that far and no further.
    const long line_bytes = pen.bytes_per_line > 80 ? pen.bytes_per_line : 80;
    for (long left = 2 * 4 * line_bytes * SCREEN_H / static_cast<long>(PIECE) + 1; left > 0; --left) {
        got = std::fread(buffer, 1, PIECE, file);
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) {
            const uint8_t b = buffer[i];
            int count;
            if (pending_count >= 0) {
                count = pending_count;
                pending_count = -1;
            } else if ((b & 0xC0) == 0xC0) {
                pending_count = b & 0x3F;  // a count of 0 writes nothing
                continue;
            } else {
                count = 1;
            }
            for (int n = 0; n < count; ++n) {
                put_byte(pen, b);
                advance(pen);
            }
        }
        // Nothing more can show once the pen is below the surface.
        if (pen.row >= SCREEN_H) break;
    }
    // What was drawn stays; the error says the picture is not whole.
    if (std::ferror(file)) error = dos_error_code(errno, name);
    std::fclose(file);
}

void FILEEXISTS(const std::string& name, int16_t& result) {
    result = 0;
    const std::string used = name.substr(0, 79);
    if (used.empty()) return;
    // A folder, a pipe or a device is no file the game could read.
    int16_t error = 0;
    if (std::FILE* file = open_data_file(used, error)) {
        result = -1;
        std::fclose(file);
    }
}
