// DICTIONARY on a file of arbitrary bytes. The first byte of the input picks
// the requests; the rest becomes LEXATON.DIC. Every request must answer one
// of its codes and write inside one record at most (a split, which grows the
// file by one record, aside); look-ups write nothing.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "words/dictionary.h"
#include "tests/support/work_folder.h"

namespace {

std::string read_dictionary() {
    std::ifstream in("LEXATON.DIC", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void check(bool fact) {
    if (!fact) std::abort();
}

void enter_work_folder() {
    static InWorkFolder work("fuzz-dic", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enter_work_folder();
    dictionary_close();
    unsigned choice = size > 0 ? data[0] : 0;
    {
        std::ofstream out("LEXATON.DIC", std::ios::binary | std::ios::trunc);
        if (size > 1) out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    // Long keys (126 letters fit a record alone; 127 and more never do) and
    // empty ones among the words.
    static const std::string words[] = {"A", "ANT", "BEE", "CAT", "CATS", "COT", "DOG", "MMMMMMMM",
                                        "QQQ", "ZZZZZZZZ", "cat", "\x01", "", "AB,C", "  ",
                                        std::string(126, 'N'), std::string(127, 'N'), std::string(300, 'C')};
    constexpr size_t word_count = std::size(words);
    for (int i = 0; i < 12; ++i) {
        const std::string before = read_dictionary();
        const std::string word = words[(choice + 5u * static_cast<unsigned>(i)) % word_count];
        const int16_t request = static_cast<int16_t>(std::array<int, 4>{0, 1, 97, 1}[(choice >> (i % 7)) % 4]);
        int16_t code = request;
        DICTIONARY(word, code);
        check(code == -1 || code == 0 || code == 53);
        if (word.size() > 126 || word.find_first_not_of(' ') == std::string::npos) check(code != -1);
        const std::string after = read_dictionary();
        if (after.size() == before.size()) {
            int changed = 0;
            for (size_t r = 0; r * 128 < after.size(); ++r)
                changed += after.compare(r * 128, 128, before, r * 128, 128) != 0;
            check(changed <= (request == 0 ? 0 : 1));
        } else if (!(after.empty() && before.empty())) {
            check(after.size() == before.size() / 128 * 128 + 128);
        }
        choice = choice * 33u + 7u;
    }
    dictionary_close();
    return 0;
}
