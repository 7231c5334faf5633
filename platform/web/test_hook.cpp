// The page's test hook: a test gives the page a key script (the page's
// test.js hands it over), and the game plays it on the scripted runner's
// virtual clock (platform/headless/scripted.cpp) at the same polls as the
// runner does; everything else (the canvas, the files and their storage,
// the sound, the printout) is the player's page as it is.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/headless/scripted.h"
#include "platform/web/web_backend.h"

extern "C" {
// platform/web/library.js
void lexaton_web_wait(double ms, int keys_wake);
char* lexaton_web_test_script();
void lexaton_web_test_shot(const char* name, double polls, double last_poll_ms);
void lexaton_web_test_log(int which, const char* line, int length);
void lexaton_web_ended(int status);
}

namespace {

// The logs a test reads: the tones and rests, the printed lines.
constexpr int SOUND_LOG = 0, PRINTER_LOG = 1;

bool driving = false;
// The keyboard polls of work between its steps (not of waits for a key),
// and when the last one came: a test's measure of the custom word search,
// which polls once a candidate.
double work_polls = 0;
double last_work_poll_ms = 0;
PrinterState printer_state = PrinterState::Ready;

void shot(const std::string& name) {
    web_present();
    lexaton_web_test_shot(name.c_str(), work_polls, last_work_poll_ms);
}

void printer(PrinterState state) { printer_state = state; }

// A power cut in the middle of the game: nothing more happens, nothing is
// written; the page stays as it was.
void kill() {
    lexaton_web_ended(137);
    for (;;) lexaton_web_wait(-1, 0);
}

}  // namespace

bool test_start() {
    char* text = lexaton_web_test_script();
    if (!text) return true;
    std::vector<ScriptLine> lines;
    std::string error;
    const bool parsed = parse_script(text, lines, error);
    std::free(text);
    if (!parsed) {
        host_message("LEXATON: the test's script: " + error);
        return false;
    }
    driving = true;
    scripted_reset();
    scripted_outputs(ScriptedOutputs{shot, printer, kill});
    scripted_load(std::move(lines));
    return true;
}

bool test_gives_keys() { return driving; }

bool test_clock(ClockReading& reading) {
    if (driving) reading = scripted_clock();
    return driving;
}

// As in the runner: a wait for a key is a poll that finds none. The
// script's lines at such a poll; when it has run out the test closes the
// game, as the runner does, and again whenever the game stayed after a
// close. Each poll is a millisecond of the test's clock.
bool test_poll(bool working) {
    if (!driving) return false;
    if (working) {
        ++work_polls;
        last_work_poll_ms = emscripten_get_now();
    }
    const ScriptState state = scripted_take_lines();
    if (state == ScriptState::JustEnded || (state == ScriptState::Ended && !close_requested())) request_close();
    scripted_advance_ms(1.0);
    web_hand_over_if_due();
    return true;
}

bool test_sleep(double ms) {
    if (!driving) return false;
    scripted_wait_begins();
    scripted_advance_ms(ms);
    web_hand_over_if_due();
    return true;
}

bool test_sound(const std::vector<Note>& notes) {
    if (!driving) return false;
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
    return true;
}

bool test_printer_refuses(const std::string& text) {
    if (!driving) return false;
    if (printer_state == PrinterState::Refusing) return true;
    lexaton_web_test_log(PRINTER_LOG, text.data(), static_cast<int>(text.size()));
    return false;
}

bool test_printer_offline() { return driving && printer_state == PrinterState::Offline; }

void test_end() {
    if (driving) scripted_end_shots();
}
