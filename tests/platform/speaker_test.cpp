// The speaker's samples, rendered by the same code the window plays them
// with: each tone at the pitch the timer chip gave, as long as it lasts,
// rising without a click, peaking at about half of full scale; rests and
// the time after a sound silent.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "platform/backend.h"

namespace {

std::vector<float> rendered(const std::vector<Note>& notes, double after_ms) {
    double total = 0;
    for (const Note& n : notes) total += n.ms;
    const int count = static_cast<int>(std::lround((total + after_ms) * SPEAKER_RATE / 1000.0));
    std::deque<SpeakerSegment> schedule;
    speaker_schedule(notes, 0, schedule);
    Speaker speaker;
    speaker_reset(speaker);
    std::vector<float> samples(static_cast<size_t>(count));
    // In pieces, as a device asks for them.
    for (int at = 0; at < count; at += 512)
        speaker_render(speaker, schedule, at, samples.data() + at, std::min(512, count - at));
    return samples;
}

size_t sample_at(double ms) { return static_cast<size_t>(std::lround(ms * SPEAKER_RATE / 1000.0)); }

// Upward crossings of zero between two moments: the tone's periods.
int periods(const std::vector<float>& s, double from_ms, double to_ms) {
    int n = 0;
    for (size_t i = sample_at(from_ms) + 1; i < sample_at(to_ms); ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

float peak(const std::vector<float>& s, double from_ms, double to_ms) {
    float most = 0;
    for (size_t i = sample_at(from_ms); i < sample_at(to_ms) && i < s.size(); ++i) most = std::max(most, std::fabs(s[i]));
    return most;
}

TEST(Speaker, EachToneAtTheTimersPitchForItsLength) {
    // The timer divides its 1 193 182 Hz by a whole number.
    EXPECT_NEAR(speaker_frequency(800), 1193182.0 / 1491, 1e-9);
    EXPECT_NEAR(speaker_frequency(261.63), 1193182.0 / 4561, 1e-9);
    EXPECT_EQ(speaker_frequency(0), 0);
    struct Case {
        double frequency, ms;
    } cases[] = {{800, 250}, {65.41, 109.4}, {200, 10.99}, {2000, 100}, {523.25, 27.34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        const std::vector<float> s = rendered({{c.frequency, c.ms}}, 100);
        // As many periods as the pitch gives in the length (the first one
        // or two lost to the filters' start).
        const double expected = speaker_frequency(c.frequency) * c.ms / 1000.0;
        EXPECT_NEAR(periods(s, 0, c.ms), expected, 2.0);
        EXPECT_GT(peak(s, 0, c.ms), 0.2f) << "heard while it lasts";
        // About half of full scale; the high-pass lifts a low note's edges by
        // up to the step itself, still far from clipping.
        EXPECT_LT(peak(s, 0, c.ms), 0.75f);
        EXPECT_LT(peak(s, c.ms + 40, c.ms + 100), 1e-3f) << "silent once it is over";
    }
}

// The strength of one frequency in a stretch of samples (a DFT bin, the
// stretch windowed so that other frequencies do not leak into it).
double strength(const std::vector<float>& s, double from_ms, double to_ms, double frequency) {
    const size_t from = sample_at(from_ms), to = sample_at(to_ms);
    double re = 0, im = 0;
    for (size_t i = from; i < to; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * M_PI * double(i - from) / double(to - from));
        const double angle = 2 * M_PI * frequency * double(i) / SPEAKER_RATE;
        re += s[i] * window * std::cos(angle);
        im += s[i] * window * std::sin(angle);
    }
    return std::hypot(re, im);
}

// A high note has no whistle: the square wave's harmonics above half the
// sample rate do not fold back into what is heard. At 3.1 kHz the 15th
// harmonic would come back at about 1.5 kHz, which the speaker's filters
// pass.
TEST(Speaker, AHighNoteDoesNotWhistle) {
    const double f = speaker_frequency(3100);
    const double folded = SPEAKER_RATE - 15 * f;  // where the 15th harmonic would land
    ASSERT_GT(folded, 1000);
    ASSERT_LT(folded, 2000);
    const std::vector<float> s = rendered({{3100, 200}}, 0);
    EXPECT_LT(strength(s, 50, 200, folded), 0.003 * strength(s, 50, 200, f));
}

// A tone starts on its wave's rising edge, band-limited and low-passed: no
// sample jumps by much more than the wave's own steepest slope.
TEST(Speaker, ToneRisesWithoutAClickAndRestsAreSilent) {
    const std::vector<float> s = rendered({{0, 20}, {800, 50}, {0, 30}, {1200, 50}}, 50);
    EXPECT_EQ(peak(s, 0, 20), 0.0f) << "a rest before any sound is silence";
    float steepest = 0;
    for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LT(steepest, 0.25f);
    // The first millisecond of a tone already sounds, the rest between two
    // tones dies away within it.
    EXPECT_GT(peak(s, 20, 21), 0.05f);
    EXPECT_LT(peak(s, 95, 100), 5e-3f);
    EXPECT_GT(peak(s, 100, 101), 0.05f);
    // The same notes in one piece or in the device's pieces: the same samples.
    std::deque<SpeakerSegment> schedule;
    speaker_schedule({{0, 20}, {800, 50}, {0, 30}, {1200, 50}}, 0, schedule);
    Speaker speaker;
    speaker_reset(speaker);
    std::vector<float> whole(s.size());
    speaker_render(speaker, schedule, 0, whole.data(), static_cast<int>(whole.size()));
    EXPECT_EQ(whole, s);
}

// The notes of one sound fill exactly its length, each tone its share: the
// jingle of five 31.25 ms notes ends at 156.25 ms, not a sample off.
TEST(Speaker, ANotesBoundariesKeepTheWholeLength) {
    std::vector<Note> jingle;
    for (double f : {261.63, 293.66, 329.63, 349.23, 392.0}) {
        jingle.push_back({f, 27.34375});
        jingle.push_back({0, 3.90625});
    }
    std::deque<SpeakerSegment> schedule;
    speaker_schedule(jingle, 1000, schedule);
    ASSERT_EQ(schedule.size(), 10u);
    EXPECT_EQ(schedule.front().start, 1000);
    EXPECT_EQ(schedule.back().end, 1000 + sample_at(156.25));
    for (size_t i = 1; i < schedule.size(); ++i) EXPECT_EQ(schedule[i].start, schedule[i - 1].end);
}

}  // namespace
