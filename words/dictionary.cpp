// DICTIONARY: look-up, add and delete of words in LEXATON.DIC.
//
// The dictionary is held as the bytes of its file (the game's own is some
// 140 KB): read whole when the first request comes, and read again whenever
// the file the name gives has changed since (another file renamed over it,
// or this one written or cut short in place). A look-up finds the one
// record that may hold its word by a binary search over the records' first
// words, then walks that record alone, all in memory.
//
// An add or a delete never writes into the file in place: it makes the
// whole file as it is to be (one record changed, or on a split the record's
// two halves with the rest of the file one record further on), from the
// file as it is at that moment, and has the platform replace the file with
// it (a copy beside it, synced and renamed over it). A cut at any moment (a
// crash, a power cut, a full disk) so leaves either the old dictionary or
// the new one, whole, never a mix of the two.
//
// A request on a damaged file still answers and never changes more than
// its own record (a split aside); the record format's reader
// (words/dictionary_record.h) decides what a damaged record holds.
//
// Records left without words by deletes stay in the file. The search passes
// over them to the nearest record below that has words, and an add that
// belongs after the last word of that record goes into the empty record
// behind it, so the space is used again.
#include "words/dictionary.h"

#include <array>
#include <string_view>

#include "game/datafiles.h"
#include "platform/services.h"
#include "toolkit/doserror.h"
#include "toolkit/strip.h"
#include "words/dictionary_record.h"

