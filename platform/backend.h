// The seam inside the platform layer, between the shared core (platform/*.cpp:
// pages, palette, PLAY parser, key table and type-ahead buffer, console,
// clock arithmetic, random generator) and the back ends (platform/sdl,
// platform/headless, platform/web, platform/tool), and the host's pieces
// (platform/posix, platform/windows) that the back ends on such a host
// link. Nothing above
// platform/ includes this header.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/services.h"

// ---------------------------------------------------------------------------
// Provided by the core to the back ends.

// Changes whenever what the player sees changes (the shown page's pixels,
// SHOWPAGE, the palette, the console): a back end presents only then.
uint64_t display_generation();
bool console_active();
// What the player sees, 640 x 350, 0xAARRGGBB: the shown page through the
// palette, or the text console drawn with the cell font.
void render_display(uint32_t* argb);
// The shown screen as colour numbers (the console drawn as colours 7 and 0).
void render_display_colours(uint8_t* colours);
// Colour numbers of the screen, as render_display_colours gives them, in
// 0xAARRGGBB as the player sees them now (through the palette, or grey on
// black while the console is on view).
void display_argb(const uint8_t* colours, uint32_t* argb);
// The rectangles of the screen (640 x 350 pixels, 32-bit) in which after
// differs from before, at most `most` (the last one takes in the rest), so
// that a back end sends only what changed: a blinking cursor costs a cell.
struct ScreenRect {
    int x, y, w, h;
};
int changed_rects(const uint32_t* before, const uint32_t* after, ScreenRect* rects, int most);
// What a present sends: the whole screen (the first, or after the picture
// was lost), else the changed rectangles.
int screen_areas(bool whole, const uint32_t* before, const uint32_t* after, ScreenRect* rects, int most);
// When a changed picture is shown: the one policy of the back ends that
// show one (the window, the page). A wait for a key shows it at once; while
// the game sleeps (a pause, a sound) it comes at most once a frame at 60 Hz;
// while the game works between its keyboard polls (the custom word search,
// whose words come faster than anyone reads them: each picture drawn is
// time the search does not get) at most twenty times a second.
enum class PresentMoment { WaitForKey, Sleep, Work };
constexpr double FRAME_MS = 1000.0 / 60;
constexpr double WORKING_FRAME_MS = 50;
// What a back end has shown, and when (ms of its steady clock).
struct Presented {
    uint64_t generation = 0;
    bool stale = true;      // nothing shown yet, or the picture was lost: all of it is due
    double at_ms = -1e300;  // the last present
};
// What the player sees differs from what was shown.
bool picture_changed(const Presented& shown);
// The ms until a changed picture is due at this moment of the game (0:
// now); negative when nothing changed.
double present_due_in(const Presented& shown, PresentMoment moment, double now_ms);
// A present was made at now_ms: what the player sees is on view.
void mark_presented(Presented& shown, double now_ms);
// One row of the console text, 1-25, CONSOLE_COLUMNS characters.
std::string console_text(int row);
// Everything the core keeps put back as at start: pages, palette, console,
// toggles, type-ahead buffer, close handler, random generator (tests).
void core_reset();

// One tone or rest of the speaker; frequency 0 is a rest.
struct Note {
    double frequency;  // Hz
    double ms;         // duration
};
// The PLAY music macro language, from the defaults (O4 L4 T120 MN MF) each
// call, as the game plays each of its strings on its own.
std::vector<Note> parse_play(const std::string& music);

