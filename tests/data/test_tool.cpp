// The data tool's command line, and the icons it makes from the letter
// sheet.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/work_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = std::string(LEXATON_SOURCE_DIR) + "/data";
const std::string kTool = LEXATON_DATA_TOOL;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the tool; gives its exit status, and what it wrote.
int run_tool(const std::string& args, const fs::path& work, std::string& out, std::string& err) {
    const fs::path o = work / "stdout.txt", e = work / "stderr.txt";
    const int status =
        std::system((kTool + " " + args + " >" + o.string() + " 2>" + e.string()).c_str());
    out = read_file(o);
    err = read_file(e);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataToolCommandLine, HelpAndVersionAnswerAndEveryMistakeIsRefusedWithTheUsage) {
    WorkFolder work("tool-options");
    const std::string out = (work.path / "made").string();
    const struct {
        std::string args;
        int status;
        const char* says;  // on standard output for status 0, on standard error otherwise
    } cases[] = {
        {"--help", 0, "lexaton-data preview [--game-palette] --source DATA_DIR --out DIR"},
        {"--version", 0, "lexaton-data " LEXATON_VERSION "\n"},
        {"game --help", 0, "icons --source DATA_DIR --out DIR"},
        {"", 2, "a verb is needed"},
        {"game --source " + kSource + " --out " + out + " --bogus", 2, "unknown option --bogus"},
        {"game -q --source " + kSource + " --out " + out, 2, "unknown option -q"},
        {"game --source " + kSource + " --out " + out + " --game-palette", 2,
         "--game-palette is not an option of game"},
        {"game --source " + kSource + " --out", 2, "--out needs a value"},
        {"game --source " + kSource + " --out " + out + " more", 2, "unexpected argument more"},
        {"build --source " + kSource + " --out " + out, 2, "unknown verb build"},
        {"preview --source " + kSource + " --script x.pic --out " + out, 2, "one of --source and --script"},
        {"icons --out " + out, 2, "icons needs --source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string printed, errors;
        EXPECT_EQ(run_tool(c.args, work.path, printed, errors), c.status);
        if (c.status == 0) {
            EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
            EXPECT_NE(errors.find("lexaton-data preview [--game-palette]"), std::string::npos) << errors;
            EXPECT_FALSE(fs::exists(out)) << "a refused command made its folder";
        }
    }
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool opaque = true;
    Rgb at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

Image read_png(const fs::path& path) {
    Image image;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba = pixels;
    for (size_t i = 3; i < pixels.size(); i += 4) image.opaque = image.opaque && pixels[i] == 255;
    return image;
}

// The letter sheet as the tool's preview draws it, in the game's colours.
struct Sheet {
    int width = 0, height = 0;
    std::string rgb;
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]), static_cast<uint8_t>(rgb[i + 2])};
    }
};

Sheet read_ppm(const fs::path& path) {
    Sheet s;
    const std::string bytes = read_file(path);
    int maxval = 0, used = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &s.width, &s.height, &maxval, &used) != 3) return s;
    s.rgb = bytes.substr(static_cast<size_t>(used) + 1);
    if (s.rgb.size() != static_cast<size_t>(s.width) * s.height * 3) s.width = s.height = 0;
    return s;
}

