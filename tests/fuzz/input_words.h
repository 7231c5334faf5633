// The words a fuzz input spells: its runs of letters (small ones raised to
// capitals), each cut to longest letters, sorted, each once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> input_words(const uint8_t* data, size_t size, size_t longest) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= size; ++i) {
        const char c = i < size ? static_cast<char>(data[i] & 0xDF) : '\0';  // a-z become A-Z
        if (c >= 'A' && c <= 'Z') {
            if (word.size() < longest) word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}
