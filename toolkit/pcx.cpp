// PCX pictures decoded straight onto the drawing page, and the file test
// that start-up and the player screens make before opening a data file.
#include "toolkit/pcx.h"

#include <algorithm>

#include "platform/services.h"
#include "toolkit/doserror.h"

namespace {

constexpr size_t PIECE = 128;  // the header, and the pieces the limit is counted in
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

// No picture needs more of its file than its header and 350 rows of four
// plane lines whose every byte takes a count byte (the pen is below the
// surface by then): a longer file is read that far and no further.
size_t picture_bytes(long bytes_per_line) {
    const long line_bytes = bytes_per_line > 80 ? bytes_per_line : 80;
    return PIECE + static_cast<size_t>(2 * 4 * line_bytes * SCREEN_H / static_cast<long>(PIECE) + 1) * PIECE;
}

long header_bytes_per_line(const std::string& bytes) {
    const auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    return byte(66) | (byte(67) << 8);
}

}  // namespace

void SHOWPCX(const std::string& name, int x, int y, int16_t& error) {
    // A folder could not be opened as a file on the game's system: its
    // open error, not an empty picture; nor is a pipe or a device a picture.
    // The header first, then as much of the file as the picture can use.
    std::string bytes;
    FileError why{};
    if (!file_read_all(name, PIECE, bytes, why) && why != FileError::TooLarge) {
        error = dos_error_code(why);
        return;
    }
    if (why == FileError::TooLarge &&
        !file_read_all(name, picture_bytes(header_bytes_per_line(bytes)), bytes, why) &&
        why != FileError::TooLarge) {
        error = dos_error_code(why);
        return;
    }
    show_pcx(bytes, x, y, error);
}

void show_pcx(const std::string& bytes, int x, int y, int16_t& error) {
    // An empty file: nothing to show, error as given.
    if (bytes.empty()) return;
    if (static_cast<unsigned char>(bytes[0]) != MANUFACTURER) {
        error = PCX_NOT_A_PICTURE;
        return;
    }
    error = 0;

    Pen pen;
    pen.four_planes = bytes.size() > 65 && bytes[65] == 4;
    pen.bytes_per_line = header_bytes_per_line(bytes);
    // x mod 8 only decides how each byte is split over two screen bytes;
    // the write position starts at byte x div 8, so the picture lands at x.
    pen.x = x;
    pen.row = y;

    // A run may run across the end of a plane line and of a scan line.
    int pending_count = -1;  // a count byte waiting for its data byte
    const size_t end = std::min(bytes.size(), picture_bytes(pen.bytes_per_line));
    for (size_t i = PIECE; i < end && pen.row < SCREEN_H; ++i) {
        const uint8_t b = static_cast<uint8_t>(bytes[i]);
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
}

void FILEEXISTS(const std::string& name, int16_t& result) {
    // A folder, a pipe or a device is no file the game could read.
    result = file_kind(name.substr(0, 79)) == FileKind::File ? -1 : 0;
}