// The icon pixels of the square of n pixels at (at, at) that lie within
// one sheet pixel of the L tile (32 x 23 pixels from (353, 2), where the
// game cuts it) each have that pixel's colour; how many were checked.
int expect_tile(const Image& icon, int n, int at, const Sheet& sheet) {
    int checked = 0, wrong = 0;
    for (int y = 0; y < n; ++y) {
        // The sheet rows this icon row covers: [y * 23 / n, (y + 1) * 23 / n).
        const int ty = y * 23 / n;
        if ((y + 1) * 23 > (ty + 1) * n) continue;
        for (int x = 0; x < n; ++x) {
            const int tx = x * 32 / n;
            if ((x + 1) * 32 > (tx + 1) * n) continue;
            ++checked;
            const Rgb got = icon.at(at + x, at + y), want = sheet.at(353 + tx, 2 + ty);
            if (!(got == want) && ++wrong <= 3)
                ADD_FAILURE() << "icon pixel (" << at + x << ", " << at + y << ") is " << got << ", the sheet's ("
                              << 353 + tx << ", " << 2 + ty << ") " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
    return checked;
}

// Every icon from 48 pixels up, the page's too, is the L tile of the sheet
// filling its square: an icon pixel that lies within one sheet pixel has
// that pixel's colour, so a change to the sheet shows in the icons.
TEST(Icons, EveryLargeSizeIsTheLetterTileOfTheSheetAsTheGameShowsIt) {
    WorkFolder work("icons");
    std::string printed, errors;
    ASSERT_EQ(run_tool("icons --source " + kSource + " --out " + (work.path / "icons").string() +
                           " --window-icon " + (work.path / "window.inc").string() + " --web " +
                           (work.path / "page").string() + " --ico " + (work.path / "lexaton.ico").string(),
                       work.path, printed, errors),
              0)
        << errors;
    ASSERT_EQ(run_tool("preview --game-palette --source " + kSource + " --out " + work.path.string(), work.path,
                       printed, errors),
              0)
        << errors;
    const Sheet sheet = read_ppm(work.path / "LEXATON.OV0.ppm");
    ASSERT_GE(sheet.width, 353 + 32);
    ASSERT_GE(sheet.height, 2 + 23);

    const std::pair<int, fs::path> icons[] = {
        {48, "icons/48x48/apps/lexaton.png"},   {64, "icons/64x64/apps/lexaton.png"},
        {128, "icons/128x128/apps/lexaton.png"}, {256, "icons/256x256/apps/lexaton.png"},
        {192, "page/icon-192.png"},              {512, "page/icon-512.png"},
    };
    for (const auto& [n, path] : icons) {
        SCOPED_TRACE(path);
        const Image icon = read_png(work.path / path);
        ASSERT_EQ(icon.width, n);
        ASSERT_EQ(icon.height, n);
        EXPECT_TRUE(icon.opaque);
        // A good part of an icon lies within single sheet pixels.
        EXPECT_GT(expect_tile(icon, n, 0, sheet), n * n / 4);
    }

    // The maskable icon: the tile of 288 pixels in the middle of 512, on the
    // title's blue; all of the tile inside the circle of 0.4 of the size
    // that a launcher's shape keeps, so no launcher cuts into it.
    {
        SCOPED_TRACE("maskable");
        const Image icon = read_png(work.path / "page" / "icon-maskable-512.png");
        ASSERT_EQ(icon.width, 512);
        ASSERT_EQ(icon.height, 512);
        EXPECT_TRUE(icon.opaque);
        EXPECT_GT(expect_tile(icon, 288, 112, sheet), 288 * 288 / 4);
        const Rgb title_blue{0, 0, 170};
        int outside = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const bool in_tile = x >= 112 && x < 400 && y >= 112 && y < 400;
                if (!in_tile && !(icon.at(x, y) == title_blue) && ++outside <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << icon.at(x, y) << ", not the blue";
                const double dx = x + 0.5 - 256, dy = y + 0.5 - 256;
                if (in_tile) {
                    EXPECT_LE(std::sqrt(dx * dx + dy * dy), 0.4 * 512) << x << ", " << y;
                }
            }
        EXPECT_EQ(outside, 0);
    }
    // The favicons are the small icons drawn by hand.
    for (int n : {16, 32}) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        const Image drawn = read_png(work.path / "icons" / size / "apps" / "lexaton.png");
        const Image favicon = read_png(work.path / "page" / ("favicon-" + std::to_string(n) + ".png"));
        EXPECT_EQ(favicon.width, n);
        EXPECT_TRUE(drawn.rgba == favicon.rgba) << n;
    }

    // The window's icon: 64 x 64 values R, G, B, A, the same picture.
    const Image icon64 = read_png(work.path / "icons" / "64x64" / "apps" / "lexaton.png");
    std::vector<uint8_t> values;
    std::ifstream inc(work.path / "window.inc");
    std::string line;
    while (std::getline(inc, line)) {
        if (line.rfind("//", 0) == 0) continue;
        for (size_t i = 0; i < line.size();) {
            size_t end = line.find(',', i);
            if (end == std::string::npos) break;
            values.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, end - i))));
            i = end + 1;
        }
    }
    EXPECT_TRUE(values == icon64.rgba);

    // The Windows icon file: a header of 6 bytes (0, type 1, the count),
    // one entry of 16 bytes an image (width and height, 0 for 256; 32 bits
    // a pixel; length and place), and each image the PNG file of its size.
    const std::string ico = read_file(work.path / "lexaton.ico");
    auto u16 = [&ico](size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(ico.at(at)) | static_cast<uint8_t>(ico.at(at + 1)) << 8); };
    auto u32 = [&u16](size_t at) { return u16(at) | u16(at + 2) << 16; };
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(u16(0), 0u);
    EXPECT_EQ(u16(2), 1u);
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    ASSERT_EQ(u16(4), std::size(sizes));
    size_t end = 6 + 16 * std::size(sizes);
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        const size_t entry = 6 + 16 * i;
        EXPECT_EQ(static_cast<uint8_t>(ico.at(entry)), sizes[i] % 256);
        EXPECT_EQ(static_cast<uint8_t>(ico.at(entry + 1)), sizes[i] % 256);
        EXPECT_EQ(u16(entry + 6), 32u);
        const std::string size = std::to_string(sizes[i]) + "x" + std::to_string(sizes[i]);
        const std::string png = read_file(work.path / "icons" / size / "apps" / "lexaton.png");
        ASSERT_EQ(u32(entry + 8), png.size());
        ASSERT_EQ(u32(entry + 12), end);
        EXPECT_TRUE(ico.compare(end, png.size(), png) == 0);
        end += png.size();
    }
    EXPECT_EQ(ico.size(), end);
}

