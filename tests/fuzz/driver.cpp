// A small random-input driver for the fuzz targets when libFuzzer is not at
// hand: it takes the seed files of a corpus folder (or an empty input),
// mutates them at random (flips, cuts, splices, random bytes) and feeds each
// result to LLVMFuzzerTestOneInput for the given number of seconds. The
// sanitizers of the test build do the judging.
//
//   fuzz_NAME [--seconds N] [--seed S] [CORPUS_DIR ...]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes mutate(const Bytes& seed, std::mt19937& rng) {
    Bytes b = seed;
    std::uniform_int_distribution<int> pick(0, 5);
    const int rounds = 1 + static_cast<int>(rng() % 8);
    for (int r = 0; r < rounds; ++r) {
        switch (pick(rng)) {
        case 0:  // flip a bit
            if (!b.empty()) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:  // set a byte to an interesting value
            if (!b.empty()) {
                static const uint8_t values[] = {0, 1, 10, 13, 44, 91, 127, 128, 191, 192, 255};
                b[rng() % b.size()] = values[rng() % sizeof values];
            }
            break;
        case 2:  // cut the tail
            if (!b.empty()) b.resize(rng() % b.size());
            break;
        case 3: {  // insert random bytes
            const size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
            const size_t n = 1 + rng() % 16;
            Bytes extra(n);
            for (auto& c : extra) c = static_cast<uint8_t>(rng());
            b.insert(b.begin() + static_cast<long>(at), extra.begin(), extra.end());
            break;
        }
        case 4:  // copy a slice over another place
            if (b.size() > 2) {
                const size_t from = rng() % b.size(), to = rng() % b.size();
                const size_t n = 1 + rng() % std::min<size_t>(64, b.size() - std::max(from, to));
                std::memmove(&b[to], &b[from], n);
            }
            break;
        default:  // overwrite a random byte
            if (!b.empty()) b[rng() % b.size()] = static_cast<uint8_t>(rng());
            break;
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    unsigned seed = 1;
    std::vector<std::string> corpora;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else corpora.push_back(argv[i]);
    }
    std::vector<Bytes> seeds{Bytes{}};
    for (const std::string& corpus : corpora) {
        if (!std::filesystem::is_directory(corpus)) continue;
        for (const auto& e : std::filesystem::directory_iterator(corpus)) {
            std::ifstream in(e.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());

    std::mt19937 rng(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        const Bytes input = mutate(seeds[rng() % seeds.size()], rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++runs;
    }
    std::printf("%ld inputs from %zu seeds, no fault found\n", runs, seeds.size());
    return 0;
}
