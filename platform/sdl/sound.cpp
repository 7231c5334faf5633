// The PC speaker through the audio device: the square wave of
// platform/sound.h, played from a schedule of tones. Every sound blocks
// until it has been heard; without an audio device the program waits just
// as long in silence.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sound.h"

namespace {

constexpr int RATE = 48000;
constexpr int BUFFER_SAMPLES = 512;
// A stretch of the sound, in samples counted from the opening of the
// device; frequency 0 is silence.
struct Segment {
    double frequency;
    int64_t start, end;
};

SDL_AudioDeviceID device = 0;
int device_samples = BUFFER_SAMPLES;  // one buffer of the device

// Shared with the audio thread, under the device lock.
std::deque<Segment> schedule;
int64_t produced = 0;          // samples handed to the device so far
int64_t chunk_start = 0;       // the first sample of the latest buffer
SteadyClock::time_point chunk_time;  // when that buffer was asked for
bool chunk_seen = false;

// The audio thread's own: the wave, and the segment its tone belongs to.
SquareWave wave;
int64_t phase_segment = -1;  // start of the segment the phase belongs to

void fill(void*, Uint8* stream, int bytes) {
    float* out = reinterpret_cast<float*>(stream);
    int n = bytes / static_cast<int>(sizeof(float));
    chunk_start = produced;
    chunk_time = SteadyClock::now();
    chunk_seen = true;
    if (schedule.empty() && square_wave_quiet(wave)) {
        std::memset(stream, 0, bytes);
        produced += n;
        return;
    }
    for (int i = 0; i < n; ++i) {
        int64_t at = produced + i;
        while (!schedule.empty() && schedule.front().end <= at) schedule.pop_front();
        double frequency = 0;
        if (!schedule.empty() && schedule.front().start <= at && schedule.front().frequency > 0) {
            const Segment& s = schedule.front();
            if (phase_segment != s.start) {
                phase_segment = s.start;
                square_wave_new_tone(wave);
            }
            frequency = s.frequency;
        }
        out[i] = square_wave_next(wave, frequency);
    }
    produced += n;
}

SteadyClock::duration samples_to_time(double samples) {
    return std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(samples / RATE));
}

bool open_device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    // These drivers play nothing anyone hears, and at no steady pace.
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return true;  // asked for by name: no need to say so
    }
    SDL_AudioSpec want{};
    want.freq = RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = BUFFER_SAMPLES;
    want.callback = fill;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_samples = have.samples > 0 ? have.samples : BUFFER_SAMPLES;
    // A device opened again starts from its first sample, in silence.
    schedule.clear();
    produced = chunk_start = 0;
    chunk_seen = false;
    phase_segment = -1;
    square_wave_start(wave, RATE);
    return true;
}

bool tried = false;  // opening was tried since the last close
SteadyClock::time_point last_used;

}  // namespace

bool sdl_sound_is_open() { return device != 0; }
SteadyClock::time_point sdl_sound_last_used() { return last_used; }

void sdl_sound_open() {
    if (tried) return;
    tried = true;
    // The sound libraries report their probing on standard error (ALSA's
    // "cannot find card" and the like, eight lines or more on a machine
    // without a sound card): the game says itself, in one line, when it
    // plays without sound.
    static bool said = false;
    const int saved = sdl_mute_stderr();
    const bool opened = open_device();
    sdl_restore_stderr(saved);
    if (!opened && !said) std::fprintf(stderr, "LEXATON: no sound device: the game plays without sound\n");
    said = said || !opened;
    if (!device) return;
    last_used = SteadyClock::now();
    SDL_PauseAudioDevice(device, 0);
}

// Also when the game has waited long for a key: the next long wait or
// sound opens the device again.
void sdl_sound_close() {
    if (!device) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    tried = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void backend_play(const std::vector<Note>& notes) {
    sdl_sound_open();
    double total_ms = 0;
    for (const Note& n : notes) total_ms += std::max(0.0, n.ms);
    auto begun = SteadyClock::now();
    if (!device) {
        sdl_wait_until(begun + std::chrono::duration_cast<SteadyClock::duration>(
                                   std::chrono::duration<double, std::milli>(total_ms)));
        return;
    }
    // The notes follow whatever is still to be played, or start with the
    // next buffer. Boundaries are rounded from the running total, so that
    // the whole lasts its exact length.
    SDL_LockAudioDevice(device);
    int64_t start = schedule.empty() ? produced : std::max(produced, schedule.back().end);
    double elapsed = 0;
    int64_t from = start;
    for (const Note& n : notes) {
        elapsed += std::max(0.0, n.ms);
        int64_t to = start + std::llround(elapsed * RATE / 1000.0);
        if (to > from) schedule.push_back({speaker_frequency(n.frequency), from, to});
        from = to;
    }
    int64_t end = from;
    SDL_UnlockAudioDevice(device);

    // A buffer handed to the device is heard one buffer later. The moment
    // the last sample is heard is reckoned from the latest buffer asked for.
    const auto latency = samples_to_time(device_samples);
    const auto give_up = begun + std::chrono::milliseconds(static_cast<int64_t>(total_ms) + 1000);
    // A device that takes buffers faster than it plays them (a null sink)
    // would make the reckoning above come out early: a sound never ends
    // before its own length has passed.
    const auto full_length = begun + std::chrono::duration_cast<SteadyClock::duration>(
                                         std::chrono::duration<double, std::milli>(total_ms));
    for (;;) {
        SDL_LockAudioDevice(device);
        bool seen = chunk_seen;
        int64_t base = chunk_start, done = produced;
        auto base_time = chunk_time;
        SDL_UnlockAudioDevice(device);
        auto now = SteadyClock::now();
        auto heard = seen ? base_time + latency + samples_to_time(double(end - base))
                          : now + latency + samples_to_time(double(end - start));
        if (done >= end || now >= give_up) {
            sdl_wait_until(std::max(std::min(heard, give_up), full_length));
            last_used = SteadyClock::now();
            return;
        }
        sdl_wait_until(std::min({heard, now + std::chrono::milliseconds(20), give_up}));
    }
}
