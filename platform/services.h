// Every device service the game uses: the EGA-style surface with its two
// pages and palette, the PC speaker, the printer ports, the keyboard with its
// type-ahead buffer and toggles, the text console, the clock and the random
// generator, the files the game reads whole or changes, and the end of the
// run (the close, the exit, the fatal path).
//
// Four back ends implement this header and are chosen at link time: the
// SDL2 one for the game in a window (platform/sdl), the scripted one for
// tests and replays (platform/headless), the browser's for the page
// (platform/web) and the project's tools' (platform/tool). Everything that
// touches no device and calls nothing of the host (the pages, every drawing
// operation, the palette, the PLAY parser, the key-pair table, the console
// text buffer, the clock arithmetic) is the core they share
// (platform/*.cpp). The host's own pieces (the files, the folder's lock,
// the local time) live in a folder for each host: platform/posix for
// Linux, macOS and the page (through emscripten's POSIX layer),
// platform/windows for Windows, linked by each back end that runs on such
// a host.
//
// No back-end type appears here. Coordinates are pixels, x 0-639 and y 0-349;
// colour numbers are 0-15; pages are 0 and 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 350;
constexpr int PAGE_BYTES = SCREEN_W * SCREEN_H;  // one colour number a byte

// ---------------------------------------------------------------------------
// Pages and drawing. BOX, FILLBOX, GETIMAGE, PUTIMAGE and POINTCOLOR act on
// page 0 always; the toolkit draws on the DRAWPAGE page through pset/pget.
// Pixels that fall outside the surface are dropped, never written elsewhere.

void COPYPAGE(int source, int destination);
void SHOWPAGE(int page);   // displayed from the next retrace on
void DRAWPAGE(int page);   // later toolkit drawing goes there
int shown_page();
int drawing_page();
// The 640 x 350 surface set up: both pages cleared, palette reset, pages 0
// shown and drawn, the text console left. SHOWPAGE also leaves the console.
void graphics_mode();

void BOX(int x1, int y1, int x2, int y2, int colour);      // corners inclusive
void FILLBOX(int x1, int y1, int x2, int y2, int colour);  // corners inclusive

// An image buffer: word 0 the width, word 1 the height, then one colour
// number a word, row by row. Corners may come in either order.
using ImageBuffer = std::vector<uint16_t>;
void GETIMAGE(int x1, int y1, int x2, int y2, ImageBuffer& buffer);
void PUTIMAGE(int x, int y, const ImageBuffer& buffer);
int POINTCOLOR(int x, int y);  // 0 outside the surface

void SETPALETTE(int colour, int display);  // display colour 0-63, rgbRGB
void RESETPALETTE();
int palette_register(int colour);          // the display colour of a number
int default_palette_register(int colour);  // the same as the EGA BIOS sets it
uint32_t display_rgb(int display);         // 0xRRGGBB of a display colour

// Drawing page access for the toolkit (pictures, fonts, cell text).
void pset(int x, int y, int colour);  // low 4 bits of colour; outside dropped
int pget(int x, int y);               // 0 outside the surface
// Eight pixels of a row as one byte of the EGA's colour planes: pixel x + j
// takes bit 7 - j of bits in each plane of planes (bit k plane k) and keeps
// its other planes. Pixels beyond the surface are dropped.
void pset_bits(int x, int y, uint8_t bits, int planes);
const uint8_t* page_pixels(int page);  // PAGE_BYTES colour numbers
// Puts a rectangle's corners in order and cuts it to the surface; false
// when none of it lies on the surface.
bool clip_to_surface(int& x1, int& y1, int& x2, int& y2);

// ---------------------------------------------------------------------------
// Sound. Each call blocks until the sound has been heard.

void PLAYMUSIC(const std::string& music);  // PLAY macro language
void TONE(double frequency, double ticks); // ticks of 1/18.2065 s, fractional
void BEEP();                               // 800 Hz for a quarter second

// ---------------------------------------------------------------------------
// Printer. Port 1 is the user's default printer; ports 2 and 3 are never
// ready. The lines of one printout go out as one job at the form feed (or
// when the program ends with lines pending).
//
// PRINTLINE answers false when the line ended a printout (it holds the form
// feed) and the print system did not take that job: the printer went away
// or refused it since it was found ready. The printout's lines are gone
// then, as on paper that jammed; the caller tells the player and may print
// again. Every other line answers true.
bool PRINTLINE(const std::string& text);
bool PRINTERREADY(int port);

