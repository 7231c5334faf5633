// The game in a web page: the screen in a canvas, the keys of the page, the
// clock, the waits, the speaker through the page's audio, the printer
// through the browser's print dialog, and the player's files kept in the
// browser's storage. The page's own script (platform/web/library.js) does
// what only the browser can; this file decides when.
//
// Where the game waits it sleeps in the browser's event loop: a wait for a
// key runs nothing until a key, the page's close or the wait's own deadline
// comes. A keyboard poll never sleeps; work that polls between its steps
// (the custom word search) runs at full speed and hands the browser control
// every few milliseconds, so that the page takes keys and draws.
//
// A test may drive the page instead of a player (the page's test hook): the
// keys then come from a key script on the virtual clock of the scripted
// runner, at the same polls as there, so that the page draws the runner's
// screens, plays its sounds and prints its lines; everything else (the
// canvas, the files and their storage, the sound, the printout) is the
// player's page as it is.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/headless/scripted.h"
#include "platform/web/web_backend.h"

extern "C" {
// platform/web/library.js
void lexaton_web_wait(double ms, int keys_wake);
void lexaton_web_yield();
void lexaton_web_present(const uint8_t* rgba, int x, int y, int w, int h);
int lexaton_web_store(const char* name, const char* bytes, int length);
int lexaton_web_forget(const char* name);
int lexaton_web_lock_state();
int lexaton_web_can_print();
void lexaton_web_print(const char* text, int length);
double lexaton_web_sound_rate(double rate);
double lexaton_web_sound(const float* samples, int count, int tail);
char* lexaton_web_test_script();
void lexaton_web_test_shot(const char* name, double polls, double last_poll_ms);
void lexaton_web_test_log(int which, const char* line, int length);
void lexaton_web_ended(int status);
double lexaton_web_sound_gap();
}

namespace {

// The browser gets control at least this often while the game works.
constexpr double YIELD_MS = 4;
// A new picture reaches the canvas at most this often while the game
// sleeps (one frame at 60 Hz), or works between its keyboard polls (the
// custom word search, whose words come faster than anyone reads them: each
// picture the browser draws is time the search does not get); a wait for a
// key shows it at once.
constexpr double FRAME_MS = 1000.0 / 60;
constexpr double WORKING_FRAME_MS = 50;
constexpr int MOST_RECTS = 16;
// The logs a test reads: the tones and rests, the printed lines.
constexpr int SOUND_LOG = 0, PRINTER_LOG = 1;

bool scripted = false;  // a test drives the page
bool page_closing = false;
// The keyboard polls of work between its steps (not of waits for a key),
// and when the last one came: a test's measure of the custom word search,
// which polls once a candidate.
double work_polls = 0;
double last_work_poll_ms = 0;
PrinterState printer_state = PrinterState::Ready;  // the test's printer

double last_yield = 0;
double last_present = -1e9;
uint64_t presented_generation = 0;
bool picture_stale = true;  // nothing presented yet
std::vector<uint32_t> screen(PAGE_BYTES), sent(PAGE_BYTES);
std::vector<uint8_t> rgba(PAGE_BYTES * 4);

// The lines of the printout under way, up to its form feed.
std::string printout;

double now_ms() { return emscripten_get_now(); }

void present() {
    presented_generation = display_generation();
    render_display(screen.data());
    ScreenRect rects[MOST_RECTS];
    const int count = screen_areas(picture_stale, sent.data(), screen.data(), rects, MOST_RECTS);
    for (int i = 0; i < count; ++i) {
        const ScreenRect& r = rects[i];
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint32_t p = screen[static_cast<size_t>(y * SCREEN_W + x)];
                uint8_t* to = &rgba[static_cast<size_t>(y * SCREEN_W + x) * 4];
                to[0] = static_cast<uint8_t>(p >> 16);
                to[1] = static_cast<uint8_t>(p >> 8);
                to[2] = static_cast<uint8_t>(p);
                to[3] = 255;
            }
        lexaton_web_present(rgba.data(), r.x, r.y, r.w, r.h);
    }
    sent.swap(screen);
    picture_stale = false;
    last_present = now_ms();
}

bool picture_changed() { return picture_stale || display_generation() != presented_generation; }

// The browser's turn: its events (keys, the close) are taken in meanwhile.
void hand_over() {
    if (picture_changed() && now_ms() - last_present >= WORKING_FRAME_MS) present();
    lexaton_web_yield();
    last_yield = now_ms();
}

// The script's lines at a poll that finds no key; when it has run out the
// test closes the game, as the runner does, and again whenever the game
// stayed after a close.
void take_script_lines() {
    const ScriptState state = scripted_take_lines();
    if (state == ScriptState::JustEnded || (state == ScriptState::Ended && !close_requested())) request_close();
}

void test_shot(const std::string& name) {
    present();
    lexaton_web_test_shot(name.c_str(), work_polls, last_work_poll_ms);
}

