// The dictionary on the real LEXATON.DIC of the game folder (a scratch copy,
// in the OS cache after the first reads): look-ups of present and absent
// words and of records' first words; an add that fits its record, the add
// that splits record 1 and a delete, each of which writes the whole file
// anew (a copy synced and renamed over the dictionary); and the data tool's
// build of every word file from the sources.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/tool/tool.h"
#include "words/dictionary.h"

namespace fs = std::filesystem;

namespace {

struct Fixture {
    fs::path dir;
    std::string original;                 // the game folder's dictionary
    std::vector<std::string> words;       // every word of it, in order
    std::vector<std::string> firsts;      // the first word of each record after record 1
    std::vector<std::string> absent;
    std::string splitter;                 // an add that splits record 1
    std::string fitter;                   // an add that fits its record
};

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put_copy(const Fixture& f) {
    dictionary_close();
    std::ofstream(f.dir / "LEXATON.DIC", std::ios::binary | std::ios::trunc) << f.original;
    dictionary_use_file((f.dir / "LEXATON.DIC").string());
}

Fixture& fixture() {
    static Fixture f = [] {
        Fixture f;
        char tmpl[] = "/tmp/lexaton-bench-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        f.dir = tmpl;
        f.original = read_all(fs::path(LEXATON_GAME_DIR) / "LEXATON.DIC");
        std::ifstream in(std::string(LEXATON_SOURCE_DIR) + "/data/words/words.txt");
        for (std::string w; std::getline(in, w);) f.words.push_back(w);
        put_copy(f);
        for (size_t r = 1; r * 128 < f.original.size(); ++r) {
            const size_t at = r * 128;
            f.firsts.push_back(f.original.substr(at, f.original.find(',', at) - at));
        }
        for (size_t i = 0; i < f.words.size(); i += 97) f.absent.push_back(f.words[i] + "Q");
        // The first word that goes into record 1 and makes it overflow.
        for (const char* w : {"AAA", "AAAA", "AAB", "AAAAAAAA", "AAAB", "AAC"}) {
            put_copy(f);
            int16_t code = 1;
            DICTIONARY(w, code);
            if (fs::file_size(f.dir / "LEXATON.DIC") == f.original.size() + 128) {
                f.splitter = w;
                break;
            }
        }
        for (const std::string& w : f.absent) {
            put_copy(f);
            int16_t code = 1;
            DICTIONARY(w, code);
            if (code == -1 && fs::file_size(f.dir / "LEXATON.DIC") == f.original.size()) {
                f.fitter = w;
                break;
            }
        }
        put_copy(f);
        return f;
    }();
    return f;
}

void BM_LookUpPresent(benchmark::State& state) {
    Fixture& f = fixture();
    size_t i = 0;
    for (auto _ : state) {
        int16_t code = 0;
        DICTIONARY(f.words[i], code);
        if (code != -1) state.SkipWithError("a present word was not found");
        i = (i + 7919) % f.words.size();
    }
}

void BM_LookUpAbsent(benchmark::State& state) {
    Fixture& f = fixture();
    size_t i = 0;
    for (auto _ : state) {
        int16_t code = 0;
        DICTIONARY(f.absent[i], code);
        if (code != 0) state.SkipWithError("an absent word was found");
        i = (i + 1) % f.absent.size();
    }
}

// Every word of the dictionary and as many absent ones, looked up, against
// a binary search of the same words in a sorted vector of strings in
// memory, in one run: the time a look-up takes (lookup_ns), a search of the
// vector (vector_ns), and the ratio of the two.
void BM_LookUpAgainstASortedVector(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<std::string> keys;
    for (const std::string& w : f.words) {
        keys.push_back(w);
        keys.push_back(w + "Q");
    }
    // A fixed order that jumps about the dictionary, as the custom word
    // search's candidates do.
    std::vector<std::string> order;
    for (size_t i = 0, k = 0; i < keys.size(); ++i, k = (k + 7919) % keys.size()) order.push_back(keys[k]);
    const std::vector<std::string> sorted = f.words;
    using Clock = std::chrono::steady_clock;
    double lookup_ns = 0, vector_ns = 0;
    size_t present = 0, found = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const std::string& key : order) {
            int16_t code = 0;
            DICTIONARY(key, code);
            present += code == -1;
        }
        const auto middle = Clock::now();
        for (const std::string& key : order) found += std::binary_search(sorted.begin(), sorted.end(), key);
        const auto end = Clock::now();
        lookup_ns += std::chrono::duration<double, std::nano>(middle - start).count();
        vector_ns += std::chrono::duration<double, std::nano>(end - middle).count();
    }
    benchmark::DoNotOptimize(found);
    if (present != found) state.SkipWithError("the dictionary and the vector disagree");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(order.size());
    state.counters["lookup_ns"] = lookup_ns / n;
    state.counters["vector_ns"] = vector_ns / n;
    state.counters["ratio"] = lookup_ns / vector_ns;
}

void BM_LookUpFirstWordOfARecord(benchmark::State& state) {
    Fixture& f = fixture();
    size_t i = 0;
    for (auto _ : state) {
        int16_t code = 0;
        DICTIONARY(f.firsts[i], code);
        if (code != -1) state.SkipWithError("a record's first word was not found");
        i = (i + 13) % f.firsts.size();
    }
}

// Each add runs on a fresh copy; only the request itself is timed.
void BM_AddSplittingRecordOne(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.splitter.empty()) {
        state.SkipWithError("no word found that splits record 1");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        put_copy(f);
        int16_t probe = 0;
        DICTIONARY("ZZZ", probe);  // opens the file outside the timing
        state.ResumeTiming();
        int16_t code = 1;
        DICTIONARY(f.splitter, code);
        if (code != -1) state.SkipWithError("the add failed");
    }
    put_copy(f);
}

// The same for an add that fits its record and for a delete.
void timed_change(benchmark::State& state, const std::string& word, int16_t request) {
    Fixture& f = fixture();
    if (word.empty()) {
        state.SkipWithError("no word for the change");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        put_copy(f);
        int16_t probe = 0;
        DICTIONARY("ZZZ", probe);
        state.ResumeTiming();
        int16_t code = request;
        DICTIONARY(word, code);
        if (code != -1) state.SkipWithError("the change failed");
    }
    put_copy(f);
}

void BM_AddInsideARecord(benchmark::State& state) { timed_change(state, fixture().fitter, 1); }
void BM_Delete(benchmark::State& state) { timed_change(state, fixture().words[fixture().words.size() / 2], 97); }

void BM_BuildWordFiles(benchmark::State& state) {
    const fs::path stage = fixture().dir / "stage";
    fs::create_directories(stage);
    for (auto _ : state) {
        std::string error;
        if (!build_word_files(std::string(LEXATON_SOURCE_DIR) + "/data", stage.string(), error))
            state.SkipWithError(error.c_str());
    }
    put_copy(fixture());
}

}  // namespace

BENCHMARK(BM_LookUpPresent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LookUpAbsent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LookUpAgainstASortedVector)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LookUpFirstWordOfARecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AddInsideARecord)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AddSplittingRecordOne)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildWordFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
