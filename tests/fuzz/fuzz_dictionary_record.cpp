// The record format of LEXATON.DIC on its own, on bytes of any content, cut
// into records of 128: every word of a record reads without going outside
// it; a record that may be changed encodes again into the same words; the
// words read from the input, packed into a dictionary, make a file that
// obeys the format's rules (read by the tests' own reader, which shares no
// code with the game) and holds exactly those words.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/input_words.h"
#include "tests/words/dictionary_reader.h"
#include "words/dictionary_record.h"

namespace {

void check(bool fact) {
    if (!fact) std::abort();
}

// The words of a record as a look-up walks them.
std::vector<std::string> walked(std::string_view record) {
    std::vector<std::string> words;
    RecordReader reader = read_record(record);
    if (!first_record_word(reader)) return words;
    do {
        check(reader.word.size() <= DICTIONARY_RECORD);
        words.push_back(reader.word);
    } while (next_record_word(reader));
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at < bytes.size(); at += DICTIONARY_RECORD) {
        const std::string_view record = std::string_view(bytes).substr(at, DICTIONARY_RECORD);
        const std::vector<std::string> read = walked(record);
        std::string_view first;
        if (record_first_word(record, first)) check(!read.empty() && read.front() == first);
        std::vector<std::string> words;
        if (!record_words_to_change(record, words)) continue;
        // A record that may be changed holds its words again once encoded
        // (one whose items fill all 128 bytes, with no zero byte, is too
        // long for a record and cannot be encoded again as it is).
        std::string again;
        const bool encoded = dictionary_encode(words, again);
        check(encoded || record.find('\0') == std::string_view::npos);
        if (!encoded) continue;
        check(again.size() == DICTIONARY_RECORD);
        std::vector<std::string> back;
        check(record_words_to_change(again, back) && back == words);
        if (!words.empty()) check(walked(again) == words);
    }

    // The words of the input, packed.
    const std::vector<std::string> words = input_words(data, size, 126);
    std::string file, bad;
    check(dictionary_pack(words, file, bad));
    const DictionaryImage image = read_dictionary_strictly(file);
    check(image.fault.empty() && image.words() == words);
    return 0;
}
