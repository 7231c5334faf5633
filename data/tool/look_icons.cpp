// The game's icon: the L tile cut from the letter sheet where the game cuts
// it (row 1 holds A to R, tile k at x 1 + 32 (k - 1), y 2 to 24), in the
// colours the game shows it in. The tile is 32 x 23 EGA pixels, which the
// monitor showed nearly square (each pixel 1.37 times as tall as wide), so
// it fills the icon's square. Each icon pixel is the average of the sheet
// pixels it covers, in proportion to the part of each it covers.
//
// Scaled that far down, the L's strokes of two or three sheet pixels blur
// into grey, so the small sizes are drawn by hand instead, pixel for pixel
// (look/icons.txt); a size drawn there is taken as drawn.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <utility>
#include <system_error>

#include "data/tool/look.h"
#include "data/tool/tool.h"
#include "platform/paths.h"

namespace {

constexpr char kLetter = 'L';
constexpr int kTileW = 32, kTileH = 23;
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kWindowIcon = 64;
// The page's icons: the tile at the sizes a browser asks of an installed
// page, and the maskable one, whose picture a phone's launcher cuts to its
// own shape. A launcher keeps at least the circle of 0.4 of the icon's size
// about its centre: the tile, 288 pixels of 512, fits within it corners and
// all (its half-diagonal is 203.6 pixels, the circle's radius 204.8), on
// the blue the title shows its tiles on. The small sizes the hand drew are
// the page's favicons.
constexpr int kPageIcons[] = {192, 512};
constexpr int kMaskable = 512, kMaskableTile = 288;
constexpr uint32_t kTitleBlue = 0x0000AA;
constexpr int kFavicons[] = {16, 32};

// The tile's top-left pixel on the sheet, as start-up cuts it.
void tile_origin(char letter, int& x, int& y) {
    const int i = letter - 'A';
    if (i < 18) {
        x = 1 + 32 * i;
        y = 2;
    } else {
        x = 1 + 32 * (i - 18);
        y = 27;
    }
}

// The icon of n x n pixels, R G B A a pixel.
std::vector<uint8_t> scale_tile(const Raster& sheet, int x0, int y0, int n) {
    std::vector<uint8_t> out(static_cast<size_t>(n) * n * 4);
    // Icon pixel i spans tile pixels [i * W / n, (i + 1) * W / n): with n
    // as the unit, [i * W, (i + 1) * W) in whole numbers.
    for (int oy = 0; oy < n; ++oy) {
        for (int ox = 0; ox < n; ++ox) {
            double sum[3] = {0, 0, 0};
            for (int ty = oy * kTileH / n; ty < kTileH && ty * n < (oy + 1) * kTileH; ++ty) {
                const int hy = std::min((ty + 1) * n, (oy + 1) * kTileH) - std::max(ty * n, oy * kTileH);
                for (int tx = ox * kTileW / n; tx < kTileW && tx * n < (ox + 1) * kTileW; ++tx) {
                    const int hx = std::min((tx + 1) * n, (ox + 1) * kTileW) - std::max(tx * n, ox * kTileW);
                    const int c = sheet.pixels[static_cast<size_t>(y0 + ty) * sheet.width + x0 + tx];
                    const uint32_t rgb = picture_rgb(c, true);
                    const double w = static_cast<double>(hx) * hy;
                    sum[0] += w * (rgb >> 16 & 0xFF);
                    sum[1] += w * (rgb >> 8 & 0xFF);
                    sum[2] += w * (rgb & 0xFF);
                }
            }
            const double area = static_cast<double>(kTileW) * kTileH;
            uint8_t* px = &out[(static_cast<size_t>(oy) * n + ox) * 4];
            for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(sum[k] / area + 0.5);
            px[3] = 255;
        }
    }
    return out;
}

std::string where(const std::string& path, int line) { return path + ":" + std::to_string(line) + ": "; }

bool is_size(int n) {
    for (int size : kSizes)
        if (size == n) return true;
    return false;
}

// One icon of icons.txt: n x n colour numbers, rows from the top.
struct DrawnIcon {
    int size = 0;
    std::vector<uint8_t> pixels;
};

// icons.txt: "colour C N : LABEL" lines, then "icon N" each followed by its
// N rows of N colour characters; lines starting with '#' and blank lines
// between them are comments.
bool read_drawn_icons(const std::string& path, std::vector<DrawnIcon>& icons, std::string& error) {
    std::vector<std::string> lines;
    if (!read_lines(path, lines, error)) return false;
    int colour_of[256];
    std::fill(std::begin(colour_of), std::end(colour_of), -1);
    DrawnIcon* icon = nullptr;  // the last icon begun, whose rows may still be read
    int icon_line = 0, number = 0;
    for (const std::string& line : lines) {
        ++number;
        if (icon && static_cast<int>(icon->pixels.size()) < icon->size * icon->size) {
            const std::string name = "icon " + std::to_string(icon->size);
            if (static_cast<int>(line.size()) != icon->size) {
                error = where(path, number) + name + ": a row of " + std::to_string(line.size()) +
                        " pixels; each row of it is " + std::to_string(icon->size);
                return false;
            }
            for (char c : line) {
                const int colour = colour_of[static_cast<uint8_t>(c)];
                if (colour < 0) {
                    error = where(path, number) + name + ": '" + std::string(1, c) +
                            "' is given no colour (\"colour " + std::string(1, c) + " N\")";
                    return false;
                }
                icon->pixels.push_back(static_cast<uint8_t>(colour));
            }
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        char c = 0;
        int value = 0, used = 0;
        if (std::sscanf(line.c_str(), "colour %c %d%n", &c, &value, &used) == 2 &&
            (line[static_cast<size_t>(used)] == '\0' || line.compare(static_cast<size_t>(used), 3, " : ") == 0)) {
            if (c == '#' || value < 0 || value > 15) {
                error = where(path, number) + (c == '#' ? std::string("'#' starts a comment, not a colour")
                                                        : "colour number " + std::to_string(value) +
                                                              " is outside 0-15");
                return false;
            }
            if (colour_of[static_cast<uint8_t>(c)] >= 0) {
                error = where(path, number) + "'" + std::string(1, c) + "' is given a colour twice";
                return false;
            }
            colour_of[static_cast<uint8_t>(c)] = value;
            continue;
        }
        if (std::sscanf(line.c_str(), "icon %d%n", &value, &used) == 1 && line[static_cast<size_t>(used)] == '\0') {
            if (!is_size(value)) {
                error = where(path, number) + "icon " + std::to_string(value) + ": not a size the icons come in";
                return false;
            }
            for (const DrawnIcon& other : icons)
                if (other.size == value) {
                    error = where(path, number) + "icon " + std::to_string(value) + " is drawn twice";
                    return false;
                }
            icons.push_back(DrawnIcon{value, {}});
            icon = &icons.back();  // taken anew at each push, which may move the others
            icon_line = number;
            continue;
        }
        error = where(path, number) + "expected \"colour C N : LABEL\", \"icon N\" or a comment";
        return false;
    }
    if (icon && static_cast<int>(icon->pixels.size()) < icon->size * icon->size) {
        error = where(path, icon_line) + "icon " + std::to_string(icon->size) + " has " +
                std::to_string(icon->pixels.size() / static_cast<size_t>(icon->size)) + " rows; it needs " +
                std::to_string(icon->size);
        return false;
    }
    return true;
}

// A drawn icon in R G B A, through the game's palette.
std::vector<uint8_t> drawn_rgba(const DrawnIcon& icon) {
    std::vector<uint8_t> out;
    out.reserve(icon.pixels.size() * 4);
    for (uint8_t colour : icon.pixels) {
        const uint32_t rgb = picture_rgb(colour, true);
        out.push_back(static_cast<uint8_t>(rgb >> 16 & 0xFF));
        out.push_back(static_cast<uint8_t>(rgb >> 8 & 0xFF));
        out.push_back(static_cast<uint8_t>(rgb & 0xFF));
        out.push_back(255);
    }
    return out;
}

// The icon as PNG bytes.
bool png_bytes(const std::string& path, const std::vector<uint8_t>& rgba, int n, std::string& bytes,
               std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(n);
    image.height = static_cast<png_uint_32>(n);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        error = path + ": cannot be made: " + image.message;
        return false;
    }
    bytes.assign(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
        error = path + ": cannot be made: " + image.message;
        return false;
    }
    bytes.resize(size);
    return true;
}

bool write_png(const std::string& path, const std::vector<uint8_t>& rgba, int n, std::string& error) {
    std::string bytes;
    return png_bytes(path, rgba, n, bytes, error) && write_file(path, bytes, error);
}

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A Windows icon file holding every size, each image as PNG bytes (which
// Windows takes in an icon file from Vista on): the header (reserved 0,
// type 1, the count), then for each image its width and height (0 for
// 256), no palette, one plane, 32 bits a pixel, its length and where it
// starts, then the images.
std::string ico_file(const std::vector<std::pair<int, std::string>>& images) {
    std::string out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(images.size()));
    uint32_t at = static_cast<uint32_t>(6 + 16 * images.size());
    for (const auto& [n, png] : images) {
        out += static_cast<char>(n >= 256 ? 0 : n);
        out += static_cast<char>(n >= 256 ? 0 : n);
        out += '\0';
        out += '\0';
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(png.size()));
        put32(out, at);
        at += static_cast<uint32_t>(png.size());
    }
    for (const auto& image : images) out += image.second;
    return out;
}

