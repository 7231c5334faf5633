// The runner's script language and its key names.
#include "platform/headless/script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Counts from PcKey::A, so it relies on the letter keys standing in alphabetical order without
// gaps in PcKey. The argument must be a capital: 'C' gives the key two after A.
PcKey letter(char c) { return static_cast<PcKey>(static_cast<int>(PcKey::A) + (c - 'A')); }
// The same counting for the digit row, the function keys and the keypad digits, each of which must
// stay an unbroken run in PcKey.
PcKey offset(PcKey first, int i) { return static_cast<PcKey>(static_cast<int>(first) + i); }

struct Named {
    const char* name;
    PcKey key;
};
// Names match exactly, capitals included. The order of this table does not matter: cursor_key
// picks its keys by their place in PcKey.
constexpr Named NAMED[] = {
    {"Enter", PcKey::Enter}, {"KeypadEnter", PcKey::KeypadEnter}, {"Esc", PcKey::Esc},
    {"Space", PcKey::Space}, {"Backspace", PcKey::Backspace},     {"Tab", PcKey::Tab},
    {"Up", PcKey::Up},       {"Down", PcKey::Down},               {"Left", PcKey::Left},
    {"Right", PcKey::Right}, {"PgUp", PcKey::PgUp},               {"PgDn", PcKey::PgDn},
    {"Home", PcKey::Home},   {"End", PcKey::End},                 {"Ins", PcKey::Ins},
    {"Del", PcKey::Del},
};

// One punctuation key, with the character it gives alone and the one it gives with Shift.
struct Typed {
    char plain, shifted;
    PcKey key;
};
constexpr Typed TYPED[] = {
    {'-', '_', PcKey::Minus},      {'=', '+', PcKey::Equals},        {'[', '{', PcKey::LeftBracket},
    {']', '}', PcKey::RightBracket}, {';', ':', PcKey::Semicolon},   {'\'', '"', PcKey::Apostrophe},
    {'`', '~', PcKey::Grave},      {'\\', '|', PcKey::Backslash},    {',', '<', PcKey::Comma},
    {'.', '>', PcKey::Period},     {'/', '?', PcKey::Slash},
};

// The keys of the cursor block, the ones Ctrl+ may go with.
bool cursor_key(const std::string& name, PcKey& key) {
    // The range test leans on PcKey keeping the cursor block together, from Up to Del. On failure
    // the key is left as it was.
    for (const Named& n : NAMED)
        if (name == n.name && n.key >= PcKey::Up && n.key <= PcKey::Del) {
            key = n.key;
            return true;
        }
    return false;
}

