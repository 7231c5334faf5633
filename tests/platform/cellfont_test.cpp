// The cell font: window frames must join from cell to cell, and the text
// characters must be there and told apart.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/services.h"

namespace {

// The lines that leave a glyph at its top and bottom rows (a byte) and at its
// left and right columns (a mask of the 14 rows).
uint8_t top_row(int code) { return cell_glyph(code)[0]; }
uint8_t bottom_row(int code) { return cell_glyph(code)[13]; }
uint16_t column(int code, int x) {
    uint16_t rows = 0;
    for (int y = 0; y < 14; ++y)
        if (cell_glyph(code)[y] & (0x80 >> x)) rows |= 1 << y;
    return rows;
}

// Each box-drawing character by the lines it sends up, down, left and right:
// 0 none, 1 single, 2 double.
const std::map<int, std::string> ARMS = {
    {179, "1100"}, {180, "1110"}, {181, "1120"}, {182, "2210"}, {183, "0210"},
    {184, "0120"}, {185, "2220"}, {186, "2200"}, {187, "0220"}, {188, "2020"},
    {189, "2010"}, {190, "1020"}, {191, "0110"}, {192, "1001"}, {193, "1011"},
    {194, "0111"}, {195, "1101"}, {196, "0011"}, {197, "1111"}, {198, "1102"},
    {199, "2201"}, {200, "2002"}, {201, "0202"}, {202, "2022"}, {203, "0222"},
    {204, "2202"}, {205, "0022"}, {206, "2222"}, {207, "1022"}, {208, "2011"},
    {209, "0122"}, {210, "0211"}, {211, "2001"}, {212, "1002"}, {213, "0102"},
    {214, "0201"}, {215, "2211"}, {216, "1122"}, {217, "1010"}, {218, "0101"},
};

TEST(CellFont, BoxDrawingLinesMeetTheirNeighbours) {
    // The single and double lines as the plain line characters draw them.
    const uint8_t vertical[3] = {0, top_row(179), top_row(186)};
    const uint16_t horizontal[3] = {0, column(196, 0), column(205, 0)};
    ASSERT_NE(vertical[1], 0);
    ASSERT_NE(vertical[2], 0);
    ASSERT_NE(vertical[1], vertical[2]);
    ASSERT_NE(horizontal[1], 0);
    ASSERT_NE(horizontal[2], 0);
    ASSERT_NE(horizontal[1], horizontal[2]);
    ASSERT_EQ(ARMS.size(), 40u);
    for (const auto& [code, arms] : ARMS) {
        EXPECT_EQ(top_row(code), vertical[arms[0] - '0']) << "up of " << code;
        EXPECT_EQ(bottom_row(code), vertical[arms[1] - '0']) << "down of " << code;
        EXPECT_EQ(column(code, 0), horizontal[arms[2] - '0']) << "left of " << code;
        EXPECT_EQ(column(code, 7), horizontal[arms[3] - '0']) << "right of " << code;
    }
}

int lit(int code) {
    int n = 0;
    for (int y = 0; y < 14; ++y) n += __builtin_popcount(cell_glyph(code)[y]);
    return n;
}

TEST(CellFont, BlocksAndShades) {
    EXPECT_EQ(lit(219), 8 * 14);  // full block
    EXPECT_EQ(lit(220), 8 * 7);   // lower half
    EXPECT_EQ(lit(223), 8 * 7);   // upper half
    EXPECT_EQ(cell_glyph(220)[13], 0xFF);
    EXPECT_EQ(cell_glyph(223)[0], 0xFF);
    EXPECT_EQ(lit(221), 4 * 14);  // left half
    EXPECT_EQ(lit(222), 4 * 14);  // right half
    EXPECT_EQ(column(221, 0), 0x3FFF);
    EXPECT_EQ(column(222, 7), 0x3FFF);
    // Light, medium and dark shade: about a quarter, a half, three quarters.
    EXPECT_NEAR(lit(176), 28, 6);
    EXPECT_NEAR(lit(177), 56, 6);
    EXPECT_NEAR(lit(178), 84, 6);
}

TEST(CellFont, EveryPrintableCharacterHasItsOwnGlyph) {
    for (int code : {0, 32, 255}) EXPECT_EQ(lit(code), 0) << code;
    std::set<std::string> seen;
    for (int code = 1; code < 255; ++code) {
        if (code == 32) continue;
        EXPECT_GT(lit(code), 0) << code;
        std::string rows(reinterpret_cast<const char*>(cell_glyph(code)), 14);
        EXPECT_TRUE(seen.insert(rows).second) << "the glyph of " << code << " is used twice";
    }
}

TEST(CellFont, CodesFromSignedCharactersMeanTheirByte) {
    for (int code : {128, 176, 205, 255})
        EXPECT_EQ(cell_glyph(static_cast<signed char>(code)), cell_glyph(code)) << code;
}

}  // namespace
