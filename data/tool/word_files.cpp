// The word files of the game folder, from the sources in data/words:
//
//   words.txt        the dictionary's words, one a line, ascending
//   blocklist.txt    words never to be accepted or shown (taken out again
//                    here, so a hand-edited words.txt cannot bring one back)
//   masterwords.txt  the 100 master words, one a line, in game order
//
// LEXATON.DIC is packed by the game's own record encoder; LEXATON.OV4 holds
// each master word scrambled with its line's key, then its possible words in
// ascending order, each followed by a comma; LEXATON.OV5 the 100 counts.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/tool/tool.h"
#include "game/datafiles.h"
#include "words/dictionary.h"
#include "words/masterwords.h"

namespace {

constexpr int MASTER_COUNT = 100;
constexpr size_t SHORTEST = 3;
constexpr size_t LONGEST = 8;
constexpr size_t FEWEST_POSSIBLE = 20;
constexpr size_t MOST_POSSIBLE = 160;  // the possible-words list's room

struct Line {
    int number;
    std::string text;
};

bool read_lines(const std::string& path, std::vector<Line>& lines, std::string& error) {
    std::vector<std::string> texts;
    if (!::read_lines(path, texts, error)) return false;
    for (size_t i = 0; i < texts.size(); ++i) lines.push_back({static_cast<int>(i) + 1, texts[i]});
    return true;
}

bool capitals(const std::string& word) {
    if (word.empty()) return false;
    for (unsigned char c : word) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

std::string where(const std::string& path, const Line& line) {
    return path + ":" + std::to_string(line.number) + ": ";
}

using Letters = std::array<uint8_t, 26>;

Letters letters_of(const std::string& word) {
    Letters count{};
    for (unsigned char c : word) ++count[c - 'A'];
    return count;
}

// Uses each letter of the master word at most as often as it stands there.
bool built_from(const Letters& word, const Letters& master) {
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] > master[i]) return false;
    }
    return true;
}

bool load_blocklist(const std::string& path, std::set<std::string>& blocked, std::string& error) {
    std::vector<Line> lines;
    if (!read_lines(path, lines, error)) return false;
    for (const Line& line : lines) {
        if (line.text.empty() || line.text[0] == '#') continue;
        if (!capitals(line.text)) { error = where(path, line) + "not a word of capitals"; return false; }
        blocked.insert(line.text);
    }
    return true;
}

bool load_words(const std::string& path, const std::set<std::string>& blocked,
                std::vector<std::string>& words, std::string& error) {
    std::vector<Line> lines;
    if (!read_lines(path, lines, error)) return false;
    for (const Line& line : lines) {
        const std::string& w = line.text;
        if (!capitals(w) || w.size() < SHORTEST || w.size() > LONGEST) {
            error = where(path, line) + "not a word of 3 to 8 capitals";
            return false;
        }
        if (!words.empty() && w <= words.back()) {
            error = where(path, line) + "out of order or repeated";
            return false;
        }
        if (!blocked.count(w)) words.push_back(w);
    }
    if (words.empty()) { error = path + ": no words"; return false; }
    return true;
}

bool load_masters(const std::string& path, std::vector<std::string>& masters, std::string& error) {
    std::vector<Line> lines;
    if (!read_lines(path, lines, error)) return false;
    std::set<std::string> seen;
    for (const Line& line : lines) {
        if (!capitals(line.text) || line.text.size() > LONGEST) {
            error = where(path, line) + "not a master word of 1 to 8 capitals";
            return false;
        }
        if (!seen.insert(line.text).second) { error = where(path, line) + "repeated"; return false; }
        masters.push_back(line.text);
    }
    if (masters.size() != MASTER_COUNT) {
        error = path + ": " + std::to_string(masters.size()) + " master words, the game has 100";
        return false;
    }
    return true;
}