const Rgb WHITE{255, 255, 255}, FACE{170, 170, 170}, DARK{85, 85, 85}, BLUE{0, 0, 170};

// The small sizes are drawn by hand so that the L reads in a panel: only
// the tile's own colours, no blend of them; the raised edge of the tile
// around it; and the capital's blue is an L of whole strokes, a stem and a
// foot at least two pixels thick, and nothing else.
TEST(Icons, TheSmallSizesAreDrawnInTheTilesColoursWithAnLOfWholeStrokes) {
    WorkFolder work("small-icons");
    std::string printed, errors;
    ASSERT_EQ(run_tool("icons --source " + kSource + " --out " + work.path.string(), work.path, printed, errors), 0)
        << errors;
    for (int n : {16, 24, 32}) {
        SCOPED_TRACE(n);
        const Image icon = read_png(work.path / (std::to_string(n) + "x" + std::to_string(n)) / "apps" / "lexaton.png");
        ASSERT_EQ(icon.width, n);
        ASSERT_EQ(icon.height, n);
        EXPECT_TRUE(icon.opaque);
        int left = n, right = -1, top = n, bottom = -1, blue = 0, blends = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const Rgb c = icon.at(x, y);
                if (!(c == WHITE || c == FACE || c == DARK || c == BLUE) && ++blends <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << c << ", no colour of the tile";
                if (!(c == BLUE)) continue;
                ++blue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        EXPECT_EQ(blends, 0);
        // The raised edge: white along the top and the left, dark grey down
        // the right and along the bottom.
        for (int i = 1; i < n - 1; ++i) {
            EXPECT_EQ(icon.at(i, 0), WHITE) << "top, " << i;
            EXPECT_EQ(icon.at(0, i), WHITE) << "left, " << i;
            EXPECT_EQ(icon.at(n - 1, i), DARK) << "right, " << i;
            EXPECT_EQ(icon.at(i, n - 1), DARK) << "bottom, " << i;
        }
        ASSERT_GT(blue, 0) << "no capital";
        const int width = right - left + 1, height = bottom - top + 1;
        auto column_blue = [&](int x) {
            for (int y = top; y <= bottom; ++y)
                if (!(icon.at(x, y) == BLUE)) return false;
            return true;
        };
        auto row_blue = [&](int y) {
            for (int x = left; x <= right; ++x)
                if (!(icon.at(x, y) == BLUE)) return false;
            return true;
        };
        int stem = 0, foot = 0;
        while (stem < width && column_blue(left + stem)) ++stem;
        while (foot < height && row_blue(bottom - foot)) ++foot;
        EXPECT_GE(stem, 2);
        EXPECT_GE(foot, 2);
        EXPECT_EQ(blue, stem * height + foot * width - stem * foot) << "blue outside the stem and the foot";
        // Tall and wide enough to be seen as an L: the foot reaches out at
        // least a stem's width beyond the stem, the stem rises well above
        // the foot.
        EXPECT_GE(width, 2 * stem);
        EXPECT_GE(height, n / 2);
        EXPECT_GE(height, 3 * foot);
    }
}

// Mistakes in the drawn icons are refused with the line they are on, and
// no icon is written.
TEST(Icons, AMistakeInTheDrawnIconsIsRefusedWithItsLine) {
    WorkFolder work("icons-broken");
    const fs::path source = work.path / "data";
    fs::create_directories(source);
    fs::copy(kSource + "/look", source / "look", fs::copy_options::recursive);
    const std::string row(16, 'W');
    auto rows = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += row + "\n";
        return text;
    };
    const struct {
        std::string icons;
        const char* says;
    } cases[] = {
        {"colour W 15\nicon 16\n" + rows(2) + "WWW\n" + rows(13), "icons.txt:5: icon 16: a row of 3 pixels; each row of it is 16"},
        {"colour W 15\nicon 16\n" + rows(1) + "WWWWWWWWXWWWWWWW\n" + rows(14), "icons.txt:4: icon 16: 'X' is given no colour"},
        {"colour W 15\n\nicon 16\n" + rows(3), "icons.txt:3: icon 16 has 3 rows; it needs 16"},
        {"colour W 15\nicon 16\n" + rows(16) + "icon 16\n" + rows(16), "icons.txt:19: icon 16 is drawn twice"},
        {"colour W 15\nicon 20\n", "icons.txt:2: icon 20: not a size the icons come in"},
        {"colour W 15\ncolour W 7\n", "icons.txt:2: 'W' is given a colour twice"},
        {"colour W 16\n", "icons.txt:1: colour number 16 is outside 0-15"},
        {"# a comment\ncolor W 15\n", "icons.txt:2: expected \"colour C N : LABEL\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::ofstream(source / "look" / "icons.txt", std::ios::trunc) << c.icons;
        const fs::path out = work.path / "icons";
        std::string printed, errors;
        EXPECT_EQ(run_tool("icons --source " + source.string() + " --out " + out.string(), work.path, printed, errors), 1);
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(out)) << "icons were written";
    }
}

}  // namespace

