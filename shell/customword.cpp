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
#include "shell/loop.h"
#include "shell/puzzle.h"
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
    std::string word;                   // the typed word
    int n = 0;                          // its length
    bool has_s = false;
    std::vector<int16_t> order;         // slots 1..n
    WordList found;                     // in the order found
    WordList masks;                     // what the panel shows: a question mark a letter
    std::string start;                  // time of day of the start or the last new word
    int32_t checked_second = -1;        // the second of the day the time rule was last judged at
    size_t reachable = 0;               // the words there are to find
};

// A new word, on the panel as its question marks. The blip plays whatever
// the sound setting.
void new_word(Search& s, const std::string& word) {
    add_word(s.found, word);
    add_word(s.masks, std::string(word.size(), '?'));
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
        if (code != DICTIONARY_PRESENT || holds_word(s.found, candidate)) return true;
        new_word(s, candidate);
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
    while (word_count(s.found) < WORD_LIMIT) {
        if (static_cast<size_t>(word_count(s.found)) >= s.reachable) return rest(s);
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

// A candidate is any arrangement of 3 to n of the typed word's letters
// (each of its letters used at most once), looked up as it is unless it is
// the typed word; a plural tried after a word without an S is one more such
// arrangement, since that word left the typed word's S unused. So the words
// the search can find are the words of the dictionary within the typed
// word's letters, the typed word aside, that a look-up finds.
std::vector<std::string> custom_search_words(const std::string& typed) {
    std::vector<std::string> within;
    std::set<std::string> words;
    if (dictionary_words_within(typed, SHORTEST_CANDIDATE, within) != DICTIONARY_PRESENT) return {};
    for (const std::string& word : within) {
        if (word == typed || words.count(word)) continue;
        int16_t code = DICTIONARY_LOOK_UP;
        DICTIONARY(word, code);
        if (code == DICTIONARY_PRESENT) words.insert(word);
    }
    return {words.begin(), words.end()};
}

void custom_search(const std::string& typed) {
    Search s;
    s.word = typed;
    s.n = static_cast<int>(typed.size());
    s.has_s = typed.find('S') != std::string::npos;
    // A candidate with small letters is found as its capitals are: such a
    // word is searched to the end by the time rule, with no rest.
    std::string capitals = typed;
    UPCASE(capitals);
    s.reachable = capitals == typed ? custom_search_words(typed).size() : static_cast<size_t>(-1);

    text_window(3, 56, 16, 76, 0, 0, 0, 14, " WORDS FOUND: 0");
    s.start = time_of_day();
    FILLBOX(67, 143, 357, 168, 0);
    set_current_master(typed);
    DRAWTILES();
    // The abort key's hint went with the opening dialog: while the search
    // runs, a press on the typed word's tiles is that key (a capital A).
    press_target(66, 143, 357, 168, {key_of_character('A')}, "<A>bort");
    // The tiles are the typed word's from here on, while the words found
    // are still the old puzzle's (saved before the search): a close during
    // the search must take it for the puzzle on a typed word that it is
    // becoming.
    typed_word_puzzle(true);
    // Seeded once, then drawn on: seeded again before every draw from a
    // clock that moves 18 times a second, the generator gave the same
    // candidate over and over and most words of a long word were never found.
    random_reseed();

    const Ending ending = search_loop(s);

    // The words found are the possible words, in the order found; the
    // puzzle on the typed word starts with none found.
    set_possible_words(std::move(s.found));
    PUZZLEEND();
    if (ending != Ending::Full && flags.sound) {
        for (int i = 0; i < 5; ++i) {
            WAITTICKS(1);
            CLICK();
        }
    }
    WORDSTATS(possible_words());
    blank_typed_word();
}

bool INPUTWORD() {
    COPYPAGE(0, 1);
    opening_dialog();
    std::string choice = " ";
    KEYCHOICE("EeCc", choice);
    COPYPAGE(1, 0);
    if (choice == "E") return false;
    std::string word;
    for (;;) {
        blank_typed_word();
        const int16_t ended_by = edit_field(word, 8, 1, 15, 0, TYPED_X, TYPED_Y);
        UPCASE(word);
        if (ended_by == KEY_ESC) {
            if (!flags.puzzle_started) return false;
            // The puzzle goes on with its own word.
            set_current_master(puzzle.puzzle_master);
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
    custom_search(word);
    return true;
}
