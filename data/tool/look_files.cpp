// The look files of the game folder, from data/look:
//   font.txt        -> LEXATON.JFT  the program font
//   letters.pic     -> LEXATON.OV0  the letter sheet
//   title.pic       -> LEXATON.OV1  the title picture
//   main.pic        -> LEXATON.OV2  the main-screen picture
//   maker.txt       -> LEXATON.OV6  the page about the maker's games
//   directions.txt  -> LEXATON.OV7  the game directions
#include <cstdio>
#include <cstring>
#include <fstream>

#include "data/tool/look.h"
#include "data/tool/tool.h"
#include "game/datafiles.h"
#include "platform/services.h"

namespace {

// The error texts in read_text_page spell out 169 and 71 as literals, so a change to either limit
// must be made there too.
constexpr int kPageLines = 169;
constexpr int kPageWidth = 71;

// Both build_look_files and look_preview walk this table, so a picture added here is staged as PCX
// and also previewed as PPM.
const struct {
    const char* source;
    const char* target;
} kPictures[] = {
    {"letters.pic", LETTERS_FILE},
    {"title.pic", TITLE_FILE},
    {"main.pic", MAIN_SCREEN_FILE},
};

const struct {
    const char* source;
    const char* target;
} kPages[] = {
    {"maker.txt", MAKER_PAGE_FILE},
    {"directions.txt", DIRECTIONS_FILE},
};

// Refuses an incomplete font before anything is written: encode_jft runs only once codes 32-127
// have all passed the checks below.
bool build_font(const std::string& look, const std::string& stage, std::string& error) {
    const std::string path = look + "/font.txt";
    GlyphFont font;
    if (!read_glyph_file(path, font, error)) return false;
    for (int c = 32; c < 128; ++c) {
        if (!font.glyphs[c].present) {
            error = path + ": glyph " + std::to_string(c) + " is missing (the font holds codes 32-127)";
            return false;
        }
        // A printable character with advance 0 would leave the next one drawn on top of it; code
        // 127 is exempt and needs only to be present.
        if (c < 127 && font.glyphs[c].advance == 0) {
            error = path + ": glyph " + std::to_string(c) + " has advance 0";
            return false;
        }
    }
    return write_file(stage + "/" + FONT_FILE, encode_jft(font), error);
}

// Binary PPM: a text header with the size and the maximum 255, then three bytes a pixel. The
// header's size is not checked against the pixel count, so the raster must hold width * height
// entries.
bool write_ppm(const std::string& path, const Raster& p, bool game_palette, std::string& error) {
    std::string out = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    for (uint8_t c : p.pixels) {
        const uint32_t rgb = picture_rgb(c, game_palette);
        // Each cast keeps the low 8 bits of the shifted value, so 0x0000AA goes out as the bytes
        // 00, 00, AA.
        out += static_cast<char>(rgb >> 16);
        out += static_cast<char>(rgb >> 8);
        out += static_cast<char>(rgb);
    }
    return write_file(path, out, error);
}

}  // namespace

uint32_t picture_rgb(int c, bool game_palette) {
    // The game's palette is applied by swapping the number before the lookup: 2 and 5 become 0, 3
    // becomes 7. Neither result is swapped again by these two lines.
    if (game_palette && (c == 2 || c == 5)) c = 0;
    if (game_palette && c == 3) c = 7;
    return display_rgb(default_palette_register(c));
}

// On a refused line, page keeps the lines accepted before it, so callers must use it only when the
// result is true.
bool read_text_page(const std::string& path, std::string& page, std::string& error) {
    std::vector<std::string> lines;
    if (!read_lines(path, lines, error)) return false;
    page.clear();
    int number = 0;
    for (const std::string& line : lines) {
        ++number;
        const std::string at = path + ":" + std::to_string(number) + ": ";
        if (number > kPageLines) {
            error = at + "a text page holds at most 169 lines";
            return false;
        }
        // Length is counted in bytes, without the line end: 71 passes, 72 is refused.
        if (line.size() > static_cast<size_t>(kPageWidth)) {
            error = at + "the line has " + std::to_string(line.size()) +
                    " characters; the viewer shows at most 71";
            return false;
        }
        for (unsigned char c : line)
            if (c < 32 || c > 126) {
                error = at + "only printable characters (no tabs) can be shown";
                return false;
            }
        page += line + "\r\n";
    }
    return true;
}

// Stops at the first failure and leaves the files staged so far in place, so the stage is complete
// only when this returns true.
bool build_look_files(const std::string& source_dir, const std::string& stage_dir,
                      std::string& error) {
    const std::string look = source_dir + "/look";
    if (!build_font(look, stage_dir, error)) return false;
    for (const auto& p : kPictures) {
        Raster picture;
        if (!draw_picture(look + "/" + p.source, picture, error)) return false;
        if (!write_file(stage_dir + "/" + p.target, encode_pcx(picture), error)) return false;
    }
    for (const auto& p : kPages) {
        std::string page;
        if (!read_text_page(look + "/" + p.source, page, error)) return false;
        if (!write_file(stage_dir + "/" + p.target, page, error)) return false;
    }
    return true;
}

bool look_preview(const std::string& source, const std::string& script, const std::string& out,
                  bool game_palette, std::string& error) {
    Raster picture;
    // With a script given, source is not used and out names a file; otherwise out is a folder.
    if (!script.empty())
        return draw_picture(script, picture, error) && write_ppm(out, picture, game_palette, error);
    for (const auto& p : kPictures) {
        if (!draw_picture(source + "/look/" + p.source, picture, error) ||
            !write_ppm(out + "/" + p.target + ".ppm", picture, game_palette, error))
            return false;
    }
    return true;
}
