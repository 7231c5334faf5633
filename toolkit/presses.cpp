/*
 * Turns key hints in drawn text into press targets. hint_targets rejects text without a hint mark,
 * has key_hints split the rest into stretches and name their keys, then maps each stretch to
 * pixels through the advance positions. key_target registers a given rectangle directly. No state
 * is kept between calls.
 */
#include "toolkit/presses.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(const std::string& name, const char* word) {
    size_t i = 0;
    for (; word[i]; ++i)
        if (i >= name.size() || upper(name[i]) != upper(word[i])) return false;
    // The whole name must be used up, so "Escape" does not match "Esc".
    return i == name.size();
}

// The keys of the name inside a hint's brackets; empty for a name that is
// no key.
PressKeys keys_named(std::string name) {
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() == 1) {
        const KeyPair k = key_of_character(name[0]);
        if (k.scan != 0) return {k};
        return {};
    }
    if (same_name(name, "Esc")) return {KEYPAIR_ESC};
    if (same_name(name, "Enter")) return {KEYPAIR_ENTER};
    if (same_name(name, "Spacebar") || same_name(name, "Space")) return {KEYPAIR_SPACE};
    return {};
}

}  // namespace

std::vector<KeyHint> key_hints(const std::string& text) {
    std::vector<KeyHint> hints;
    size_t at = 0;
    while (at < text.size()) {
        // One stretch: from a non-blank to the next two blanks in a row.
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        const size_t first = at;
        // A single blank stays inside the stretch: "<A>dd Words  <Y>es" gives 0..10 and 13..18,
        // last being one past the end.
        size_t last = at;
        while (last < text.size() && !(text[last] == ' ' && (last + 1 >= text.size() || text[last + 1] == ' '))) ++last;
        const std::string stretch = text.substr(first, last - first);
        const size_t open = stretch.find('<');
        const size_t close = open == std::string::npos ? open : stretch.find('>', open + 1);
        const size_t yes_no = stretch.find("(Y/N)");
        // Brackets win over (Y/N), and only the first pair in a stretch counts; an unknown name
        // there gives no hint at all.
        if (close != std::string::npos) {
            PressKeys keys = keys_named(stretch.substr(open + 1, close - open - 1));
            if (!keys.empty()) hints.push_back({first, last, keys});
        } else if (yes_no != std::string::npos) {
            // In "Sure (Y/N)" yes_no is 5, so Y takes characters 5..6 and N takes 7..9.
            hints.push_back({first + yes_no, first + yes_no + 2, {key_of_character('Y')}});
            hints.push_back({first + yes_no + 2, first + yes_no + 5, {key_of_character('N')}});
        }
        at = last;
    }
    return hints;
}

bool may_hold_hints(const std::string& text) {
    return text.find('<') != std::string::npos || text.find("(Y/N)") != std::string::npos;
}

void hint_targets(const std::string& text, const std::vector<long>& advance, int x, int y, int height) {
    if (!may_hold_hints(text)) return;
    for (const KeyHint& hint : key_hints(text)) {
        const long left = x + advance[hint.first];
        // last may equal text.size(), hence the extra advance entry. With x 10 and advances 0 and
        // 40 the target spans pixels 10..49.
        const long right = x + advance[hint.last] - 1;
        if (right < left) continue;
        press_target(static_cast<int>(left), y, static_cast<int>(right), y + height - 1, hint.keys,
                     text.substr(hint.first, hint.last - hint.first));
    }
}

void key_target(int x1, int y1, int x2, int y2, char key, const std::string& label) {
    press_target(x1, y1, x2, y2, {key_of_character(key)}, label);
}
