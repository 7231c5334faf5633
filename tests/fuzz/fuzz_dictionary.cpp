// DICTIONARY on a file of arbitrary bytes. The first byte of the input picks
// the requests; the rest becomes LEXATON.DIC, or, with the first byte's top
// bit set, is read as words (every run of letters, in capitals, cut to 20)
// and packed into a dictionary as the data tool packs one. Every request
// must answer one of its codes and write inside one record at most (a
// split, which grows the file by one record, aside); look-ups write
// nothing. On a file that obeys the rules, a word an add says it added is
// then found and a word a delete says it deleted is not, and the file
// still obeys the rules after every change. (On a damaged one the search
// can miss what a change did: records out of order lead it elsewhere, and
// a word held twice is still found after a delete has taken out the copy
// the search found.)
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/fuzz/input_words.h"
#include "tests/words/dictionary_reader.h"
#include "words/dictionary.h"
#include "tests/support/work_folder.h"

namespace {

// The file as it is now ("" when there is none), in one read.
std::string read_dictionary() {
    std::string bytes;
    const int fd = open("LEXATON.DIC", O_RDONLY);
    if (fd < 0) return bytes;
    struct stat st {};
    if (fstat(fd, &st) == 0) {
        bytes.resize(static_cast<size_t>(st.st_size));
        const ssize_t got = pread(fd, bytes.data(), bytes.size(), 0);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    close(fd);
    return bytes;
}

void check(bool fact) {
    if (!fact) std::abort();
}

// The dictionary of the words among the bytes: a file that obeys the rules.
std::string packed_words(const uint8_t* data, size_t size) {
    std::string file, bad;
    check(dictionary_pack(input_words(data, size, 20), file, bad));
    return file;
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
        if (choice & 0x80)
            out << packed_words(data + 1, size > 1 ? size - 1 : 0);
        else if (size > 1)
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    // Long keys (126 letters fit a record alone; 127 and more never do) and
    // empty ones among the words.
    static const std::string words[] = {"A", "ANT", "BEE", "CAT", "CATS", "COT", "DOG", "MMMMMMMM",
                                        "QQQ", "ZZZZZZZZ", "cat", "\x01", "", "AB,C", "  ",
                                        std::string(126, 'N'), std::string(127, 'N'), std::string(300, 'C')};
    constexpr size_t word_count = std::size(words);
    std::string after = read_dictionary();
    // A file that obeys the rules goes on obeying them after every change.
    bool sound = read_dictionary_strictly(after).fault.empty();
    for (int i = 0; i < 12; ++i) {
        const std::string before = std::move(after);
        const std::string word = words[(choice + 5u * static_cast<unsigned>(i)) % word_count];
        const int16_t request = static_cast<int16_t>(std::array<int, 4>{0, 1, 97, 1}[(choice >> (i % 7)) % 4]);
        int16_t code = request;
        DICTIONARY(word, code);
        check(code == -1 || code == 0 || code == 53);
        if (word.size() > 126 || word.find_first_not_of(' ') == std::string::npos) check(code != -1);
        // What a change says it did, a look-up then finds.
        if (code == -1 && request != 0 && sound) {
            int16_t again = 0;
            DICTIONARY(word, again);
            check(again == (request == 1 ? -1 : 0));
        }
        after = read_dictionary();
        if (sound && after != before) check(read_dictionary_strictly(after).fault.empty());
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
