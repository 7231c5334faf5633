// The speaker's square wave (platform/sound.h), shared by the window and
// the page: a sound that follows another at once goes on as one wave, a
// tone has the timer chip's pitch, and the settling after the last edge
// dies away.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound.h"

namespace {

constexpr double RATE = 48000;

// Samples of the notes alone, the settling left off.
std::vector<float> notes_only(SquareWave& wave, const std::vector<Note>& notes) {
    std::vector<float> samples;
    const int settle = square_wave_render(wave, notes, samples);
    samples.resize(samples.size() - static_cast<size_t>(settle));
    return samples;
}

// Notes played as one sound, and as two that follow at once (the page
// plays each call of the game as a buffer of its own): the same samples to
// the last bit, so no click where the two buffers meet. (Lengths of whole
// samples: a boundary is rounded to a sample on each sound's own count.)
TEST(SquareWave, TwoSoundsThatFollowAtOnceAreOneWave) {
    const std::vector<Note> first = {{261.63, 27.5}, {0, 4}, {293.66, 27.5}},
                            second = {{329.63, 27.5}, {0, 4}, {65.41, 109.5}};
    std::vector<Note> both = first;
    both.insert(both.end(), second.begin(), second.end());
    SquareWave whole, parts;
    square_wave_start(whole, RATE);
    square_wave_start(parts, RATE);
    const std::vector<float> at_once = notes_only(whole, both);
    std::vector<float> apart = notes_only(parts, first);
    square_wave_skip(parts, 0);
    const std::vector<float> rest = notes_only(parts, second);
    apart.insert(apart.end(), rest.begin(), rest.end());
    ASSERT_EQ(apart.size(), at_once.size());
    for (size_t i = 0; i < apart.size(); ++i) ASSERT_EQ(apart[i], at_once[i]) << "sample " << i;
}

// 440 Hz asked, the timer's nearest pitch given (divisor 2712), as many
// rising edges a second; the peaks about half of full scale.
TEST(SquareWave, ATonesPitchAndLevel) {
    SquareWave wave;
    square_wave_start(wave, RATE);
    const std::vector<float> samples = notes_only(wave, {{440, 1000}});
    ASSERT_EQ(samples.size(), static_cast<size_t>(RATE));
    int rises = 0;
    float peak = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) ++rises;
        peak = std::max(peak, std::fabs(samples[i]));
    }
    EXPECT_NEAR(rises, 1193182.0 / 2712, 1.5);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.75f);
}

// After the last tone the filters ring out in the settling and are quiet
// by its end; a wave at rest gives silence.
TEST(SquareWave, TheSettlingDiesAway) {
    SquareWave wave;
    square_wave_start(wave, RATE);
    EXPECT_TRUE(square_wave_quiet(wave));
    std::vector<float> samples;
    const int settle = square_wave_render(wave, {{65.41, 54.7}}, samples);
    ASSERT_GT(settle, 0);
    EXPECT_FALSE(square_wave_quiet(wave));
    EXPECT_LT(std::fabs(samples.back()), 1e-3f);
    square_wave_skip(wave, settle * 4);
    EXPECT_TRUE(square_wave_quiet(wave));
    EXPECT_LT(std::fabs(square_wave_next(wave, 0)), 1e-6f);
}

}  // namespace
