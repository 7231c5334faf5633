// The look files of the game folder: the program font, the pictures and the
// two text pages, built from the readable sources in data/look.
//
// Every reader here answers false with a message "FILE:LINE: what is wrong"
// so that whoever edits a source finds the place at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture in colour numbers 0-15, one byte a pixel, rows top to bottom.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// One bitmap glyph: 16 rows, bit 15 of a row the leftmost pixel.
struct Glyph {
    uint16_t rows[16] = {};
    int advance = 0;
    bool present = false;
};

// A glyph file (font.txt, tile-letters.txt): glyphs by character code.
struct GlyphFont {
    Glyph glyphs[128];
};

bool read_glyph_file(const std::string& path, GlyphFont& font, std::string& error);

// LEXATON.JFT: a proportional font of codes 32-127 in glyphs 1-96.
std::string encode_jft(const GlyphFont& font);

// A 4-plane, 1-bit-per-plane, run-length encoded PCX picture. The width
// must be a multiple of 16 (an even number of bytes per plane line).
std::string encode_pcx(const Raster& picture);

// Runs a picture script (*.pic) and gives the picture it draws.
bool draw_picture(const std::string& path, Raster& picture, std::string& error);

// Width in pixels of a text in a glyph font at a size, as the game's font
// renderer advances it.
int text_width(const GlyphFont& font, const std::string& text, int scale);

// A text page (LEXATON.OV6, LEXATON.OV7): at most 169 lines of at most 71
// characters; the result has CR LF line ends.
bool read_text_page(const std::string& path, std::string& page, std::string& error);

// The colour a picture's colour number shows as, 0xRRGGBB: through the
// EGA's default palette, or through the game's, in which colour numbers 2
// and 5 show black and 3 shows grey.
uint32_t picture_rgb(int colour, bool game_palette);

// lexaton-data preview: the pictures as PPM files (straight from the
// drawing, not through the PCX encoder), for looking at them and for
// checking the encoder. With a source folder, each picture of data/look as
// OUT/LEXATON.OVn.ppm; with one script, that picture as the file OUT.
bool look_preview(const std::string& source_dir, const std::string& script, const std::string& out,
                  bool game_palette, std::string& error);

// lexaton-data icons: the game's icon, the L tile of the letter sheet as
// the game shows it, as PNG files OUT/NxN/apps/lexaton.png (16 to 256
// pixels square, the layout of an icon theme): the sizes drawn by hand in
// look/icons.txt as drawn, the others scaled from the sheet. With
// window_icon, also the 64 x 64 picture as bytes R, G, B, A row by row,
// written as C array text for the window to show. With page_dir, also the
// page's icons there: icon-192.png and icon-512.png, icon-maskable-512.png
// (the tile in the middle of the title's blue, inside the part of it that
// every launcher's shape keeps), and the favicons favicon-16.png and
// favicon-32.png. With ico, also every size in one Windows icon file.
bool build_icons(const std::string& source_dir, const std::string& out_dir, const std::string& window_icon,
                 const std::string& page_dir, const std::string& ico, std::string& error);
