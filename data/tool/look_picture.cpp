// Picture scripts (data/look/*.pic): the game's pictures written as a list
// of drawing commands, one a line, so that a colour or a position can be
// changed and the picture rebuilt. Coordinates are pixels from the top-left
// corner (0, 0); corners of rectangles are inclusive, as in the game's own
// box drawing. Colours are the EGA's colour numbers 0-15.
//
//   size W H                          the picture's size; the first command
//   fill X1 Y1 X2 Y2 C                a filled rectangle
//   box X1 Y1 X2 Y2 C                 a one-pixel outline
//   line X1 Y1 X2 Y2 C                a straight line
//   bevel X1 Y1 X2 Y2 LIGHT DARK [N]  an N-pixel edge (1 unless given): top
//                                     and left in LIGHT, bottom and right in
//                                     DARK (raised when LIGHT is the lighter)
//   dither X1 Y1 X2 Y2 C1 C2          a checkerboard of two colours
//   font NAME FILE                    loads a glyph file (see font.txt)
//   text NAME X Y C SIZE "TEXT"       text with its top-left pixel at (X, Y)
//   centre NAME X Y C SIZE "TEXT"     text centred on the column X
//   art X Y                           pixel art: the following lines, up to
//     ..12ff..                        "end", one character a pixel: 0-9 and
//   end                               a-f a colour, '.' left as it was
//   group NAME ... end                a list of commands kept for "place"
//   place NAME X Y [WORD]             draws a group moved by (X, Y); a "$"
//                                     in its texts stands for WORD
//   include FILE                      runs another script
//   clip X1 Y1 X2 Y2                  draw only inside this rectangle from
//   clip                              here on; without corners: everywhere
//
// File names are relative to the script's folder. A line whose first
// character is '#', and an empty line, are comments.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include "data/tool/look.h"
#include "data/tool/tool.h"

namespace {

struct Line {
    std::string path;
    int number = 0;
    std::string text;
};

struct Script {
    Raster* picture = nullptr;
    bool sized = false;
    std::map<std::string, GlyphFont> fonts;
    std::map<std::string, std::vector<Line>> groups;
};

struct Place {
    int dx = 0, dy = 0;
    std::string word;
};

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string beside(const std::string& script, const std::string& name) {
    return !name.empty() && name[0] == '/' ? name : folder_of(script) + "/" + name;
}

std::string where(const Line& l) { return l.path + ":" + std::to_string(l.number) + ": "; }

// Splits a command into words; a double-quoted text is one word.
bool split(const Line& l, std::vector<std::string>& words, std::string& error) {
    words.clear();
    const std::string& s = l.text;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) { ++i; continue; }
        if (s[i] == '"') {
            const auto close = s.find('"', i + 1);
            if (close == std::string::npos) { error = where(l) + "a text has no closing \""; return false; }
            words.push_back(s.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        words.push_back(s.substr(i, j - i));
        i = j;
    }
    return true;
}

bool number(const Line& l, const std::string& word, int& value, std::string& error) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || v < -10000 || v > 10000) {
        error = where(l) + "\"" + word + "\" is not a number";
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool colour(const Line& l, const std::string& word, int& value, std::string& error) {
    if (!number(l, word, value, error)) return false;
    if (value < 0 || value > 15) {
        error = where(l) + "colour " + word + " is not one of the 16 EGA colours (0-15)";
        return false;
    }
    return true;
}

// The rectangle drawing is limited to (the "clip" command).
int g_clip[4] = {0, 0, 0, 0};

void plot(Raster& p, int x, int y, int c) {
    if (x < g_clip[0] || y < g_clip[1] || x > g_clip[2] || y > g_clip[3]) return;
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    p.pixels[static_cast<size_t>(y) * p.width + x] = static_cast<uint8_t>(c);
}

void fill(Raster& p, int x1, int y1, int x2, int y2, int c) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) plot(p, x, y, c);
}

void draw_line(Raster& p, int x1, int y1, int x2, int y2, int c) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(p, x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

// Draws a text the way the game's font renderer does: each glyph pixel a
// SIZE x SIZE block, the pen moving on by the glyph's advance x SIZE.
void draw_text(Raster& p, const GlyphFont& font, const std::string& text, int x, int y, int c,
               int scale) {
    for (unsigned char ch : text) {
        const Glyph& g = font.glyphs[ch & 0x7F];
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 16; ++b)
                if (g.rows[r] & (0x8000u >> b)) fill(p, x + b * scale, y + r * scale,
                                                     x + b * scale + scale - 1, y + r * scale + scale - 1, c);
        x += g.advance * scale;
    }
}