namespace {

// True while some process holds a lock on the folder (the system's list of
// locks names its inode).
bool held(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
}

// A command started in the background; its status lands in a file when it
// ends.
struct Background {
    fs::path status_file;
    Background(const std::string& command, const fs::path& work, const std::string& name)
        : status_file(work / (name + ".status")) {
        std::system(("(" + command + " >" + (work / (name + ".out")).string() + " 2>&1; echo $? >" +
                     status_file.string() + ".part && mv " + status_file.string() + ".part " + status_file.string() +
                     ") &")
                        .c_str());
    }
    // Its exit status, once it has ended (-1 after a minute).
    int wait() const {
        for (int tenth = 0; tenth < 600 && !fs::exists(status_file); ++tenth) usleep(100000);
        return fs::exists(status_file) ? std::atoi(read_file(status_file).c_str()) : -1;
    }
};

bool wait_until_held(const fs::path& folder, const Background& holder) {
    for (int hundredth = 0; hundredth < 6000 && !fs::exists(holder.status_file); ++hundredth) {
        if (held(folder)) return true;
        usleep(10000);
    }
    return false;
}

// A tool slowed at every sync of a file, so that it holds its folder for a
// few seconds (the sanitizers' leak check cannot run under a tracer).
std::string slowed(const std::string& args) {
    return "ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e inject=fsync:delay_exit=100000 " + kTool + " " + args;
}

}  // namespace

