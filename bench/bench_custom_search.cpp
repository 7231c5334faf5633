// The custom word search on each eight-letter master word, typed as a custom
// word, in the real game on the real dictionary: candidates tried a second
// while it draws them, the time until 95 % and until all of the word's
// possible words (its line of LEXATON.OV4) were found, the time to its last
// new word and to its end, and the processor time it used. Each search runs
// to the game's own end (31 seconds after its last new word), or is stopped
// with the abort key after SECONDS.
//
//   bench_custom_search [GAME_DIR [SECONDS [WORD ...]]]
//   custom_search_window [GAME_DIR [SECONDS [WORD ...]]]   (needs a display:
//                                                          bench/custom_search.sh)
//
// The first runs on the scripted back end, the second in the window. The
// scripted back end's clock is virtual: every key poll counts 1 ms, one
// poll a candidate, so its 31-second rule ends a search after 31 000
// candidates without a new word, whatever they cost. What it can tell: the
// candidates a second the search's own code manages (look-ups, draws, the
// panel), and which words need more than 31 000 candidates between two new
// words (those end there, "the game's rules", before all are found). What
// it cannot tell: any time a player sees, since its seconds are virtual
// polls and its times below are the host's time to run them; the window's
// figures are those.
//
// The search is measured from outside, with no help from the game: the link
// wraps KEYPOLL, DICTIONARY, PLAYMUSIC and time_of_day (ld --wrap), so that
// each look-up is counted, each blip is timed, each time-of-day text made
// is counted, and the abort key can be given at the right moment. A look-up is one candidate tried, the typed word aside
// (it is never looked up); the count of the words there are to find, made
// before the search, is not counted.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "game/state.h"
#include "lists/wordstats.h"
#include "platform/services.h"
#include "shell/customword.h"
#include "shell/startup.h"
#include "words/masterwords.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Find {
    double seconds;  // since the search began, blips not counted
    bool possible;   // one of the master word's possible words
};

// What the wrappers see of the search in progress.
struct Watch {
    bool active = false;
    bool drawing = false;        // the search has begun drawing candidates
    Clock::time_point start;
    double blip_seconds = 0;     // time spent in the blips so far
    long long lookups = 0;
    double last_lookup_seconds = 0;  // searching time at the last look-up
    double last_word_seconds = -1;   // wall time since the start at the last new word
    long long clock_texts = 0;       // time-of-day texts made
    std::string last_lookup;     // the candidate of the last look-up
    std::set<std::string> wanted;  // possible words not found yet
    size_t possible = 0;
    std::vector<Find> finds;
    double budget = 60;          // seconds of searching before the abort
    bool stopped_by_bench = false;
};
Watch watch;

double searching_seconds() {
    return std::chrono::duration<double>(Clock::now() - watch.start).count() - watch.blip_seconds;
}

}  // namespace

extern "C" {
void __real__Z7KEYPOLLRsS_(int16_t& character, int16_t& scan);
void __real__Z10DICTIONARYRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERs(const std::string& word,
                                                                                     int16_t& code);
void __real__Z9PLAYMUSICRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(const std::string& music);
std::string __real__Z11time_of_dayB5cxx11v();

std::string __wrap__Z11time_of_dayB5cxx11v() {
    if (watch.active) ++watch.clock_texts;
    return __real__Z11time_of_dayB5cxx11v();
}

// KEYPOLL: the abort key once the search has run for its budget; a poll
// otherwise, as the game makes it.
void __wrap__Z7KEYPOLLRsS_(int16_t& character, int16_t& scan) {
    __real__Z7KEYPOLLRsS_(character, scan);
    if (!watch.active) return;
    watch.drawing = true;
    if (searching_seconds() > watch.budget) {
        watch.stopped_by_bench = true;
        character = 'A';
        scan = 30;
    }
}

void __wrap__Z10DICTIONARYRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERs(const std::string& word,
                                                                                     int16_t& code) {
    // The count before the search looks words up too: not candidates.
    if (watch.active && watch.drawing) {
        ++watch.lookups;
        watch.last_lookup = word;
        watch.last_lookup_seconds = searching_seconds();
    }
    __real__Z10DICTIONARYRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERs(word, code);
}

// The blip follows the look-up that found a new word.
void __wrap__Z9PLAYMUSICRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(const std::string& music) {
    const bool blip = watch.active && music == "O0L32C";
    if (blip) {
        const bool possible = watch.wanted.erase(watch.last_lookup) > 0;
        watch.finds.push_back({searching_seconds(), possible});
        watch.last_word_seconds = std::chrono::duration<double>(Clock::now() - watch.start).count();
    }
    const Clock::time_point before = Clock::now();
    __real__Z9PLAYMUSICRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(music);
    if (blip) watch.blip_seconds += std::chrono::duration<double>(Clock::now() - before).count();
}
}

