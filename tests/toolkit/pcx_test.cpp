// Pictures decoded onto the drawing page, and the file test.
#include "tests/toolkit/support.h"
#include "toolkit/getfont.h"
#include "toolkit/pcx.h"

#include <sys/stat.h>

namespace {

using toolkit_test::Bytes;
using toolkit_test::fixture;
using toolkit_test::page_block;
using toolkit_test::read_file;
using toolkit_test::Toolkit;
using toolkit_test::write_file;

// A picture file: the 128-byte header (mark 10, planes, bytes per line) and
// the encoded data as given.
Bytes pcx(int planes, int bytes_per_line, const Bytes& data) {
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 1;
    b[65] = static_cast<uint8_t>(planes);
    b[66] = static_cast<uint8_t>(bytes_per_line & 0xFF);
    b[67] = static_cast<uint8_t>(bytes_per_line >> 8);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

class Picture : public Toolkit {
protected:
    int16_t show(const Bytes& file, int x, int y, int16_t error_in = 77) {
        write_file(dir_ / "PIC.PCX", file);
        int16_t error = error_in;
        SHOWPCX("PIC.PCX", x, y, error);
        return error;
    }
};

// The independent encoder's picture (netpbm, four planes, a palette of its
// own choosing in the header): every pixel must come out as the colour
// number whose header entry is the source image's colour.
TEST_F(Picture, AFourPlanePictureFromAnotherEncoder) {
    const Bytes file = read_file(fixture("STRIPES.PCX"));
    const Bytes ppm = read_file(fixture("stripes.ppm"));
    ASSERT_GT(file.size(), 128u);
    const int width = 21, height = 6;
    const size_t pixels_at = ppm.size() - 3 * width * height;
    auto source_rgb = [&](int px, int py) {
        const size_t at = pixels_at + 3 * static_cast<size_t>(py * width + px);
        return (ppm[at] << 16) | (ppm[at + 1] << 8) | ppm[at + 2];
    };
    auto header_rgb = [&](int colour) {
        const size_t at = 16 + 3 * static_cast<size_t>(colour);
        return (file[at] << 16) | (file[at + 1] << 8) | file[at + 2];
    };
    for (int x : {0, 3, 13}) {
        headless_reset();
        FILLBOX(0, 0, 100, 20, 5);
        write_file(dir_ / "STRIPES.PCX", file);
        int16_t error = 77;
        SHOWPCX("STRIPES.PCX", x, 2, error);
        EXPECT_EQ(error, 0);
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
                ASSERT_EQ(header_rgb(pget(x + px, 2 + py)), source_rgb(px, py))
                    << "x " << x << ", pixel " << px << "," << py;
        // Nothing left of x, right of the 3 bytes a line, or below is touched.
        for (int py = 0; py < 20; ++py) {
            for (int px = 0; px < x; ++px) ASSERT_EQ(pget(px, py), 5) << px << "," << py;
            ASSERT_EQ(pget(x + 24, py), 5) << py;
        }
        for (int px = 0; px <= 100; ++px) {
            ASSERT_EQ(pget(px, 1), 5);
            ASSERT_EQ(pget(px, 8), 5);
        }
    }
}

TEST_F(Picture, RunsCrossPlaneAndLineEnds) {
    // Two bytes a plane line. Line 0: plane 0 FF FF, plane 1 FF 00, planes 2
    // and 3 zero; line 1: plane 0 00 F0, plane 1 0F 0F, plane 2 FF FF,
    // plane 3 zero. The first run covers plane 0 and half of plane 1; the
    // second runs from plane 1 of line 0 into plane 0 of line 1.
    const Bytes file = pcx(4, 2, {0xC3, 0xFF, 0xC6, 0x00, 0xC1, 0xF0, 0x0F, 0x0F, 0xC2, 0xFF, 0xC2, 0x00});
    for (int x : {0, 5}) {
        headless_reset();
        FILLBOX(0, 0, 40, 5, 8);
        EXPECT_EQ(show(file, x, 1), 0);
        const std::string line0 = std::string(8, '3') + std::string(8, '1');
        const std::string line1 = "4444666655556666";
        EXPECT_EQ(page_block(x, 1, x + 15, 2), line0 + "\n" + line1 + "\n") << "x " << x;
        EXPECT_EQ(pget(x - 1, 1), x ? 8 : 0);
        EXPECT_EQ(pget(x + 16, 1), 8);
        EXPECT_EQ(pget(x, 3), 8);
    }
}

TEST_F(Picture, EachPlaneChangesOnlyItsOwnBit) {
    // The data end after plane 0 of the first line: the other planes keep
    // what the page had (colour 8 is plane 3 alone, 6 is planes 1 and 2).
    headless_reset();
    FILLBOX(0, 0, 7, 0, 8);
    FILLBOX(8, 0, 15, 0, 6);
    EXPECT_EQ(show(pcx(4, 2, {0xC1, 0xF0, 0x0F}), 0, 0), 0);
    EXPECT_EQ(page_block(0, 0, 15, 0), "9999888866667777\n");
}

TEST_F(Picture, OnePlaneGoesIntoAllFourPlanes) {
    const Bytes file = pcx(1, 1, {0xA5, 0x0F});
    FILLBOX(0, 0, 20, 5, 6);
    EXPECT_EQ(show(file, 3, 0), 0);
    EXPECT_EQ(page_block(3, 0, 10, 1), "F.F..F.F\n....FFFF\n");
    EXPECT_EQ(pget(2, 0), 6);
    EXPECT_EQ(pget(11, 0), 6);
    EXPECT_EQ(pget(3, 2), 6);
}

TEST_F(Picture, ACountAtTheEndOfA128BytePiece) {
    // 127 single bytes, then a count whose data byte begins the next piece.
    Bytes data(127, 0x01);
    data.push_back(0xC3);
    data.push_back(0x80);
    const Bytes file = pcx(1, 80, data);
    ASSERT_EQ(file[255], 0xC3);
    EXPECT_EQ(show(file, 0, 0), 0);
    // Bytes 127, 128 and 129: row 1, bytes 47 to 49 of the line.
    for (int b : {47, 48, 49}) {
        EXPECT_EQ(pget(8 * b, 1), 15) << b;
        EXPECT_EQ(pget(8 * b + 1, 1), 0) << b;
    }
    EXPECT_EQ(pget(8 * 46 + 7, 1), 15);  // the last single byte, 0x01
    EXPECT_EQ(pget(8 * 50, 1), 0);
}

TEST_F(Picture, PixelsBeyondTheSurfaceAreDropped) {
    // Two bytes a line, four lines of FF, at the bottom-right corner.
    const Bytes file = pcx(1, 2, {0xC8, 0xFF});
    FILLBOX(0, 0, 639, 349, 2);
    EXPECT_EQ(show(file, 630, 347), 0);
    EXPECT_EQ(page_block(628, 347, 639, 349), "22FFFFFFFFFF\n22FFFFFFFFFF\n22FFFFFFFFFF\n");
    // Nothing wrapped round to the left edge.
    for (int y = 340; y < 350; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(pget(x, y), 2) << x << "," << y;
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pget(x, 0), 2) << x;
}

TEST_F(Picture, OnThePageChosenForDrawing) {
    DRAWPAGE(1);
    EXPECT_EQ(show(pcx(1, 1, {0xC1, 0xFF}), 0, 0), 0);
    EXPECT_EQ(pget(0, 0), 15);
    EXPECT_EQ(page_pixels(0)[0], 0);
    EXPECT_EQ(page_pixels(1)[7], 15);
}

TEST_F(Picture, Errors) {
    Bytes not_a_picture = pcx(1, 1, {0xFF});
    not_a_picture[0] = 11;
    struct Case { const char* what; Bytes file; int16_t error; };
    const Case cases[] = {
        {"first byte not 10", not_a_picture, -2},
        {"empty file", {}, 77},  // nothing read: the caller's value stays
        {"header only", pcx(4, 80, {}), 0},
        {"short header", Bytes{10, 5, 1, 1, 0, 0}, 0},
        {"a count with no data byte", pcx(4, 80, {0xC5}), 0},
    };
    for (const Case& c : cases) {
        headless_reset();
        FILLBOX(0, 0, 639, 349, 9);
        EXPECT_EQ(show(c.file, 0, 0), c.error) << c.what;
        EXPECT_EQ(toolkit_test::count_colour(9), PAGE_BYTES) << c.what;
    }
    // No bytes a line: the line never ends, so everything goes along the
    // first row, and off its end.
    headless_reset();
    FILLBOX(0, 0, 639, 349, 9);
    EXPECT_EQ(show(pcx(4, 0, Bytes(300, 0x7F)), 0, 0), 0);
    EXPECT_EQ(page_block(0, 0, 8, 0), "899999998\n");
    EXPECT_EQ(toolkit_test::count_colour(9), PAGE_BYTES - 80);

    int16_t error = 77;
    SHOWPCX("NOSUCH.PCX", 0, 0, error);
    EXPECT_EQ(error, 2);
    error = 77;
    SHOWPCX("nofolder/PIC.PCX", 0, 0, error);
    EXPECT_EQ(error, 3);
    // A folder is no file: access denied, not an empty picture.
    std::filesystem::create_directory(dir_ / "FOLDER.PCX");
    error = 77;
    SHOWPCX("FOLDER.PCX", 0, 0, error);
    EXPECT_EQ(error, 5);
}

TEST_F(Picture, Fileexists) {
    write_file(dir_ / "THERE.DAT", {1, 2, 3});
    write_file(dir_ / "EMPTY.DAT", {});
    std::filesystem::create_directory(dir_ / "FOLDER");
    const std::string long_name(79, 'L');
    write_file(dir_ / long_name, {1});
    struct Case { std::string name; int16_t result; };
    const Case cases[] = {
        {"THERE.DAT", -1},
        {"EMPTY.DAT", -1},
        {"MISSING.DAT", 0},
        {"", 0},
        {"FOLDER", 0},
        {long_name, -1},
        {long_name + "XYZ", -1},  // only the first 79 characters count
        {"L" + long_name, -1},
        {long_name.substr(1), 0},
    };
    for (const Case& c : cases) {
        int16_t result = 5;
        FILEEXISTS(c.name, result);
        EXPECT_EQ(result, c.result) << c.name;
    }
}

// A pipe nobody writes to, or a device such as /dev/zero under a data
// file's name, must neither hold the game at the open nor feed it without
// end: the file test says absent, and the readers refuse it at once.
TEST_F(Picture, PipesAndDevicesAreNoFiles) {
    ASSERT_EQ(mkfifo((dir_ / "PIPE.PCX").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir_ / "ZERO.PCX");
    ASSERT_EQ(mkfifo((dir_ / "PIPE.JFT").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir_ / "ZERO.JFT");
    for (const char* name : {"PIPE", "ZERO"}) {
        const std::string picture = std::string(name) + ".PCX";
        int16_t result = 5;
        FILEEXISTS(picture, result);
        EXPECT_EQ(result, 0) << picture;
        headless_reset();
        FILLBOX(0, 0, 639, 349, 9);
        int16_t error = 77;
        SHOWPCX(picture, 0, 0, error);
        EXPECT_EQ(error, 2) << picture;
        EXPECT_EQ(toolkit_test::count_colour(9), PAGE_BYTES) << picture;
        FontTable table = empty_font_table();
        int16_t number = 0;
        error = 0;
        GETFONT(table, name, number, error);
        EXPECT_EQ(error, 2) << name;
        EXPECT_EQ(number, 0) << name;
    }
}

}  // namespace