std::string c_array(const std::vector<uint8_t>& bytes) {
    std::string text = "// The window's icon, 64 x 64, R G B A a pixel, made by lexaton-data icons.\n";
    char item[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(item, sizeof item, "%u,", bytes[i]);
        text += item;
        text += (i % 16 == 15) ? '\n' : ' ';
    }
    return text;
}

// The tile on the title's blue, in the middle of a square of n pixels.
std::vector<uint8_t> maskable(const Raster& sheet, int x0, int y0, int n, int tile) {
    std::vector<uint8_t> out(static_cast<size_t>(n) * n * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        out[i] = kTitleBlue >> 16 & 0xFF;
        out[i + 1] = kTitleBlue >> 8 & 0xFF;
        out[i + 2] = kTitleBlue & 0xFF;
        out[i + 3] = 255;
    }
    const std::vector<uint8_t> tile_rgba = scale_tile(sheet, x0, y0, tile);
    const int at = (n - tile) / 2;
    for (int y = 0; y < tile; ++y)
        std::copy_n(&tile_rgba[static_cast<size_t>(y) * tile * 4], static_cast<size_t>(tile) * 4,
                    &out[(static_cast<size_t>(at + y) * n + at) * 4]);
    return out;
}

bool build_page_icons(const Raster& sheet, int x0, int y0, const std::vector<DrawnIcon>& drawn,
                      const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = dir + ": cannot be made: " + ec.message();
        return false;
    }
    for (int n : kPageIcons)
        if (!write_png(dir + "/icon-" + std::to_string(n) + ".png", scale_tile(sheet, x0, y0, n), n, error))
            return false;
    if (!write_png(dir + "/icon-maskable-" + std::to_string(kMaskable) + ".png",
                   maskable(sheet, x0, y0, kMaskable, kMaskableTile), kMaskable, error))
        return false;
    for (int n : kFavicons) {
        const DrawnIcon* hand = nullptr;
        for (const DrawnIcon& icon : drawn)
            if (icon.size == n) hand = &icon;
        const std::vector<uint8_t> rgba = hand ? drawn_rgba(*hand) : scale_tile(sheet, x0, y0, n);
        if (!write_png(dir + "/favicon-" + std::to_string(n) + ".png", rgba, n, error)) return false;
    }
    return true;
}

}  // namespace

