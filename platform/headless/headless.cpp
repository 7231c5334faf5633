// The scripted back end: a virtual clock that moves only by waits, sounds
// and keyboard polls, keys from a script, and every output written down
// (screenshots, the sound log, the printed lines), so that one script on one
// game folder always gives the same files.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <png.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/headless/script.h"
#include "platform/headless/scripted.h"
#include "platform/headless/testing.h"
#include "platform/paths.h"

namespace {

// A run that polls this long without a key is waiting for one that never comes.
constexpr int64_t STUCK_POLLS = 10 * 60 * 1000;

bool runner = false;  // platform_start was called: a script drives the run
int64_t idle_polls = 0;   // consecutive polls with no key coming
bool script_over = false;  // the script has run out
PrinterState printer = PrinterState::Ready;  // port 1
std::string out_dir = ".";
std::FILE* sound_file = nullptr;
std::FILE* printer_file = nullptr;
std::vector<LoggedNote> sounds;
std::vector<std::string> printed;
uint64_t file_operations = 0;        // file-changing operations so far
uint64_t crash_at = 0;               // --crash-at: end before this one (0: never)
bool count_file_operations = false;  // --count-file-ops

[[noreturn]] void fail(int status, const std::string& message) {
    std::fprintf(stderr, "lexaton-headless: %s\n", message.c_str());
    std::fflush(nullptr);
    std::_Exit(status);
}

std::string out_path(const std::string& name) { return out_dir + "/" + name; }

void report_file_operations() {
    if (count_file_operations)
        std::fprintf(stderr, "lexaton-headless: %llu file operations\n",
                     static_cast<unsigned long long>(file_operations));
}

void close_logs() {
    if (sound_file) std::fclose(sound_file);
    if (printer_file) std::fclose(printer_file);
    sound_file = printer_file = nullptr;
}

void write_line(std::FILE* file, const std::string& line) {
    if (!file) return;
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fputc('\n', file) == EOF ||
        std::fflush(file) != 0)
        fail(1, "cannot write a log into " + out_dir + ": " + std::strerror(errno));
}

// NAME.png as the player sees it, and NAME.page with its colour numbers.
void shot(const std::string& name) {
    static uint8_t colours[PAGE_BYTES];
    static uint32_t argb[PAGE_BYTES];
    static uint8_t rgb[PAGE_BYTES * 3];
    render_display_colours(colours);
    display_argb(colours, argb);
    for (int i = 0; i < PAGE_BYTES; ++i) {
        rgb[3 * i] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(argb[i]);
    }
    const std::string page = out_path(name + ".page");
    std::FILE* file = std::fopen(page.c_str(), "wb");
    if (!file || std::fwrite(colours, 1, PAGE_BYTES, file) != PAGE_BYTES || std::fclose(file) != 0)
        fail(1, "cannot write " + page + ": " + std::strerror(errno));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_W;
    image.height = SCREEN_H;
    image.format = PNG_FORMAT_RGB;
    const std::string png = out_path(name + ".png");
    if (!png_image_write_to_file(&image, png.c_str(), 0, rgb, 0, nullptr))
        fail(1, "cannot write " + png + ": " + image.message);
}

void printer_line(PrinterState state) { printer = state; }

// A power cut: the logs are written line by line, so they are complete up
// to here.
void kill_line() {
    report_file_operations();
    std::_Exit(137);
}

// At a poll that finds the buffer empty, the script's lines; once it has
// run out the runner closes the game, and closes again whenever the game
// stayed after a close (it asked, and was told to go on, or is asking
// now), as a player would who has run out of keys.
void take_script_lines() {
    const ScriptState state = scripted_take_lines();
    script_over = state != ScriptState::Running;
    if (state == ScriptState::JustEnded) {
        idle_polls = 0;
        if (runner) request_close();
    } else if (state == ScriptState::Ended && runner && !close_requested()) {
        request_close();
    }
}

