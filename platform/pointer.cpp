// Presses at a screen position and the targets that take them: what the
// screens drew that stands for keys, kept a list a page, newest last.
#include <algorithm>
#include <cmath>

#include "platform/backend.h"
#include "platform/core.h"

namespace {

struct Target {
    int x1, y1, x2, y2;  // corners inclusive, on the surface
    bool scrolls = false;  // a list's scroll target: keys are back, then on
    PressKeys keys;
    std::string label;
    bool sealed = false;    // its picture taken (at the poll after it was given)
    uint64_t picture = 0;   // what its rectangle held then
    uint64_t drawing = 0;   // the drawing it came with (those between two polls)
};

// More than any screen gives; beyond it the oldest go first.
constexpr size_t MOST_TARGETS = 512;

std::vector<Target> targets[2];
bool pending = false;  // a target given since the last seal
uint64_t drawings = 0;  // seals that took targets in
bool typing = false;  // the line editor waits for typed text

// Presses (lines 0) and scrolls to be carried out at the next keyboard
// poll, oldest first.
struct Later {
    int x, y, lines;
};
std::vector<Later> later;

// The pixels of the rectangle on the page, as one number (FNV-1a).
uint64_t picture_of(int page, const Target& t) {
    const uint8_t* pixels = page_pixels(page);
    uint64_t h = 14695981039346656037ull;
    for (int y = t.y1; y <= t.y2; ++y) {
        const uint8_t* row = pixels + y * SCREEN_W;
        for (int x = t.x1; x <= t.x2; ++x) {
            h ^= row[x];
            h *= 1099511628211ull;
        }
    }
    return h;
}

bool holds(const Target& t, int x, int y) { return x >= t.x1 && x <= t.x2 && y >= t.y1 && y <= t.y2; }

// The newest target of the shown page at (x, y) that still looks as it did,
// among the press targets or the scroll targets.
const Target* target_at(int x, int y, bool scrolls) {
    const int page = shown_page();
    const std::vector<Target>& list = targets[page];
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->scrolls == scrolls && holds(*it, x, y) && it->sealed && picture_of(page, *it) == it->picture)
            return &*it;
    return nullptr;
}

void add_target(Target target) {
    std::vector<Target>& list = targets[drawing_page()];
    // A target of its kind whose middle the new one covers is drawn over: it goes.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Target& t) {
                                  const int cx = (t.x1 + t.x2) / 2, cy = (t.y1 + t.y2) / 2;
                                  return t.scrolls == target.scrolls && target.x1 <= cx && cx <= target.x2 &&
                                         target.y1 <= cy && cy <= target.y2;
                              }),
               list.end());
    if (list.size() >= MOST_TARGETS) list.erase(list.begin());
    target.drawing = drawings;
    list.push_back(std::move(target));
    pending = true;
}

}  // namespace

void scroll_target(int x1, int y1, int x2, int y2, KeyPair back, KeyPair on) {
    if (!clip_to_surface(x1, y1, x2, y2)) return;
    add_target(Target{x1, y1, x2, y2, true, {back, on}, ""});
}

void press_target(int x1, int y1, int x2, int y2, const PressKeys& keys, const std::string& label) {
    if (keys.empty() || !clip_to_surface(x1, y1, x2, y2)) return;
    add_target(Target{x1, y1, x2, y2, false, keys, label});
}

void pointer_seal() {
    if (!pending) return;
    pending = false;
    ++drawings;
    for (int page = 0; page < 2; ++page)
        for (Target& t : targets[page])
            if (!t.sealed) {
                t.picture = picture_of(page, t);
                t.sealed = true;
            }
}

void pointer_drop_all() {
    targets[0].clear();
    targets[1].clear();
    pending = false;
}

void pointer_press_next_poll(int x, int y) { later.push_back({x, y, 0}); }
void pointer_scroll_next_poll(int x, int y, int lines) {
    if (lines != 0) later.push_back({x, y, lines});
}

void pointer_poll() {
    pointer_seal();
    if (later.empty()) return;
    const std::vector<Later> held = std::move(later);
    later.clear();
    for (const Later& p : held) {
        if (p.lines == 0) pointer_press(p.x, p.y);
        else pointer_scroll(p.x, p.y, p.lines);
    }
}

void pointer_copy_page(int source, int destination) {
    if (source < 0 || source > 1 || destination < 0 || destination > 1 || source == destination) return;
    targets[destination] = targets[source];
}

bool pointer_press(int x, int y) {
    if (console_active()) {
        key_push(KEYPAIR_ENTER.character, KEYPAIR_ENTER.scan);
        return true;
    }
    if (x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return false;
    pointer_seal();
    const Target* t = target_at(x, y, false);
    if (!t) return false;
    for (const KeyPair& k : t->keys) key_push(k.character, k.scan);
    return true;
}

bool pointer_scroll(int x, int y, int lines) {
    if (console_active() || lines == 0 || x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return false;
    pointer_seal();
    const Target* t = target_at(x, y, true);
    if (!t) return false;
    const KeyPair k = t->keys[lines < 0 ? 0 : 1];
    for (int i = 0; i < (lines < 0 ? -lines : lines); ++i) key_push(k.character, k.scan);
    return true;
}

namespace {
// The screen's pixel under (x, y) of a picture w x h showing it whole.
bool screen_pixel(double x, double y, double w, double h, int& sx, int& sy) {
    if (!(w > 0) || !(h > 0) || !(x >= 0) || !(y >= 0) || x >= w || y >= h) return false;
    sx = static_cast<int>(std::floor(x * SCREEN_W / w));
    sy = static_cast<int>(std::floor(y * SCREEN_H / h));
    return true;
}
}  // namespace

bool pointer_press_scaled(double x, double y, double w, double h) {
    int sx = 0, sy = 0;
    return screen_pixel(x, y, w, h, sx, sy) && pointer_press(sx, sy);
}

bool pointer_scroll_scaled(double x, double y, double w, double h, int lines) {
    int sx = 0, sy = 0;
    return screen_pixel(x, y, w, h, sx, sy) && pointer_scroll(sx, sy, lines);
}

std::vector<LiveTarget> live_press_targets() {
    std::vector<LiveTarget> live;
    if (console_active()) return live;
    pointer_seal();
    const int page = shown_page();
    const std::vector<Target>& list = targets[page];
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->scrolls && it->sealed && picture_of(page, *it) == it->picture)
            live.push_back(LiveTarget{it->x1, it->y1, it->x2, it->y2, it->keys, it->label, it->drawing});
    return live;
}

void text_entry(bool open) { typing = open; }
bool text_entry_open() { return typing; }

void core_reset_pointer() {
    pointer_drop_all();
    later.clear();
    typing = false;
}