// ---------------------------------------------------------------------------
// Text console: 80 x 25 cells, grey on black, used before the graphics
// surface is set up (the missing-files screen) and after TEXTMODE. The
// program starts on the console, as it was started from the DOS prompt.
constexpr int CONSOLE_COLUMNS = 80;
constexpr int CONSOLE_ROWS = 25;

std::string READCHAR();  // waits for one keystroke; no echo
void TEXTMODE();         // graphics left; cleared console
void console_clear();    // also switches the display to the console
void console_at(int row, int column, const std::string& text);  // from 1

// The 8 x 14 glyphs of code page 437: 14 bytes a glyph, bit 7 leftmost.
const uint8_t* cell_glyph(int code);

// ---------------------------------------------------------------------------
// Keyboard. Keys are (character code, scan code) pairs as the PC keyboard
// BIOS gives them; the separate cursor block reports character 224.

// The codes the game compares, by name, once: the characters of the keys
// that have one, and the scan codes of the keys it tells by scan code.
constexpr int16_t KEY_CTRL_A = 1, KEY_CTRL_C = 3, KEY_CTRL_D = 4, KEY_CTRL_E = 5, KEY_CTRL_F = 6,
                  KEY_CTRL_G = 7, KEY_CTRL_Q = 17, KEY_CTRL_R = 18, KEY_CTRL_S = 19, KEY_CTRL_T = 20,
                  KEY_CTRL_V = 22, KEY_CTRL_X = 24;
constexpr int16_t KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32;
constexpr int16_t KEY_CURSOR_BLOCK = 224;  // the character of the enhanced keyboard's cursor block
constexpr int16_t SCAN_ESC = 1, SCAN_ENTER = 28, SCAN_SPACE = 57, SCAN_HOME = 71, SCAN_UP = 72,
                  SCAN_PGUP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77, SCAN_END = 79, SCAN_DOWN = 80,
                  SCAN_PGDN = 81, SCAN_INS = 82, SCAN_DEL = 83, SCAN_CTRL_LEFT = 115,
                  SCAN_CTRL_RIGHT = 116, SCAN_CTRL_END = 117;
// The game wants the cursor block's keys to look like the numeric keypad's:
// their character 224 becomes 0. Keypad Enter (13, 224) keeps its
// character: the rule is on the character.
int16_t keypad_character(int16_t character, int16_t scan);

void key_take(int16_t& character, int16_t& scan);  // one pair, or (0, 0) at once
// Waits for one pair and takes it. Until a key comes the screen is kept on
// view and the program sleeps; the close button is delivered during the
// wait as at any poll. With tick_changes above 0 the wait also ends when the
// tick counter has changed that many times, giving (0, 0). A screen that
// waits for a key waits here, never in a loop of key_take.
void key_take_waiting(int16_t& character, int16_t& scan, uint32_t tick_changes);
// As key_take_waiting, but the wait ends with (0, 0) once the time of day
// reaches the second `second` (0-86399 since midnight, as time_of_day
// counts them): the next time the clock shows that second, or at once when
// it shows it now. Each turn is one poll as key_take makes it, the clock
// looked at after it, so the scripted back end ends such a wait at the very
// millisecond a loop of key_take reading the clock after each poll would.
void key_take_until(int16_t& character, int16_t& scan, int32_t second);
void GETTOGGLES(bool& insert, bool& caps, bool& num, bool& scroll);
void SETTOGGLES(bool insert, bool caps, bool num, bool scroll);

// ---------------------------------------------------------------------------
// Presses at a screen position: a mouse click in the window, a tap on the
// page, a `tap` line of a key script. The 1990 game knows only keys, so a
// press becomes the keys the player would have pressed there, put into the
// type-ahead buffer: the screens keep their code and their pixels.
//
// What a press does is learnt from what is drawn. Whoever draws something
// that stands for keys (a key hint, a tile, a list row, a player on the
// roster) says so with press_target, for the drawing page. A target belongs
// to its page: COPYPAGE copies the page's targets with its pixels, and
// graphics_mode drops them all. It is taken as it looks at the next
// keyboard poll after it was given (the screen is drawn by then); once
// anything draws over it and what it looked like is no longer on its page,
// it takes no press, until the same picture is back (a window's covered
// part put back). A newer target over an older one's middle replaces it.
// While the text console is on view, a press anywhere is the Enter key:
// every console screen waits for a key.

