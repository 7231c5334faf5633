// The PC speaker on the sound device: the samples are the shared speaker's
// (platform/speaker.cpp), handed to the device as it asks for them. Every
// sound blocks until it has been heard; without an audio device the
// program waits just as long in silence.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int RATE = SPEAKER_RATE;
constexpr int BUFFER_SAMPLES = 512;
// Silence handed to the device for this long after the last sound, its
// filters' ring included: whatever the sound server still held of the
// sound has been heard, and the device can go.
constexpr auto REST_AFTER = std::chrono::milliseconds(50);
// A device that asks for nothing more after a sound (a sound server whose
// sink sleeps between ticks of its own) rests this long after the sound
// was heard all the same; what it had not yet taken of it is dropped.
constexpr auto REST_AT_LATEST = std::chrono::milliseconds(500);

SDL_AudioDeviceID device = 0;
int device_samples = BUFFER_SAMPLES;  // one buffer of the device
SDL_AudioSpec device_spec{};          // what the device was opened with
bool resting = false;                 // the device let go while nothing plays
uint64_t rests = 0;                   // times it was
bool playing = false;                 // a sound is being played
// The device is let go on a thread of its own: the sound library's close
// waits until the sound server next asks for samples, a buffer's time with
// a sound card but up to seconds with a server whose sink sleeps.
std::thread letting_go;
std::atomic<bool> let_go{true};

// Shared with the audio thread, under the device lock.
std::deque<SpeakerSegment> schedule;  // in samples from the opening of the device
int64_t produced = 0;          // samples handed to the device so far
int64_t chunk_start = 0;       // the first sample of the latest buffer
SteadyClock::time_point chunk_time;  // when that buffer was asked for
bool chunk_seen = false;
bool quiet = false;                  // the buffers since quiet_since were silence
SteadyClock::time_point quiet_since;
// The first and the last sample of the latest sound, until a buffer holds
// each, and when the buffer that held it was asked for, plus its place in it.
int64_t first_sample = -1, last_sample = -1;
SteadyClock::time_point first_sample_time, last_sample_time;

// The audio thread's own state.
Speaker speaker;

SteadyClock::duration samples_to_time(double samples) {
    return std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(samples / RATE));
}

void fill(void*, Uint8* stream, int bytes) {
    float* out = reinterpret_cast<float*>(stream);
    int n = bytes / static_cast<int>(sizeof(float));
    chunk_start = produced;
    chunk_time = SteadyClock::now();
    chunk_seen = true;
    for (auto [sample, at] : {std::pair{&first_sample, &first_sample_time}, std::pair{&last_sample, &last_sample_time}}) {
        if (*sample < 0 || *sample >= produced + n) continue;
        *at = chunk_time + samples_to_time(double(*sample - produced));
        *sample = -1;
    }
    if (schedule.empty() && speaker_quiet(speaker)) {
        std::memset(stream, 0, bytes);
        produced += n;
        if (!quiet) quiet_since = chunk_time;
        quiet = true;
        return;
    }
    quiet = false;
    speaker_render(speaker, schedule, produced, out, n);
    produced += n;
}

bool any_driver = false;  // the window's tests take the disk driver as a device

// The device opened with the audio format asked for, paused, from its first sample in
// silence; false when it cannot be.
bool start_device() {
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &device_spec, &have, 0);
    if (!device) return false;
    device_samples = have.samples > 0 ? have.samples : BUFFER_SAMPLES;
    schedule.clear();
    produced = chunk_start = 0;
    chunk_seen = quiet = false;
    first_sample = last_sample = -1;
    speaker_reset(speaker);
    return true;
}

bool open_device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    // These drivers play nothing anyone hears, and at no steady pace.
    if (!driver || (!any_driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0))) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return true;  // asked for by name: no need to say so
    }
    device_spec = SDL_AudioSpec{};
    device_spec.freq = RATE;
    device_spec.format = AUDIO_F32SYS;
    device_spec.channels = 1;
    device_spec.samples = BUFFER_SAMPLES;
    device_spec.callback = fill;
    if (!start_device()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool tried = false;  // opening was tried since the last close
SteadyClock::time_point last_used;

}  // namespace

