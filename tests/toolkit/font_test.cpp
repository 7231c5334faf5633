// Loading fonts into the font table and drawing text with them.
#include <set>
#include <utility>

#include "tests/toolkit/support.h"
#include "toolkit/getfont.h"
#include "toolkit/printfnt.h"

namespace {

using toolkit_test::Bytes;
using toolkit_test::FontShape;
using toolkit_test::font_bytes;
using toolkit_test::page_block;
using toolkit_test::Toolkit;
using toolkit_test::write_file;

constexpr int A = 'A' - 31;  // glyph numbers under the offset -31
constexpr int B = 'B' - 31;
constexpr int SPACE = 1;

// 'A' is lopsided so that every turn and mirror shows; 'B' is one bar.
FontShape test_font() {
    FontShape f;
    f.rows[A] = {0x8001, 0xC000, 0, 0x1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0001};
    f.advances[A] = 10;
    f.rows[B] = {0xFFFF};
    f.advances[B] = 4;
    f.advances[SPACE] = 3;
    return f;
}

struct Drawn {
    int16_t x, y, colour, font, scale, underline, direction;
};

class Font : public Toolkit {
protected:
    FontTable table = empty_font_table();

    int16_t load(const std::string& name, const Bytes& bytes) {
        write_file(dir_ / (name + ".JFT"), bytes);
        int16_t number = -7;
        int16_t error = 0;
        GETFONT(table, name, number, error);
        EXPECT_EQ(error, 0) << name;
        return number;
    }

    Drawn print(const std::string& text, int x, int y, int colour, int font, int scale = 1,
                int underline = 0, int direction = 0) {
        Drawn d{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(colour),
                static_cast<int16_t>(font), static_cast<int16_t>(scale),
                static_cast<int16_t>(underline), static_cast<int16_t>(direction)};
        PRINTFNT(table, text, d.x, d.y, d.colour, d.font, d.scale, d.underline, d.direction);
        return d;
    }
};

// The pixels of one glyph at (x, y), scale k, upright: each set bit a k x k
// block.
std::set<std::pair<int, int>> glyph_pixels(const std::array<uint16_t, 16>& rows, int x, int y, int k) {
    std::set<std::pair<int, int>> out;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u)
            if ((rows[v] >> (15 - u)) & 1)
                for (int a = 0; a < k; ++a)
                    for (int b = 0; b < k; ++b) out.insert({x + k * u + a, y + k * v + b});
    return out;
}

std::set<std::pair<int, int>> pixels_of(int colour) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            if (pget(x, y) == colour) out.insert({x, y});
    return out;
}

TEST_F(Font, TheFirstFontLaysOutTheTable) {
    const Bytes bytes = font_bytes(test_font());  // 97 records, 3298 bytes
    ASSERT_EQ(bytes.size(), 3298u);
    const int16_t number = load("TEST", bytes);
    EXPECT_EQ(number, 2);
    ASSERT_EQ(table.size(), 3298u + 11);  // indices 0 .. S + 10
    EXPECT_EQ(table[1], 1);
    EXPECT_EQ(table[2], 10);
    EXPECT_EQ(table[3], 3298 / 2 + 10);
    for (int i = 4; i <= 10; ++i) EXPECT_EQ(table[i], 0) << i;
    EXPECT_EQ(table[11], 8);      // header byte 0: the fixed advance
    EXPECT_EQ(table[13], 255);    // the signature
    EXPECT_EQ(table[11 + 17 * A], 0x8001);  // first row of 'A'
}

TEST_F(Font, ASecondFontFollowsTheFirst) {
    load("ONE", font_bytes(test_font()));
    FontShape small = test_font();
    small.glyphs = 40;  // 41 records, 1394 bytes
    small.signature = 254;
    const Bytes second = font_bytes(small);
    const int16_t number = load("TWO", second);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(table[1], 2);
    EXPECT_EQ(table[3], 3298 / 2 + 10);            // font 2 ends where font 3 starts
    EXPECT_EQ(table[4], table[3] + second.size() / 2);
    EXPECT_EQ(table.size(), 3298u + 11 + second.size());
    EXPECT_EQ(table[table[3] + 3], 254);          // font 3's signature
    EXPECT_EQ(table[table[3] + 1 + 17 * A], 0x8001);
}