bool read_lines(const std::string& path, std::vector<Line>& lines, std::string& error) {
    std::vector<std::string> texts;
    if (!::read_lines(path, texts, error)) return false;
    for (size_t i = 0; i < texts.size(); ++i) lines.push_back({path, static_cast<int>(i) + 1, texts[i]});
    return true;
}

bool run(Script& s, const std::vector<Line>& lines, const Place& at, int depth, std::string& error);

bool need(const Line& l, const std::vector<std::string>& w, size_t lo, size_t hi, std::string& error) {
    if (w.size() < lo || w.size() > hi) {
        error = where(l) + "\"" + w[0] + "\" takes " +
                (lo == hi ? std::to_string(lo - 1) : std::to_string(lo - 1) + " to " + std::to_string(hi - 1)) +
                " arguments";
        return false;
    }
    return true;
}

bool run(Script& s, const std::vector<Line>& lines, const Place& at, int depth, std::string& error) {
    if (depth > 16) { error = where(lines.front()) + "groups or includes nest too deep"; return false; }
    std::vector<std::string> w;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.text.empty() || l.text[0] == '#') continue;
        if (!split(l, w, error)) return false;
        if (w.empty()) continue;
        const std::string& cmd = w[0];

        // Blocks: the lines up to "end".
        if (cmd == "group" || cmd == "art") {
            size_t end = i + 1;
            while (end < lines.size()) {
                std::string t = lines[end].text;
                while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
                size_t k = 0;
                while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k]))) ++k;
                if (t.substr(k) == "end") break;
                ++end;
            }
            if (end == lines.size()) { error = where(l) + "\"" + cmd + "\" has no \"end\""; return false; }
            std::vector<Line> body(lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(end));
            if (cmd == "group") {
                if (!need(l, w, 2, 2, error)) return false;
                s.groups[w[1]] = body;
            } else {
                if (!need(l, w, 3, 3, error)) return false;
                if (!s.sized) { error = where(l) + "\"size\" must come first"; return false; }
                int x0, y0;
                if (!number(l, w[1], x0, error) || !number(l, w[2], y0, error)) return false;
                for (size_t r = 0; r < body.size(); ++r) {
                    const std::string& t = body[r].text;
                    size_t k = 0;
                    while (k < t.size() && t[k] == ' ') ++k;  // rows may be indented
                    for (size_t x = k; x < t.size(); ++x) {
                        const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(t[x])));
                        int c;
                        if (ch == '.') continue;
                        if (ch >= '0' && ch <= '9') c = ch - '0';
                        else if (ch >= 'a' && ch <= 'f') c = ch - 'a' + 10;
                        else {
                            error = where(body[r]) + "\"" + std::string(1, t[x]) +
                                    "\" is not one of the 16 EGA colours (0-9, a-f) nor '.'";
                            return false;
                        }
                        plot(*s.picture, at.dx + x0 + static_cast<int>(x - k), at.dy + y0 + static_cast<int>(r), c);
                    }
                }
            }
            i = end;
            continue;
        }

        if (cmd == "size") {
            if (!need(l, w, 3, 3, error)) return false;
            int width, height;
            if (!number(l, w[1], width, error) || !number(l, w[2], height, error)) return false;
            if (width <= 0 || width % 16 != 0 || width > 640 || height <= 0 || height > 350) {
                error = where(l) + "a picture is at most 640 x 350 and its width a multiple of 16";
                return false;
            }
            s.picture->width = width;
            s.picture->height = height;
            s.picture->pixels.assign(static_cast<size_t>(width) * height, 0);
            s.sized = true;
            g_clip[0] = g_clip[1] = 0;
            g_clip[2] = width - 1;
            g_clip[3] = height - 1;
            continue;
        }
        if (cmd == "clip") {
            if (w.size() != 1 && w.size() != 5) { error = where(l) + "\"clip\" takes 0 or 4 arguments"; return false; }
            if (!s.sized) { error = where(l) + "\"size\" must come first"; return false; }
            int v[4] = {0, 0, s.picture->width - 1, s.picture->height - 1};
            for (size_t k = 1; k < w.size(); ++k)
                if (!number(l, w[k], v[k - 1], error)) return false;
            if (w.size() == 5) { v[0] += at.dx; v[2] += at.dx; v[1] += at.dy; v[3] += at.dy; }
            for (int k = 0; k < 4; ++k) g_clip[k] = v[k];
            continue;
        }
        if (cmd == "include") {
            if (!need(l, w, 2, 2, error)) return false;
            std::vector<Line> more;
            if (!read_lines(beside(l.path, w[1]), more, error)) {
                error = where(l) + error;
                return false;
            }
            if (!more.empty() && !run(s, more, at, depth + 1, error)) return false;
            continue;
        }
        if (cmd == "font") {
            if (!need(l, w, 3, 3, error)) return false;
            GlyphFont font;
            if (!read_glyph_file(beside(l.path, w[2]), font, error)) return false;
            s.fonts[w[1]] = font;
            continue;
        }
        if (!s.sized) { error = where(l) + "\"size\" must come first"; return false; }
        Raster& p = *s.picture;

        if (cmd == "place") {
            if (!need(l, w, 4, 5, error)) return false;
            const auto g = s.groups.find(w[1]);
            if (g == s.groups.end()) { error = where(l) + "no group \"" + w[1] + "\""; return false; }
            Place inner;
            if (!number(l, w[2], inner.dx, error) || !number(l, w[3], inner.dy, error)) return false;
            inner.dx += at.dx;
            inner.dy += at.dy;
            inner.word = w.size() == 5 ? w[4] : std::string();
            if (!g->second.empty() && !run(s, g->second, inner, depth + 1, error)) return false;
            continue;
        }
        if (cmd == "text" || cmd == "centre") {
            if (!need(l, w, 7, 7, error)) return false;
            const auto f = s.fonts.find(w[1]);
            if (f == s.fonts.end()) { error = where(l) + "no font \"" + w[1] + "\""; return false; }
            int x, y, c, scale;
            if (!number(l, w[2], x, error) || !number(l, w[3], y, error) || !colour(l, w[4], c, error) ||
                !number(l, w[5], scale, error))
                return false;
            if (scale < 1 || scale > 8) { error = where(l) + "a text's size is 1 to 8"; return false; }
            std::string text;
            for (char ch : w[6]) {
                if (ch == '$') text += at.word;
                else text += ch;
            }
            for (unsigned char ch : text)
                if (ch >= 128 || !f->second.glyphs[ch].present) {
                    error = where(l) + "the font \"" + w[1] + "\" has no glyph for \"" +
                            std::string(1, static_cast<char>(ch)) + "\"";
                    return false;
                }
            if (cmd == "centre") x -= text_width(f->second, text, scale) / 2;
            draw_text(p, f->second, text, at.dx + x, at.dy + y, c, scale);
            continue;
        }

        // The shapes: four corners, then colours.
        size_t colours = 0, lo = 0, hi = 0;
        if (cmd == "fill" || cmd == "box" || cmd == "line") colours = 1, lo = hi = 6;
        else if (cmd == "dither") colours = 2, lo = hi = 7;
        else if (cmd == "bevel") colours = 2, lo = 7, hi = 8;
        else { error = where(l) + "unknown command \"" + cmd + "\""; return false; }
        if (!need(l, w, lo, hi, error)) return false;
        int v[4], c[2], width = 1;
        for (int k = 0; k < 4; ++k)
            if (!number(l, w[1 + k], v[k], error)) return false;
        for (size_t k = 0; k < colours; ++k)
            if (!colour(l, w[5 + k], c[k], error)) return false;
        if (w.size() == 8 && !number(l, w[7], width, error)) return false;
        const int x1 = at.dx + std::min(v[0], v[2]), x2 = at.dx + std::max(v[0], v[2]);
        const int y1 = at.dy + std::min(v[1], v[3]), y2 = at.dy + std::max(v[1], v[3]);
        if (cmd == "fill") fill(p, x1, y1, x2, y2, c[0]);
        else if (cmd == "line") draw_line(p, at.dx + v[0], at.dy + v[1], at.dx + v[2], at.dy + v[3], c[0]);
        else if (cmd == "box") {
            fill(p, x1, y1, x2, y1, c[0]);
            fill(p, x1, y2, x2, y2, c[0]);
            fill(p, x1, y1, x1, y2, c[0]);
            fill(p, x2, y1, x2, y2, c[0]);
        } else if (cmd == "dither") {
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x) plot(p, x, y, (x + y) % 2 ? c[1] : c[0]);
        } else {  // bevel: light edges first, so the dark ones own the two far corners
            for (int k = 0; k < width; ++k) {
                fill(p, x1 + k, y1 + k, x2 - k, y1 + k, c[0]);
                fill(p, x1 + k, y1 + k, x1 + k, y2 - k, c[0]);
            }
            for (int k = 0; k < width; ++k) {
                fill(p, x1 + k + 1, y2 - k, x2 - k, y2 - k, c[1]);
                fill(p, x2 - k, y1 + k + 1, x2 - k, y2 - k, c[1]);
            }
        }
    }
    return true;
}

}  // namespace

bool draw_picture(const std::string& path, Raster& picture, std::string& error) {
    std::vector<Line> lines;
    if (!read_lines(path, lines, error)) return false;
    Script s;
    s.picture = &picture;
    picture = Raster{};
    if (!lines.empty() && !run(s, lines, Place{}, 0, error)) return false;
    if (!s.sized) { error = path + ": a picture script needs a \"size\" command"; return false; }
    return true;
}