// The speaker's sound as samples (platform/speaker.cpp), the same for every
// back end that plays it: mono, SPEAKER_RATE a second, floats of about half
// of full scale at most.
constexpr int SPEAKER_RATE = 48000;
// The pitch the speaker really gave for a frequency: the timer divides its
// clock by a whole number.
double speaker_frequency(double frequency);
// A stretch of sound in samples counted from any fixed moment (the opening
// of a device, say); frequency 0 is silence.
struct SpeakerSegment {
    double frequency;
    int64_t start, end;
};
// The speaker's voice between two pieces of samples: the phase of its wave
// and the state of its filters.
struct Speaker {
    double phase = 0;
    int64_t phase_segment = -1;  // start of the segment the phase belongs to
    double hp_gain = 0, hp_last_in = 0, hp_out = 0;
    double lp_b0 = 0, lp_b1 = 0, lp_b2 = 0, lp_a1 = 0, lp_a2 = 0;
    double lp_x1 = 0, lp_x2 = 0, lp_y1 = 0, lp_y2 = 0;
};
// Silent, its filters set up.
void speaker_reset(Speaker& speaker);
// The filters have rung out: what follows is silence until the next sound.
bool speaker_quiet(const Speaker& speaker);
// The notes as segments from sample start on, each as long as its share of
// the notes' exact total.
void speaker_schedule(const std::vector<Note>& notes, int64_t start, std::deque<SpeakerSegment>& schedule);
// count samples from sample at on, the segments that have ended dropped.
void speaker_render(Speaker& speaker, std::deque<SpeakerSegment>& schedule, int64_t at, float* out, int count);

// The keys of a PC keyboard, by position. The one translation table
// (platform/keys.cpp) turns a key and its modifiers into the BIOS pair.
enum class PcKey : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Enter, KeypadEnter, Esc, Space, Backspace, Tab,
    Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del,  // the cursor block
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7,
    Keypad8, Keypad9, KeypadPeriod, KeypadPlus, KeypadMinus, KeypadMultiply,
    KeypadDivide,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Grave,
    Backslash, Comma, Period, Slash,
};
struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};
// The pair for a key press under the current Caps Lock and Num Lock
// toggles; false when the BIOS would give no pair.
bool pc_key_pair(PcKey key, KeyMods mods, int16_t& character, int16_t& scan);
// A key press: translated and put into the type-ahead buffer. Ins also
// flips the program-wide insert toggle, as the BIOS does.
void key_press(PcKey key, KeyMods mods);
void key_push(int16_t character, int16_t scan);  // a ready pair
bool key_buffer_empty();
// The host's Caps Lock and Num Lock, as the back end reads them.
void set_host_locks(bool caps, bool num);

// The player closed the window (or the script ran out): recorded only. The
// core delivers it at the next keyboard poll (services.h, on_close).
void request_close();
bool close_requested();
// The page was hidden or left: recorded only, delivered as a close is
// (services.h, on_hide).
void request_hide();
// Every key in the type-ahead buffer dropped.
void key_buffer_clear();