constexpr const char* USAGE =
    "usage: lexaton-headless --script FILE [--dir GAME_DIR] [--out DIR]\n"
    "                        [--start \"YYYY-MM-DD HH:MM:SS\"] [--printer ready|offline|refusing]\n"
    "                        [--crash-at N] [--count-file-ops]\n";
// The longest script read.
constexpr size_t SCRIPT_LIMIT = 64u << 20;

bool usage_error(const std::string& message) {
    std::fprintf(stderr, "lexaton-headless: %s\n%s", message.c_str(), USAGE);
    return false;
}

void start_state() {
    core_reset();
    set_host_locks(false, true);  // Num Lock on, as the BIOS of the day left it
    scripted_reset();
    scripted_outputs(ScriptedOutputs{shot, printer_line, kill_line});
    idle_polls = 0;
    script_over = false;
    printer = PrinterState::Ready;
    sounds.clear();
    printed.clear();
    file_operations = 0;
    crash_at = 0;
    count_file_operations = false;
}

}  // namespace

ClockReading backend_clock() { return scripted_clock(); }

void backend_idle_poll() {
    take_script_lines();
    if (!key_buffer_empty()) {
        idle_polls = 0;
    } else if (++idle_polls >= STUCK_POLLS && (!runner || script_over)) {
        fail(3, runner ? "the game still waits for a key 10 minutes after the script ended"
                       : "a test waited 10 virtual minutes for a key that never came");
    }
    scripted_advance_ms(1.0);
}

// A wait for a key is a poll that finds no key, as in the game of 1990
// that polled while it waited: one virtual millisecond a turn.
void backend_wait_key(double) { backend_idle_poll(); }

void backend_sleep(double ms) {
    scripted_wait_begins();
    scripted_advance_ms(ms);
}

void backend_play(const std::vector<Note>& notes) {
    scripted_wait_begins();
    for (const Note& note : notes) {
        if (!(note.ms > 0)) continue;
        const bool rest = !(note.frequency > 0);
        sounds.push_back({scripted_elapsed_ms(), rest ? 0.0 : note.frequency, note.ms});
        char line[96];
        std::snprintf(line, sizeof line, "%.2f %s %.2f %.2f", scripted_elapsed_ms(), rest ? "rest" : "tone",
                      rest ? 0.0 : note.frequency, note.ms);
        write_line(sound_file, line);
        scripted_advance_ms(note.ms);
    }
}

// printer.txt holds what reached the paper: a refusing printer takes no
// line, and says so at the form feed that would have sent the job.
bool backend_print_line(const std::string& text) {
    if (printer == PrinterState::Refusing) return text.find('\f') == std::string::npos;
    printed.push_back(text);
    write_line(printer_file, text);
    return true;
}

bool backend_printer_ready(int port) { return port == 1 && printer != PrinterState::Offline; }

void backend_file_change(const char* operation, const std::string& name) {
    ++file_operations;
    if (file_operations != crash_at) return;
    // A power cut just before this operation; the logs are complete.
    std::fprintf(stderr, "lexaton-headless: crash at file operation %llu: %s %s\n",
                 static_cast<unsigned long long>(file_operations), operation, name.c_str());
    std::fflush(nullptr);
    std::_Exit(137);
}

bool backend_file_done(const std::string&, FileError&) { return true; }
bool backend_folder_lock(const std::string& folder, FileError& error) { return host_folder_lock(folder, error); }

