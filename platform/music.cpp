// The PC speaker: the PLAY music macro language turned into tones and rests,
// TONE in clock ticks and the warning BEEP. The back end plays the notes and
// returns once they have been heard.
#include <cctype>
#include <cmath>

#include "platform/backend.h"

namespace {

struct PlayState {
    int octave = 4;
    int length = 4;
    int tempo = 120;
    double sounding = 7.0 / 8.0;  // MN
};

// Note k (C = 0 ... B = 11) of octave o; octave 2 holds A = 440 Hz.
double note_frequency(int semitones_from_o0_c) {
    return 440.0 * std::pow(2.0, (semitones_from_o0_c - 33) / 12.0);
}

constexpr int MAX_DOTS = 8;

struct Reader {
    const std::string& text;
    size_t at = 0;

    void skip_blanks() {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    bool more() {
        skip_blanks();
        return at < text.size();
    }
    char next() { return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at++]))); }
    char peek() {
        skip_blanks();
        return at < text.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[at]))) : '\0';
    }
    // A decimal number, or -1 when none follows.
    int number() {
        skip_blanks();
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return -1;
        long value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            if (value < 100000) value = value * 10 + (text[at] - '0');
            ++at;
        }
        return static_cast<int>(value);
    }
    // Each dot stretches the note by half again, up to the eighth: a run of
    // dots would otherwise make a note no clock can hold. Further dots are
    // passed over.
    double dots() {
        double factor = 1.0;
        for (int n = 0; peek() == '.'; ++n) {
            ++at;
            if (n < MAX_DOTS) factor *= 1.5;
        }
        return factor;
    }
};

// A note or pause of length L at tempo T fills 240 / (T x L) seconds.
double slot_ms(const PlayState& state, int length) { return 240000.0 / (state.tempo * length); }

void sound(std::vector<Note>& notes, const PlayState& state, double frequency, double ms) {
    const double on = ms * state.sounding;
    notes.push_back({frequency, on});
    if (ms - on > 0) notes.push_back({0.0, ms - on});
}

}  // namespace

std::vector<Note> parse_play(const std::string& music) {
    static constexpr int SEMITONE[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::vector<Note> notes;
    PlayState state;
    Reader in{music};
    while (in.more()) {
        const char command = in.next();
        if (command >= 'A' && command <= 'G') {
            int k = SEMITONE[command - 'A'];
            const char accidental = in.peek();
            if (accidental == '#' || accidental == '+') {
                ++k;
                ++in.at;
            } else if (accidental == '-') {
                --k;
                ++in.at;
            }
            int length = in.number();
            if (length < 1 || length > 64) length = state.length;
            const double ms = slot_ms(state, length) * in.dots();
            sound(notes, state, note_frequency(12 * state.octave + k), ms);
        } else if (command == 'N') {
            const int n = in.number();
            const double ms = slot_ms(state, state.length) * in.dots();
            if (n < 0 || n > 84) continue;
            if (n == 0)
                notes.push_back({0.0, ms});
            else
                sound(notes, state, note_frequency(n - 1), ms);  // N1 is the C of octave 0
        } else if (command == 'P') {
            const int n = in.number();
            const double factor = in.dots();
            if (n >= 1 && n <= 64) notes.push_back({0.0, slot_ms(state, n) * factor});
        } else if (command == 'O') {
            const int n = in.number();
            if (n >= 0 && n <= 6) state.octave = n;
        } else if (command == '>') {
            if (state.octave < 6) ++state.octave;
        } else if (command == '<') {
            if (state.octave > 0) --state.octave;
        } else if (command == 'L') {
            const int n = in.number();
            if (n >= 1 && n <= 64) state.length = n;
        } else if (command == 'T') {
            const int n = in.number();
            if (n >= 32 && n <= 255) state.tempo = n;
        } else if (command == 'M') {
            const char style = in.more() ? in.next() : '\0';
            if (style == 'N') state.sounding = 7.0 / 8.0;
            if (style == 'L') state.sounding = 1.0;
            if (style == 'S') state.sounding = 3.0 / 4.0;
            // MF and MB: every sound blocks until heard, foreground or not.
        } else if (command == 'X') {
            // A sub-string held in a variable: there are no variables here,
            // so the name and its ";" are passed over.
            while (in.at < music.size() && music[in.at] != ';') ++in.at;
        }
        // Anything else (";" between commands, stray characters) is passed over.
    }
    return notes;
}

void PLAYMUSIC(const std::string& music) {
    const std::vector<Note> notes = parse_play(music);
    if (!notes.empty()) backend_play(notes);
}

void TONE(double frequency, double ticks) {
    if (!(ticks > 0)) return;
    backend_play({{frequency > 0 ? frequency : 0.0, ticks * TICK_MS}});
}

void BEEP() { backend_play({{800.0, 250.0}}); }
