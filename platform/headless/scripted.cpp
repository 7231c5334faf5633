// The scripted run: the virtual clock and the key script's lines.
#include "platform/headless/scripted.h"

#include <cmath>
#include <deque>

namespace {

// Plays a parsed script against a clock kept as whole nanoseconds, so that time moves only when
// scripted_advance_ms is called. Each call of scripted_take_lines carries out lines through
// play_line, which queues input, sets the end of a wait, arms shots or calls the back end's
// outputs. All state is file-wide, so scripted_load or scripted_reset has to clear what an earlier
// script left.
constexpr int64_t NS_PER_MS = 1000000;
constexpr int64_t NS_PER_DAY = 86400000LL * NS_PER_MS;

// The clock of a run that gave no start: 2026-01-01 09:00:00.
struct Clock {
    int64_t start_day = days_from_civil(2026, 1, 1);  // days since 1970-01-01
    int64_t start_of_day = 9 * 3600000LL * 1000000;   // ns since midnight at the start
    int64_t elapsed = 0;                              // ns of virtual time since the start
};

Clock clock_state;
ScriptedOutputs outputs;
std::vector<ScriptLine> script;
size_t next_script_line = 0;
bool script_done = false;
// -1 means no wait, since 0 is a valid moment: the very start of the run.
int64_t wait_until = -1;             // ns of elapsed time while a `wait` runs
std::deque<std::string> wait_shots;  // armed by shot-at-wait, oldest first
std::vector<std::string> end_shots;  // armed by shot-at-end

void shot(const std::string& name) {
    if (outputs.shot) outputs.shot(name);
}

void play_line(const ScriptLine& line) {
    switch (line.kind) {
        case ScriptLine::Key:
        case ScriptLine::Type:
            for (const ScriptKey& key : line.keys) script_press(key);
            break;
        // The end is an absolute moment: a wait of 1.5 ms begun at 2000000 ns ends at 3500000.
        case ScriptLine::Wait: wait_until = clock_state.elapsed + static_cast<int64_t>(std::llround(line.ms * NS_PER_MS)); break;
        case ScriptLine::Shot: shot(line.name); break;
        case ScriptLine::ShotAtWait: wait_shots.push_back(line.name); break;
        case ScriptLine::ShotAtEnd: end_shots.push_back(line.name); break;
        case ScriptLine::Printer:
            if (outputs.printer) outputs.printer(line.printer);
            break;
        case ScriptLine::Close: request_close(); break;  // delivered by this poll
        case ScriptLine::Tap: pointer_press_next_poll(line.x, line.y); break;
        case ScriptLine::Scroll: pointer_scroll_next_poll(line.x, line.y, line.lines); break;
        case ScriptLine::Kill:
            if (outputs.kill) outputs.kill();
            break;
    }
}

}  // namespace

void scripted_outputs(const ScriptedOutputs& given) { outputs = given; }

// The outputs stay as given; only the clock and the script's state go back.
void scripted_reset() {
    clock_state = Clock{};
    script.clear();
    next_script_line = 0;
    script_done = false;
    wait_until = -1;
    wait_shots.clear();
    end_shots.clear();
}

void scripted_set_clock(int year, int month, int day, double ms_since_midnight) {
    clock_state.start_day = days_from_civil(year, month, day);
    clock_state.start_of_day = static_cast<int64_t>(std::llround(ms_since_midnight * NS_PER_MS));
    clock_state.elapsed = 0;
}

// Whole days in the sum carry into the date: a start at 23:59:59 with 2000 ms elapsed reads as the
// next day, 1000 ms after midnight.
ClockReading scripted_clock() {
    const int64_t now = clock_state.start_of_day + clock_state.elapsed;
    const int64_t day = clock_state.start_day + now / NS_PER_DAY;
    ClockReading r;
    civil_from_days(day, r.year, r.month, r.day);
    r.ms_since_midnight = static_cast<double>(now % NS_PER_DAY) / NS_PER_MS;
    return r;
}

double scripted_elapsed_ms() { return static_cast<double>(clock_state.elapsed) / NS_PER_MS; }

void scripted_advance_ms(double ms) {
    // Rounded up, so that any step above 0 moves the clock by at least 1 ns and a loop of tiny
    // steps still gets to its end.
    if (ms > 0) clock_state.elapsed += static_cast<int64_t>(std::ceil(ms * NS_PER_MS));
}

void scripted_load(std::vector<ScriptLine> lines) {
    script = std::move(lines);
    next_script_line = 0;
    script_done = false;
    wait_until = -1;
    wait_shots.clear();
    end_shots.clear();
    // Stops at the first line of another kind; a shot line further down is armed only when play
    // reaches it.
    while (next_script_line < script.size() &&
           (script[next_script_line].kind == ScriptLine::ShotAtWait || script[next_script_line].kind == ScriptLine::ShotAtEnd))
        play_line(script[next_script_line++]);
}

// A wait's own line returns Running, so even a wait of 0 ms takes up one call. After a last line
// that is a key, the next call reports JustEnded.
ScriptState scripted_take_lines() {
    if (wait_until >= 0 && clock_state.elapsed < wait_until) return ScriptState::Running;
    wait_until = -1;
    while (next_script_line < script.size()) {
        const ScriptLine& line = script[next_script_line++];
        play_line(line);
        if (line.kind == ScriptLine::Key || line.kind == ScriptLine::Type || line.kind == ScriptLine::Wait ||
            line.kind == ScriptLine::Close || line.kind == ScriptLine::Tap ||
            line.kind == ScriptLine::Scroll)
            return ScriptState::Running;
    }
    if (script_done) return ScriptState::Ended;
    script_done = true;
    return ScriptState::JustEnded;
}

void scripted_wait_begins() {
    if (wait_shots.empty()) return;
    // Copied, because pop_front destroys the string that front refers to.
    const std::string name = wait_shots.front();
    wait_shots.pop_front();
    shot(name);
}

void scripted_end_shots() {
    for (const std::string& name : end_shots) shot(name);
    // Emptied, so that a second call takes no shot twice.
    end_shots.clear();
}