// Two builds of one game folder at once: the second, started while the first
// holds the folder, is refused, names what holds it and leaves nothing of
// its own; the first installs what it built itself, and no staging folder
// stays beside the game folder (nor one a killed build left). While a game
// or lexaton-start holds the folder the refusal names them.
TEST(DataToolGame, ABuildRefusedWhileTheFolderIsHeldLeavesNothingAndNamesTheHolder) {
    if (std::system("ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null true 2>/dev/null") != 0)
        GTEST_SKIP() << "strace cannot trace here (it slows the first build)";
    WorkFolder work("tool-held");
    const fs::path game = work.path / "G", other = work.path / "other";
    fs::copy(kSource, other, fs::copy_options::recursive);
    { std::ofstream(other / "look" / "directions.txt", std::ios::app) << "THE REFUSED BUILD'S DIRECTIONS\r\n"; }

    // What killed builds left (the name of older builds, and one of a run
    // that has ended) goes with the next build.
    fs::create_directories(work.path / "G.staging" / "LEXATON.OV7");
    fs::create_directories(work.path / "G.staging-4194303");
    const Background first(slowed("game --source " + kSource + " --out " + game.string()), work.path, "first");
    ASSERT_TRUE(wait_until_held(game, first)) << read_file(work.path / "first.out");
    std::string printed, errors;
    EXPECT_EQ(run_tool("game --source " + other.string() + " --out " + game.string(), work.path, printed, errors), 75);
    EXPECT_EQ(errors, "lexaton-data: " + game.string() +
                          ": another build is putting its files there; build again when it is done\n");
    EXPECT_EQ(first.wait(), 0) << read_file(work.path / "first.out");
    EXPECT_EQ(read_file(game / "LEXATON.OV7").find("REFUSED"), std::string::npos) << "the refused build's file went in";
    for (const auto& entry : fs::directory_iterator(work.path))
        EXPECT_EQ(entry.path().filename().string().find("staging"), std::string::npos) << entry.path();

    // The holders a player meets. The game is a process started as
    // "lexaton" holding the folder open with its lock; lexaton-start runs
    // the tool's install.
    const fs::path files = work.path / "files";
    fs::copy(game, files);
    const struct {
        std::string holder;
        std::string says;
    } holders[] = {
        {"bash -c 'exec 9<" + game.string() + " && flock -n 9 && exec -a lexaton sleep 2'",
         "LEXATON is running there; quit the game, then build again"},
        {slowed("install --source " + files.string() + " --out " + game.string()),
         "lexaton-start is bringing the game's files up to date there; build again when it is done"},
    };
    int n = 0;
    for (const auto& h : holders) {
        SCOPED_TRACE(h.holder);
        fs::remove_all(game);
        fs::create_directories(game);
        const Background holder(h.holder, work.path, "holder" + std::to_string(++n));
        ASSERT_TRUE(wait_until_held(game, holder)) << read_file(work.path / ("holder" + std::to_string(n) + ".out"));
        EXPECT_EQ(run_tool("game --source " + other.string() + " --out " + game.string(), work.path, printed, errors),
                  75);
        EXPECT_EQ(errors, "lexaton-data: " + game.string() + ": " + h.says + "\n");
        holder.wait();
        EXPECT_FALSE(fs::exists(game / "LEXATON.OV7") &&
                     read_file(game / "LEXATON.OV7").find("REFUSED") != std::string::npos);
    }
}
