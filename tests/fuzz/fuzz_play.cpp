// Music strings of any content: the PLAY parser gives tones inside the
// speaker's range and rests, each of a length the clock can hold, at most
// two a character; playing them moves the clock by their sum.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/testing.h"

namespace {

void check(bool fact) {
    if (!fact) std::abort();
}

// The lowest note is C flat of octave 0, the highest B sharp of octave 6;
// the longest a whole note at tempo 32 stretched by eight dots.
const double LOWEST = 440.0 * std::pow(2.0, -34 / 12.0);
const double HIGHEST = 440.0 * std::pow(2.0, 51 / 12.0);
constexpr double LONGEST_MS = 240000.0 / 32 * 25.62890625;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string music(reinterpret_cast<const char*>(data), size);
    const std::vector<Note> notes = parse_play(music);
    check(notes.size() <= 2 * size);
    double total = 0;
    for (const Note& note : notes) {
        check(note.frequency == 0 || (note.frequency >= LOWEST - 1e-6 && note.frequency <= HIGHEST + 1e-6));
        check(std::isfinite(note.ms) && note.ms > 0 && note.ms <= LONGEST_MS + 1e-6);
        total += note.ms;
    }
    headless_reset();
    PLAYMUSIC(music);
    check(std::fabs(headless_virtual_ms() - total) <= 1e-6 * notes.size() + 1e-6);
    check(headless_sounds().size() == notes.size());
    return 0;
}