namespace {

// The largest dictionary used: over a hundred times the game's own, which
// holds some 34 000 words in 140 KB.
constexpr size_t DICTIONARY_LIMIT = 16 << 20;
constexpr size_t RECORD = DICTIONARY_RECORD;

constexpr int16_t ADD = DICTIONARY_ADD;
constexpr int16_t DELETE = DICTIONARY_DELETE;
constexpr int16_t PRESENT = DICTIONARY_PRESENT;
constexpr int16_t ABSENT = DICTIONARY_ABSENT;
constexpr int16_t MISSING = DICTIONARY_MISSING;

std::string file_name = DICTIONARY_FILE;

// The dictionary as it was read: the file's bytes, how many whole records
// they hold, and the stamp of the file they were read from.
bool open_flag = false;
std::string image;
int32_t records = 0;
FileStamp read_from;
// The clock tick at which the file was last looked at. A look-up looks at
// it again once the tick has changed, so that a file replaced from outside
// is read within a tick, while the custom word search's hundreds of
// thousands of look-ups a second each cost a walk in memory only; an add
// and a delete always look first.
int32_t looked_at_tick = -1;

std::string_view record_at(int32_t r) {
    return std::string_view(image).substr(static_cast<size_t>(r - 1) * RECORD, RECORD);
}

// The first word of record r; false when the record has no words.
bool first_word(int32_t r, std::string_view& word) { return record_first_word(record_at(r), word); }

// The record to use for key: the last record with words whose first word is
// not greater than the key (record 1, with the sentinel, for keys below the
// first word of record 2). Empty records count as part of the record with
// words below them. When no record below has words, the answer is the
// empty record the search ended on.
int32_t find_record(std::string_view key) {
    int32_t low = 1, high = records;
    std::string_view first;
    do {
        const int32_t mid = (low + high + 1) / 2;
        int32_t m = mid;
        bool found = false;
        // Empty records between low and mid belong with the record below them.
        while (m > low && !(found = first_word(m, first))) --m;
        if (!found && m == low && low == mid) found = first_word(m, first);
        if (!found || first < key) {
            low = mid;
        } else if (first > key) {
            high = m - 1;
        } else {
            low = high = m;
        }
    } while (low < high);
    for (int32_t r = low; r >= 1; --r) {
        if (first_word(r, first)) return r;
    }
    return low;
}

// The walk: is the key among the words of record r? Reads the items in
// order until one is not less than the key. A record whose first item is
// empty (damaged) holds no words here, as it holds none for the search: a
// word behind such an item could be seen but never deleted, and stay seen
// after an add elsewhere had moved the search past it.
bool record_holds(int32_t r, std::string_view key) {
    static RecordReader reader;  // its word keeps its room from one look-up to the next
    reader.record = record_at(r);
    reader.pos = 0;
    reader.more = reader.clean = true;
    if (!first_record_word(reader)) return false;
    while (std::string_view(reader.word) < key && next_record_word(reader)) {}
    return reader.word == key;
}

void forget() {
    open_flag = false;
    image.clear();
    image.shrink_to_fit();
    records = 0;
    read_from = FileStamp{};
}

// The file as it is now, read whole. 0 when the dictionary is open; 53 when
// there is no dictionary to use (no such file, a folder, a pipe or a device
// in its place, an empty file, one shorter than a record, or one larger than
// any dictionary could be: its records are never searched, since a long run
// of empty ones would be walked at every look-up, and it is left as it is);
// why when it is there and cannot be read. A missing file is not made here.
// An empty file found there goes; one shorter than a record holds no record
// either, but it is not ours to delete.
int16_t open_dictionary() {
    forget();
    // Read between two looks at the file, so that the stamp kept is the
    // stamp of what was read, even when the file is replaced meanwhile.
    for (int attempt = 0; attempt < 3; ++attempt) {
        FileStamp before, after;
        FileError error{};
        const bool there = file_stamp(file_name, before);
        if (!file_read_all(file_name, DICTIONARY_LIMIT, image, error)) {
            image.clear();
            return runtime_error_code(error, false);
        }
        if (!there || !file_stamp(file_name, after) || !(before == after)) continue;
        if (image.empty()) {
            FileError ignored{};
            file_remove(file_name, ignored);
            return MISSING;
        }
        if (image.size() < RECORD) {
            image.clear();
            return MISSING;
        }
        records = static_cast<int32_t>(image.size() / RECORD);
        read_from = after;
        open_flag = true;
        return 0;
    }
    image.clear();
    return DICTIONARY_IO_ERROR;  // changing under the game's eyes all the while
}

// Before a request: the dictionary held is the file the name gives now, or
// is read afresh. 0, or why there is no dictionary to use.
int16_t current_dictionary(bool looking_up) {
    if (open_flag && looking_up && looked_at_tick == tick_counter()) return 0;
    looked_at_tick = tick_counter();
    FileStamp now;
    if (open_flag && file_stamp(file_name, now) && now == read_from) return 0;
    return open_dictionary();
}

// The folder part of the dictionary's name ("" for the current folder): the
// new copy is made beside the file, so that the rename stays in one folder.
std::string folder_of(const std::string& name) {
    std::string folder, file;
    split_file_name(name, folder, file);
    return folder;
}

// The dictionary becomes changed: the platform replaces the file with it
// (no cut can leave that half done), and it is what is held from then on.
// Done, or why the file is as it was.
int16_t commit(std::string& changed) {
    FileError error{};
    if (!file_replace(file_name, folder_of(file_name) + "LEXATOND.TEM", changed, error))
        return runtime_error_code(error, true);
    image.swap(changed);
    records = static_cast<int32_t>(image.size() / RECORD);
    if (!file_stamp(file_name, read_from)) forget();
    return PRESENT;
}

void put_record(std::string& bytes, int32_t r, const std::string& record) {
    bytes.replace(static_cast<size_t>(r - 1) * RECORD, RECORD, record);
}

int16_t add(const std::string& key) {
    for (unsigned char c : key) {
        if (c < 'A' || c > 'Z') return ABSENT;  // only words of capitals go in
    }
    // A word that cannot stand alone in a record is never a word of the file.
    std::string record, second;
    if (!dictionary_encode({key}, record)) return ABSENT;
    const int32_t low = find_record(key);
    std::vector<std::string> words;
    if (!record_words_to_change(record_at(low), words)) return ABSENT;
    size_t slot = 0;
    while (slot < words.size() && words[slot] < key) ++slot;
    if (slot < words.size() && words[slot] == key) return PRESENT;  // nothing to do
    std::string changed = image;
    std::string_view next_first;
    if (slot == words.size() && low < records && !first_word(low + 1, next_first)) {
        // An emptied record right after: the key opens it.
        put_record(changed, low + 1, record);
        return commit(changed);
    }
    words.insert(words.begin() + static_cast<long>(slot), key);
    if (dictionary_encode(words, record)) {
        put_record(changed, low, record);
        return commit(changed);
    }
    // The split: record low keeps words 1 to n div 2 - 1 (counted from 1),
    // the new record low + 1 takes the rest, and the records after low
    // move one place on. The new record R + 1 takes the place of any bytes
    // after the last whole record, as it did when the records were moved
    // inside the file. Both halves are encoded first, so a split that
    // cannot be made (words too long) leaves the file alone.
    const size_t half = words.size() / 2;
    if (half < 2 ||
        !dictionary_encode(std::vector<std::string>(words.begin() + static_cast<long>(half) - 1, words.end()),
                           second) ||
        !dictionary_encode(std::vector<std::string>(words.begin(), words.begin() + static_cast<long>(half) - 1),
                           record))
        return ABSENT;
    changed.resize(static_cast<size_t>(records) * RECORD);
    put_record(changed, low, record);
    changed.insert(static_cast<size_t>(low) * RECORD, second);
    return commit(changed);
}

int16_t remove(const std::string& key) {
    const int32_t low = find_record(key);
    std::vector<std::string> words;
    if (!record_holds(low, key) || !record_words_to_change(record_at(low), words)) return ABSENT;
    size_t slot = 0;
    while (slot < words.size() && words[slot] != key) ++slot;
    if (slot == words.size()) return ABSENT;
    words.erase(words.begin() + static_cast<long>(slot));
    std::string record;
    // Fewer words than a record that was read back cleanly always fit.
    if (!dictionary_encode(words, record)) return ABSENT;
    std::string changed = image;
    put_record(changed, low, record);
    return commit(changed);
}

}  // namespace

