// The speaker's square wave, sample by sample.
#include "platform/sound.h"

#include <cmath>

namespace {

// The high-pass lifts each edge of a low note by up to the step itself, so
// the wave's peaks stay near half of full scale and never clip.
constexpr double LEVEL = 0.35;
constexpr double HIGH_PASS_HZ = 120.0;
constexpr double LOW_PASS_HZ = 4500.0;
// Long enough for the filters to settle after the last edge.
constexpr double SETTLE_MS = 30.0;

// Correction of a unit step at phase t (0-1) for a phase increment dt.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double filter(SquareWave& w, double x) {
    w.hp_out = w.hp_gain * (w.hp_out + x - w.hp_last_in);
    w.hp_last_in = x;
    const double y = w.lp_b0 * w.hp_out + w.lp_b1 * w.lp_x1 + w.lp_b2 * w.lp_x2 - w.lp_a1 * w.lp_y1 - w.lp_a2 * w.lp_y2;
    w.lp_x2 = w.lp_x1;
    w.lp_x1 = w.hp_out;
    w.lp_y2 = w.lp_y1;
    w.lp_y1 = y;
    return y;
}

}  // namespace

void square_wave_start(SquareWave& w, double rate) {
    w = SquareWave{};
    w.rate = rate;
    const double rc = 1.0 / (2.0 * M_PI * HIGH_PASS_HZ);
    w.hp_gain = rc / (rc + 1.0 / rate);
    // Butterworth low-pass of second order.
    const double omega = 2.0 * M_PI * LOW_PASS_HZ / rate;
    const double alpha = std::sin(omega) / (2.0 * M_SQRT1_2);
    const double c = std::cos(omega), a0 = 1.0 + alpha;
    w.lp_b0 = (1.0 - c) / 2.0 / a0;
    w.lp_b1 = (1.0 - c) / a0;
    w.lp_b2 = w.lp_b0;
    w.lp_a1 = -2.0 * c / a0;
    w.lp_a2 = (1.0 - alpha) / a0;
}

float square_wave_next(SquareWave& w, double frequency) {
    double x = 0;
    if (frequency > 0) {
        const double dt = frequency / w.rate;
        if (dt < 0.5) {
            double square = w.phase < 0.5 ? 1.0 : -1.0;
            square += blep(w.phase, dt);
            square -= blep(std::fmod(w.phase + 0.5, 1.0), dt);
            x = LEVEL * square;
        }
        w.phase += dt;
        if (w.phase >= 1.0) w.phase -= 1.0;
    }
    return static_cast<float>(filter(w, x));
}

bool square_wave_quiet(const SquareWave& w) {
    return std::fabs(w.hp_out) + std::fabs(w.hp_last_in) + std::fabs(w.lp_y1) + std::fabs(w.lp_y2) < 1e-6;
}

double speaker_frequency(double f) {
    if (f <= 0) return 0;
    const double divisor = std::round(PIT_HZ / f);
    return divisor < 1 ? 0 : PIT_HZ / divisor;
}

void square_wave_skip(SquareWave& w, int64_t samples) {
    for (int64_t i = 0; i < samples && !square_wave_quiet(w); ++i) square_wave_next(w, 0);
}

int square_wave_render(SquareWave& w, const std::vector<Note>& notes, std::vector<float>& samples) {
    samples.clear();
    double elapsed = 0;
    int64_t from = 0;
    for (const Note& n : notes) {
        elapsed += std::max(0.0, n.ms);
        const int64_t to = std::llround(elapsed * w.rate / 1000.0);
        const double f = speaker_frequency(n.frequency);
        square_wave_new_tone(w);
        for (int64_t i = from; i < to; ++i) samples.push_back(square_wave_next(w, f));
        from = std::max(from, to);
    }
    // The settling goes on a copy: the next sound starts from the end of
    // the notes, with the silence between passed through first.
    SquareWave after = w;
    const int settle = static_cast<int>(std::llround(SETTLE_MS * w.rate / 1000.0));
    for (int i = 0; i < settle; ++i) samples.push_back(square_wave_next(after, 0));
    return settle;
}
