// The puzzle's possible words and the statistics panel under the word
// panel: one line for each word length from 3 to 8, and the total.
#include "lists/wordstats.h"

#include <algorithm>
#include <array>
#include <utility>

#include "lists/listtext.h"
#include "platform/services.h"
#include "toolkit/celltext.h"
#include "toolkit/programfont.h"
#include "words/masterwords.h"

namespace {
constexpr int32_t POSSIBLE_WORDS = 160;  // the most a master word's line gives
}  // namespace

void LOADPOSSIBLE(int k) {
    WordList possible;
    if (k >= 1 && static_cast<size_t>(k) < WORDLINES.size()) {
        // An empty entry (two commas in a row) is a word of the count too.
        // A line never holds more than the list's 160 words; should one do
        // so, the words past the 160th are left out, as the list of the day
        // held no more.
        for (const std::string& word : words_after_first_comma(WORDLINES[static_cast<size_t>(k)])) {
            if (word_count(possible) == POSSIBLE_WORDS) break;
            add_word(possible, word);
        }
    }
    sort_words(possible);
    set_possible_words(std::move(possible));
}

void WORDSTATS(const WordList& list) {
    const int32_t n = word_count(list);
    std::array<int, 9> by_length{};
    for (int32_t i = 1; i <= n; ++i) {
        const size_t length = word_at(list, i).size();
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
