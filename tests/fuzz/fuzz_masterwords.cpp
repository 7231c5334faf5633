// The two loading steps on files of arbitrary bytes: the input is cut in
// two at its first zero byte, the first part read as LEXATON.OV4 and the
// rest as LEXATON.OV5. Loading fills what it can and never more than its
// slots.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "words/masterwords.h"

namespace {

void check(bool fact) {
    if (!fact) std::abort();
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = std::min(bytes.find('\0'), bytes.size());
    counts_from(bytes.substr(std::min(cut + 1, bytes.size())));
    masterwords_from(bytes.substr(0, cut));
    check(MASTERWORDS.size() == 201 && WORDLINES.size() == 101 && POSSIBLECOUNTS.size() == 101);
    for (int i = 1; i <= 100; ++i) {
        check(MASTERWORDS[i].size() <= 8);
        // One entry for every comma after the first, none holding a comma.
        const std::vector<std::string> words = words_after_first_comma(WORDLINES[i]);
        const size_t commas = static_cast<size_t>(std::count(WORDLINES[i].begin(), WORDLINES[i].end(), ','));
        check(words.size() == (commas > 0 ? commas - 1 : 0));
        for (const std::string& w : words) check(w.find(',') == std::string::npos);
    }
    for (size_t i = 101; i < MASTERWORDS.size(); ++i) check(MASTERWORDS[i].empty());
    return 0;
}