bool sdl_sound_is_open() { return device != 0 || resting; }
SteadyClock::time_point sdl_sound_last_used() { return last_used; }
bool sdl_sound_is_resting() { return resting; }
uint64_t sdl_sound_rests() { return rests; }
void sdl_sound_take_any_driver() { any_driver = true; }

void sdl_sound_taken(SteadyClock::time_point& first, SteadyClock::time_point& last) {
    if (device) SDL_LockAudioDevice(device);
    first = first_sample_time;
    last = last_sample_time;
    if (device) SDL_UnlockAudioDevice(device);
}

// An open device, even one that plays only silence, wakes the program for
// every buffer (hundreds of times a second through a sound server): once
// all it played has been heard it goes, and the next sound opens it again,
// which takes a millisecond or two and is heard no later than a sound that
// waits for the next buffer of an open device. The connection to the
// sound system stays until the long rest (sdl_sound_close).
SteadyClock::duration sdl_sound_rest(SteadyClock::time_point now) {
    if (!device) return {};
    // During a sound, or while the device before is still being let go:
    // looked at again a few buffers on.
    if (playing || (letting_go.joinable() && !let_go)) return REST_AFTER;
    SDL_LockAudioDevice(device);
    const bool silent = schedule.empty() && quiet;
    const auto since = quiet_since;
    SDL_UnlockAudioDevice(device);
    const auto rest_at = silent ? std::min(since + REST_AFTER, last_used + REST_AT_LATEST) : last_used + REST_AT_LATEST;
    if (now < rest_at) return std::min<SteadyClock::duration>(rest_at - now, REST_AFTER);
    if (letting_go.joinable()) letting_go.join();
    let_go = false;
    letting_go = std::thread([id = device] {
        SDL_CloseAudioDevice(id);
        let_go = true;
    });
    device = 0;
    resting = true;
    ++rests;
    return {};
}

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
    if (device) last_used = SteadyClock::now();
}

// Also when the game has waited long for a key: the connection to the
// sound system goes too, and the next long wait or sound opens it again.
void sdl_sound_close() {
    if (letting_go.joinable()) letting_go.join();
    if (!device && !resting) return;
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    resting = false;
    tried = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void backend_play(const std::vector<Note>& notes) {
    sdl_sound_open();
    bool woken = false;
    if (resting) {
        const int saved = sdl_mute_stderr();
        woken = start_device();  // or this sound waits its time in silence
        resting = !woken;
        sdl_restore_stderr(saved);
    }
    double total_ms = 0;
    for (const Note& n : notes) total_ms += std::max(0.0, n.ms);
    auto begun = SteadyClock::now();
    if (!device) {
        sdl_wait_until(begun + std::chrono::duration_cast<SteadyClock::duration>(
                                   std::chrono::duration<double, std::milli>(total_ms)));
        return;
    }
    // The notes follow whatever is still to be played, or start with the
    // next buffer.
    SDL_LockAudioDevice(device);
    const int64_t start = schedule.empty() ? produced : std::max(produced, schedule.back().end);
    first_sample = start;
    const int64_t end = start + std::llround(total_ms * RATE / 1000.0);
    speaker_schedule(notes, start, schedule);
    last_sample = end - 1;
    SDL_UnlockAudioDevice(device);
    // A device woken for this sound starts with it, in its first buffer:
    // some sound servers ask for the next one only much later.
    if (woken) SDL_PauseAudioDevice(device, 0);

    // A buffer handed to the device is heard one buffer later. The moment
    // the last sample is heard is reckoned from the latest buffer asked for.
    const auto latency = samples_to_time(device_samples);
    playing = true;
    // A device that has not taken the whole sound a fifth of a second past
    // its length (a sound server whose sink sleeps, which asks again only
    // after seconds) holds the game no longer: the next sound follows it.
    const auto give_up = begun + std::chrono::milliseconds(static_cast<int64_t>(total_ms) + 200);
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
            playing = false;
            return;
        }
        sdl_wait_until(std::min({heard, now + std::chrono::milliseconds(20), give_up}));
    }
}
