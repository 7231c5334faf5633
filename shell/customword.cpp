// The custom word search: its dialog, the word entry and the search loop.
// It stands on the shell floor because it needs both the list panels (the
// words-found panel, the statistics panel) and the tiles of the puzzle.
#include "shell/customword.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "game/sound.h"
#include "game/state.h"
#include "game/tiles.h"
#include "lists/showfound.h"
#include "lists/wordstats.h"
#include "platform/services.h"
#include "players/progress.h"
#include "toolkit/celltext.h"
#include "toolkit/esinputp.h"
#include "toolkit/ewindc.h"
#include "toolkit/keyboard.h"
#include "toolkit/numbers.h"
#include "toolkit/programfont.h"
#include "toolkit/strip.h"
#include "toolkit/timing.h"
#include "words/dictionary.h"

namespace {

constexpr int WORD_LIMIT = 1000;       // the search ends with this many words
constexpr int QUIET_SECONDS = 30;      // ... or once the seconds field passes this
constexpr int16_t CAPITAL_A = 65;      // the abort key; a small a does not stop it
constexpr int TYPED_CAPACITY = 200;    // the found-words list of a puzzle on a typed word
constexpr int SHORTEST_WORD = 4;       // the typed word's least length
constexpr size_t SHORTEST_CANDIDATE = 3;  // the shortest arrangement tried

enum class Ending { Player, Time, Full };

void opening_dialog() {
    text_window(6, 13, 19, 66, 2, 0, 11);
    font_text_shadowed("CUSTOM WORD", 184, 60, 1, 0, 2);
    font_text("1) Type a master key word. ", 120, 100, 4, 1);
    font_text("    (Must be 4 letters or more)", 120, 115, 4, 1);
    font_text("2) The program will search the dictionary", 120, 140, 4, 1);
    font_text("    for other words using the same letters.", 120, 155, 4, 1);
    font_text("3) This process will take a minute or so,", 120, 175, 4, 1);
    font_text("    and will end automatically.  You can press", 120, 190, 4, 1);
    font_text("    the <A>bort key which will stop the search", 120, 205, 4, 1);
    font_text("    and use the words found up to that point.", 120, 220, 4, 1);
    font_text("   <C>ontinue         <E>xit Cancel", 160, 245, 1, 1);
}

// The seconds field of the time since start: the search judges the time by
// it alone, as the clock text gives it.
int seconds_since(const std::string& start) {
    std::string elapsed = "00:00:00";
    ELAPSED(start, time_of_day(), elapsed);
    return (elapsed[6] - '0') * 10 + (elapsed[7] - '0');
}

// The second of the day at which the seconds field since start ("HH:MM:SS")
// first passes QUIET_SECONDS.
int32_t quiet_end(const std::string& start) {
    const auto two = [&](size_t at) { return (start[at] - '0') * 10 + (start[at + 1] - '0'); };
    return ((two(0) * 60 + two(3)) * 60 + two(6) + QUIET_SECONDS + 1) % 86400;
}

// A length from 1 to n, drawn again while it is below 3.
int draw_length(int n) {
    int length = 0;
    do {
        length = static_cast<int>(std::floor(random_fraction() * n - 2)) + 3;
    } while (length < 3);
    return length > n ? n : length;
}

// The search's own state, from its set-up to its ending.
struct Search {
    std::string word;                   // W
    int n = 0;                          // its length
    bool has_s = false;
    std::vector<int16_t> order;         // slots 1..n
    WordList found = make_word_list(TYPED_CAPACITY);  // in the order found
    WordList masks = make_word_list(TYPED_CAPACITY);  // what the panel shows
    int count = 0;
    std::string start;                  // time of day of the start or the last new word
    int32_t checked_second = -1;        // the second of the day the time rule was last judged at
    size_t reachable = 0;               // the words there are to find
};

bool already_found(const Search& s, const std::string& word) {
    for (int i = 1; i <= s.count; ++i)
        if (s.found[static_cast<size_t>(i)] == word) return true;
    return false;
}

// A new word: both lists grow past their first room, as the puzzle's own
// found-words list does. The blip plays whatever the sound setting.
void add_word(Search& s, const std::string& word) {
    ++s.count;
    const size_t slot = static_cast<size_t>(s.count);
    if (slot >= s.found.size()) s.found.resize(slot + 1);
    if (slot >= s.masks.size()) s.masks.resize(slot + 1);
    s.found[slot] = word;
    s.masks[slot] = std::string(word.size(), '?');
    SHOWFOUND(s.masks, SHOW_FILLED);
    s.start = time_of_day();
    PLAYMUSIC("O0L32C");
}

// Tries the candidate, and after a new word without an S in a typed word
// with one, that word with an S. False when the candidate is the typed word
// itself, which is never looked up: a new length is then drawn.
bool try_candidate(Search& s, std::string candidate) {
    for (;;) {
        if (candidate == s.word) return false;
        int16_t code = 0;
        DICTIONARY(candidate, code);
        if (code != DICTIONARY_PRESENT || already_found(s, candidate)) return true;
        add_word(s, candidate);
        if (!s.has_s || candidate.find('S') != std::string::npos) return true;
        candidate += 'S';
    }
}

// Every word there is has been found: no candidate can find another, so
// none is drawn. The search sleeps until a key or the moment its time rule
// ends it, with the same polls and the same tests after each as while it
// draws, so it ends at the very moment and by the same key it would have.
Ending rest(const Search& s) {
    for (;;) {
        int16_t character = 0, scan = 0;
        key_take_until(character, scan, quiet_end(s.start));
        if (character == CAPITAL_A) return Ending::Player;
        if (seconds_since(s.start) > QUIET_SECONDS) return Ending::Time;
    }
}

// One key poll per candidate; only the capital A is acted on. The time
// rule can only change its answer when the clock's second does.
Ending search_loop(Search& s) {
    std::string candidate;
    while (s.count < WORD_LIMIT) {
        if (static_cast<size_t>(s.count) >= s.reachable) return rest(s);
        int16_t character = 0, scan = 0;
        KEYPOLL(character, scan);
        if (character == CAPITAL_A) return Ending::Player;
        const int32_t second = second_of_day();
        if (second != s.checked_second) {
            s.checked_second = second;
            if (seconds_since(s.start) > QUIET_SECONDS) return Ending::Time;
        }
        random_order(static_cast<int16_t>(s.n), s.order);
        do {
            const int length = draw_length(s.n);
            candidate.clear();
            for (int i = 1; i <= length; ++i) candidate += s.word[static_cast<size_t>(s.order[i] - 1)];
        } while (!try_candidate(s, candidate));
    }
    return Ending::Full;
}

}  // namespace

