// The puzzle's possible words and the statistics panel under the word
// panel: one line for each word length from 3 to 8, and the total.
#include "lists/wordstats.h"

#include <algorithm>
#include <array>

#include "lists/listtext.h"
#include "platform/services.h"
#include "toolkit/celltext.h"
#include "toolkit/programfont.h"
#include "words/masterwords.h"

void LOADPOSSIBLE(int k) {
    POSSIBLEWORDS = make_word_list(POSSIBLE_CAPACITY);
    int count = 0;
    if (k >= 1 && static_cast<size_t>(k) < WORDLINES.size()) {
        // An empty entry (two commas in a row) is a word of the count too.
        // A line never holds more than the list's 160 words; should one do
        // so, the words past the 160th are left out rather than written
        // beyond the list.
        for (const std::string& word : words_after_first_comma(WORDLINES[static_cast<size_t>(k)])) {
            if (count == POSSIBLE_CAPACITY) break;
            POSSIBLEWORDS[static_cast<size_t>(++count)] = word;
        }
    }
    // std::string compares as unsigned character codes, a word before any
    // longer word it begins.
    std::sort(POSSIBLEWORDS.begin() + 1, POSSIBLEWORDS.begin() + 1 + count);
    POSSIBLECOUNT = static_cast<int16_t>(count);
}

void WORDSTATS(const WordList& list, int n) {
    std::array<int, 9> by_length{};
    for (int i = 1; i <= n; ++i) {
        size_t length = list_entry(list, i).size();
        if (length >= 3 && length <= 8) ++by_length[length];
    }
    FILLBOX(424, 265, 624, 325, 7);
    // The 8-letter line stands at y 326, one pixel below the grey box: the
    // box was never made taller for it.
    for (int length = 3; length <= 8; ++length) {
        std::string line = std::to_string(length) + " LETTER WORDS: " +
                           std::to_string(by_length[static_cast<size_t>(length)]);
        TEXTAT(line, 454, 266 + 12 * (length - 3), 0, 7);
    }
    FILLBOX(431, 245, 619, 259, 9);
    std::string total = "TOTAL WORDS: ";
    total += std::to_string(n);
    font_text(total, 444, 243, 15, 1);
    TOTALTEXT.assign(1, ' ');
    TOTALTEXT += std::to_string(n);
}
