// The look files of the game folder: the program font, the three pictures
// and the two text pages, as the data tool builds them from data/look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kGame = LEXATON_GAME_DIR;
const std::string kSource = std::string(LEXATON_SOURCE_DIR) + "/data";
const std::string kTool = LEXATON_DATA_TOOL;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

int word_at(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}

// Runs a command; gives its exit status and what it wrote to stderr.
int run(const std::string& command, std::string* errors = nullptr) {
    // One file a process: ctest runs the tests of this file side by side.
    const std::string err_file =
        (fs::temp_directory_path() / ("lexaton-look-errors-" + std::to_string(::getpid()) + ".txt")).string();
    const int status = std::system((command + " 2>" + err_file).c_str());
    if (errors) *errors = read_file(err_file);
    fs::remove(err_file);
    return status;
}

// A picture read the way the game reads it: four planes a scan line, runs
// of up to 63 that may cross line ends.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture read_picture(const std::string& path) {
    const std::string b = read_file(path);
    Picture p;
    if (b.size() < 128 || b[0] != 10 || b[65] != 4) return p;
    const int bpl = word_at(b, 66);
    p.width = 8 * bpl;
    std::vector<uint8_t> data;
    for (size_t i = 128; i < b.size(); ++i) {
        const auto c = static_cast<uint8_t>(b[i]);
        if (c >= 0xC0 && i + 1 < b.size()) {
            data.insert(data.end(), c & 0x3F, static_cast<uint8_t>(b[++i]));
        } else {
            data.push_back(c);
        }
    }
    p.height = static_cast<int>(data.size() / (4 * bpl));
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
    for (int y = 0; y < p.height; ++y)
        for (int plane = 0; plane < 4; ++plane)
            for (int x = 0; x < p.width; ++x) {
                const uint8_t byte = data[(static_cast<size_t>(y) * 4 + plane) * bpl + x / 8];
                if (byte & (0x80 >> (x % 8))) p.pixels[static_cast<size_t>(y) * p.width + x] |= 1 << plane;
            }
    return p;
}

bool all_colour_0(const Picture& p, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (p.at(x, y) != 0) return false;
    return true;
}

bool have_pcxtoppm() { return run("command -v pcxtoppm >/dev/null") == 0; }

