// The record format of LEXATON.DIC: reading a record's items, decoding
// their front coding, and encoding and packing words into records.
//
// Records can be damaged by hand editing or a broken disk. Reading one
// never goes outside its bytes, a marker that claims more letters than the
// word before it has is cut to that word, and a record that does not read
// back cleanly is never given to a change.
#include "words/dictionary_record.h"

namespace {

constexpr unsigned char MARKER = 91;       // 91 + s: s letters shared with the word before
constexpr unsigned char NEXT_ITEM = 0x2C;  // a byte below this after a comma ends the items
constexpr char COMMA = ',';

unsigned char byte_at(std::string_view record, size_t at) {
    return at < record.size() && at < DICTIONARY_RECORD ? static_cast<unsigned char>(record[at]) : 0;
}

// The next item's bytes, up to its comma (or a zero byte, or the record's end).
bool next_item(RecordReader& reader, std::string_view& item) {
    if (!reader.more) return false;
    const size_t start = reader.pos;
    while (byte_at(reader.record, reader.pos) != 0 && byte_at(reader.record, reader.pos) != COMMA) ++reader.pos;
    item = reader.record.substr(start, reader.pos - start);
    if (byte_at(reader.record, reader.pos) == COMMA) {
        ++reader.pos;
        reader.more = byte_at(reader.record, reader.pos) >= NEXT_ITEM;
    } else {
        reader.more = false;
        reader.clean = false;  // items must end with a comma
    }
    return true;
}

// The word an item stands for, given the word before it (in reader.word).
void decode(std::string_view item, RecordReader& reader) {
    if (item.empty() || static_cast<unsigned char>(item[0]) < MARKER) {
        reader.word.assign(item);
        return;
    }
    size_t shared = static_cast<unsigned char>(item[0]) - MARKER;
    if (shared > reader.word.size()) {
        shared = reader.word.size();
        reader.clean = false;
    }
    reader.word.resize(shared);
    reader.word.append(item.substr(1));
}

// A decoded word can be written back only if reading it again gives the
// same word: no empty word, no first byte that would end the items or read
// as a marker. The sentinel is kept as the first word of record 1.
bool writable_word(const std::string& word, size_t slot) {
    if (word.empty()) return false;
    if (slot == 1 && word == DICTIONARY_SENTINEL) return true;
    const auto c = static_cast<unsigned char>(word[0]);
    return c > NEXT_ITEM && c < MARKER;
}

std::string item_for(const std::string& previous, const std::string& word) {
    size_t shared = 0;
    while (shared < previous.size() && shared < word.size() && previous[shared] == word[shared]) ++shared;
    if (shared >= word.size() && shared > 0) shared = word.size() - 1;  // the rest is never empty
    if (shared == 0) return word;
    std::string item = word;
    item.erase(0, shared - 1);
    item[0] = static_cast<char>(MARKER + shared);
    return item;
}

}  // namespace

const std::string DICTIONARY_SENTINEL = "\x01";

RecordReader read_record(std::string_view record) {
    RecordReader reader;
    reader.record = record.substr(0, DICTIONARY_RECORD);
    return reader;
}

bool first_record_word(RecordReader& reader) {
    std::string_view item;
    if (byte_at(reader.record, 0) == 0 || !next_item(reader, item) || item.empty()) return false;
    reader.word.clear();
    decode(item, reader);
    return true;
}

bool next_record_word(RecordReader& reader) {
    std::string_view item;
    if (!next_item(reader, item)) return false;
    decode(item, reader);
    return true;
}

bool record_first_word(std::string_view record, std::string_view& word) {
    if (byte_at(record, 0) == 0) return false;
    size_t end = 0;
    while (byte_at(record, end) != 0 && byte_at(record, end) != COMMA) ++end;
    word = record.substr(0, end);
    // A first item that opens with a marker shares nothing: its letters.
    if (!word.empty() && static_cast<unsigned char>(word[0]) >= MARKER) word.remove_prefix(1);
    return !word.empty();
}

bool record_words_to_change(std::string_view record, std::vector<std::string>& words) {
    words.clear();
    RecordReader reader = read_record(record);
    if (byte_at(record, 0) == 0) return true;
    std::string_view item;
    while (next_item(reader, item)) {
        if (words.size() == static_cast<size_t>(DICTIONARY_RECORD_WORDS)) return false;
        decode(item, reader);
        words.push_back(reader.word);
        if (!writable_word(reader.word, words.size())) return false;
        if (words.size() > 1 && words[words.size() - 2] >= reader.word) return false;  // out of order
    }
    return reader.clean;
}

bool dictionary_encode(const std::vector<std::string>& words, std::string& record) {
    std::string items;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty()) return false;  // it would read back as no word
        items += i == 0 ? words[i] : item_for(words[i - 1], words[i]);
        items += COMMA;
        if (items.size() > DICTIONARY_ITEMS_LIMIT) return false;
    }
    if (items.empty()) {
        record.assign(DICTIONARY_RECORD - 1, '\0');
        record += ' ';
    } else {
        record = items;
        record.resize(DICTIONARY_RECORD, '\0');
    }
    return true;
}

bool dictionary_pack(const std::vector<std::string>& sorted_words, std::string& file, std::string& bad_word) {
    file.clear();
    bad_word.clear();
    std::vector<std::string> words{DICTIONARY_SENTINEL};
    size_t used = DICTIONARY_SENTINEL.size() + 1;
    std::string record;
    const auto refuse = [&](const std::string& word) {
        bad_word = word;
        file.clear();
        return false;
    };
    std::string previous = DICTIONARY_SENTINEL;
    for (const std::string& word : sorted_words) {
        // A word that could not open a record of its own fits nowhere; the
        // words must come in ascending order, each once.
        if (word.empty() || word.size() + 1 > DICTIONARY_ITEMS_LIMIT || word <= previous) return refuse(word);
        previous = word;
        const size_t item = item_for(words.back(), word).size() + 1;
        if (used + item > DICTIONARY_ITEMS_LIMIT) {
            if (!dictionary_encode(words, record)) return refuse(word);
            file += record;
            words.clear();
            used = 0;
        }
        used += words.empty() ? word.size() + 1 : item;
        words.push_back(word);
    }
    if (!dictionary_encode(words, record)) return refuse(words.back());
    file += record;
    return true;
}