// A candidate is any arrangement of 3 to n of W's letters (each letter of W
// used at most once), looked up as it is unless it is W; a plural tried
// after a word without an S is one more such arrangement, since that word
// left W's S unused. So the words the search can find are the words of the
// dictionary within W's letters, W aside, that a look-up finds.
std::vector<std::string> custom_search_words(const std::string& W) {
    std::vector<std::string> within;
    std::set<std::string> words;
    if (dictionary_words_within(W, SHORTEST_CANDIDATE, within) != DICTIONARY_PRESENT) return {};
    for (const std::string& word : within) {
        if (word == W || words.count(word)) continue;
        int16_t code = DICTIONARY_LOOK_UP;
        DICTIONARY(word, code);
        if (code == DICTIONARY_PRESENT) words.insert(word);
    }
    return {words.begin(), words.end()};
}

void custom_search(const std::string& W) {
    Search s;
    s.word = W;
    s.n = static_cast<int>(W.size());
    s.has_s = W.find('S') != std::string::npos;
    // A candidate with small letters is found as its capitals are: such a
    // word is searched to the end by the time rule, with no rest.
    std::string capitals = W;
    UPCASE(capitals);
    s.reachable = capitals == W ? custom_search_words(W).size() : static_cast<size_t>(-1);

    text_window(3, 56, 16, 76, 0, 0, 0, 14, " WORDS FOUND: 0");
    s.start = time_of_day();
    FILLBOX(67, 143, 357, 168, 0);
    puzzle.current_master = W;
    DRAWTILES();
    // The tiles are W's from here on, while the words found are still the
    // old puzzle's (saved before the search): a close during the search
    // must take it for the puzzle on a typed word that it is becoming.
    flags.custom_puzzle = true;
    // Seeded once, then drawn on: seeded again before every draw from a
    // clock that moves 18 times a second, the generator gave the same
    // candidate over and over and most words of a long word were never found.
    random_reseed();

    const Ending ending = search_loop(s);

    // The words found are the possible words, slots and room as they are.
    POSSIBLEWORDS = std::move(s.found);
    POSSIBLECOUNT = static_cast<int16_t>(s.count);
    puzzle.found = make_word_list(TYPED_CAPACITY);
    if (ending != Ending::Full && flags.sound) {
        for (int i = 0; i < 5; ++i) {
            WAITTICKS(1);
            CLICK();
        }
    }
    puzzle.current_master = W;
    puzzle.puzzle_master = W;
    flags.custom_puzzle = true;
    puzzle.found_count = 0;
    WORDSTATS(POSSIBLEWORDS, s.count);
    blank_typed_word();
}

bool INPUTWORD() {
    COPYPAGE(0, 1);
    opening_dialog();
    std::string choice = " ";
    KEYCHOICE("EeCc", choice);
    COPYPAGE(1, 0);
    if (choice == "E") return false;
    for (;;) {
        blank_typed_word();
        // The word is typed straight into the current master word.
        std::string& word = puzzle.current_master;
        word.assign(8, ' ');
        int16_t count = 0, classes = 1, mode = 0, fg = 15, bg = 0, x = TYPED_X, y = TYPED_Y, result = 0;
        ESINPUTP(word, count, classes, mode, fg, bg, x, y, result);
        UPCASE(word);
        if (result == 27) {
            if (!flags.puzzle_started) return false;
            // The puzzle goes on with its own word.
            word = puzzle.puzzle_master;
            DRAWTILES();
            return true;
        }
        STRIP(word);
        if (word.size() >= SHORTEST_WORD) break;
        CLICK();
    }
    // The search replaces the puzzle in progress: its new words are saved
    // first, as the choose-word command saves them, instead of being lost.
    if (flags.puzzle_started) SAVEWORDS(false);
    custom_search(puzzle.current_master);
    return true;
}