void DICTIONARY(const std::string& word, int16_t& code) {
    const bool looking_up = code != ADD && code != DELETE;
    if (const int16_t failure = current_dictionary(looking_up)) {
        code = failure;
        return;
    }
    std::string key = word;
    UPCASE(key);
    // Neither the sentinel nor an empty word is ever found, added or deleted.
    if (key.empty() || key == DICTIONARY_SENTINEL) {
        code = ABSENT;
        return;
    }
    if (code == ADD) {
        code = add(key);
    } else if (code == DELETE) {
        code = remove(key);
    } else {
        code = record_holds(find_record(key), key) ? PRESENT : ABSENT;
    }
}

void dictionary_close() {
    forget();
    looked_at_tick = -1;
}

void dictionary_use_file(const std::string& path) {
    dictionary_close();
    file_name = path;
}

namespace {

// Whether word takes no letter more often than letters holds it, given
// the count of each byte in letters (taken and put back).
bool spelt_from(const std::string& word, std::array<int, 256>& have) {
    size_t taken = 0;
    bool spelt = true;
    while (taken < word.size() && spelt) spelt = --have[static_cast<unsigned char>(word[taken++])] >= 0;
    for (size_t i = 0; i < taken; ++i) ++have[static_cast<unsigned char>(word[i])];
    return spelt;
}

}  // namespace

int16_t dictionary_words_within(const std::string& letters, size_t shortest, std::vector<std::string>& words) {
    words.clear();
    if (const int16_t failure = current_dictionary(true)) return failure;
    std::array<int, 256> have{};
    for (unsigned char c : letters) ++have[c];
    for (int32_t r = 1; r <= records; ++r) {
        RecordReader reader = read_record(record_at(r));
        // A record whose first item is empty holds no words, for the walk
        // of a look-up as here.
        if (!first_record_word(reader)) continue;
        do {
            if (reader.word.size() >= shortest && reader.word.size() <= letters.size() && spelt_from(reader.word, have))
                words.push_back(reader.word);
        } while (next_record_word(reader));
    }
    return PRESENT;
}