// A copy of the sources in a temporary folder, to break one of them.
struct Sources {
    fs::path root;
    Sources() {
        root = fs::temp_directory_path() / ("lexaton-look-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(kSource + "/look", root / "look", fs::copy_options::recursive);
        fs::create_directory_symlink(kSource + "/words", root / "words");
    }
    ~Sources() { fs::remove_all(root); }
    int build(std::string* errors = nullptr) const {
        return run(kTool + " game --source " + root.string() + " --out " + (root / "game").string(),
                   errors);
    }
};

// ---------------------------------------------------------------- pictures

TEST(LookPictures, HeadersAreFourPlaneRunLengthPicturesWithTheEgaPalette) {
    const uint8_t ega[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
    };
    const struct { const char* name; int width, height; } pictures[] = {
        {"LEXATON.OV0", 592, 50}, {"LEXATON.OV1", 640, 350}, {"LEXATON.OV2", 640, 350}};
    for (const auto& pic : pictures) {
        SCOPED_TRACE(pic.name);
        const std::string b = read_file(kGame + "/" + pic.name);
        ASSERT_GT(b.size(), 128u);
        EXPECT_EQ(b[0], 10);
        EXPECT_EQ(b[1], 5);
        EXPECT_EQ(b[2], 1);
        EXPECT_EQ(b[3], 1);
        EXPECT_EQ(word_at(b, 4), 0);
        EXPECT_EQ(word_at(b, 6), 0);
        EXPECT_EQ(word_at(b, 8), pic.width - 1);
        EXPECT_EQ(word_at(b, 10), pic.height - 1);
        EXPECT_EQ(b[65], 4);
        EXPECT_EQ(word_at(b, 66), pic.width / 8);
        EXPECT_EQ(word_at(b, 66) % 2, 0);
        for (int c = 0; c < 16; ++c)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(static_cast<uint8_t>(b[16 + 3 * c + k]), ega[c][k]);
        const Picture p = read_picture(kGame + "/" + pic.name);
        EXPECT_EQ(p.width, pic.width);
        EXPECT_EQ(p.height, pic.height);
    }
}

// The encoder against an independent decoder: what pcxtoppm makes of each
// built picture is exactly what the picture script drew.
TEST(LookPictures, AnIndependentDecoderSeesWhatWasDrawn) {
    if (!have_pcxtoppm()) GTEST_SKIP() << "pcxtoppm (netpbm) is not installed";
    Sources s;
    // One more picture whose lines are full of short runs, long runs and
    // bytes of 192 or more, which need a count byte of their own.
    std::string main_pic = "size 640 350\n"
                           "dither 0 0 639 99 15 0\n"
                           "fill 0 100 639 199 15\n"
                           "art 3 200\n";
    for (int r = 0; r < 16; ++r) {
        std::string row;
        for (int x = 0; x < 600; ++x) row += "0123456789abcdef"[(x * 7 + r * 3 + x / 5) % 16];
        main_pic += row + "\n";
    }
    main_pic += "end\n";
    write_file(s.root / "look/main.pic", main_pic);
    ASSERT_EQ(s.build(), 0);

    const std::pair<std::string, std::string> pictures[] = {
        {kGame + "/LEXATON.OV0", kSource}, {kGame + "/LEXATON.OV1", kSource},
        {kGame + "/LEXATON.OV2", kSource}, {(s.root / "game/LEXATON.OV2").string(), s.root.string()}};
    int n = 0;
    for (const auto& [pcx, source] : pictures) {
        SCOPED_TRACE(pcx);
        const fs::path drawn_dir = s.root / ("drawn" + std::to_string(++n));
        fs::create_directories(drawn_dir);
        ASSERT_EQ(run(kTool + " preview --source " + source + " --out " + drawn_dir.string()), 0);
        const std::string name = fs::path(pcx).filename().string();
        const fs::path decoded = s.root / "decoded.ppm";
        ASSERT_EQ(run("pcxtoppm " + pcx + " > " + decoded.string()), 0);
        const std::string a = read_file(decoded), b = read_file(drawn_dir / (name + ".ppm"));
        ASSERT_FALSE(b.empty());
        EXPECT_TRUE(a == b) << "pcxtoppm sees other pixels in " << pcx;
    }
}

// The cell the game cuts for a letter: A to R on row 1, S to Z on row 2,
// cell k of a row from x 1 + 32 (k - 1) to 32 k.
struct Cell { int x1, y1, x2, y2; };
Cell letter_cell(int letter) {
    const int row = letter < 18 ? 0 : 1, k = letter < 18 ? letter : letter - 18;
    const int x1 = 1 + 32 * k, y1 = row == 0 ? 2 : 27;
    return {x1, y1, x1 + 31, y1 + 22};
}

// A cell reaching past the edge of the sheet loses its last column or row
// to the picture's edge: that tile then lacks part of its raised edge.
TEST(LookPictures, EveryCellOfTheLetterSheetLiesInsideThePicture) {
    const Picture sheet = read_picture(kGame + "/LEXATON.OV0");
    for (int letter = 0; letter < 26; ++letter) {
        const Cell c = letter_cell(letter);
        EXPECT_LT(c.x2, sheet.width) << "letter " << static_cast<char>('A' + letter);
        EXPECT_LT(c.y2, sheet.height) << "letter " << static_cast<char>('A' + letter);
    }
}

TEST(LookPictures, EveryLetterTileIsDistinctAndMarkedAtItsTestPixel) {
    const Picture sheet = read_picture(kGame + "/LEXATON.OV0");
    const Cell z = letter_cell(25), r = letter_cell(17);
    ASSERT_TRUE(r.x2 < sheet.width && z.y2 < sheet.height) << "the sheet is smaller than its layout";
    std::vector<std::vector<uint8_t>> tiles;
    for (int letter = 0; letter < 26; ++letter) {
        const Cell c = letter_cell(letter);
        std::vector<uint8_t> tile;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 32; ++x) tile.push_back(static_cast<uint8_t>(sheet.at(c.x1 + x, c.y1 + y)));
        EXPECT_NE(sheet.at(c.x1 + 3, c.y1 + 4), 0) << "letter " << static_cast<char>('A' + letter);
        for (size_t other = 0; other < tiles.size(); ++other)
            EXPECT_NE(tile, tiles[other]) << static_cast<char>('A' + letter) << " looks like "
                                          << static_cast<char>('A' + other);
        tiles.push_back(tile);
    }
    // Every tile has the same two-pixel raised edge all round: the puzzle
    // shows the tiles side by side, so one with another edge stands out.
    auto on_edge = [](int x, int y) { return x < 2 || x > 29 || y < 2 || y > 20; };
    for (int letter = 1; letter < 26; ++letter) {
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (!on_edge(x, y)) continue;
                EXPECT_EQ(tiles[letter][y * 32 + x], tiles[0][y * 32 + x])
                    << static_cast<char>('A' + letter) << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(LookPictures, TheMainScreenLeavesThePlacesTheGameDrawsOnBlack) {
    const Picture p = read_picture(kGame + "/LEXATON.OV2");
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 350);
    const struct { const char* place; int x1, y1, x2, y2; } places[] = {
        {"tile row", 66, 143, 357, 168},        {"typed word", 180, 199, 243, 212},
        {"message line", 149, 221, 296, 236},   {"status line", 16, 245, 413, 260},
        {"menu", 25, 265, 413, 338},            {"words found", 431, 14, 618, 237},
        {"statistics", 424, 243, 624, 339},
    };
    for (const auto& place : places)
        EXPECT_TRUE(all_colour_0(p, place.x1, place.y1, place.x2, place.y2)) << place.place;
    EXPECT_FALSE(all_colour_0(p, 148, 105, 274, 136)) << "the name plate is empty";
}

// The title sequence blacks out two parts of the title picture the moment
// it is shown: anything drawn there would appear cut off at their edges.
TEST(LookPictures, TheTitleKeepsClearOfTheBlackedOutParts) {
    const Picture p = read_picture(kGame + "/LEXATON.OV1");
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 350);
    EXPECT_TRUE(all_colour_0(p, 0, 0, 157, 300)) << "left of the card";
    EXPECT_TRUE(all_colour_0(p, 594, 230, 633, 292)) << "right of the card";
}