// "250ms", "2s", "1.5s".
bool parse_duration(const std::string& text, double& ms) {
    // Only digits and points are taken into the number, so "-5ms" has none and fails, and "1e3ms"
    // leaves the unit "e3ms", which is refused.
    size_t digits = 0;
    while (digits < text.size() && (std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.'))
        ++digits;
    if (digits == 0) return false;
    const std::string number = text.substr(0, digits), unit = text.substr(digits);
    // With no point both searches give npos and agree; with two, as in "1.2.3", they differ. A
    // lone point has no digit to read.
    if (number.find('.') != number.rfind('.') || number == ".") return false;
    const double value = std::strtod(number.c_str(), nullptr);
    if (unit == "ms")
        ms = value;
    else if (unit == "s")
        ms = value * 1000.0;
    else
        return false;
    // The limit is 365 days in milliseconds, which also turns away a number so long that it reads
    // as infinity. "1.5s" arrives here as 1500.
    return ms <= 86400000.0 * 365;
}

}  // namespace

// Turns a key name into a key, its modifiers and a letter case: +1 for a capital, -1 for a small
// letter, 0 where case plays no part. Shift for a letter is not settled here but in script_press.
// When it returns false the key may be partly filled in, so callers must not use it.
bool script_key_by_name(const std::string& name, ScriptKey& key) {
    key = ScriptKey{PcKey::None, {}, 0};
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return key = {letter(c), {}, +1}, true;
        // Small letters lie 32 above their capitals in ASCII, so 'a' (97) becomes 'A' (65) before
        // letter() counts from it.
        if (c >= 'a' && c <= 'z') return key = {letter(static_cast<char>(c - 32)), {}, -1}, true;
        if (c >= '0' && c <= '9') return key = {offset(PcKey::Digit0, c - '0'), {}, 0}, true;
        return false;
    }
    for (const Named& n : NAMED)
        if (name == n.name) return key.key = n.key, true;
    if (name == "Shift+Tab") return key = {PcKey::Tab, {true, false, false}, 0}, true;
    if (name.size() == 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9')
        return key.key = offset(PcKey::F1, name[1] - '1'), true;
    if (name == "F10") return key.key = PcKey::F10, true;
    if (name.size() == 7 && name.compare(0, 6, "Keypad") == 0 && name[6] >= '0' && name[6] <= '9')
        return key.key = offset(PcKey::Keypad0, name[6] - '0'), true;
    // A shorter name simply compares unequal here. After Ctrl+ a letter must be a capital, and its
    // letter case stays 0, so Caps Lock has no say in the press.
    if (name.compare(0, 5, "Ctrl+") == 0) {
        const std::string rest = name.substr(5);
        key.mods.ctrl = true;
        if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') return key.key = letter(rest[0]), true;
        return cursor_key(rest, key.key);
    }
    return false;
}

// Finds the key and Shift that type one character. Letters and digits go by way of
// script_key_by_name, so letters bring their case along; a character outside the tables, such as a
// tab, returns false.
bool script_key_for_char(char c, ScriptKey& key) {
    key = ScriptKey{PcKey::None, {}, 0};
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return script_key_by_name(std::string(1, c), key);
    if (c == ' ') return key.key = PcKey::Space, true;
    // The place in this string is the digit whose key carries the sign: ')' is at 0, '!' at 1, '('
    // at 9.
    static constexpr char DIGIT_SHIFTED[] = ")!@#$%^&*(";
    // strchr also finds the closing zero byte, which would give place 10, so a zero character is
    // kept out first.
    if (const char* at = c ? std::strchr(DIGIT_SHIFTED, c) : nullptr)
        return key = {offset(PcKey::Digit0, static_cast<int>(at - DIGIT_SHIFTED)), {true, false, false}, 0}, true;
    for (const Typed& t : TYPED) {
        if (c == t.plain) return key.key = t.key, true;
        if (c == t.shifted) return key = {t.key, {true, false, false}, 0}, true;
    }
    return false;
}

void script_press(const ScriptKey& key) {
    KeyMods mods = key.mods;
    if (key.letter_case != 0) {
        // The named letter comes out whatever Caps Lock says.
        bool insert, caps, num, scroll;
        GETTOGGLES(insert, caps, num, scroll);
        // Shift is held only when Caps Lock alone would give the wrong case: 'A' with Caps Lock on
        // needs no Shift, 'a' with it on does. The toggles are read at the press, not when the
        // script is parsed, as the state may have changed since.
        mods.shift = (key.letter_case > 0) != caps;
    }
    key_press(key.key, mods);
}

// Serves both the script's printer line and the --printer option. An unknown name leaves the state
// untouched.
bool printer_state_by_name(const std::string& name, PrinterState& state) {
    if (name == "ready") state = PrinterState::Ready;
    else if (name == "offline") state = PrinterState::Offline;
    else if (name == "refusing") state = PrinterState::Refusing;
    else return false;
    return true;
}

// Checks the whole script before anything is played, stopping at the first bad line with its
// number and text in error. The lines before it are then still in the vector, so a caller has to
// drop them on false.
bool parse_script(const std::string& text, std::vector<ScriptLine>& lines, std::string& error) {
    lines.clear();
    size_t start = 0;
    int number = 0;
    std::string line;
    while (next_line(text, start, line)) {
        // Blank lines and comments count too, so the number in a message is the one an editor
        // shows.
        ++number;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        line.erase(0, first);
        // Just one space parts the command from the rest, so a second space after type is itself
        // typed.
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        // The argument of every line but `type` is one word.
        std::string arg = rest;
        while (!arg.empty() && (arg.back() == ' ' || arg.back() == '\t')) arg.pop_back();
        while (!arg.empty() && (arg.front() == ' ' || arg.front() == '\t')) arg.erase(0, 1);

        ScriptLine out{ScriptLine::Close, {}, 0, {}, PrinterState::Offline, number};
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + ": " + line;
            return false;
        };
        if (word == "key") {
            ScriptKey key;
            if (!script_key_by_name(arg, key)) return fail("unknown key name");
            out.kind = ScriptLine::Key;
            out.keys.push_back(key);
        } else if (word == "tap" || word == "scroll") {
            // A pixel of the screen, x 0-639 and y 0-349, and for a scroll
            // its lines, 1-99 towards the list's end or -1 to -99 its top.
            out.kind = word == "tap" ? ScriptLine::Tap : ScriptLine::Scroll;
            // Splits the argument at runs of blanks. After the last number end is npos, and the
            // next search from there finds nothing, which ends the loop.
            std::vector<std::string> numbers;
            for (size_t at = 0; (at = arg.find_first_not_of(" \t", at)) != std::string::npos;) {
                const size_t end = arg.find_first_of(" \t", at);
                numbers.push_back(arg.substr(at, end - at));
                at = end;
            }
            // Three digits at most, so atoi cannot overflow. The limit itself is outside: 640 lets
            // 639 through, and 100 lets -99 through. A minus sign is accepted here for the
            // scroll's lines, so the coordinates are tested for it separately.
            auto number_of = [](std::string t, int limit, int& v) {
                const bool minus = !t.empty() && t[0] == '-';
                if (minus) t.erase(0, 1);
                if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos) return false;
                v = std::atoi(t.c_str());
                if (minus) v = -v;
                return v < limit && v > (minus ? -limit : -1);
            };
            const bool tap = out.kind == ScriptLine::Tap;
            // The count comes first, since the tests after it index into the numbers.
            if (numbers.size() != (tap ? 2u : 3u) || !number_of(numbers[0], SCREEN_W, out.x) ||
                !number_of(numbers[1], SCREEN_H, out.y) || out.x < 0 || out.y < 0 ||
                (!tap && (!number_of(numbers[2], 100, out.lines) || out.lines == 0)))
                return fail(tap ? "a tap is at X Y, x 0-639 and y 0-349"
                                : "a scroll is at X Y by N lines, x 0-639, y 0-349, N 1-99 or -1 to -99");
        } else if (word == "type") {
            // Uses rest, not arg, so that blanks at either end of the text are typed as well.
            if (rest.empty()) return fail("nothing to type");
            out.kind = ScriptLine::Type;
            for (char c : rest) {
                ScriptKey key;
                if (!script_key_for_char(c, key)) return fail(std::string("no key types the character '") + c + "'");
                out.keys.push_back(key);
            }
        } else if (word == "wait") {
            out.kind = ScriptLine::Wait;
            if (!parse_duration(arg, out.ms)) return fail("a duration is a number and ms or s");
        } else if (word == "shot" || word == "shot-at-wait" || word == "shot-at-end") {
            out.kind = word == "shot" ? ScriptLine::Shot : word == "shot-at-wait" ? ScriptLine::ShotAtWait : ScriptLine::ShotAtEnd;
            if (arg.empty() || arg.find_first_of(" \t") != std::string::npos) return fail("a shot needs one name");
            // The name is a file name inside the output folder, never a path.
            if (arg.find('/') != std::string::npos || arg == "." || arg == "..")
                return fail("a shot's name is a file name without a folder");
            out.name = arg;
        } else if (word == "printer") {
            out.kind = ScriptLine::Printer;
            if (!printer_state_by_name(arg, out.printer)) return fail("the printer is ready, offline or refusing");
        } else if (word == "close" || word == "kill") {
            out.kind = word == "close" ? ScriptLine::Close : ScriptLine::Kill;
            if (!arg.empty()) return fail("takes no argument");
        } else {
            return fail("unknown command");
        }
        lines.push_back(out);
    }
    return true;
}

