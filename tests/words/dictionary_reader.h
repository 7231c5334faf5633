// A reader of LEXATON.DIC written from the file's rules alone, for the tests:
// it shares no code with the game, so a fault in the game's encoder or
// decoder cannot hide behind the same fault here.
#pragma once

#include <string>
#include <vector>

struct DictionaryImage {
    std::vector<std::vector<std::string>> records;  // the words of each record
    std::string fault;                              // empty when the file obeys the rules
    std::vector<std::string> words() const {
        std::vector<std::string> all;
        for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
        return all;
    }
};

inline DictionaryImage read_dictionary_strictly(const std::string& bytes) {
    DictionaryImage image;
    auto fail = [&](size_t record, const std::string& why) {
        image.fault = "record " + std::to_string(record + 1) + ": " + why;
        return image;
    };
    if (bytes.empty() || bytes.size() % 128 != 0) {
        image.fault = "length " + std::to_string(bytes.size()) + " is not a whole number of records";
        return image;
    }
    std::string last_word;  // the greatest word so far, across records
    for (size_t r = 0; r * 128 < bytes.size(); ++r) {
        const std::string rec = bytes.substr(r * 128, 128);
        std::vector<std::string> words;
        if (rec == std::string(127, '\0') + " ") {  // a record left without words
            if (r == 0) return fail(r, "the first record has lost its sentinel");
            image.records.push_back(words);
            continue;
        }
        size_t pos = 0, items = 0;
        std::string previous;
        while (pos < 128 && rec[pos] != '\0') {
            const size_t comma = rec.find(',', pos);
            if (comma == std::string::npos) return fail(r, "an item without its comma");
            const std::string item = rec.substr(pos, comma - pos);
            if (item.empty()) return fail(r, "an empty item");
            std::string word;
            const auto first = static_cast<unsigned char>(item[0]);
            if (first >= 91) {
                if (items == 0) return fail(r, "the first item is front-coded");
                const size_t shared = first - 91;
                if (shared < 1 || shared > previous.size() || item.size() < 2)
                    return fail(r, "a bad marker in " + item);
                word = previous.substr(0, shared) + item.substr(1);
            } else {
                word = item;
            }
            // The marker must give exactly the longest common prefix.
            size_t common = 0;
            if (items > 0) {
                while (common < previous.size() && common < word.size() && previous[common] == word[common])
                    ++common;
                const size_t stated = first >= 91 ? first - 91 : 0;
                if (stated != common) return fail(r, word + " is not front-coded by its shared prefix");
            }
            const bool sentinel = r == 0 && items == 0;
            if (sentinel) {
                if (word != "\x01") return fail(r, "no sentinel");
            } else {
                for (unsigned char c : word)
                    if (c < 'A' || c > 'Z') return fail(r, "a word not of capitals: " + word);
                if (!last_word.empty() && word <= last_word) return fail(r, word + " out of order");
                last_word = word;
            }
            if (!sentinel) words.push_back(word);
            previous = word;
            pos = comma + 1;
            ++items;
        }
        if (pos > 127) return fail(r, "no zero byte after the items");
        for (size_t k = pos; k < 128; ++k)
            if (rec[k] != '\0') return fail(r, "bytes after the items");
        if (r == 0 && previous.empty()) return fail(r, "no sentinel");
        image.records.push_back(words);
    }
    return image;
}