bool platform_start(int argc, char** argv) {
    RunnerOptions options;
    std::string message;
    if (!parse_command_line(argc, argv, options, message)) return usage_error(message);
    if (options.help) {
        std::printf("%s\nPlays the key script FILE in the game folder GAME_DIR (the current folder\n"
                    "unless given) on a virtual clock, and writes the shots, sound.log and\n"
                    "printer.txt into DIR. See the README, \"The scripted runner\".\n",
                    USAGE);
        std::fflush(nullptr);
        std::exit(0);
    }
    start_state();
    scripted_set_clock(options.year, options.month, options.day, options.ms_since_midnight);
    printer = options.printer;
    crash_at = options.crash_at;
    count_file_operations = options.count_file_ops;
    const std::string& script_path = options.script;
    const std::string& dir = options.dir;
    std::string out = options.out;

    std::string text, error;
    FileError read_error{};
    if (!file_read_all(script_path, SCRIPT_LIMIT, text, read_error))
        return usage_error("cannot read the script " + script_path + ": " + file_error_text(read_error));
    std::vector<ScriptLine> script;
    if (!parse_script(text, script, error)) return usage_error(script_path + " " + error);

    // The output folder is named from where the runner was started, and
    // made with every folder on its way.
    if (!path_of(out).is_absolute()) {
        char here[4096];
        if (!getcwd(here, sizeof here)) fail(1, std::string("cannot read the current folder: ") + std::strerror(errno));
        out = std::string(here) + "/" + out;
    }
    std::error_code made;
    std::filesystem::create_directories(path_of(out), made);
    if (made) fail(1, "cannot make the output folder " + out + ": " + made.message());
    out_dir = out;
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        return usage_error("cannot enter the game folder " + dir + ": " + std::strerror(errno));

    sound_file = std::fopen(out_path("sound.log").c_str(), "wb");
    if (!sound_file) fail(1, "cannot write " + out_path("sound.log") + ": " + std::strerror(errno));
    printer_file = std::fopen(out_path("printer.txt").c_str(), "wb");
    if (!printer_file) fail(1, "cannot write " + out_path("printer.txt") + ": " + std::strerror(errno));
    runner = true;
    scripted_load(std::move(script));
    return true;
}

void platform_exit(int status) {
    scripted_end_shots();
    if (!runner) {
        // A unit test reached the end of the program (a close, a quit): the
        // test must not pass by ending the process with status 0.
        std::fprintf(stderr, "lexaton test: the program ended during a test (status %d)\n", status);
        std::fflush(nullptr);
        std::_Exit(HEADLESS_TEST_EXIT);
    }
    report_file_operations();
    close_logs();
    std::fflush(nullptr);
    std::exit(status);
}

void backend_fatal_end() {
    scripted_end_shots();
    report_file_operations();
    close_logs();
    std::fflush(nullptr);
    std::_Exit(FATAL_EXIT_STATUS);
}

// Test hooks.

void headless_reset() {
    start_state();
    runner = false;
}

void headless_queue_pair(int16_t character, int16_t scan) {
    key_push(character, scan);
    idle_polls = 0;
}

bool headless_queue_key(const std::string& name) {
    ScriptKey key;
    if (!script_key_by_name(name, key)) return false;
    script_press(key);
    idle_polls = 0;
    return true;
}

bool headless_type(const std::string& text) {
    std::vector<ScriptKey> keys;
    for (char c : text) {
        ScriptKey key;
        if (!script_key_for_char(c, key)) return false;
        keys.push_back(key);
    }
    for (const ScriptKey& key : keys) script_press(key);
    idle_polls = 0;
    return true;
}

bool headless_script(const std::string& text, std::string& error) {
    idle_polls = 0;
    script_over = false;
    std::vector<ScriptLine> script;
    if (!parse_script(text, script, error)) return false;
    scripted_load(std::move(script));
    return true;
}

void headless_set_clock(int year, int month, int day, double ms_since_midnight) {
    scripted_set_clock(year, month, day, ms_since_midnight);
}

double headless_virtual_ms() { return scripted_elapsed_ms(); }
const std::vector<LoggedNote>& headless_sounds() { return sounds; }
const std::vector<std::string>& headless_printed() { return printed; }
void headless_set_printer(bool ready) { printer = ready ? PrinterState::Ready : PrinterState::Offline; }
uint64_t headless_file_operations() { return file_operations; }
void headless_crash_at(uint64_t n) { crash_at = n; }
