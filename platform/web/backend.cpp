// The game in a web page: the screen in a canvas, the keys of the page, the
// clock, the waits, the speaker through the page's audio, the printer
// through the browser's print dialog, and the player's files kept in the
// browser's storage. The page's own script (platform/web/page/*.js,
// reached through platform/web/library.js) does what only the browser
// can; this file decides when.
//
// Where the game waits it sleeps in the browser's event loop: a wait for a
// key runs nothing until a key, the page's close or the wait's own deadline
// comes. A keyboard poll never sleeps; work that polls between its steps
// (the custom word search) runs at full speed and hands the browser control
// every few milliseconds, so that the page takes keys and draws.
//
// A test may drive the page instead of a player: the calls of its test
// hook (test_hook.cpp, test_*) are where a test's page parts from a
// player's; on a player's page each does nothing.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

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
void lexaton_web_ended(int status);
void lexaton_web_typing(int open);
void lexaton_web_hints(const char* text);
double lexaton_web_sound_gap();
}

namespace {

// The browser gets control at least this often while the game works.
constexpr double YIELD_MS = 4;
constexpr int MOST_RECTS = 16;

bool page_closing = false;

double last_yield = 0;
// What the canvas shows; a changed picture reaches it as the one present
// policy of the back ends says (platform/backend.h).
Presented shown;
std::vector<uint32_t> screen(PAGE_BYTES), sent(PAGE_BYTES);
std::vector<uint8_t> rgba(PAGE_BYTES * 4);

// The lines of the printout under way, up to its form feed.
std::string printout;

double now_ms() { return emscripten_get_now(); }

void present() {
    render_display(screen.data());
    ScreenRect rects[MOST_RECTS];
    const int count = screen_areas(shown.stale, sent.data(), screen.data(), rects, MOST_RECTS);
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
    mark_presented(shown, now_ms());
}

void present_if_due(PresentMoment moment) {
    if (present_due_in(shown, moment, now_ms()) == 0) present();
}

// The browser's turn: its events (keys, the close) are taken in meanwhile.
void hand_over() {
    present_if_due(PresentMoment::Work);
    lexaton_web_yield();
    last_yield = now_ms();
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

void web_present() { present(); }

void web_hand_over_if_due() {
    if (now_ms() - last_yield >= YIELD_MS) hand_over();
}

extern "C" {

// Where the page puts a key event's code and key (32 bytes each, UTF-8)
// for lexaton_web_key.
EMSCRIPTEN_KEEPALIVE char* lexaton_web_key_text() {
    static char text[64];
    return text;
}

// A key of the page (platform/web/page/keys.js): true when the game took
// it, so that the browser does nothing more with it (no scrolling, none of
// its own shortcuts); a key the game never uses is left to the browser.
EMSCRIPTEN_KEEPALIVE int lexaton_web_key(const char* code, const char* key, int shift, int ctrl, int alt,
                                         int caps, int num) {
    set_host_locks(caps != 0, num != 0);
    const PcKey pc = web_pc_key(code, key);
    KeyMods mods;
    mods.shift = shift != 0;
    mods.ctrl = ctrl != 0;
    mods.alt = alt != 0;
    if (!web_key_is_the_games(pc, mods)) return 0;
    if (test_gives_keys()) return 1;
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

// A press (a tap, a click) at (x, y) of the picture on view, w x h CSS
// pixels (platform/web/page/pointer.js): true when something there took
// it, its keys now queued. A test's script gives the presses itself.
EMSCRIPTEN_KEEPALIVE int lexaton_web_press(double x, double y, double w, double h) {
    if (test_gives_keys()) return 0;
    return pointer_press_scaled(x, y, w, h) ? 1 : 0;
}

// A swipe or the wheel at (x, y) of the picture: lines towards the end of
// the list there (negative: its top).
EMSCRIPTEN_KEEPALIVE int lexaton_web_scroll(double x, double y, double w, double h, int lines) {
    if (test_gives_keys()) return 0;
    return pointer_scroll_scaled(x, y, w, h, lines) ? 1 : 0;
}

// The page is hidden or left for another address (kept in the browser's
// back-forward cache, which may throw it away unseen): the game saves what
// a close would at its next poll, which comes at once from a wait for a
// key or the work's hand-over to the browser, and goes on.
EMSCRIPTEN_KEEPALIVE void lexaton_web_hide() { request_hide(); }

}  // extern "C"

ClockReading backend_clock() {
    ClockReading reading;
    if (test_clock(reading)) return reading;
    return host_clock_reading();
}

namespace {
// The page told whether the line editor waits (its soft keyboard on view
// on a touch device), each time that changes.
bool typing_told = false;
void tell_typing() {
    if (text_entry_open() == typing_told) return;
    typing_told = text_entry_open();
    lexaton_web_typing(typing_told ? 1 : 0);
}

// The key hints on view ("<C>hoose Word", "(Y") and the roster's players
// ("1 = AB"), a line each, "X1 Y1 X2 Y2
// LABEL" in the screen's pixels: the page shows them again as buttons on a
// phone held upright. The latest drawing's first (a dialog's over the
// screen's), each drawing's in the order drawn. Told when the game waits
// for a key and they have changed.
std::string hints_told;
void tell_hints() {
    std::string text;
    std::vector<LiveTarget> live = live_press_targets();
    std::reverse(live.begin(), live.end());
    std::stable_sort(live.begin(), live.end(),
                     [](const LiveTarget& a, const LiveTarget& b) { return a.drawing > b.drawing; });
    for (auto it = live.begin(); it != live.end(); ++it) {
        const std::string& label = it->label;
        const bool player = label.size() > 4 && label[0] >= '1' && label[0] <= '8' && label.compare(1, 3, " = ") == 0;
        if (label.find('<') == std::string::npos && label != "(Y" && label != "/N)" && !player) continue;
        text += std::to_string(it->x1) + " " + std::to_string(it->y1) + " " + std::to_string(it->x2) + " " +
                std::to_string(it->y2) + " " + label + "\n";
    }
    if (text == hints_told) return;
    hints_told = text;
    lexaton_web_hints(text.c_str());
}
}  // namespace

void backend_idle_poll() {
    tell_typing();
    if (test_poll(true)) return;
    web_hand_over_if_due();
}

void backend_wait_key(double ms) {
    tell_typing();
    if (test_poll(false)) return;
    tell_hints();
    present_if_due(PresentMoment::WaitForKey);
    lexaton_web_wait(ms < 0 ? -1 : ms, 1);
    last_yield = now_ms();
}

void backend_sleep(double ms) {
    if (test_sleep(ms)) return;
    const double end = now_ms() + (ms > 0 ? ms : 0);
    for (;;) {
        present_if_due(PresentMoment::Sleep);
        const double now = now_ms();
        double left = end - now;
        if (left <= 0 || page_closing) break;
        // A picture still to show comes at its frame, within the sleep.
        const double due = present_due_in(shown, PresentMoment::Sleep, now);
        if (due >= 0) left = std::min(left, std::max(1.0, due));
        lexaton_web_wait(left, 0);
    }
    last_yield = now_ms();
}

void backend_play(const std::vector<Note>& notes) {
    // A test's clock has the notes' time passed at once.
    const bool timed = test_sound(notes);
    // The page may play sound only once the player has pressed a key; until
    // then (and wherever the browser has no audio) a sound lasts as long in
    // silence.
    double heard_ms = 0;
    for (const Note& n : notes) heard_ms += std::max(0.0, n.ms);
    // The page's audio runs at the speaker's own rate.
    if (lexaton_web_sound_rate(SPEAKER_RATE) == SPEAKER_RATE) {
        const std::vector<float> samples = speaker_samples(notes, lexaton_web_sound_gap());
        heard_ms = lexaton_web_sound(samples.data(), static_cast<int>(samples.size()), SETTLE_SAMPLES);
    }
    if (!timed && heard_ms > 0 && !page_closing) backend_sleep(heard_ms);
}

bool backend_print_line(const std::string& text) {
    const bool ends = text.find('\f') != std::string::npos;
    if (test_printer_refuses(text)) return !ends;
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
    if (test_printer_offline()) return false;
    return lexaton_web_can_print() != 0;
}

namespace {

// The most of a player's file the page reads back.
constexpr size_t MOST_FILE_BYTES = size_t{64} << 20;

// The file a replace or a remove is about to change, as it was: what the
// page's memory holds again when the browser will not keep the change.
struct Before {
    std::string name;
    bool had = false;
    std::string bytes;
};
Before before;

void keep_before(const std::string& name) {
    before.name = name;
    FileError error{};
    before.had = file_read_all(name, MOST_FILE_BYTES, before.bytes, error);
}

// A change the browser did not keep: the page's memory as it was before
// it, the file back whole, or gone again.
void before_kept_or_put_back(const std::string& name, bool kept) {
    const Before was = std::move(before);
    before = Before{};
    if (kept || was.name != name) return;
    if (!was.had) {
        std::remove(name.c_str());
        return;
    }
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(was.bytes.data(), 1, was.bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace

// The step that makes a replace or a remove (the rename over the file, its
// delete): what the file held is kept until the browser has the change.
void backend_file_change(const char* operation, const std::string& name) {
    const std::string op = operation;
    if (op == "rename") {
        const size_t arrow = name.find(" -> ");
        if (arrow != std::string::npos) keep_before(name.substr(arrow + 4));
    } else if (op == "delete") {
        keep_before(name);
    }
}

// The player's files live in the browser's storage: each file the game has
// replaced goes there whole, in one step that the browser finishes or
// leaves undone, before the game goes on; a file removed goes from there.
// A store the browser refused for want of room (its quota) is a full disk.
// A change the browser will not keep is undone in the page's memory too,
// as a disk that refuses a write leaves the old file: what the game reads
// next is what the store holds.
bool backend_file_done(const std::string& name, FileError& error) {
    std::string bytes;
    FileError read_error{};
    int kept = 0;  // 1 kept, 0 refused, -1 refused for want of room
    if (file_read_all(name, MOST_FILE_BYTES, bytes, read_error))
        kept = lexaton_web_store(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    else if (read_error == FileError::NotFound)
        kept = lexaton_web_forget(name.c_str());
    before_kept_or_put_back(name, kept > 0);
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
    shown.stale = true;
    while (!test_gives_keys() && !close_requested() && key_buffer_empty()) backend_wait_key(-1);
    platform_exit(FATAL_EXIT_STATUS);
}

bool platform_start(int, char**) {
    set_host_locks(false, true);  // Num Lock on until the first key tells
    if (!test_start()) return false;
    last_yield = now_ms();
    return true;
}

void platform_exit(int status) {
    test_end();
    if (!printout.empty()) {
        std::string job;
        job.swap(printout);
        lexaton_web_print(job.data(), static_cast<int>(job.size()));
    }
    if (picture_changed(shown)) present();
    lexaton_web_ended(status);
    // The game is over; the page stays, with nothing running.
    for (;;) lexaton_web_wait(-1, 0);
}
