// Loading the program's bitmap fonts (.JFT files) into the one font table.
//
// The table is an array of 16-bit words: index 1 holds the number of fonts
// n, indices 2..n+1 the base of each font (index 2 is always 10), index n+2
// the last index used by the last font, the rest of 2..10 are free boundary
// slots, and the files' contents follow from index 11 on. A font is named
// by the index that holds its base, so the first font is number 2; font k
// occupies indices table[k]+1 .. table[k+1]. The highest index is 10 plus
// the files' sizes in bytes (twice what the words need) and may not pass
// 32767.
#include "toolkit/getfont.h"


#include "platform/services.h"
#include "toolkit/doserror.h"
#include "toolkit/strip.h"

namespace {

constexpr int16_t TABLE_FULL = 1;
constexpr int16_t NOT_A_FONT = 4;
constexpr int16_t SHORT_READ = -1;
constexpr long HIGHEST_INDEX = 32767;
constexpr size_t FIRST_DATA = 11;
constexpr uint16_t LAST_BOUNDARY = 10;  // the boundary slots are 2..10

// "lexaton" -> "LEXATON.JFT"; "name .x" -> "NAME.JFT". Only the file's own
// name is changed, not the folders in front of it.
std::string font_file_name(const std::string& name) {
    std::string folder, base;
    split_file_name(name, folder, base);
    const size_t dot = base.find('.');
    if (dot != std::string::npos) {
        base.resize(dot);
        while (!base.empty() && base.back() == ' ') base.pop_back();
    }
    UPCASE(base);
    return folder + base + ".JFT";
}

// The bytes into the table from index first on, low byte first. Answers 0,
// or the short-read error where the table ends first (a damaged table:
// never written past).
int16_t read_words(const std::string& bytes, FontTable& table, size_t first) {
    for (size_t done = 0; done < bytes.size(); ++done) {
        const auto c = static_cast<unsigned char>(bytes[done]);
        const size_t at = first + done / 2;
        if (at >= table.size()) return SHORT_READ;
        if (done % 2 == 0) table[at] = static_cast<uint16_t>((table[at] & 0xFF00) | c);
        else table[at] = static_cast<uint16_t>((table[at] & 0x00FF) | (c << 8));
    }
    return 0;
}

bool signature_ok(const FontTable& table, size_t base) {
    const size_t at = base + 3;  // header byte 4
    if (at >= table.size()) return false;
    return table[at] == 255 || table[at] == 254;
}

}  // namespace

FontTable empty_font_table() { return FontTable(2, 0); }

void GETFONT(FontTable& table, const std::string& name, int16_t& font_number,
             int16_t& error) {
    font_number = 0;
    const std::string path = font_file_name(name);
    if (table.size() < 2) table.resize(2, 0);
    // No font fits the table that is longer than the table's highest index.
    std::string bytes;
    FileError why{};
    if (!file_read_all(path, HIGHEST_INDEX + 1, bytes, why)) {
        error = why == FileError::TooLarge ? TABLE_FULL : dos_error_code(why);
        return;
    }
    load_font(table, bytes, font_number, error);
}

void load_font(FontTable& table, const std::string& bytes, int16_t& font_number, int16_t& error) {
    font_number = 0;
    if (table.size() < 2) table.resize(2, 0);
    const long size = static_cast<long>(bytes.size());
    if (table[1] == 0) {
        // The first font. A file too big for the table at all is refused
        // like any font that would pass the limit, before anything changes.
        if (10 + size > HIGHEST_INDEX) {
            error = TABLE_FULL;
            return;
        }
        table.assign(static_cast<size_t>(size) + 11, 0);
        table[1] = 1;
        table[2] = 10;
        table[3] = static_cast<uint16_t>(size / 2 + 10);
        const int16_t read = read_words(bytes, table, FIRST_DATA);
        if (read != 0) error = read;
        else if (!signature_ok(table, 10)) error = NOT_A_FONT;
        if (error == 0) font_number = 2;
        return;
    }

    // Fonts already loaded: the new one goes after the last.
    const long highest = static_cast<long>(table.size()) - 1;
    const int k = table[1] + 2;  // the new font's number
    // A ninth font would need a boundary slot past 10, where the first
    // font's data lie: refused as a full table.
    if (highest + size > HIGHEST_INDEX || k + 1 > LAST_BOUNDARY ||
        static_cast<size_t>(k) >= table.size()) {
        error = TABLE_FULL;
        return;
    }
    table.resize(static_cast<size_t>(highest + size) + 1, 0);
    const size_t base = table[k];
    table[k + 1] = static_cast<uint16_t>(base + static_cast<size_t>(size / 2));
    const int16_t read = read_words(bytes, table, base + 1);
    if (read != 0) error = read;
    else if (!signature_ok(table, base)) error = NOT_A_FONT;
    if (error == 0) {
        table[1] = static_cast<uint16_t>(k - 1);
        font_number = static_cast<int16_t>(k);
    }
}