// ------------------------------------------------------------------- font

struct Font {
    std::string bytes;
    int advance(unsigned char c) const { return word_at(bytes, 34 * (c - 31) + 32); }
    int width(const std::string& text, int scale) const {
        int w = 0;
        for (unsigned char c : text) w += advance(c) * scale;
        return w;
    }
};

TEST(LookFont, IsAProportionalFontOfCodes32To127) {
    const Font f{read_file(kGame + "/LEXATON.JFT")};
    ASSERT_EQ(f.bytes.size(), 97u * 34u);
    EXPECT_TRUE(word_at(f.bytes, 4) == 255 || word_at(f.bytes, 4) == 254);
    EXPECT_EQ(static_cast<int16_t>(word_at(f.bytes, 2)), -31);
    EXPECT_EQ(word_at(f.bytes, 14), 168);
    for (int c = 32; c < 127; ++c) {
        EXPECT_GT(f.advance(static_cast<unsigned char>(c)), 0) << "code " << c;
        bool ink = false;
        for (int r = 0; r < 16; ++r) ink |= word_at(f.bytes, 34 * (c - 31) + 2 * r) != 0;
        EXPECT_EQ(ink, c != 32) << "code " << c;
    }
}

// Texts of the game in the program font, at the places they are drawn,
// must end before the edge of what they are drawn in, or before the input
// field that follows them. The menu stays inside the black well of the
// main-screen picture (to x 414), its shadow included.
TEST(LookFont, TheGamesTextsFitTheirPlaces) {
    const Font f{read_file(kGame + "/LEXATON.JFT")};
    ASSERT_EQ(f.bytes.size(), 97u * 34u);
    const struct { const char* text; int x, scale, limit; } texts[] = {
        {"<C>hoose Word", 25, 1, 239},       {"<P>ossible Words", 25, 1, 239},
        {"<D>ictionary Options", 25, 1, 239}, {"<T>oggle Sound", 25, 1, 239},
        {"<G>ame Directions", 25, 1, 239},   {"<S>end to Printer", 240, 1, 413},
        {"<N>ew Player", 240, 1, 413},       {"<I>nput Word", 240, 1, 413},
        {"k<O>rvel Software", 240, 1, 413},  {"<Q>uit Lexaton", 240, 1, 413},
        {"QUIT LEXATON?", 64, 2, 359},       {"PRESENTS", 219, 2, 435},
        {"LEXATON", 226, 2, 435},            {"TOTAL WORDS: 1000", 444, 1, 619},
        {"PRINT WORDS FOUND", 133, 2, 519},  {"No Players on Record", 136, 2, 519},
        {"WWW", 179, 2, 274},
        {"Enter Initals:", 220, 1, 344},     {"Enter Player Number to Delete", 180, 1, 449},
        {"(Select: 1/2/3/4/5/6/7/8)", 218, 1, 519},
        {"<A>dd Player   <D>elete Player   <E>xit", 155, 1, 519},
    };
    for (const auto& t : texts)
        EXPECT_LE(t.x + f.width(t.text, t.scale) - 1, t.limit) << t.text;
}

