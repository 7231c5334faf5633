// Picture files of any content: SHOWPCX must show what it can and give an
// error value, never write outside the page, left of or above where the
// picture goes, or stop.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/services.h"
#include "toolkit/pcx.h"

namespace {

void check(bool fact) {
    if (!fact) std::abort();
}

constexpr int MARK = 6;  // the colour of the rows and columns no picture at (3, 1) may touch

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1048576) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // One place a picture: the game's own (0, 0), a place off the byte
    // grid, and the last pixel, where all but a corner is cut off. The
    // place follows the input's length, so every place meets every kind of
    // file.
    struct At { int x, y; };
    static constexpr At PLACES[] = {{0, 0}, {3, 1}, {637, 347}};
    const At at = PLACES[size % 3];
    if (at.x == 3) {
        FILLBOX(0, 0, 639, 0, MARK);
        FILLBOX(0, 0, 2, 349, MARK);
    }
    int16_t error = 77;
    show_pcx(bytes, at.x, at.y, error);
    check(error == 0 || error == -2 || error == 77);
    check(size > 0 || error == 77);
    check(size == 0 || data[0] == 10 || error == -2);
    if (at.x == 3) {
        const uint8_t* page = page_pixels(0);
        for (int x = 0; x < SCREEN_W; ++x) check(page[x] == MARK);
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < 3; ++x) check(page[y * SCREEN_W + x] == MARK);
    }
    return 0;
}