namespace {

// "YYYY-MM-DD HH:MM:SS", digits where the pattern has letters, a day the
// calendar has.
bool parse_start(const std::string& text, RunnerOptions& options) {
    // Nineteen characters; sizeof counts the closing zero too, hence the 1 taken off below.
    static constexpr char PATTERN[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof PATTERN - 1) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (PATTERN[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != PATTERN[i])
            return false;
    auto field = [&](size_t at, size_t n) { return std::atoi(text.substr(at, n).c_str()); };
    const int y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2),
              s = field(17, 2);
    // A date that does not exist comes back from the calendar as another.
    int cy = 0, cm = 0, cd = 0;
    // The date goes to a day number and back: 30 February returns as a day in March, so the
    // comparison below refuses it.
    civil_from_days(days_from_civil(y, mo, d), cy, cm, cd);
    if (y < 1 || mo < 1 || mo > 12 || cy != y || cm != mo || cd != d || h > 23 || mi > 59 || s > 59) return false;
    options.year = y;
    options.month = mo;
    options.day = d;
    // 01:02:03 gives (62 * 60 + 3) * 1000 = 3723000.
    options.ms_since_midnight = ((h * 60.0 + mi) * 60.0 + s) * 1000.0;
    return true;
}

}  // namespace

// Reads the options from left to right, then checks the start, printer and crash values after the
// loop, so of an option given twice only the last value counts. Options not given keep the
// defaults of RunnerOptions, except the printer, which starts as "ready" and passes the same name
// check as a given one.
bool parse_command_line(int argc, const char* const* argv, RunnerOptions& options, std::string& error) {
    options = RunnerOptions{};
    std::string start, printer = "ready", crash;
    bool script_given = false;
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            options.help = true;
            // Help ends the reading at once, so neither a missing script nor a later mistake
            // matters; a mistake before it is still reported.
            return true;
        }
        if (option == "--count-file-ops") {
            options.count_file_ops = true;
            continue;
        }
        if (option != "--script" && option != "--dir" && option != "--out" && option != "--start" &&
            option != "--printer" && option != "--crash-at")
            return fail("unknown option " + option);
        if (i + 1 >= argc) return fail(option + " needs a value");
        // The next word is the value whatever it looks like, even if it starts with dashes.
        const std::string value = argv[++i];
        if (option == "--script") {
            options.script = value;
            script_given = !value.empty();
        }
        if (option == "--dir") options.dir = value;
        if (option == "--out") options.out = value.empty() ? "." : value;
        if (option == "--start") start = value;
        if (option == "--printer") printer = value;
        if (option == "--crash-at") crash = value;
    }
    if (!script_given) return fail("--script FILE is required");
    if (!start.empty() && !parse_start(start, options)) return fail("--start is \"YYYY-MM-DD HH:MM:SS\": " + start);
    if (!printer_state_by_name(printer, options.printer)) return fail("--printer is ready, offline or refusing");
    if (!crash.empty()) {
        char* end = nullptr;
        // strtoull sets errno on overflow but does not clear it on success, so an old error would
        // otherwise count against a good number.
        errno = 0;
        const unsigned long long n = std::strtoull(crash.c_str(), &end, 10);
        // strtoull would accept leading blanks and a sign, so the first character must be a digit
        // from 1 to 9. That also refuses 0, which crash_at uses for never. The test of end refuses
        // trailing characters, as in "12x".
        if (crash[0] < '1' || crash[0] > '9' || *end != '\0' || errno != 0)
            return fail("--crash-at is a whole number from 1: " + crash);
        options.crash_at = n;
    }
    return true;
}