TEST_F(Font, FileNames) {
    const Bytes bytes = font_bytes(test_font());
    write_file(dir_ / "GAME.JFT", bytes);
    struct Case { std::string name; int16_t error; };
    const Case cases[] = {
        {"GAME", 0},
        {"game", 0},            // upper-cased
        {"game.pcx", 0},        // the part before the first dot
        {"game  .x.y", 0},      // ... with its trailing blanks removed
        {"Game.JFT", 0},
        {"GAM", 2},             // file not found
        {"missing/GAME", 3},    // path not found
        {(dir_ / "GAME").string(), 0},  // folders in front are left as they are
    };
    for (const Case& c : cases) {
        FontTable t = empty_font_table();
        int16_t number = -7;
        int16_t error = 0;
        GETFONT(t, c.name, number, error);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(number, c.error == 0 ? 2 : 0) << c.name;
    }
}

TEST_F(Font, BadFiles) {
    Bytes good = font_bytes(test_font());
    Bytes wrong = good;
    wrong[4] = 253;
    Bytes high = good;
    high[5] = 1;  // 255 + 256: the whole word counts
    struct Case { const char* what; Bytes bytes; int16_t error; size_t size; };
    const Case cases[] = {
        {"empty", {}, 4, 11},
        {"cut before the signature", Bytes(good.begin(), good.begin() + 4), 4, 15},
        {"header only", Bytes(good.begin(), good.begin() + 34), 0, 45},
        {"wrong signature", wrong, 4, 3309},
        {"signature word 511", high, 4, 3309},
        {"odd length", Bytes(good.begin(), good.begin() + 101), 0, 112},
    };
    for (const Case& c : cases) {
        write_file(dir_ / "BAD.JFT", c.bytes);
        FontTable t = empty_font_table();
        int16_t number = -7;
        int16_t error = 0;
        GETFONT(t, "BAD", number, error);
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(number, c.error == 0 ? 2 : 0) << c.what;
        // The table keeps its new size and count even when the check fails.
        EXPECT_EQ(t.size(), c.size) << c.what;
        EXPECT_EQ(t[1], 1) << c.what;
    }
}

TEST_F(Font, ASecondFontThatFailsKeepsItsRoomButNotItsNumber) {
    load("ONE", font_bytes(test_font()));
    FontShape bad = test_font();
    bad.glyphs = 40;  // 1394 bytes
    bad.signature = 7;
    const Bytes bad_bytes = font_bytes(bad);
    write_file(dir_ / "BAD.JFT", bad_bytes);
    int16_t number = -7;
    int16_t error = 0;
    GETFONT(table, "BAD", number, error);
    EXPECT_EQ(error, 4);
    EXPECT_EQ(number, 0);
    // The table grew and the end slot was set, but the count did not move.
    EXPECT_EQ(table.size(), 3298u + 11 + bad_bytes.size());
    EXPECT_EQ(table[1], 1);
    EXPECT_EQ(table[3], 3298 / 2 + 10);
    EXPECT_EQ(table[4], table[3] + bad_bytes.size() / 2);

    // The next good font takes the same number and base, after the room
    // the failed one left.
    FontShape good = test_font();
    good.glyphs = 20;  // 714 bytes
    good.signature = 254;
    const Bytes good_bytes = font_bytes(good);
    EXPECT_EQ(load("GOOD", good_bytes), 3);
    EXPECT_EQ(table[1], 2);
    EXPECT_EQ(table[4], table[3] + good_bytes.size() / 2);
    EXPECT_EQ(table.size(), 3298u + 11 + bad_bytes.size() + good_bytes.size());
    EXPECT_EQ(table[table[3] + 3], 254);
}