// A poll of the test's: the script's lines, a millisecond of its clock.
void scripted_poll() {
    take_script_lines();
    scripted_advance_ms(1.0);
    if (now_ms() - last_yield >= YIELD_MS) hand_over();
}

void test_printer(PrinterState state) { printer_state = state; }

// A power cut in the middle of the game: nothing more happens, nothing is
// written; the page stays as it was.
void test_kill() {
    lexaton_web_ended(137);
    for (;;) lexaton_web_wait(-1, 0);
}

// The speaker's voice, kept from one sound to the next so that a sound
// that follows another at once goes on as one wave, without a click; its
// samples counted on the page's time line of sound since the voice was
// last at rest.
Speaker speaker;
std::deque<SpeakerSegment> speaker_segments;
int64_t speaker_at = 0;
// After a sound's notes, the filters ring out for this long; the next
// sound, when it comes sooner, takes over from the same moment.
constexpr int SETTLE_SAMPLES = SPEAKER_RATE * 30 / 1000;

// The samples of the notes, and after them the ringing out (the last
// SETTLE_SAMPLES), for a sound starting gap samples after the last one
// ended (-1: a first sound, or one long after the last).
std::vector<float> speaker_samples(const std::vector<Note>& notes, double gap) {
    std::vector<float> samples;
    if (gap < 0) {
        speaker_reset(speaker);
        speaker_segments.clear();
        speaker_at = 0;
    } else if (gap > 0) {
        // The silence between passes through the voice first.
        const int64_t silence = static_cast<int64_t>(gap);
        samples.resize(static_cast<size_t>(std::min<int64_t>(silence, SETTLE_SAMPLES)));
        speaker_render(speaker, speaker_segments, speaker_at, samples.data(), static_cast<int>(samples.size()));
        speaker_at += silence;
    }
    speaker_schedule(notes, speaker_at, speaker_segments);
    const int64_t end = speaker_segments.empty() ? speaker_at : speaker_segments.back().end;
    const int count = static_cast<int>(end - speaker_at);
    samples.assign(static_cast<size_t>(count + SETTLE_SAMPLES), 0.0f);
    speaker_render(speaker, speaker_segments, speaker_at, samples.data(), count);
    speaker_at = end;
    // The ringing out goes on a copy: the next sound starts from the end of
    // the notes.
    Speaker after = speaker;
    std::deque<SpeakerSegment> none;
    speaker_render(after, none, end, samples.data() + count, SETTLE_SAMPLES);
    return samples;
}

}  // namespace

extern "C" {

// Where the page puts a key event's code and key (32 bytes each, UTF-8)
// for lexaton_web_key.
EMSCRIPTEN_KEEPALIVE char* lexaton_web_key_text() {
    static char text[64];
    return text;
}

// A key of the page (platform/web/library.js): true when the game took it,
// so that the browser does nothing more with it (no scrolling, none of its
// own shortcuts).
EMSCRIPTEN_KEEPALIVE int lexaton_web_key(const char* code, const char* key, int shift, int ctrl, int alt,
                                         int caps, int num) {
    set_host_locks(caps != 0, num != 0);
    const PcKey pc = web_pc_key(code, key);
    if (pc == PcKey::None) return 0;
    if (scripted) return 1;  // the script gives the keys
    KeyMods mods;
    mods.shift = shift != 0;
    mods.ctrl = ctrl != 0;
    mods.alt = alt != 0;
    key_press(pc, mods);  // repeats too, as the keyboard's typematic gave them
    return 1;
}

// The page is being closed: the close is delivered at the game's next
// poll, which comes at once (a sleep or a sound under way ends now: the
// page has no time for it).
EMSCRIPTEN_KEEPALIVE void lexaton_web_close() {
    page_closing = true;
    request_close();
}

}  // extern "C"

ClockReading backend_clock() { return scripted ? scripted_clock() : host_clock_reading(); }

void backend_idle_poll() {
    if (scripted) {
        ++work_polls;
        last_work_poll_ms = now_ms();
        scripted_poll();
        return;
    }
    if (now_ms() - last_yield >= YIELD_MS) hand_over();
}

void backend_wait_key(double ms) {
    if (scripted) {
        // As in the runner: a wait for a key is a poll that finds none.
        scripted_poll();
        return;
    }
    if (picture_changed()) present();
    lexaton_web_wait(ms < 0 ? -1 : ms, 1);
    last_yield = now_ms();
}

void backend_sleep(double ms) {
    if (scripted) {
        scripted_wait_begins();
        scripted_advance_ms(ms);
        if (now_ms() - last_yield >= YIELD_MS) hand_over();
        return;
    }
    const double end = now_ms() + (ms > 0 ? ms : 0);
    for (;;) {
        const double now = now_ms();
        if (picture_changed()) {
            if (now - last_present >= FRAME_MS) present();
        }
        double left = end - now;
        if (left <= 0 || page_closing) break;
        // A picture still to show comes at its frame, within the sleep.
        if (picture_changed()) left = std::min(left, std::max(1.0, last_present + FRAME_MS - now));
        lexaton_web_wait(left, 0);
    }
    last_yield = now_ms();
}

