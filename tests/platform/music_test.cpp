// The PLAY music macro language, TONE and BEEP as the speaker hears them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend.h"
#include "platform/headless/testing.h"

namespace {

constexpr double C2 = 261.6256, D2 = 293.6648, E2 = 329.6276, F2 = 349.2282, G2 = 391.9954;
constexpr double C0 = 65.4064, C4 = 1046.5023, A2 = 440.0, CS2 = 277.1826, C6 = 4186.0090;

struct PlayCase {
    const char* music;
    std::vector<Note> notes;
};

// MN: a slot of 240 / (T x L) s sounds for 7/8 of it.
const PlayCase PLAYS[] = {
    {"O2L64CDEFG",
     {{C2, 27.34375}, {0, 3.90625}, {D2, 27.34375}, {0, 3.90625}, {E2, 27.34375}, {0, 3.90625},
      {F2, 27.34375}, {0, 3.90625}, {G2, 27.34375}, {0, 3.90625}}},
    {"O0L16C", {{C0, 109.375}, {0, 15.625}}},
    {"O0L32C", {{C0, 54.6875}, {0, 7.8125}}},
    {"C", {{C4, 437.5}, {0, 62.5}}},                          // O4 L4 T120 MN
    {"o0l16c", {{C0, 109.375}, {0, 15.625}}},                 // small letters alike
    {"O2 L 64 C", {{C2, 27.34375}, {0, 3.90625}}},            // spaces ignored
    {"O2C16D", {{C2, 109.375}, {0, 15.625}, {D2, 437.5}, {0, 62.5}}},  // a length for one note
    {"C.", {{C4, 656.25}, {0, 93.75}}},                       // a dot: half again
    {"C..", {{C4, 984.375}, {0, 140.625}}},
    {"C..........", {{C4, 437.5 * 25.62890625}, {0, 62.5 * 25.62890625}}},  // eight dots at most: 1.5^8
    {"P4...........", {{0, 500 * 25.62890625}}},
    {"T240C8", {{C4, 109.375}, {0, 15.625}}},
    {"T255L1MLC", {{C4, 240000.0 / 255}}},
    {"MSC", {{C4, 375}, {0, 125}}},
    {"MLCMNC", {{C4, 500}, {C4, 437.5}, {0, 62.5}}},
    {"MFMBC", {{C4, 437.5}, {0, 62.5}}},
    {"O2C#", {{CS2, 437.5}, {0, 62.5}}},
    {"O2C+D-", {{CS2, 437.5}, {0, 62.5}, {CS2, 437.5}, {0, 62.5}}},
    {"O2A", {{A2, 437.5}, {0, 62.5}}},
    {"O6>C", {{C6, 437.5}, {0, 62.5}}},                       // octave stays within 0-6
    {"O0<C", {{C0, 437.5}, {0, 62.5}}},
    {"O1>C", {{C2, 437.5}, {0, 62.5}}},
    {"O3<<C", {{C2 / 2, 437.5}, {0, 62.5}}},
    {"O7C", {{C4, 437.5}, {0, 62.5}}},                        // out of range: ignored
    {"L0C", {{C4, 437.5}, {0, 62.5}}},
    {"T20C", {{C4, 437.5}, {0, 62.5}}},
    {"P4", {{0, 500}}},
    {"P8.", {{0, 375}}},
    {"N0", {{0, 500}}},
    {"N34", {{A2, 437.5}, {0, 62.5}}},                        // N1 is the C of octave 0
    {"N1", {{C0, 437.5}, {0, 62.5}}},
    {"XTUNE$;C", {{C4, 437.5}, {0, 62.5}}},                   // no variables: X passed over
    {"", {}},
};

TEST(Play, StringsBecomeTonesAndRests) {
    for (const PlayCase& c : PLAYS) {
        SCOPED_TRACE(c.music);
        const std::vector<Note> got = parse_play(c.music);
        ASSERT_EQ(got.size(), c.notes.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].frequency, c.notes[i].frequency, 0.001) << i;
            EXPECT_NEAR(got[i].ms, c.notes[i].ms, 1e-9) << i;
        }
    }
}

TEST(Play, EachStringStartsFromTheDefaults) {
    parse_play("O1T60L16MS");
    const std::vector<Note> got = parse_play("C");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].frequency, C4, 0.001);
    EXPECT_NEAR(got[0].ms, 437.5, 1e-9);
}

TEST(Play, SoundsTakeTheirTimeOnTheClock) {
    headless_reset();
    PLAYMUSIC("O2L64CDEFG");
    EXPECT_NEAR(headless_virtual_ms(), 156.25, 0.001);
    TONE(200, 0.1);
    BEEP();
    TONE(300, 0);  // nothing
    const std::vector<LoggedNote>& log = headless_sounds();
    ASSERT_EQ(log.size(), 12u);
    EXPECT_NEAR(log[9].start_ms, 152.34375, 0.001);
    EXPECT_NEAR(log[10].start_ms, 156.25, 0.001);
    EXPECT_EQ(log[10].frequency, 200);
    EXPECT_NEAR(log[10].ms, 5.4925, 0.0001);  // a tenth of 1/18.2065 s
    EXPECT_EQ(log[11].frequency, 800);
    EXPECT_EQ(log[11].ms, 250);
    EXPECT_NEAR(headless_virtual_ms(), 156.25 + 5.4925 + 250, 0.001);
}

}  // namespace