// ------------------------------------------------------------- text pages

TEST(LookTextPages, AreShortLinesEndedByCarriageReturnAndLineFeed) {
    for (const char* name : {"LEXATON.OV6", "LEXATON.OV7"}) {
        SCOPED_TRACE(name);
        const std::string page = read_file(kGame + "/" + name);
        ASSERT_FALSE(page.empty());
        ASSERT_EQ(page.substr(page.size() - 2), "\r\n");
        int lines = 0;
        size_t start = 0;
        for (size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2) {
            ++lines;
            const std::string line = page.substr(start, end - start);
            EXPECT_LE(line.size(), 71u) << "line " << lines;
            EXPECT_EQ(line.find('\n'), std::string::npos) << "line " << lines;
        }
        EXPECT_EQ(start, page.size());
        EXPECT_LE(lines, 169);
    }
}

// The directions tell the player that each PgDn shows the next part of the
// game: they come in whole screens of 20 lines, each opening with its
// heading, and the last line is not empty (the viewer does not scroll into
// trailing empty lines, so the last screen would start elsewhere).
TEST(LookTextPages, TheDirectionsComeInWholeScreensEachOpeningWithItsHeading) {
    const std::string page = read_file(kGame + "/LEXATON.OV7");
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(page.substr(start, end - start));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size() % 20, 0u) << lines.size() << " lines";
    EXPECT_FALSE(lines.back().empty());
    for (size_t top = 0; top < lines.size(); top += 20) {
        EXPECT_NE(lines[top].find_first_not_of(' '), std::string::npos) << "line " << top + 1;
        if (top == 0) continue;  // the title is centred
        EXPECT_NE(lines[top].front(), ' ') << "line " << top + 1 << ": " << lines[top];
    }
}

// ---------------------------------------------------------------- refusals

TEST(LookRefusals, BadSourcesAreNamedWithTheirLineAndLeaveTheGameFolderAlone) {
    const std::string row17(17, '#'), row16(16, '.');
    std::string tall = "glyph 32 advance 5 : space\n";
    for (int r = 0; r < 17; ++r) tall += row16 + "\n";
    std::string long_page;
    for (int i = 0; i < 170; ++i) long_page += "line\n";
    const struct {
        const char* what;
        const char* file;
        std::string content;
        const char* expected;  // in the message, after the file's name
    } cases[] = {
        {"a glyph wider than 16", "font.txt",
         "glyph 32 advance 5 : space\n" + row17 + "\n", "font.txt:2: glyph 32 is wider than 16"},
        {"a glyph taller than 16", "font.txt", tall, "font.txt:18: glyph 32 is taller than 16"},
        {"a glyph short of rows", "font.txt", "glyph 32 advance 5 : space\n....\n\nglyph 33 advance 5\n",
         "font.txt:1: glyph 32 has 1 rows"},
        {"a line over 71 characters", "directions.txt", "fine\n" + std::string(72, 'x') + "\n",
         "directions.txt:2: the line has 72 characters"},
        {"more than 169 lines", "maker.txt", long_page, "maker.txt:170: a text page holds at most 169 lines"},
        {"a colour number beyond 15", "main.pic", "size 640 350\n\nfill 0 0 9 9 16\n",
         "main.pic:3: colour 16 is not one of the 16 EGA colours"},
        {"pixel art outside the 16 colours", "title.pic", "size 640 350\nart 0 0\n..0f\n.g..\nend\n",
         "title.pic:4: \"g\" is not one of the 16 EGA colours"},
    };
    Sources s;
    ASSERT_EQ(s.build(), 0);
    std::vector<std::string> good;
    for (const auto& entry : fs::directory_iterator(s.root / "game")) good.push_back(entry.path().string());
    ASSERT_FALSE(good.empty());
    std::vector<std::string> good_bytes;
    for (const auto& g : good) good_bytes.push_back(read_file(g));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = s.root / "look" / c.file;
        const std::string original = read_file(file);
        write_file(file, c.content);
        std::string errors;
        EXPECT_NE(s.build(&errors), 0);
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
        write_file(file, original);
        for (size_t i = 0; i < good.size(); ++i)
            EXPECT_TRUE(read_file(good[i]) == good_bytes[i]) << good[i] << " was changed";
        EXPECT_FALSE(fs::exists(s.root / "game.staging"));
    }
}

}  // namespace
