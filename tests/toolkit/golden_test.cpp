// One whole test screen compared pixel for pixel with a saved picture:
// a double-line window with its title, cell text in several colour pairs,
// font text at sizes 1 and 2 with a shadow, and a picture at an odd x.
//
// The font is the test's own (fixtures/GOLDEN.JFT, written by
// fixtures/make_golden_font.py), so the game's art can change without
// touching this picture; the cell text uses the platform's cell font.
//
// When the screen changes on purpose, rewrite the saved picture with
//   LEXATON_REFRESH_GOLDEN=1 ./build/test/tests/test_toolkit --gtest_filter='Golden.*'
// and look at tests/toolkit/golden/toolkit_screen.png before committing it.
#include <png.h>

#include <cstring>

#include "tests/toolkit/support.h"
#include "toolkit/celltext.h"
#include "toolkit/ewindc.h"
#include "toolkit/getfont.h"
#include "toolkit/pcx.h"
#include "toolkit/printfnt.h"
#include "toolkit/programfont.h"

namespace {

using toolkit_test::fixture;
using toolkit_test::read_file;
using toolkit_test::Toolkit;
using toolkit_test::write_file;

using Golden = Toolkit;

// Draws on page 0, the page screen_rgb reads back. The order matters: later pieces go over the
// fill and the window, and the font must be loaded before any font text. The two files are copied
// into dir first because SHOWPCX and GETFONT are given bare names.
void draw_test_screen(const std::filesystem::path& dir) {
    SHOWPAGE(0);
    FILLBOX(0, 0, 639, 349, 1);

    int16_t top = 3, left = 4, bottom = 9, right = 44, style = 2, fg = 15, bg = 1, explode = 0,
            shadow = 0, shadow_a = 0, shadow_b = 0, title_colour = 14;
    std::string title = "TOOLKIT TEST SCREEN";
    EWINDC(top, left, bottom, right, style, fg, bg, explode, shadow, shadow_a, shadow_b,
           title_colour, title);

    struct Line { const char* text; int fg, bg; };
    const Line lines[] = {
        {"White on blue: the window's own colours", 15, 1},
        {"Yellow on red, box \xb0\xb1\xb2\xdb corners \xc9\xbb", 14, 4},
        {"Black on grey, a pair split apart", -2, -2},
        {"Bright green over what was there", 10, -1},
    };
    for (int i = 0; i < 4; ++i) {
        int lfg = lines[i].fg, lbg = lines[i].bg;
        // -2 marks the row whose colours come from a pair: COLORPAIR packs 0 and 7, and SPLITPAIR
        // overwrites both markers before TEXTCELL sees them.
        if (lfg == -2) {
            int pair = 0;
            COLORPAIR(0, 7, pair);
            SPLITPAIR(lfg, lbg, pair);
        }
        TEXTCELL(lines[i].text, 4 + i, 6, lfg, lbg);
    }
    TEXTAT("x = 3 text", 3, 320, 11, 0);

    // The picture at an odd x, in a frame of its own.
    FRAMEBOX(531, 40, 560, 52, 14, 0, 2, 2);
    write_file(dir / "STRIPES.PCX", read_file(fixture("STRIPES.PCX")));
    // 77 is a value SHOWPCX must replace, so the 0 expected below cannot be one left from before
    // the call.
    int16_t error = 77;
    // 533 is 8 * 66 + 5, so the picture starts in the middle of a group of eight pixels.
    SHOWPCX("STRIPES.PCX", 533, 43, error);
    EXPECT_EQ(error, 0);

    write_file(dir / "GOLDEN.JFT", read_file(fixture("GOLDEN.JFT")));
    // The table is shared state, so it is emptied before GETFONT puts the font in it and its
    // number in program_font().
    program_font_table() = empty_font_table();
    error = 0;
    GETFONT(program_font_table(), "GOLDEN", program_font(), error);
    EXPECT_EQ(error, 0);
    font_text_shadowed("LEXATON FONT, SIZE 2", 40, 160, 14, 0, 2);
    font_text_shadowed("SIZE 1 WITH A SHADOW: 0123456789!", 40, 200, 15, 8, 1);
    // Two colours in one number: 12 + 16 * 10 = 172, with 12 in the low four bits and 10 above
    // them.
    int16_t x = 40, y = 230, colour = 12 + 16 * 10, font = program_font(), scale = 1,
            underline = 1, direction = 0;
    PRINTFNT(program_font_table(), "UNDERLINED, \x1b|COLOUR PAIR\x1b| AND BACK", x, y, colour, font,
             scale, underline, direction);
    RECOLORBOX(40, 260, 200, 280, 1 << 1, 0, 5, 0);
}

// Turns each colour number on page 0 into three bytes by way of its palette register, so a changed
// palette alters the result even when the page does not.
std::vector<uint8_t> screen_rgb() {
    std::vector<uint8_t> rgb(static_cast<size_t>(PAGE_BYTES) * 3);
    const uint8_t* page = page_pixels(0);
    for (int i = 0; i < PAGE_BYTES; ++i) {
        const uint32_t c = display_rgb(palette_register(page[i]));
        // The colour is packed as 0xRRGGBB; the casts keep the low byte, so 0x0055AA is stored as
        // 0, 85, 170.
        rgb[3 * i] = static_cast<uint8_t>(c >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(c);
    }
    return rgb;
}

bool write_png(const std::filesystem::path& path, const std::vector<uint8_t>& rgb) {
    png_image image;
    // libpng's simplified interface needs the structure cleared and its version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_W;
    image.height = SCREEN_H;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Returns false for an unreadable file or one of another size, leaving rgb as it was in both
// cases.
bool read_png(const std::filesystem::path& path, std::vector<uint8_t>& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the header is read, which fills in the file's own format; this asks libpng to
    // convert to three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    if (image.width != SCREEN_W || image.height != SCREEN_H) {
        // Leaving before png_image_finish_read means the reader's memory must be released here.
        png_image_free(&image);
        return false;
    }
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

TEST_F(Golden, TheToolkitTestScreen) {
    draw_test_screen(dir_);
    const std::vector<uint8_t> actual = screen_rgb();
    const std::filesystem::path golden =
        std::filesystem::path(LEXATON_TEST_DIR) / "toolkit" / "golden" / "toolkit_screen.png";
    const char* refresh = std::getenv("LEXATON_REFRESH_GOLDEN");
    if (refresh != nullptr && std::string(refresh) == "1") {
        ASSERT_TRUE(write_png(golden, actual)) << golden;
        // A refresh run ends as skipped, not passed, since nothing was compared.
        GTEST_SKIP() << "rewrote " << golden;
    }
    std::vector<uint8_t> expected;
    ASSERT_TRUE(read_png(golden, expected))
        << "cannot read " << golden << "; LEXATON_REFRESH_GOLDEN=1 writes it";
    // Stops the test on unequal sizes, so the loop below stays inside both buffers.
    ASSERT_EQ(expected.size(), actual.size());
    int differing = 0;
    int first = -1;
    for (int i = 0; i < PAGE_BYTES; ++i) {
        // All three bytes are compared together, so a pixel counts once however many of its
        // channels differ.
        if (std::memcmp(&expected[3 * i], &actual[3 * i], 3) != 0) {
            if (first < 0) first = i;
            ++differing;
        }
    }
    if (differing != 0) {
        const std::filesystem::path seen = std::filesystem::temp_directory_path() / "toolkit_screen.actual.png";
        write_png(seen, actual);
        // The index becomes column and row: on a 640-wide screen, 1285 is reported as 5,2.
        ADD_FAILURE() << differing << " pixels differ, the first at " << first % SCREEN_W << ","
                      << first / SCREEN_W << "; this run's screen is in " << seen;
    }
}

}  // namespace