struct KeyPair {
    int16_t character;
    int16_t scan;
    bool operator==(const KeyPair&) const = default;
};
using PressKeys = std::vector<KeyPair>;
// The pair the key of a letter or a digit gives for that character: a
// capital as with Shift (hints write their letters so, and the custom word
// search stops only for a capital A), a small letter without; (0, 0) for
// any other character.
KeyPair key_of_character(char c);
constexpr KeyPair KEYPAIR_ENTER{KEY_ENTER, SCAN_ENTER}, KEYPAIR_ESC{KEY_ESC, SCAN_ESC},
    KEYPAIR_SPACE{KEY_SPACE, SCAN_SPACE}, KEYPAIR_UP{KEY_CURSOR_BLOCK, SCAN_UP},
    KEYPAIR_DOWN{KEY_CURSOR_BLOCK, SCAN_DOWN}, KEYPAIR_LEFT{KEY_CURSOR_BLOCK, SCAN_LEFT},
    KEYPAIR_RIGHT{KEY_CURSOR_BLOCK, SCAN_RIGHT}, KEYPAIR_PGUP{KEY_CURSOR_BLOCK, SCAN_PGUP},
    KEYPAIR_PGDN{KEY_CURSOR_BLOCK, SCAN_PGDN};

// A press inside the rectangle (corners inclusive, cut to the surface) on
// the drawing page gives keys, in order. label is what the player reads
// there ("<C>hoose Word"), for a host that shows the targets again as
// buttons of its own.
void press_target(int x1, int y1, int x2, int y2, const PressKeys& keys, const std::string& label = "");
// A list that scrolls in the rectangle: the mouse wheel or a swipe over it
// gives back once a line towards its top, on once a line towards its end.
// It belongs to its page and is drawn over as a press target is; it takes
// no press.
void scroll_target(int x1, int y1, int x2, int y2, KeyPair back, KeyPair on);
// The line editor waits for typed text (true) or is done (false): a host
// without a keyboard of its own (the page on a phone) shows its soft
// keyboard meanwhile, whose letters, Backspace and Enter come as keys.
void text_entry(bool open);

// ---------------------------------------------------------------------------
// Clock and random numbers.

// The timer's input clock, and the BIOS clock's tick: 65536 of the timer's
// counts, 18.2065 ticks a second.
constexpr double PIT_HZ = 1193182.0;
constexpr double TICK_MS = 65536.0 * 1000.0 / PIT_HZ;  // 54.9254 ms

int32_t tick_counter();                // ticks since midnight, 0-1573039
void wait_tick_changes(uint32_t n);    // sleeps until the counter changed n times
void sleep_ms(double ms);              // a short pause (scan-line waits)
std::string time_of_day();             // "HH:MM:SS"
int32_t second_of_day();               // the same time in seconds, 0-86399, without the text
std::string date_text();               // "MM-DD-YYYY"
void random_reseed();                  // from the time of day
double random_fraction();              // [0, 1)

// ---------------------------------------------------------------------------
// Files the game reads whole, and every change it makes to a file. Names are
// as the game gives them, from the current folder (the game folder). A
// failure comes back as one of the platform's own file errors below, never
// as a short success; the caller turns it into the game's own codes or
// messages.
//
// Every operation that changes a file (creating, writing, syncing, closing a
// written file, renaming, deleting, syncing a folder) is one counted step,
// so that the scripted runner can end the process between any two of them
// (its --crash-at) and a test can prove that no cut loses a file.

// Why a file operation failed, in what a player can be told. Each host's
// piece of the platform turns its own error numbers into these, once.
enum class FileError : uint8_t {
    None,
    NotFound,      // no such file (a pipe or a device in its place counts as none)
    PathNotFound,  // a folder on the way is missing or is a file, or the name is too long
    NotAFile,      // a folder where a file is wanted
    NotAllowed,    // no permission, a read-only disk, a file in use
    NotReady,      // the drive or device is not there (no medium, no driver)
    TooManyFiles,  // the system's open files are used up
    DiskFull,      // no room left: the disk, the user's quota, the largest file allowed
    TooLarge,      // longer than the limit the read was given
    Busy,          // another process holds the folder's lock
    NotSupported,  // the file system cannot do it (a folder that keeps no locks)
    DiskError,     // any other failure of the disk or the system
};
// A few plain words for the error, for a tool's or a log's message
// ("no such file or folder", "no space left on the disk" ...).
const char* file_error_text(FileError error);

// Reads the file into bytes. A file longer than limit gives its first limit
// bytes in bytes, false and TooLarge. Anything but a regular file is refused
// without waiting on it: a folder with NotAFile, a pipe or a device as
// absent (NotFound). False with the error for any other failure, bytes then
// empty.
bool file_read_all(const std::string& name, size_t limit, std::string& bytes, FileError& error);

