// The PCX writer for the game's pictures: 16 colours as four bit planes,
// run-length encoded one plane line at a time.
#include "data/tool/look.h"
#include "platform/services.h"

namespace {

void put_word(std::string& out, int offset, int value) {
    out[offset] = static_cast<char>(value & 0xFF);
    out[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A run of equal bytes, at most 63 to a count byte. A single byte below 192
// stands for itself; one of 192 or more needs a count of 1 in front of it.
void put_run(std::string& out, uint8_t value, int count) {
    while (count > 0) {
        const int n = count > 63 ? 63 : count;
        if (n > 1 || value >= 0xC0) out += static_cast<char>(0xC0 | n);
        out += static_cast<char>(value);
        count -= n;
    }
}

}  // namespace

std::string encode_pcx(const Raster& picture) {
    const int bytes_per_line = picture.width / 8;
    std::string out(128, '\0');
    out[0] = 10;  // manufacturer
    out[1] = 5;   // version: with palette
    out[2] = 1;   // run-length encoding
    out[3] = 1;   // bits per pixel and plane
    put_word(out, 4, 0);
    put_word(out, 6, 0);
    put_word(out, 8, picture.width - 1);
    put_word(out, 10, picture.height - 1);
    put_word(out, 12, 640);  // the EGA screen's resolution
    put_word(out, 14, 350);
    // The header's palette: the EGA's default colours 0-15 as red, green, blue.
    for (int c = 0; c < 16; ++c) {
        const uint32_t rgb = display_rgb(default_palette_register(c));
        for (int k = 0; k < 3; ++k) out[16 + 3 * c + k] = static_cast<char>(rgb >> (16 - 8 * k));
    }
    out[65] = 4;  // planes
    put_word(out, 66, bytes_per_line);
    put_word(out, 68, 1);  // colour palette
    put_word(out, 70, 640);
    put_word(out, 72, 350);

    std::vector<uint8_t> line(bytes_per_line);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = &picture.pixels[static_cast<size_t>(y) * picture.width];
        for (int plane = 0; plane < 4; ++plane) {
            for (int b = 0; b < bytes_per_line; ++b) {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (row[8 * b + bit] >> plane & 1) byte |= static_cast<uint8_t>(0x80 >> bit);
                line[b] = byte;
            }
            for (int b = 0; b < bytes_per_line;) {
                int n = 1;
                while (b + n < bytes_per_line && line[b + n] == line[b]) ++n;
                put_run(out, line[b], n);
                b += n;
            }
        }
    }
    return out;
}