// Day numbers since 1970-01-01 of civil dates (proleptic Gregorian), and
// back: the one calendar of the clock and the scripted back end.
constexpr int64_t days_from_civil(int year, int month, int day) {
    const int64_t y = year - (month <= 2);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
constexpr void civil_from_days(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// ---------------------------------------------------------------------------
// Provided by the host's piece (platform/posix, platform/windows beside
// it): the file services of services.h (file_read_all, file_kind,
// file_stamp, file_replace, file_remove, split_file_name, current_folder),
// the single steps below, host_folder_lock and host_local_ns, and for the
// tools platform/processes.h. The
// host's error numbers become FileError there, once.

// The single steps of a change to a file, each counted: the host's piece
// calls backend_file_change just before each. The services above
// platform/ are made of them: file_replace, file_remove.
struct WrittenFile {
    int64_t handle = -1;  // the host's (a descriptor, a handle), -1 when not open
    std::string name;
};
// Creates the file empty for writing, or empties one that is there.
bool file_create(const std::string& name, WrittenFile& file, FileError& error);
// All the bytes at the end of what was written, or false.
bool file_write(WrittenFile& file, const std::string& bytes, FileError& error);
// What was written is on the disk when this returns true.
bool file_sync(WrittenFile& file, FileError& error);
// Closes it; the handle is gone even when the close reports an error.
bool file_close(WrittenFile& file, FileError& error);
// Renames from over to in one step (an old file of that name is replaced).
bool file_rename(const std::string& from, const std::string& to, FileError& error);
bool file_delete(const std::string& name, FileError& error);
// Puts the folder holding name (its entries: a new name, a rename) on disk.
bool file_sync_folder(const std::string& name, FileError& error);

// A press at pixel (x, y) of the screen (services.h, presses): the keys of
// the target there go into the type-ahead buffer. False when nothing there
// takes a press (the press is then nothing at all).
bool pointer_press(int x, int y);
// The same for a press at (x, y) of a picture w x h that shows the whole
// screen (the window's 640 x 480 logical picture, the page's canvas at its
// size on the page): the pixel of the screen under it.
bool pointer_press_scaled(double x, double y, double w, double h);
// A press held until the game next polls the keyboard, and carried out
// then against the screen of that moment, before the poll looks at the
// buffer: a script's tap, taken at a poll as a key is, then comes when its
// key would be taken (after a discarding of type-ahead, the next screen
// drawn).
void pointer_press_next_poll(int x, int y);
// The wheel or a swipe at pixel (x, y): lines towards the end of the list
// there (negative: towards its top). False when no list scrolls there.
bool pointer_scroll(int x, int y, int lines);
// The same at (x, y) of a picture w x h that shows the whole screen.
bool pointer_scroll_scaled(double x, double y, double w, double h, int lines);
// A script's scroll, held as pointer_press_next_poll holds a press.
void pointer_scroll_next_poll(int x, int y, int lines);
// Whether the line editor waits for typed text now (services.h,
// text_entry).
bool text_entry_open();
// The targets that take a press on the screen now, newest first.
struct LiveTarget {
    int x1, y1, x2, y2;  // corners inclusive
    PressKeys keys;
    std::string label;
    // Counts the drawings between two keyboard polls: the targets of one
    // screen or dialog share it, a later drawing's are higher.
    uint64_t drawing;
};
std::vector<LiveTarget> live_press_targets();

// ---------------------------------------------------------------------------
// Provided by each back end to the core.

struct ClockReading {
    int year, month, day;      // local date
    double ms_since_midnight;  // local time of day
};
ClockReading backend_clock();
// The host's local date and time of day, read once and run on by the
// steady clock (platform/hostclock.cpp), for the back ends on host time.
ClockReading host_clock_reading();
// The host's piece: the local date and time now, as nanoseconds since
// 1970-01-01 00:00 local time.
int64_t host_local_ns();
// A keyboard poll found the buffer empty: take in host events (or script
// lines) now and then, never sleeping, so that work polling between its
// steps runs at full speed. The scripted back end counts 1 ms.
void backend_idle_poll();
// A wait for a key found the buffer empty: the screen is brought up to
// date and the back end waits for the host until a key or the close button
// comes, or for at most ms (negative: no limit). The window sleeps in its
// event queue; the scripted back end takes it as one idle poll.
void backend_wait_key(double ms);
// Sleeps for ms while taking in host events; keys stay queued.
void backend_sleep(double ms);
// Plays the notes; returns once they have been heard.
void backend_play(const std::vector<Note>& notes);
// False when the line ended a printout that the printer did not take.
bool backend_print_line(const std::string& text);
bool backend_printer_ready(int port);
// Called just before each operation that changes a file (services.h, the
// file services): operation is "create", "write", "sync", "close",
// "rename", "delete" or "sync folder", name what it acts on ("A -> B" for a
// rename). The window does nothing; the scripted runner counts them and
// may end the process there (--crash-at).
void backend_file_change(const char* operation, const std::string& name);
// A replace or a remove of name has been carried out to its end (the
// rename or the delete done): what the file now holds, or that it is gone,
// is what a later run must find. The window and the scripted runner have
// it on the disk already; the page puts it into the browser's storage
// before it returns, and answers false (with the error) when the browser would
// not keep it: the change is then the replace's or the remove's failure.
bool backend_file_done(const std::string& name, FileError& error);
// The lock of one game per folder (services.h, folder_lock), as the back
// end can take it: the host's lock on the folder (host_folder_lock), or
// the page's lock on the site's store of player files.
bool backend_folder_lock(const std::string& folder, FileError& error);
// The host's advisory lock on the folder, held until the process ends.
bool host_folder_lock(const std::string& folder, FileError& error);
// The end of a fatal failure, its message already on the console: the
// window keeps it on view until a key or the close button; then (and in
// the scripted back end at once) the program ends with FATAL_EXIT_STATUS.
[[noreturn]] void backend_fatal_end();
