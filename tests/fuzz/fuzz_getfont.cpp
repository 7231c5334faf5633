// Font files of any content: their loading must give an error value or a
// font, and PRINTFNT must then draw every character of it without reading
// or writing outside the table or the page.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "toolkit/getfont.h"
#include "toolkit/printfnt.h"

namespace {

void draw_all(FontTable& table, int16_t number, uint8_t knobs) {
    std::string text;
    for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
    text += "\x1b|\x1b\\A\x1b|";
    int16_t x = static_cast<int16_t>(knobs & 1 ? 630 : 3);
    int16_t y = static_cast<int16_t>(knobs & 2 ? 340 : 5);
    int16_t colour = static_cast<int16_t>(knobs & 4 ? 14 + 16 * 3 : 9);
    int16_t font = static_cast<int16_t>(knobs & 8 ? number + 16 * number : number);
    int16_t scale = static_cast<int16_t>((knobs >> 4) & 3);  // 0 to 3
    int16_t underline = static_cast<int16_t>(knobs & 64 ? -3 : 1);
    int16_t direction = static_cast<int16_t>(knobs >> 6);
    PRINTFNT(table, text, x, y, colour, font, scale, underline, direction);
    if (x != (knobs & 1 ? 630 : 3)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 70000) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    FontTable table = empty_font_table();
    int16_t number = 0;
    int16_t error = 0;
    load_font(table, bytes, number, error);
    if (table.size() > 32768) std::abort();
    const uint8_t knobs = size > 6 ? data[6] : 0;
    if (error == 0) draw_all(table, number, knobs);
    // The same file again, after the first: the second font's path.
    int16_t second = 0;
    error = 0;
    load_font(table, bytes, second, error);
    if (table.size() > 32768) std::abort();
    if (error == 0) draw_all(table, second, static_cast<uint8_t>(knobs ^ 0x5A));
    // Whatever the table holds now, drawing with any number stays inside it.
    for (int16_t n : {int16_t{0}, int16_t{2}, int16_t{3}, int16_t{10}, int16_t{200}})
        draw_all(table, n, knobs);
    return 0;
}
