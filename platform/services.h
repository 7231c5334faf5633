// Every device service the game uses: the EGA-style surface with its two
// pages and palette, the PC speaker, the printer ports, the keyboard with its
// type-ahead buffer and toggles, the text console, the clock and the random
// generator, the files the game reads whole or changes, and the end of the
// run (the close, the exit, the fatal path).
//
// Two back ends implement this header and are chosen at link time: the SDL2
// one for the game in a window (platform/sdl) and the scripted one for tests
// and replays (platform/headless). Everything that touches no device (the
// pages, every drawing operation, the palette, the PLAY parser, the key-pair
// table, the console text buffer) is shared by both (platform/*.cpp).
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
// Clock and random numbers.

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
// as the game gives them, from the current folder (the game folder). Errors
// come back as the host's error numbers (errno), never as a short success;
// the caller turns them into the game's own codes or messages.
//
// Every operation that changes a file (creating, writing, syncing, closing a
// written file, renaming, deleting, syncing a folder) is one counted step,
// so that the scripted runner can end the process between any two of them
// (its --crash-at) and a test can prove that no cut loses a file.

// Reads the file into bytes. A file longer than limit gives its first limit
// bytes in bytes, false and EFBIG. Anything but a regular file is refused
// without waiting on it: a folder with EISDIR, a pipe or a device as absent
// (ENOENT). False with errno for any other failure, bytes then empty.
bool file_read_all(const std::string& name, size_t limit, std::string& bytes, int& error_number);

// A file being written, from file_create to file_close.
struct WrittenFile {
    int handle = -1;   // the host's, -1 when not open
    std::string name;
};
// Creates the file empty for writing, or empties one that is there.
bool file_create(const std::string& name, WrittenFile& file, int& error_number);
// All the bytes at the end of what was written, or false.
bool file_write(WrittenFile& file, const std::string& bytes, int& error_number);
// What was written is on the disk when this returns true.
bool file_sync(WrittenFile& file, int& error_number);
// Closes it; the handle is gone even when the close reports an error.
bool file_close(WrittenFile& file, int& error_number);
// Renames from over to in one step (an old file of that name is replaced).
bool file_rename(const std::string& from, const std::string& to, int& error_number);
bool file_delete(const std::string& name, int& error_number);
// Puts the folder holding name (its entries: a new name, a rename) on disk.
bool file_sync_folder(const std::string& name, int& error_number);

// Replaces the file with bytes so that a cut at any moment leaves either
// the old file whole or the new one: writes the bytes to temp_name (a
// leftover file of that name from an earlier cut is replaced), syncs and
// closes it, renames it over name and syncs the folder. On a failure before
// the rename, name is untouched and the temporary copy is removed: false
// with errno. Once renamed the replace is done: name holds the new bytes,
// and a folder that then fails to sync does not make it a failure (the
// caller would otherwise take saved words for unsaved ones).
bool file_replace(const std::string& name, const std::string& temp_name, const std::string& bytes,
                  int& error_number);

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
// a wait, a sound or a file operation. It is expected to
// end the program through platform_exit. Without a handler, that poll ends
// the program at once.

bool platform_start(int argc, char** argv);
[[noreturn]] void platform_exit(int status);
void on_close(void (*handler)());

// A failure the game cannot go on from: the message on the cleared text
// console (grey on black, from row 10, wrapped at 80 columns) and as
// "LEXATON: message" on standard error; then waiting printer lines are sent
// and the program ends with FATAL_EXIT_STATUS. The window keeps the message
// on view until a key or the close button.
constexpr int FATAL_EXIT_STATUS = 4;
[[noreturn]] void platform_fatal(const std::string& message);
