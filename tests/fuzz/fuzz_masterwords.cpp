// The two loading steps on files of arbitrary bytes: the input is cut in
// two at its first zero byte, the first part becoming LEXATON.OV4 and the
// rest LEXATON.OV5. Loading fills what it can and never more than its slots.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "words/masterwords.h"
#include "tests/support/work_folder.h"

namespace {

void check(bool fact) {
    if (!fact) std::abort();
}

void enter_work_folder() {
    static InWorkFolder work("fuzz-mw", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enter_work_folder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = std::min(bytes.find('\0'), bytes.size());
    std::ofstream("LEXATON.OV4", std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
    std::ofstream("LEXATON.OV5", std::ios::binary | std::ios::trunc) << bytes.substr(std::min(cut + 1, bytes.size()));
    LOADCOUNTS();
    LOADMASTERWORDS();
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
