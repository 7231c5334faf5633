// The PC speaker's sound as samples, for every back end that plays it: each
// tone a square wave at the pitch the timer chip could make, built from
// band-limited steps so that high notes do not whistle, softened by a
// gentle high-pass and low-pass like a small speaker, its peaks at about
// half of full scale.
#include <cmath>

#include "platform/backend.h"

namespace {

// The high-pass lifts each edge of a low note by up to the step itself, so
// the wave's peaks stay near half of full scale and never clip.
constexpr double LEVEL = 0.35;
constexpr double HIGH_PASS_HZ = 120.0;
constexpr double LOW_PASS_HZ = 4500.0;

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

double filter(Speaker& s, double x) {
    s.hp_out = s.hp_gain * (s.hp_out + x - s.hp_last_in);
    s.hp_last_in = x;
    const double y = s.lp_b0 * s.hp_out + s.lp_b1 * s.lp_x1 + s.lp_b2 * s.lp_x2 - s.lp_a1 * s.lp_y1 - s.lp_a2 * s.lp_y2;
    s.lp_x2 = s.lp_x1;
    s.lp_x1 = s.hp_out;
    s.lp_y2 = s.lp_y1;
    s.lp_y1 = y;
    return y;
}

}  // namespace

double speaker_frequency(double f) {
    if (f <= 0) return 0;
    const double divisor = std::round(PIT_HZ / f);
    return divisor < 1 ? 0 : PIT_HZ / divisor;
}

void speaker_reset(Speaker& s) {
    s = Speaker{};
    const double rc = 1.0 / (2.0 * M_PI * HIGH_PASS_HZ);
    s.hp_gain = rc / (rc + 1.0 / SPEAKER_RATE);
    // Butterworth low-pass of second order.
    const double w = 2.0 * M_PI * LOW_PASS_HZ / SPEAKER_RATE;
    const double alpha = std::sin(w) / (2.0 * M_SQRT1_2);
    const double c = std::cos(w), a0 = 1.0 + alpha;
    s.lp_b0 = (1.0 - c) / 2.0 / a0;
    s.lp_b1 = (1.0 - c) / a0;
    s.lp_b2 = s.lp_b0;
    s.lp_a1 = -2.0 * c / a0;
    s.lp_a2 = (1.0 - alpha) / a0;
}

bool speaker_quiet(const Speaker& s) {
    return std::fabs(s.hp_out) + std::fabs(s.hp_last_in) + std::fabs(s.lp_y1) + std::fabs(s.lp_y2) < 1e-6;
}

void speaker_schedule(const std::vector<Note>& notes, int64_t start, std::deque<SpeakerSegment>& schedule) {
    // Boundaries are rounded from the running total, so that the whole
    // lasts its exact length.
    double elapsed = 0;
    int64_t from = start;
    for (const Note& n : notes) {
        elapsed += n.ms > 0 ? n.ms : 0.0;
        const int64_t to = start + std::llround(elapsed * SPEAKER_RATE / 1000.0);
        if (to > from) schedule.push_back({speaker_frequency(n.frequency), from, to});
        from = to;
    }
}

void speaker_render(Speaker& s, std::deque<SpeakerSegment>& schedule, int64_t at, float* out, int count) {
    for (int i = 0; i < count; ++i, ++at) {
        while (!schedule.empty() && schedule.front().end <= at) schedule.pop_front();
        double x = 0;
        if (!schedule.empty() && schedule.front().start <= at && schedule.front().frequency > 0) {
            const SpeakerSegment& segment = schedule.front();
            // Each tone starts its wave afresh, on a rising edge.
            if (s.phase_segment != segment.start) {
                s.phase_segment = segment.start;
                s.phase = 0;
            }
            const double dt = segment.frequency / SPEAKER_RATE;
            if (dt < 0.5) {
                double square = s.phase < 0.5 ? 1.0 : -1.0;
                square += blep(s.phase, dt);
                square -= blep(std::fmod(s.phase + 0.5, 1.0), dt);
                x = LEVEL * square;
            }
            s.phase += dt;
            if (s.phase >= 1.0) s.phase -= 1.0;
        }
        out[i] = static_cast<float>(filter(s, x));
    }
}