bool next_line(const std::string& bytes, size_t& at, std::string& line);

// What a name stands for: no entry (nor a folder on the way), a regular
// file that can be opened for reading, one that cannot, a folder, or
// anything else (a pipe, a device), which the game never reads.
enum class FileKind { None, File, Unreadable, Folder, Other };
FileKind file_kind(const std::string& name);

// Which file a name gives now, with its length and the time of its last
// change: two stamps that differ tell that the file was replaced or
// changed. False when the name gives no file.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t changed_ns = 0;
    bool operator==(const FileStamp&) const = default;
};
bool file_stamp(const std::string& name, FileStamp& stamp);

// Replaces the file with bytes so that a cut at any moment leaves either
// the old file whole or the new one: writes the bytes to temp_name (a
// leftover file of that name from an earlier cut is replaced), syncs and
// closes it, renames it over name and syncs the folder. The new file keeps
// the old one's permissions (and its group where it can); a file without
// any write permission is refused with NotAllowed, by anyone. On a failure
// before the rename, name is untouched and the temporary copy is removed:
// false with the error. Once renamed the replace is done: name holds the new bytes,
// and a folder that then fails to sync does not make it a failure (the
// caller would otherwise take saved words for unsaved ones). In the page
// the replace is done once the browser keeps the new file in its storage;
// one it would not keep is a failure (DiskFull when the browser's storage
// is full, else DiskError), the page's copy then new.
bool file_replace(const std::string& name, const std::string& temp_name, const std::string& bytes,
                  FileError& error);
// The file taken away and its folder put on the disk; a name that gives no
// file counts as done. A file without any write permission stays, as it is
// never replaced either: NotAllowed.
bool file_remove(const std::string& name, FileError& error);

// The name split where its folders end: folder keeps its separator ("game/"
// of "game/LEXATON.DIC", "" for a name in the current folder), so that
// folder + file gives the name again. Only the platform knows the host's
// separators.
void split_file_name(const std::string& name, std::string& folder, std::string& file);

// The current folder (the game folder) as an absolute path; "." when the
// system cannot say.
std::string current_folder();

// One game per folder: the game, the starter and the data tool hold the
// folder's lock while they may change files in it. It is an advisory lock
// that the system drops when the process ends, however it ends, so no crash
// leaves a folder locked, and nothing is written into the folder for it
// (on Windows, which locks files only, a hidden .LEXATON.lock that goes
// with its holder). True when this process now holds the lock on folder (until it ends), or
// where the folder cannot be locked at all (a file system that keeps no
// locks; error then says why and the caller goes on unguarded). False,
// with Busy, while another process holds it.
bool folder_lock(const std::string& folder, FileError& error);

// ---------------------------------------------------------------------------
// The run. main() hands its arguments to platform_start (the scripted back
// end takes its options there; the window takes none) and leaves through
// platform_exit, which sends pending printer lines, closes the window and
// writes the run's logs.
//
// The close handler runs once when the player has closed the window (or the
// script has run out), at the first keyboard poll after it (key_take, so
// also READCHAR and every key wait of the toolkit; a key_take_waiting that
// sleeps wakes for it at once), before that poll takes a key: never inside
// a wait, a sound or a file operation. When it answers true the program
// ends (platform_exit(0)); false, and the game goes on where it was (the
// player chose to stay), the next close running the handler again. A close
// asked for while the handler runs (the player closes again while it asks
// a question) ends the program at that poll. Without a handler, the poll
// ends the program at once.

bool platform_start(int argc, char** argv);
[[noreturn]] void platform_exit(int status);
// A line for whoever started the program, beside what the screen shows:
// its standard error (the browser's console in the page).
void host_message(const std::string& line);
void on_close(bool (*handler)());
// The hide handler runs when the host may end the program unseen, without
// a close (the page hidden, or left for another address, where the browser
// may throw it away at any time later), at the first keyboard poll after,
// as the close handler runs; the game then goes on where it was. The
// window and the scripted runner never ask for it.
void on_hide(void (*handler)());

// A failure the game cannot go on from: the message on the cleared text
// console (grey on black, from row 10, wrapped at 80 columns) and as
// "LEXATON: message" on standard error; then waiting printer lines are sent
// and the program ends with FATAL_EXIT_STATUS. The window keeps the message
// on view until a key or the close button.
constexpr int FATAL_EXIT_STATUS = 4;
[[noreturn]] void platform_fatal(const std::string& message);
