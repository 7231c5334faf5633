// The game's icon: the L tile cut from the letter sheet where the game cuts
// it (row 1 holds A to R, tile k at x 1 + 32 (k - 1), y 2 to 24), in the
// colours the game shows it in. The tile is 32 x 23 EGA pixels, which the
// monitor showed nearly square (each pixel 1.37 times as tall as wide), so
// it fills the icon's square. Each icon pixel is the average of the sheet
// pixels it covers, in proportion to the part of each it covers.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/tool/look.h"
#include "data/tool/tool.h"

namespace {

constexpr char kLetter = 'L';
constexpr int kTileW = 32, kTileH = 23;
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kWindowIcon = 64;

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

bool write_png(const std::string& path, const std::vector<uint8_t>& rgba, int n, std::string& error) {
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
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
        error = path + ": cannot be made: " + image.message;
        return false;
    }
    bytes.resize(size);
    return write_file(path, bytes, error);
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

}  // namespace

bool build_icons(const std::string& source_dir, const std::string& out_dir,
                 const std::string& window_icon, std::string& error) {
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
    for (int n : kSizes) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        const std::filesystem::path folder = std::filesystem::path(out_dir) / size / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = folder.string() + ": cannot be made: " + ec.message();
            return false;
        }
        if (!write_png((folder / "lexaton.png").string(), scale_tile(sheet, x0, y0, n), n, error)) return false;
    }
    if (!window_icon.empty() && !write_file(window_icon, c_array(scale_tile(sheet, x0, y0, kWindowIcon)), error))
        return false;
    return true;
}