bool build_icons(const std::string& source_dir, const std::string& out_dir, const std::string& window_icon,
                 const std::string& page_dir, const std::string& ico, std::string& error) {
    const std::string sheet_path = source_dir + "/look/letters.pic";
    Raster sheet;
    if (!draw_picture(sheet_path, sheet, error)) return false;
    int x0, y0;
    tile_origin(kLetter, x0, y0);
    if (sheet.width < x0 + kTileW || sheet.height < y0 + kTileH) {
        error = sheet_path + ": the sheet has no room for the tile of " + std::string(1, kLetter) + " at (" +
                std::to_string(x0) + ", " + std::to_string(y0) + ")";
        return false;
    }
    std::vector<DrawnIcon> drawn;
    if (!read_drawn_icons(source_dir + "/look/icons.txt", drawn, error)) return false;
    std::vector<std::pair<int, std::string>> images;
    for (int n : kSizes) {
        const DrawnIcon* hand = nullptr;
        for (const DrawnIcon& icon : drawn)
            if (icon.size == n) hand = &icon;
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        const std::filesystem::path folder = path_of(out_dir) / size / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = name_of(folder) + ": cannot be made: " + ec.message();
            return false;
        }
        const std::vector<uint8_t> rgba = hand ? drawn_rgba(*hand) : scale_tile(sheet, x0, y0, n);
        const std::string path = name_of(folder / "lexaton.png");
        std::string png;
        if (!png_bytes(path, rgba, n, png, error) || !write_file(path, png, error)) return false;
        images.emplace_back(n, png);
    }
    if (!ico.empty() && !write_file(ico, ico_file(images), error)) return false;
    if (!window_icon.empty() && !write_file(window_icon, c_array(scale_tile(sheet, x0, y0, kWindowIcon)), error))
        return false;
    if (!page_dir.empty() && !build_page_icons(sheet, x0, y0, drawn, page_dir, error)) return false;
    return true;
}
