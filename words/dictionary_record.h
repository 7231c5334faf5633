// The records of LEXATON.DIC, on their own: 128 bytes each, the items of
// one record each followed by a comma in at most 127 bytes, then zero bytes.
// The first item of a record is its first word, whole; a later item is
// either a whole word or the marker byte 91 + s followed by the word's
// letters after the s it shares with the word before it. Record 1 opens
// with the sentinel item, the single byte 0x01.
//
// Every function here works on bytes in memory and reads nothing outside
// the record it is given, whatever those bytes hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t DICTIONARY_RECORD = 128;
constexpr size_t DICTIONARY_ITEMS_LIMIT = 127;  // bytes of items and commas; one zero byte at least
constexpr int DICTIONARY_RECORD_WORDS = 51;     // the most words a record that is changed may hold
extern const std::string DICTIONARY_SENTINEL;   // "\x01"

// Reading a record's items in order. An item runs up to its comma; a zero
// byte or the end of the record also ends it (damaged data). Another item
// follows a comma when the next byte is 0x2C or above. A marker that claims
// more letters than the word before has is cut to that word.
struct RecordReader {
    std::string_view record;  // 128 bytes (fewer at a damaged file's end)
    size_t pos = 0;
    bool more = true;
    bool clean = true;  // every item so far read whole and decoded without a cut
    std::string word;   // the word of the last item read
};
RecordReader read_record(std::string_view record);
// The record's first word into reader.word; false when the record holds
// no items, or its first item is empty (damaged), which the search and the
// walk both take for no words.
bool first_record_word(RecordReader& reader);
// The next word into reader.word; false when no item follows.
bool next_record_word(RecordReader& reader);
// The first word of a record without decoding the rest (a first item is
// stored whole; one that opens with a marker reads as its letters after
// it); false as first_record_word.
bool record_first_word(std::string_view record, std::string_view& word);

// Every word of a record, in order, for a change: false when the record
// does not read back cleanly (an item without its comma, a cut marker, an
// empty word or one whose first byte would end the items or read as a
// marker, words out of order) or holds more than 51 words: such a record is
// never rewritten. An all-zero record holds none.
bool record_words_to_change(std::string_view record, std::vector<std::string>& words);

// The 128 bytes of one record holding these words, in order: the first whole,
// the others front-coded against the word before. A record without words is
// 127 zero bytes and a blank. False, and record untouched, when the items
// take more than 127 bytes or a word is empty.
bool dictionary_encode(const std::vector<std::string>& words, std::string& record);

// A whole dictionary for words in ascending byte order (no repeats): the
// sentinel, then the words packed into records filled as far as they go.
// False, with file empty and bad_word the first word that cannot go in (an
// empty word, one too long for a record, one out of order), otherwise.
bool dictionary_pack(const std::vector<std::string>& sorted_words, std::string& file, std::string& bad_word);
