// The PC speaker's sound as samples: a square wave at the pitch the timer
// chip could make, built from band-limited steps so that high notes do not
// whistle, softened by a gentle high-pass and low-pass like a small
// speaker, its peaks at about half of full scale. Shared by the back ends
// that play sound (the window's audio device, the page's audio).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"

// The wave's state, carried from one sample to the next (and from one sound
// to the next, so that a sound that follows another at once has no click).
struct SquareWave {
    double rate = 48000;  // samples a second
    double phase = 0;
    double hp_gain = 0, hp_last_in = 0, hp_out = 0;
    double lp_b0 = 0, lp_b1 = 0, lp_b2 = 0, lp_a1 = 0, lp_a2 = 0;
    double lp_x1 = 0, lp_x2 = 0, lp_y1 = 0, lp_y2 = 0;
};

// The wave at rest (silent, its filters settled) at that rate.
void square_wave_start(SquareWave& wave, double rate);
// A new tone starts its wave from the beginning of a cycle.
inline void square_wave_new_tone(SquareWave& wave) { wave.phase = 0; }
// The next sample of a tone of that frequency (0: silence).
float square_wave_next(SquareWave& wave, double frequency);
// The filters have settled: silence from here on is all zeros.
bool square_wave_quiet(const SquareWave& wave);
// The pitch the speaker really gave: the timer divides its clock by a
// whole number.
double speaker_frequency(double frequency);

// Silence of that many samples passed through the wave (the filters
// settling), nothing kept.
void square_wave_skip(SquareWave& wave, int64_t samples);
// The notes one after another into samples (each boundary rounded from the
// running total, so that the whole lasts its exact length), then the
// filters' settling in silence, which the next sound replaces when it
// comes sooner. The wave is left as at the end of the notes; the answer is
// how many of the samples are that settling.
int square_wave_render(SquareWave& wave, const std::vector<Note>& notes, std::vector<float>& samples);
