// Shared pieces of the toolkit tests: a scratch folder to work in, small
// fonts built byte by byte, and reading the drawing page.
#pragma once

#include <optional>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/headless/testing.h"
#include "platform/services.h"
#include "tests/support/work_folder.h"

namespace toolkit_test {

using Bytes = std::vector<uint8_t>;

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(LEXATON_TEST_DIR) / "toolkit" / "fixtures" / name;
}

inline void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test starts on a fresh headless platform inside an empty folder of
// its own (the font loader takes names relative to the current folder).
class Toolkit : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        work_.emplace("toolkit");
        dir_ = work_->folder.path;
    }
    void TearDown() override { work_.reset(); }
    std::filesystem::path dir_;

private:
    std::optional<InWorkFolder> work_;
};

// A .JFT font: 34-byte records of little-endian words, record 0 the header.
struct FontShape {
    int fixed_advance = 8;
    int offset = 0;  // stored 0 means -31
    int signature = 255;
    int underline_row = 12;
    int type = 168;
    int glyph0_advance = 5;
    int glyphs = 96;  // records after the header
    int default_advance = 6;
    std::map<int, std::array<uint16_t, 16>> rows;  // glyph number -> rows
    std::map<int, int> advances;                   // glyph number -> advance
};

inline void put_word(Bytes& b, size_t at, int value) {
    b[at] = static_cast<uint8_t>(value & 0xFF);
    b[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline Bytes font_bytes(const FontShape& shape) {
    Bytes b(34 * static_cast<size_t>(shape.glyphs + 1), 0);
    put_word(b, 0, shape.fixed_advance);
    put_word(b, 2, shape.offset);
    put_word(b, 4, shape.signature);
    put_word(b, 8, shape.underline_row);
    put_word(b, 14, shape.type);
    put_word(b, 32, shape.glyph0_advance);
    for (int n = 1; n <= shape.glyphs; ++n) {
        const size_t at = 34 * static_cast<size_t>(n);
        auto r = shape.rows.find(n);
        if (r != shape.rows.end())
            for (int i = 0; i < 16; ++i) put_word(b, at + 2 * i, r->second[i]);
        auto a = shape.advances.find(n);
        put_word(b, at + 32, a == shape.advances.end() ? shape.default_advance : a->second);
    }
    return b;
}

// Pixels of the drawing page as a block of text, one character a pixel:
// '.' for colour 0, the hex digit otherwise. Handy in failure messages.
inline std::string page_block(int x1, int y1, int x2, int y2) {
    std::string s;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const int c = pget(x, y);
            s += c == 0 ? '.' : "0123456789ABCDEF"[c];
        }
        s += '\n';
    }
    return s;
}

inline int count_colour(int colour) {
    const uint8_t* p = page_pixels(drawing_page());
    int n = 0;
    for (int i = 0; i < PAGE_BYTES; ++i) n += p[i] == colour;
    return n;
}

}  // namespace toolkit_test