// Every word of the packed dictionary must be found by the game's own
// look-up, and a word past the last one must not.
bool check_dictionary(const std::string& path, const std::vector<std::string>& words, std::string& error) {
    dictionary_use_file(path);
    bool good = true;
    for (const std::string& w : words) {
        int16_t code = DICTIONARY_LOOK_UP;
        DICTIONARY(w, code);
        if (code != DICTIONARY_PRESENT) { error = path + ": " + w + " is not found in the built dictionary"; good = false; break; }
    }
    if (good) {
        int16_t code = DICTIONARY_LOOK_UP;
        DICTIONARY(words.back() + "Z", code);
        if (code != DICTIONARY_ABSENT) { error = path + ": a word not in the list is found"; good = false; }
    }
    dictionary_use_file(DICTIONARY_FILE);
    return good;
}

// What the game will read back from the files just written must be what
// was meant: every master word in its place and its possible words in order.
bool check_word_lines(const std::string& stage_dir, const std::vector<std::string>& masters,
                      const std::vector<std::vector<std::string>>& possible, std::string& error) {
    const std::string ov4 = stage_dir + "/" + MASTER_WORDS_FILE, ov5 = stage_dir + "/" + COUNTS_FILE;
    if (LOADCOUNTS(ov5) != 0 || LOADMASTERWORDS(ov4) != 0) {
        error = ov4 + ": the game cannot read the files just written";
        return false;
    }
    for (int i = 1; i <= MASTER_COUNT; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        if (MASTERWORDS[static_cast<size_t>(i)] != masters[k] ||
            words_after_first_comma(WORDLINES[static_cast<size_t>(i)]) != possible[k] ||
            POSSIBLECOUNTS[static_cast<size_t>(i)] != std::to_string(possible[k].size())) {
            error = ov4 + ":" + std::to_string(i) + ": the game reads back another line than was written";
            return false;
        }
    }
    return true;
}

}  // namespace

bool build_word_files(const std::string& source_dir, const std::string& stage_dir,
                      std::string& error) {
    const std::string words_dir = source_dir + "/words/";
    std::set<std::string> blocked;
    std::vector<std::string> words, masters;
    if (!load_blocklist(words_dir + "blocklist.txt", blocked, error) ||
        !load_words(words_dir + "words.txt", blocked, words, error) ||
        !load_masters(words_dir + "masterwords.txt", masters, error))
        return false;

    std::vector<Letters> word_letters;
    word_letters.reserve(words.size());
    for (const std::string& w : words) word_letters.push_back(letters_of(w));

    std::string lines, counts;
    std::vector<std::vector<std::string>> possible_lists;
    for (int i = 1; i <= MASTER_COUNT; ++i) {
        const std::string& master = masters[static_cast<size_t>(i - 1)];
        const Letters have = letters_of(master);
        std::string possible;
        std::vector<std::string> list;
        for (size_t k = 0; k < words.size(); ++k) {
            if (words[k].size() <= master.size() && words[k] != master &&
                built_from(word_letters[k], have)) {
                possible += words[k] + ",";
                list.push_back(words[k]);
            }
        }
        const size_t count = list.size();
        possible_lists.push_back(list);
        if (count < FEWEST_POSSIBLE || count > MOST_POSSIBLE) {
            error = words_dir + "masterwords.txt:" + std::to_string(i) + ": " + master + " has " +
                    std::to_string(count) + " possible words, not 20 to 160";
            return false;
        }
        std::string field = master;
        SCRAMBLE(field, line_key(i));
        lines += field + "," + possible + "\r\n";
        counts += std::to_string(count) + "\r\n";
    }

    std::string packed, bad_word;
    if (!dictionary_pack(words, packed, bad_word)) {
        error = words_dir + "words.txt: " + bad_word + " cannot go into a dictionary record";
        return false;
    }
    const std::string dic = stage_dir + "/" + DICTIONARY_FILE;
    return write_file(stage_dir + "/" + MASTER_WORDS_FILE, lines, error) &&
           write_file(stage_dir + "/" + COUNTS_FILE, counts, error) &&
           check_word_lines(stage_dir, masters, possible_lists, error) &&
           write_file(dic, packed, error) &&
           check_dictionary(dic, words, error);
}