namespace {

// The median, where -1 stands for a time never reached (it sorts last).
double median(std::vector<double> v) {
    if (v.empty()) return -1;
    for (double& x : v)
        if (x < 0) x = 1e300;
    std::sort(v.begin(), v.end());
    const double m = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return m >= 1e299 ? -1 : m;
}

// The moment the nth possible word was found (-1: it never was).
double time_of_possible(size_t n) {
    size_t seen = 0;
    for (const Find& f : watch.finds)
        if (f.possible && ++seen == n) return f.seconds;
    return -1;
}

double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

std::string seconds_text(double s) {
    if (s < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string game = std::filesystem::absolute(argc > 1 ? argv[1] : LEXATON_GAME_DIR).string();
    int first_word = 2;
    if (argc > 2 && std::atof(argv[2]) > 0) {
        watch.budget = std::atof(argv[2]);
        first_word = 3;
    }
#ifdef BENCH_WINDOW
    char* start_args[] = {argv[0], nullptr};
    if (!platform_start(1, start_args)) return 2;
    const char* where = "window";
#else
    // The scripted back end, its polls finding no key for as long as the
    // benchmark runs; its logs go to a scratch folder.
    char scratch[] = "/tmp/lexaton-bench-search-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    const std::string script = std::string(scratch) + "/script.txt";
    std::ofstream(script) << "wait 1000000s\n";
    std::string out = scratch;
    char* start_args[] = {argv[0], const_cast<char*>("--script"), const_cast<char*>(script.c_str()),
                          const_cast<char*>("--out"), out.data(), nullptr};
    if (!platform_start(5, start_args)) return 2;
    const char* where = "scripted back end";
#endif
    if (chdir(game.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", game.c_str());
        return 2;
    }
    STARTUP();

    std::vector<int> masters;
    for (int k = 1; k <= MASTER_WORDS; ++k) {
        const std::string& w = MASTERWORDS[k];
        bool wanted = w.size() == 8;
        if (argc > first_word) {
            wanted = false;
            for (int a = first_word; a < argc; ++a) wanted = wanted || w == argv[a];
        }
        if (wanted) masters.push_back(k);
    }
    std::printf("custom word search, %s, %zu master words, each to its own end or at most %.0f s\n", where,
                masters.size(), watch.budget);
    std::printf("%-9s %8s %7s %11s %9s %8s %8s %9s %8s %7s %6s %s\n", "word", "possible", "found", "candidates",
                "cand/s", "t95 (s)", "t100 (s)", "last (s)", "end (s)", "CPU (s)", "texts", "ended by");
    std::vector<double> rates, t95s, t100s;
    int reached95 = 0, all_found = 0, cpu_goal = 0;
    for (int k : masters) {
        LOADPOSSIBLE(k);
        const double budget = watch.budget;
        watch = Watch{};
        watch.budget = budget;
        for (int i = 1; i <= word_count(possible_words()); ++i)
            if (!word_at(possible_words(), i).empty()) watch.wanted.insert(word_at(possible_words(), i));
        watch.possible = watch.wanted.size();
        watch.active = true;
        const double cpu_before = cpu_seconds();
        watch.start = Clock::now();
        custom_search(MASTERWORDS[k]);
        const double end = std::chrono::duration<double>(Clock::now() - watch.start).count();
        const double cpu = cpu_seconds() - cpu_before;
        watch.active = false;

        const double rate = watch.last_lookup_seconds > 0 ? watch.lookups / watch.last_lookup_seconds : 0;
        const size_t n95 = (watch.possible * 95 + 99) / 100;
        const double t95 = time_of_possible(n95), t100 = time_of_possible(watch.possible);
        const char* ended = watch.stopped_by_bench ? "time budget" : "the game's rules";
        std::printf("%-9s %8zu %7zu %11lld %9.0f %8s %8s %9s %8.3f %7.3f %6lld %s\n", MASTERWORDS[k].c_str(),
                    watch.possible, watch.possible - watch.wanted.size(), watch.lookups, rate,
                    seconds_text(t95).c_str(), seconds_text(t100).c_str(),
                    seconds_text(watch.last_word_seconds).c_str(), end, cpu, watch.clock_texts, ended);
        std::fflush(stdout);
        rates.push_back(rate);
        t95s.push_back(t95);
        t100s.push_back(t100);
        reached95 += t95 >= 0;
        all_found += t100 >= 0;
        cpu_goal += cpu <= std::max(0.0, watch.last_word_seconds) + 1.0;
    }
    std::printf("median: %.0f candidates/s; 95 %% of the possible words in %s s (reached by %d of %zu words), "
                "all of them in %s s (reached by %d of %zu); processor time at most the time to the last word "
                "plus 1 s: %d of %zu\n",
                median(rates), seconds_text(median(t95s)).c_str(), reached95, masters.size(),
                seconds_text(median(t100s)).c_str(), all_found, masters.size(), cpu_goal, masters.size());
#ifndef BENCH_WINDOW
    std::printf("(scripted back end: times are the host's time to run virtual polls; see the head of "
                "bench/bench_custom_search.cpp)\n");
#endif
#ifndef BENCH_WINDOW
    std::filesystem::remove_all(scratch);
#endif
    platform_exit(0);
}