TEST_F(Font, TheTableStopsAt32767) {
    // A file of n bytes with a good signature.
    auto raw = [](size_t n) {
        Bytes b(n, 0);
        b[4] = 255;
        return b;
    };
    load("BIG", raw(16000));  // highest index 16010
    load("EXACT", raw(16757));  // 16010 + 16757 = 32767: just fits
    ASSERT_EQ(table.size(), 32768u);
    const FontTable before = table;
    write_file(dir_ / "MORE.JFT", raw(34));
    int16_t number = -7;
    int16_t error = 0;
    GETFONT(table, "MORE", number, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(table, before);

    // One byte over on the second font.
    FontTable t = empty_font_table();
    write_file(dir_ / "OVER.JFT", raw(16758));
    error = 0;
    GETFONT(t, "BIG", number, error);
    ASSERT_EQ(error, 0);
    GETFONT(t, "OVER", number, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(t.size(), 16011u);
    EXPECT_EQ(t[1], 1);

    // A first font that alone would pass the limit.
    FontTable u = empty_font_table();
    write_file(dir_ / "HUGE.JFT", raw(40000));
    error = 0;
    GETFONT(u, "HUGE", number, error);
    EXPECT_EQ(error, 1);
}

TEST_F(Font, EightFontsAtMost) {
    FontShape tiny;
    tiny.glyphs = 1;
    const Bytes bytes = font_bytes(tiny);
    for (int k = 2; k <= 9; ++k) EXPECT_EQ(load("F" + std::to_string(k), bytes), k);
    const FontTable before = table;
    write_file(dir_ / "NINTH.JFT", bytes);
    int16_t number = -7;
    int16_t error = 0;
    GETFONT(table, "NINTH", number, error);
    EXPECT_EQ(error, 1);  // a ninth would overwrite the first font's data
    EXPECT_EQ(table, before);
}

TEST_F(Font, AGlyphAtScalesOneTwoAndThree) {
    const int16_t f = load("TEST", font_bytes(test_font()));
    for (int k : {1, 2, 3}) {
        headless_reset();
        print("A", 20, 30, 14, f, k);
        EXPECT_EQ(pixels_of(14), glyph_pixels(test_font().rows[A], 20, 30, k)) << "scale " << k;
    }
    // Spot checks at scale 2: the top-left bit is a 2 x 2 block, the
    // top-right one ends at x + 31.
    headless_reset();
    print("A", 20, 30, 14, f, 2);
    EXPECT_EQ(page_block(20, 30, 24, 33), "EE...\nEE...\nEEEE.\nEEEE.\n");
    EXPECT_EQ(pget(51, 30), 14);
    EXPECT_EQ(pget(52, 30), 0);
    EXPECT_EQ(pget(51, 61), 14);  // the last row, 0x0001, at rows 60-61
}

TEST_F(Font, AdvancesByTypeAndScale) {
    struct Case { int type; int scale; int second_x; };
    const Case cases[] = {
        {168, 1, 110},  // proportional: the glyph's own width, 10
        {168, 2, 120},
        {174, 1, 110},
        {204, 1, 108},  // fixed pitch: the header's 8
        {145, 2, 116},
    };
    for (const Case& c : cases) {
        FontShape shape = test_font();
        shape.type = c.type;
        FontTable t = empty_font_table();
        table.swap(t);
        const int16_t f = load("ADV" + std::to_string(c.type), font_bytes(shape));
        headless_reset();
        print("AB", 100, 50, 9, f, c.scale);
        // B is one bar along its top row, scale rows high.
        EXPECT_EQ(pget(c.second_x - 1, 50), 0) << c.type << " scale " << c.scale;
        EXPECT_EQ(pget(c.second_x, 50), 9) << c.type << " scale " << c.scale;
        EXPECT_EQ(pget(c.second_x + 16 * c.scale - 1, 50 + c.scale - 1), 9);
        EXPECT_EQ(pget(c.second_x + 16 * c.scale, 50), 0);
    }
}

TEST_F(Font, ClearBitsAreTransparent) {
    const int16_t f = load("TEST", font_bytes(test_font()));
    FILLBOX(0, 0, 100, 100, 3);
    // A shadowed heading: shadow one pixel right of and below, then the text.
    print("A", 11, 11, 8, f);
    print("A", 10, 10, 15, f);
    EXPECT_EQ(pget(10, 10), 15);
    EXPECT_EQ(pget(11, 11), 15);  // the text's second row covers the shadow
    EXPECT_EQ(pget(12, 12), 8);   // shadow of row 1's second pixel
    EXPECT_EQ(pget(26, 11), 8);   // shadow of the top-right pixel, next row down
    EXPECT_EQ(pget(25, 10), 15);
    EXPECT_EQ(pget(13, 10), 3);   // a clear bit: the background stays
    EXPECT_EQ(pget(50, 50), 3);
}

TEST_F(Font, CallerVariablesAfterTheCall) {
    const int16_t f = load("TEST", font_bytes(test_font()));
    struct Case { int scale, underline, direction; Drawn after; };
    const Case cases[] = {
        {1, 0, 0, {40, 60, 12, f, 1, 0, 0}},
        {0, 1, 0, {40, 60, 12, f, 1, 1, 0}},    // scale 0 becomes 1
        {2, -1, 2, {40, 60, 12, f, 2, -1, 2}},
        {1, -4, -3, {40, 60, 12, f, 1, 0, 0}},  // spacing mode clears both
    };
    for (const Case& c : cases) {
        const Drawn d = print("ABAB", 40, 60, 12, f, c.scale, c.underline, c.direction);
        EXPECT_EQ(d.x, c.after.x);
        EXPECT_EQ(d.y, c.after.y);
        EXPECT_EQ(d.colour, c.after.colour);
        EXPECT_EQ(d.scale, c.after.scale);
        EXPECT_EQ(d.underline, c.after.underline);
        EXPECT_EQ(d.direction, c.after.direction);
    }
    // Scale 0 draws as 1.
    headless_reset();
    print("A", 20, 30, 14, f, 0);
    EXPECT_EQ(pixels_of(14), glyph_pixels(test_font().rows[A], 20, 30, 1));
}

TEST_F(Font, Underline) {
    const int16_t f = load("TEST", font_bytes(test_font()));
    // From x0 - 2 to x_end - 2 at y + U * scale; U is 12 in the test font.
    struct Case { std::string text; int scale; int y_line; int from, to; };
    const Case cases[] = {
        {"AB", 1, 62, 98, 112},   // x_end = 100 + 10 + 4
        {"AB", 2, 74, 98, 126},
        {"", 1, 62, 98, 98},      // a single pixel
    };
    for (const Case& c : cases) {
        headless_reset();
        print(c.text, 100, 50, 5, f, c.scale, 1);
        EXPECT_EQ(pget(c.from - 1, c.y_line), 0) << c.text << " scale " << c.scale;
        for (int x = c.from; x <= c.to; ++x) EXPECT_EQ(pget(x, c.y_line), 5) << x;
        EXPECT_EQ(pget(c.to + 1, c.y_line), 0) << c.text << " scale " << c.scale;
        EXPECT_EQ(pget(c.from, c.y_line - 1), 0);
    }
}

TEST_F(Font, EscapePairsExchangeColoursAndFonts) {
    const int16_t f = load("ONE", font_bytes(test_font()));
    FontShape other = test_font();
    other.rows[A] = {0x0F00};
    other.advances[A] = 7;
    other.fixed_advance = 2;
    const int16_t g = load("TWO", font_bytes(other));
    ASSERT_EQ(f, 2);
    ASSERT_EQ(g, 3);

    // Colour pair 14 + 16 * 9: A in 14, then the pair swaps to 9.
    print("A\x1b|A\x1b|A", 0, 0, 14 + 16 * 9, f);
    EXPECT_EQ(pget(0, 0), 14);
    EXPECT_EQ(pget(10, 0), 9);   // no room taken by the pair
    EXPECT_EQ(pget(20, 0), 14);

    // Font pair 2 + 16 * 3: the second A comes from font 3 and advances by
    // font 3's width.
    headless_reset();
    print("A\x1b\\AA\x1b\\A", 0, 0, 7, f + 16 * g);
    EXPECT_EQ(pget(0, 0), 7);                  // font 2's A
    // font 3's A at 10 and, 7 on, at 17
    EXPECT_EQ(page_block(10, 0, 25, 0), "....7777...7777.\n");
    EXPECT_EQ(pget(24, 0), 7);                 // font 2 again: top-left bit
    EXPECT_EQ(pget(39, 0), 7);                 // ... and top-right

    // Code 27 followed by anything else is an ordinary (space) character.
    headless_reset();
    print("\x1b" "A", 0, 0, 7, f);
    EXPECT_EQ(pget(3, 0), 7);  // after the space's width of 3
}

TEST_F(Font, AfterAFontExchangeTheFirstFontsTypeStillRules) {
    // Font 3's A is 7 wide and its fixed advance 2; font 2's A is 10 wide
    // and its fixed advance 8. The type comes from font 2 alone; the fixed
    // advance travels with the font.
    struct Case { int first_type, second_type; int second_a, third_a; };
    const Case cases[] = {
        {168, 204, 10, 17},  // proportional: font 3's glyph width, 7
        {204, 168, 8, 10},   // fixed: font 3's fixed advance, 2
    };
    for (const Case& c : cases) {
        table = empty_font_table();
        FontShape one = test_font();
        one.type = c.first_type;
        FontShape two = test_font();
        two.type = c.second_type;
        two.rows[A] = {0x8000};
        two.advances[A] = 7;
        two.fixed_advance = 2;
        const int16_t f = load("ONE" + std::to_string(c.first_type), font_bytes(one));
        const int16_t g = load("TWO" + std::to_string(c.first_type), font_bytes(two));
        headless_reset();
        print("A\x1b\\AA", 0, 0, 7, f + 16 * g);
        SCOPED_TRACE("first type " + std::to_string(c.first_type));
        EXPECT_EQ(pget(c.second_a, 0), 7);
        EXPECT_EQ(pget(c.second_a + 1, 0), 0);
        EXPECT_EQ(pget(c.third_a, 0), 7);
        EXPECT_EQ(pget(c.third_a + 1, 0), 0);
        EXPECT_EQ(toolkit_test::count_colour(7), 10 + 2);
    }
}

TEST_F(Font, EscapePairsUnderTheOffsetOne) {
    // Offset 1: glyph N is code N - 1, so code 27 is glyph 28.
    FontShape shape;
    shape.offset = 1;
    shape.glyphs = 100;
    shape.rows['A' + 1] = {0xFF00};
    shape.advances['A' + 1] = 9;
    const int16_t f = load("OFF1", font_bytes(shape));
    print("A\x1b|A", 0, 0, 14 + 16 * 9, f);
    EXPECT_EQ(page_block(0, 0, 18, 0), "EEEEEEEE.99999999..\n");
}

TEST_F(Font, BlankCellsAreFilledInTheFirstColour) {
    // Spacing mode in a type 174 font: the space after ESC-| is filled in
    // the colour pair's first colour, though the text is now drawn in the
    // second.
    FontShape shape = test_font();
    shape.type = 174;
    const int16_t f = load("FILL", font_bytes(shape));
    print("A\x1b| A", 0, 0, 12 + 16 * 9, f, 1, -5, 0);
    EXPECT_EQ(pget(0, 0), 12);   // the first A
    for (int y : {0, 15}) {
        EXPECT_EQ(pget(10, y), 12) << y;  // the space, 5 wide at 10-14
        EXPECT_EQ(pget(14, y), 12) << y;
    }
    EXPECT_EQ(pget(10, 16), 0);
    EXPECT_EQ(pget(15, 0), 9);   // the second A, in the second colour
    EXPECT_EQ(pget(16, 0), 0);

    // Glyph 0 in a type 145 font at scale 2: the fixed advance doubled, but
    // the cell only 16 rows high. Offset -5 puts code 5 on glyph 0 and A on
    // glyph 60.
    FontShape fixed;
    fixed.type = 145;
    fixed.offset = -5;
    fixed.rows['A' - 5] = {0xFFFF};
    const int16_t g = load("FIXED", font_bytes(fixed));
    headless_reset();
    print("\x05" "A", 100, 40, 6, g, 2);
    EXPECT_EQ(pget(100, 40), 6);
    EXPECT_EQ(pget(115, 55), 6);
    EXPECT_EQ(pget(115, 56), 0);  // 16 rows, not 32
    EXPECT_EQ(pget(99, 40), 0);
    EXPECT_EQ(pget(116, 41), 6);  // A's bar, 32 wide and 2 high, right after
    EXPECT_EQ(pget(147, 41), 6);
    EXPECT_EQ(pget(116, 42), 0);
    EXPECT_EQ(toolkit_test::count_colour(6), 16 * 16 + 32 * 2);
}

TEST_F(Font, CodesOutsideTheFontDrawTheSpace) {
    FontShape shape = test_font();
    shape.rows[SPACE] = {0xF000};  // a visible space, to see where it goes
    const int16_t f = load("TEST", font_bytes(shape));
    for (int code : {0, 13, 31, 128, 200, 255}) {
        headless_reset();
        print(std::string(1, static_cast<char>(code)) + "B", 10, 10, 6, f);
        EXPECT_EQ(pget(10, 10), 6) << code;  // the space's mark
        EXPECT_EQ(pget(28, 10), 6) << code;  // B, after the space's 3
        EXPECT_EQ(pget(29, 10), 0) << code;
    }
}

TEST_F(Font, SpacingModeAndFilledCells) {
    FontShape shape = test_font();
    shape.type = 174;
    const int16_t f = load("TEST", font_bytes(shape));
    FILLBOX(0, 0, 200, 40, 1);
    // Spaces 5 wide, the first two one more; each advanced-over cell is
    // filled in the colour, 16 rows, drawn ones untouched around it.
    const Drawn d = print("A  A A", 0, 0, 12, f, 1, -5, -2);
    EXPECT_EQ(d.underline, 0);
    EXPECT_EQ(d.direction, 0);
    struct Span { int from, to; };
    for (Span s : {Span{10, 15}, Span{16, 21}, Span{32, 36}}) {
        for (int y : {0, 15}) {
            EXPECT_EQ(pget(s.from, y), 12) << s.from;
            EXPECT_EQ(pget(s.to, y), 12) << s.to;
        }
        EXPECT_EQ(pget(s.from, 16), 1);
    }
    EXPECT_EQ(pget(22, 0), 12);  // the second A
    EXPECT_EQ(pget(23, 0), 1);
    EXPECT_EQ(pget(37, 0), 12);  // the third A
    EXPECT_EQ(pget(38, 0), 1);
    EXPECT_EQ(pget(23, 1), 12);  // its row 1, 0xC000

    // Without spacing mode the space is an ordinary (empty) glyph: nothing
    // is filled, and A follows after its width.
    headless_reset();
    print(" A", 0, 0, 12, f);
    EXPECT_EQ(page_block(0, 0, 4, 0), "...C.\n");
    EXPECT_EQ(pget(2, 15), 0);
}

TEST_F(Toolkit, PatternedLines) {
    // Walking from the first point, step s paints when bit 15 - s mod 16 of
    // the pattern is set; clear bits leave the page; only the low 4 bits of
    // the colour count.
    struct Case { uint16_t pattern; int x1, y1, x2, y2, colour; std::vector<std::pair<int, int>> painted; };
    const Case cases[] = {
        {0xFFFF, 2, 1, 5, 1, 12, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {0xA000, 2, 1, 20, 1, 12, {{2, 1}, {4, 1}, {18, 1}, {20, 1}}},  // repeats after 16
        {0xC000, 9, 1, 0, 1, 0x1C, {{9, 1}, {8, 1}}},                   // walks leftward from x1
        {0x9000, 3, 0, 3, 6, 12, {{3, 0}, {3, 3}}},                     // a column, downward
        {0xFFFF, 0, 0, 3, 3, 12, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},     // a diagonal
        {0x5000, 4, 4, 0, 0, 12, {{3, 3}, {1, 1}}},                     // ... walked back
        {0x8000, 7, 2, 7, 2, 12, {{7, 2}}},                             // a point
    };
    for (const Case& c : cases) {
        headless_reset();
        FILLBOX(0, 0, 30, 10, 3);
        LINEPATTERN(c.pattern);
        PATLINE(c.x1, c.y1, c.x2, c.y2, c.colour);
        std::set<std::pair<int, int>> want(c.painted.begin(), c.painted.end());
        for (int y = 0; y <= 10; ++y)
            for (int x = 0; x <= 30; ++x)
                ASSERT_EQ(pget(x, y), want.count({x, y}) ? 12 : 3)
                    << std::hex << c.pattern << std::dec << " from " << c.x1 << "," << c.y1 << " at " << x << "," << y;
    }
    LINEPATTERN(0xFFFF);
}

TEST_F(Font, Directions) {
    const int16_t f = load("TEST", font_bytes(test_font()));
    // The text turns about its start (300, 200): cell pixel (u, v) of the
    // upright text lands at these places. 'A' has (0,0), (15,0), (1,1) and
    // (15,15) set; the second A starts at u = 10.
    struct Case { int direction; std::vector<std::pair<int, int>> set; };
    const Case cases[] = {
        {0, {{300, 200}, {315, 200}, {301, 201}, {315, 215}, {310, 200}}},
        {1, {{300, 200}, {300, 215}, {299, 201}, {285, 215}, {300, 210}}},
        {2, {{300, 200}, {285, 200}, {299, 199}, {285, 185}, {290, 200}}},
        {3, {{300, 200}, {300, 185}, {301, 199}, {315, 185}, {300, 190}}},
    };
    for (const Case& c : cases) {
        headless_reset();
        print("AA", 300, 200, 11, f, 1, 0, c.direction);
        for (auto [x, y] : c.set) EXPECT_EQ(pget(x, y), 11) << "direction " << c.direction << " at " << x << "," << y;
        // 10 pixels an A; the two share one, at u = 13 of row 3.
        EXPECT_EQ(toolkit_test::count_colour(11), 19) << "direction " << c.direction;
    }
}

}  // namespace