void backend_play(const std::vector<Note>& notes) {
    double total_ms = 0;
    for (const Note& n : notes) total_ms += std::max(0.0, n.ms);
    if (scripted) {
        scripted_wait_begins();
        for (const Note& note : notes) {
            if (!(note.ms > 0)) continue;
            const bool rest = !(note.frequency > 0);
            char line[96];
            const int n = std::snprintf(line, sizeof line, "%.2f %s %.2f %.2f", scripted_elapsed_ms(),
                                        rest ? "rest" : "tone", rest ? 0.0 : note.frequency, note.ms);
            lexaton_web_test_log(SOUND_LOG, line, n);
            scripted_advance_ms(note.ms);
        }
    }
    // The page may play sound only once the player has pressed a key; until
    // then (and wherever the browser has no audio) a sound lasts as long in
    // silence.
    double heard_ms = scripted ? 0 : total_ms;
    // The page's audio runs at the speaker's own rate.
    if (lexaton_web_sound_rate(SPEAKER_RATE) == SPEAKER_RATE) {
        const std::vector<float> samples = speaker_samples(notes, lexaton_web_sound_gap());
        const double until = lexaton_web_sound(samples.data(), static_cast<int>(samples.size()), SETTLE_SAMPLES);
        if (!scripted) heard_ms = until;
    }
    if (heard_ms > 0 && !page_closing) backend_sleep(heard_ms);
}

bool backend_print_line(const std::string& text) {
    const bool ends = text.find('\f') != std::string::npos;
    if (scripted) {
        if (printer_state == PrinterState::Refusing) return !ends;
        lexaton_web_test_log(PRINTER_LOG, text.data(), static_cast<int>(text.size()));
    }
    printout += text;
    printout += '\n';
    if (!ends) return true;
    std::string job;
    job.swap(printout);
    lexaton_web_print(job.data(), static_cast<int>(job.size()));
    return true;
}

bool backend_printer_ready(int port) {
    if (port != 1) return false;
    if (scripted && printer_state == PrinterState::Offline) return false;
    return lexaton_web_can_print() != 0;
}

void backend_file_change(const char*, const std::string&) {}

// The player's files live in the browser's storage: each file the game has
// replaced goes there whole, in one step that the browser finishes or
// leaves undone, before the game goes on; a file removed goes from there.
// A store the browser refused for want of room (its quota) is a full disk.
bool backend_file_done(const std::string& name, FileError& error) {
    std::string bytes;
    FileError read_error{};
    int kept = 0;  // 1 kept, 0 refused, -1 refused for want of room
    if (file_read_all(name, size_t{64} << 20, bytes, read_error))
        kept = lexaton_web_store(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    else if (read_error == FileError::NotFound)
        kept = lexaton_web_forget(name.c_str());
    if (kept > 0) return true;
    error = kept < 0 ? FileError::DiskFull : FileError::DiskError;
    return false;
}

// One game at a time for the site's store of player files: the page took
// the browser's lock on it before the game started, or found another page
// holding it. A browser without such locks plays unguarded.
bool backend_folder_lock(const std::string&, FileError& error) {
    error = FileError::None;
    const int state = lexaton_web_lock_state();
    if (state > 0) return true;
    if (state == 0) {
        error = FileError::Busy;
        return false;
    }
    error = FileError::NotSupported;
    return true;
}

void backend_fatal_end() {
    key_buffer_clear();
    picture_stale = true;
    while (!scripted && !close_requested() && key_buffer_empty()) backend_wait_key(-1);
    platform_exit(FATAL_EXIT_STATUS);
}

bool platform_start(int, char**) {
    set_host_locks(false, true);  // Num Lock on until the first key tells
    if (char* text = lexaton_web_test_script()) {
        std::vector<ScriptLine> lines;
        std::string error;
        const bool parsed = parse_script(text, lines, error);
        std::free(text);
        if (!parsed) {
            host_message("LEXATON: the test's script: " + error);
            return false;
        }
        scripted = true;
        scripted_reset();
        scripted_outputs(ScriptedOutputs{test_shot, test_printer, test_kill});
        scripted_load(std::move(lines));
    }
    last_yield = now_ms();
    return true;
}

void platform_exit(int status) {
    if (scripted) scripted_end_shots();
    if (!printout.empty()) {
        std::string job;
        job.swap(printout);
        lexaton_web_print(job.data(), static_cast<int>(job.size()));
    }
    if (picture_changed()) present();
    lexaton_web_ended(status);
    // The game is over; the page stays, with nothing running.
    for (;;) lexaton_web_wait(-1, 0);
}
