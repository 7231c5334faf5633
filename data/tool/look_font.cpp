// Glyph files and the program font file LEXATON.JFT.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "data/tool/look.h"
#include "data/tool/tool.h"

namespace {

// The array Glyph::rows has 16 entries of its own, so this number cannot grow without it.
constexpr int kRows = 16;

std::string where(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

bool is_grid_row(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c != '#' && c != '.') return false;
    return true;
}

// The space after '#' is what tells a comment from a pixel row: "# top" is a comment, "##.." is
// not.
bool is_comment(const std::string& s) { return s.empty() || s.rfind("# ", 0) == 0; }

// Words go out low byte first: 0x8001 becomes the bytes 01, 80.
void put_word(std::string& out, int value) {
    const auto v = static_cast<uint16_t>(value);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

}  // namespace

bool read_glyph_file(const std::string& path, GlyphFont& font, std::string& error) {
    std::vector<std::string> lines;
    if (!read_lines(path, lines, error)) return false;
    font = GlyphFont{};
    int number = 0;
    Glyph* glyph = nullptr;  // the glyph whose rows are being read
    int code = 0, rows = 0, width = 0, glyph_line = 0;

    // Closes the open glyph, if there is one. It runs at each line that is not a pixel row and
    // once more after the last line, or a short glyph at the end of the file would pass. The
    // message points to the glyph's heading.
    auto finish = [&]() {
        if (glyph && rows != kRows) {
            error = where(path, glyph_line) + "glyph " + std::to_string(code) + " has " +
                    std::to_string(rows) + " rows; a glyph is 16 rows tall";
            return false;
        }
        glyph = nullptr;
        return true;
    };

    for (const std::string& line : lines) {
        ++number;
        if (glyph && is_grid_row(line)) {
            // Tested before the row is stored, so that a 17th row cannot be written past the end
            // of the array.
            if (rows == kRows) {
                error = where(path, number) + "glyph " + std::to_string(code) +
                        " is taller than 16 rows";
                return false;
            }
            if (line.size() > 16) {
                error = where(path, number) + "glyph " + std::to_string(code) +
                        " is wider than 16 pixels";
                return false;
            }
            // The first row sets the width that the later rows must match.
            if (rows > 0 && static_cast<int>(line.size()) != width) {
                error = where(path, number) + "glyph " + std::to_string(code) +
                        ": every row of a glyph must be equally wide";
                return false;
            }
            width = static_cast<int>(line.size());
            uint16_t bits = 0;
            // The leftmost character goes to bit 15: "#.#" gives 0x8000 + 0x2000 = 0xA000.
            for (int x = 0; x < width; ++x)
                if (line[x] == '#') bits |= static_cast<uint16_t>(0x8000u >> x);
            glyph->rows[rows++] = bits;
            continue;
        }
        // This comes before the comment test, so a comment or blank line also ends a glyph: one
        // placed after row 8 gives the error "has 8 rows".
        if (!finish()) return false;
        if (is_comment(line)) continue;
        int adv = -1, used = 0;
        // %n does not add to the count, so 2 means that both numbers were read. Text after the
        // width is let through.
        if (std::sscanf(line.c_str(), "glyph %d advance %d%n", &code, &adv, &used) != 2) {
            error = where(path, number) + "expected \"glyph CODE advance WIDTH\", a glyph row "
                    "of '#' and '.', or a comment";
            return false;
        }
        // The code is used as an index into the 128 glyphs below, so the range has to be checked
        // first.
        if (code < 0 || code > 127) {
            error = where(path, number) + "character code " + std::to_string(code) +
                    " is outside 0-127";
            return false;
        }
        if (adv < 0 || adv > 32) {
            error = where(path, number) + "advance " + std::to_string(adv) +
                    " is outside 0-32";
            return false;
        }
        if (font.glyphs[code].present) {
            error = where(path, number) + "glyph " + std::to_string(code) + " is given twice";
            return false;
        }
        glyph = &font.glyphs[code];
        glyph->present = true;
        glyph->advance = adv;
        rows = 0;
        width = 0;
        glyph_line = number;
    }
    return finish();
}

// Header record: fixed advance, code offset -31 (glyph = code - 31), the
// signature 255, the underline two rows under the capitals, type 168
// (proportional), and the space's advance for glyph 0.
std::string encode_jft(const GlyphFont& font) {
    std::string out;
    const int space = font.glyphs[32].advance;
    int widest = 0;
    for (int c = 32; c < 128; ++c) widest = std::max(widest, font.glyphs[c].advance);
    // Fields that are not set stay zero. The header is 34 bytes, as long as one glyph record (16
    // rows and the advance), so the record of code c starts at byte (c - 31) x 34: 1156 for 'A'.
    std::string header(34, '\0');
    // The offset counts bytes. Negative values are stored as two's complement: -31 is 0xFFE1, the
    // bytes E1, FF.
    auto set = [&](int offset, int value) {
        header[offset] = static_cast<char>(static_cast<uint16_t>(value) & 0xFF);
        header[offset + 1] = static_cast<char>(static_cast<uint16_t>(value) >> 8);
    };
    set(0, widest);
    set(2, -31);
    set(4, 255);
    set(8, 15);
    set(14, 168);
    set(32, space);
    out += header;
    for (int c = 32; c < 128; ++c) {
        const Glyph& g = font.glyphs[c];
        for (int r = 0; r < kRows; ++r) put_word(out, g.rows[r]);
        put_word(out, g.advance);
    }
    return out;
}

// Advances are summed, not drawn pixels, so the gap after the last character counts: advances 7
// and 5 at scale 2 give 14 + 10 = 24.
int text_width(const GlyphFont& font, const std::string& text, int scale) {
    int w = 0;
    for (unsigned char c : text) {
        // Codes without a place in the program font count as a space, which also keeps the index
        // below 128.
        const int code = (c < 32 || c > 127) ? 32 : c;
        w += font.glyphs[code].advance * scale;
    }
    return w;
}
