// The runner's inputs of any content. The input is cut in two at its first
// line "%%": before it the command line (one argument a line), after it the
// key script. A command line is taken whole or refused with the option
// named; a script is taken line by line as its words say, or refused with
// the number of the line at fault.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace {

void check(bool fact) {
    if (!fact) std::abort();
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The value the last option of this name was given, or nullptr.
const std::string* last_value(const std::vector<std::string>& args, const std::string& name) {
    const std::string* value = nullptr;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--count-file-ops") continue;
        if (i + 1 < args.size() && args[i] == name) value = &args[i + 1];
        ++i;
    }
    return value;
}

void command_line(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    RunnerOptions options;
    std::string error;
    if (!parse_command_line(static_cast<int>(argv.size()), argv.data(), options, error)) {
        check(!error.empty());
        return;
    }
    // --help answers the usage and runs nothing: no script is needed.
    if (options.help) {
        check(std::find(args.begin() + 1, args.end(), "--help") != args.end());
        return;
    }
    const std::string* script = last_value(args, "--script");
    check(script != nullptr && !script->empty() && options.script == *script);
    if (const std::string* start = last_value(args, "--start"); start != nullptr && !start->empty()) {
        // A start taken is the day and time it names, written back the same.
        const long ms = std::lround(options.ms_since_midnight);
        char again[64];
        std::snprintf(again, sizeof again, "%04d-%02d-%02d %02ld:%02ld:%02ld", options.year, options.month,
                      options.day, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
        check(*start == again);
    }
    const std::string* crash = last_value(args, "--crash-at");
    check((crash != nullptr && !crash->empty()) == (options.crash_at > 0));
    const std::string* printer = last_value(args, "--printer");
    PrinterState named = PrinterState::Ready;
    check(printer == nullptr || printer_state_by_name(*printer, named));
    check(options.printer == named);
}

void script(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::string error;
    const std::vector<std::string> raw = split_lines(text);
    if (!parse_script(text, lines, error)) {
        // "line N: why: the line"
        check(error.compare(0, 5, "line ") == 0);
        const long n = std::strtol(error.c_str() + 5, nullptr, 10);
        check(n >= 1 && static_cast<size_t>(n) <= raw.size());
        return;
    }
    int previous = 0;
    for (const ScriptLine& line : lines) {
        check(line.number > previous && static_cast<size_t>(line.number) <= raw.size());
        previous = line.number;
        std::string words = raw[static_cast<size_t>(line.number - 1)];
        if (!words.empty() && words.back() == '\r') words.pop_back();  // a CR LF ending
        words.erase(0, words.find_first_not_of(" \t"));
        const std::string word = words.substr(0, words.find(' '));
        switch (line.kind) {
            case ScriptLine::Key: check(word == "key" && line.keys.size() == 1); break;
            case ScriptLine::Type: check(word == "type" && !line.keys.empty()); break;
            case ScriptLine::Wait: check(word == "wait" && std::isfinite(line.ms) && line.ms >= 0); break;
            case ScriptLine::Shot:
            case ScriptLine::ShotAtWait:
            case ScriptLine::ShotAtEnd:
                check(word.compare(0, 4, "shot") == 0 && !line.name.empty() && line.name != "." &&
                      line.name != ".." && line.name.find_first_of("/ \t") == std::string::npos);
                break;
            case ScriptLine::Printer: check(word == "printer"); break;
            case ScriptLine::Close: check(word == "close"); break;
            case ScriptLine::Kill: check(word == "kill"); break;
            case ScriptLine::Tap:
            case ScriptLine::Scroll:
                check((word == "tap") == (line.kind == ScriptLine::Tap) && (word == "tap" || word == "scroll") &&
                      line.x >= 0 && line.x < SCREEN_W && line.y >= 0 && line.y < SCREEN_H &&
                      (line.kind == ScriptLine::Tap ? line.lines == 0 : line.lines != 0 && line.lines > -100 && line.lines < 100));
                break;
        }
        for (const ScriptKey& key : line.keys) check(key.key != PcKey::None);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1048576) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find("%%\n");
    std::vector<std::string> args = split_lines(input.substr(0, cut));
    for (std::string& a : args) a = a.c_str();  // an argument ends at a zero byte
    args.insert(args.begin(), "lexaton-headless");
    command_line(args);
    script(cut == std::string::npos ? std::string() : input.substr(cut + 3));
    return 0;
}
