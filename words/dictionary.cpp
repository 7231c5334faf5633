// DICTIONARY: look-up, add and delete of words in LEXATON.DIC.
//
// A request finds the one record that may hold its word by a binary search
// over the records' first words, then reads that record alone. A look-up
// keeps a single record in memory.
//
// An add or a delete never writes into the file in place: it makes the
// whole file as it is to be (one record changed, or on a split the record's
// two halves with the rest of the file one record further on), writes that
// as a new copy beside the dictionary, syncs it and renames it over the old
// file. A cut at any moment (a crash, a power cut, a full disk) so leaves
// either the old dictionary or the new one, whole, never a mix of the two.
//
// Records can be damaged by hand editing or a broken disk. A request on such
// a file still answers and never changes more than its own record (a split
// aside): items are read only inside their 128 bytes, a marker
// that claims more letters than the word before it has is cut to that word,
// and a record that does not decode cleanly, or holds more words than the
// work list has room for, is not rewritten at all.
//
// Records left without words by deletes stay in the file. The search passes
// over them to the nearest record below that has words, and an add that
// belongs after the last word of that record goes into the empty record
// behind it, so the space is used again.
#include "words/dictionary.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services.h"
#include "toolkit/strip.h"

namespace {

constexpr int RECORD = 128;
constexpr size_t ITEMS_LIMIT = 127;    // bytes of items and commas; one zero byte at least
// The largest dictionary used: over a hundred times the game's own, which
// holds some 34 000 words in 140 KB.
constexpr off_t DICTIONARY_LIMIT = 16 << 20;
constexpr int LIST_SLOTS = 51;         // words the work list holds (slots 1-51)
constexpr unsigned char MARKER = 91;   // 91 + s: s letters shared with the word before
constexpr unsigned char NEXT_ITEM = 0x2C;  // a byte below this after a comma ends the items
constexpr char COMMA = ',';
const std::string SENTINEL = "\x01";

constexpr int16_t ADD = DICTIONARY_ADD;
constexpr int16_t DELETE = DICTIONARY_DELETE;
constexpr int16_t PRESENT = DICTIONARY_PRESENT;
constexpr int16_t ABSENT = DICTIONARY_ABSENT;
constexpr int16_t MISSING = DICTIONARY_MISSING;

using Record = std::array<unsigned char, RECORD>;

std::string file_name = "LEXATON.DIC";
bool open_flag = false;
int handle = -1;
// The file may be changed: it could be opened for writing and its owner has
// not taken away every write permission. A change renames a new copy over
// the file, which the file's own permissions would not stop, so a
// dictionary the player has made read-only is refused here.
bool writable = false;
int32_t R = 0;  // records in the file

// The records are read through a read-only shared mapping of the file when
// the system gives one (a read is then a copy from the OS's cache rather
// than a system call each), and with pread otherwise. Touching a mapped page
// that the file no longer reaches kills the process, so each request first
// checks that the file still covers the mapping.
const unsigned char* mapping = nullptr;
size_t mapped_bytes = 0;

Record buffer;           // the one record a request holds
int32_t buffer_record = 0;  // which record is in the buffer (0: none)

// The work area of add and delete: slots 1..52, slot 0 unused. A record
// with more than 51 words is not changed; an insertion makes 52 at most.
std::array<std::string, LIST_SLOTS + 2> word_list;
int list_count = 0;

// The first read or write of a request that failed, as the request's
// answer (0: none). A failed read gives zeros, so the request runs on
// without harm, and no write is made once one has failed.
int16_t io_error = 0;

void note_failure(int error_number) {
    if (io_error) return;
    switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: io_error = DICTIONARY_DISK_FULL; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBADF: io_error = DICTIONARY_READ_ONLY; break;
    default: io_error = DICTIONARY_IO_ERROR; break;
    }
}

off_t record_offset(int32_t r) { return static_cast<off_t>(r - 1) * RECORD; }

void unmap_file() {
    if (mapping) munmap(const_cast<unsigned char*>(mapping), mapped_bytes);
    mapping = nullptr;
    mapped_bytes = 0;
}

void map_file() {
    unmap_file();
    const size_t bytes = static_cast<size_t>(R) * RECORD;
    void* m = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, handle, 0);
    if (m == MAP_FAILED) return;
    mapping = static_cast<const unsigned char*>(m);
    mapped_bytes = bytes;
}

// At the start of every request: nothing is kept from the request before,
// and a file cut short behind our back is read with pread from now on
// (which gives zeros past its end) until a split maps it again.
void begin_request() {
    buffer_record = 0;
    io_error = 0;
    struct stat st {};
    if (mapping && (fstat(handle, &st) != 0 || static_cast<size_t>(st.st_size) < mapped_bytes)) unmap_file();
}

void read_record(int32_t r) {
    if (buffer_record == r) return;
    const size_t at = static_cast<size_t>(record_offset(r));
    if (mapping && at + RECORD <= mapped_bytes) {
        std::memcpy(buffer.data(), mapping + at, RECORD);
        buffer_record = r;
        return;
    }
    buffer.fill(0);
    size_t got = 0;
    while (got < RECORD) {
        const ssize_t n = pread(handle, buffer.data() + got, RECORD - got, record_offset(r) + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            note_failure(errno);
            buffer.fill(0);
            break;
        }
        if (n == 0) break;  // the file was cut short behind our back: zeros
        got += static_cast<size_t>(n);
    }
    buffer_record = r;
}

// Reading the items of the record in the buffer. An item runs up to its
// comma; a zero byte or the end of the record also ends it (damaged data).
// Another item follows a comma when the next byte is 0x2C or above and the
// items so far take no more than 127 bytes.
struct ItemReader {
    int pos = 0;
    bool more = true;
    bool clean = true;  // every item decoded without cutting a marker
};

bool next_item(ItemReader& reader, std::string& item) {
    if (!reader.more) return false;
    // Taken in one piece: the custom word search makes a look-up or more
    // per candidate, hundreds of thousands a second.
    const int start = reader.pos;
    while (reader.pos < RECORD && buffer[reader.pos] != COMMA && buffer[reader.pos] != 0) ++reader.pos;
    item.assign(reinterpret_cast<const char*>(buffer.data()) + start, static_cast<size_t>(reader.pos - start));
    if (reader.pos < RECORD && buffer[reader.pos] == COMMA) {
        ++reader.pos;
        reader.more = reader.pos < RECORD && buffer[reader.pos] >= NEXT_ITEM;
    } else {
        reader.more = false;
        reader.clean = false;  // items must end with a comma
    }
    return true;
}

// The word an item stands for, given the word before it.
void decode(const std::string& item, std::string& word, ItemReader& reader) {
    if (item.empty() || static_cast<unsigned char>(item[0]) < MARKER) {
        word = item;
        return;
    }
    size_t shared = static_cast<unsigned char>(item[0]) - MARKER;
    if (shared > word.size()) {
        shared = word.size();
        reader.clean = false;
    }
    word.resize(shared);
    word.append(item, 1, std::string::npos);
}

// The first item of the record in the buffer, decoded into word with the
// reader past it; false when the record holds no items, or its first item
// is empty (damaged), which the search and the walk both take for no words.
bool first_item(ItemReader& reader, std::string& word) {
    std::string item;
    if (buffer[0] == 0 || !next_item(reader, item) || item.empty()) return false;
    word.clear();
    decode(item, word, reader);
    return true;
}

// The first word of record r, read into the buffer; false when the record
// has no words.
bool first_word(int32_t r, std::string& word) {
    read_record(r);
    ItemReader reader;
    return first_item(reader, word) && !word.empty();
}

// The record to use for key: the last record with words whose first word is
// not greater than the key (record 1, with the sentinel, for keys below the
// first word of record 2). Empty records count as part of the record with
// words below them. When no record below has words, the answer is the
// empty record the search ended on.
int32_t find_record(const std::string& key) {
    int32_t low = 1, high = R;
    std::string first;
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
bool record_holds(int32_t r, const std::string& key) {
    read_record(r);
    ItemReader reader;
    std::string item, current;
    if (!first_item(reader, current)) return false;
    while (current < key && next_item(reader, item)) decode(item, current, reader);
    return current == key;
}

// A decoded word can be written back only if reading it again gives the
// same word: no empty word, no first byte that would end the items or read
// as a marker. The sentinel is kept as the first word of record 1.
bool writable_word(const std::string& word, int slot) {
    if (word.empty()) return false;
    if (slot == 1 && word == SENTINEL) return true;
    const auto c = static_cast<unsigned char>(word[0]);
    return c > NEXT_ITEM && c < MARKER;
}

// All words of record r into the work list, slots 1..list_count. False when
// the record is damaged (so it is not rewritten) or has more than 51 words.
bool load_list(int32_t r) {
    read_record(r);
    list_count = 0;
    if (buffer[0] == 0) return true;
    ItemReader reader;
    std::string item, word;
    while (next_item(reader, item)) {
        if (list_count == LIST_SLOTS) return false;
        decode(item, word, reader);
        ++list_count;
        word_list[list_count] = word;
        if (!writable_word(word, list_count)) return false;
        if (list_count > 1 && word_list[list_count - 1] >= word) return false;  // out of order
    }
    return reader.clean;
}

std::string item_for(const std::string& previous, const std::string& word) {
    size_t shared = 0;
    while (shared < previous.size() && shared < word.size() && previous[shared] == word[shared])
        ++shared;
    if (shared >= word.size() && shared > 0) shared = word.size() - 1;  // the rest is never empty
    if (shared == 0) return word;
    std::string item = word;
    item.erase(0, shared - 1);
    item[0] = static_cast<char>(MARKER + shared);
    return item;
}

// Encodes slots first..last of the work list.
bool encode_slots(int first, int last, std::string& record) {
    std::vector<std::string> words(word_list.begin() + first, word_list.begin() + last + 1);
    return dictionary_encode(words, record);
}

// The whole file as it is now, and R made to match it: a change starts from
// the file as it is, even one another program has rewritten or cut short
// since it was opened. False, with the error noted, when it cannot be read
// or has grown larger than any dictionary (never copied: 61, too large).
bool current_file(std::string& image) {
    struct stat st {};
    if (fstat(handle, &st) != 0 || st.st_size > DICTIONARY_LIMIT) {
        note_failure(st.st_size > DICTIONARY_LIMIT ? EFBIG : errno);
        return false;
    }
    image.assign(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < image.size()) {
        const ssize_t n = pread(handle, image.data() + got, image.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            note_failure(errno);
            return false;
        }
        if (n == 0) break;  // cut short while we read: what is there
        got += static_cast<size_t>(n);
    }
    image.resize(got);
    const int32_t records = static_cast<int32_t>(image.size() / RECORD);
    if (records != R) {
        R = records;
        buffer_record = 0;
        map_file();
    }
    return true;
}

// The folder part of the dictionary's name ("" for the current folder): the
// new copy is made beside the file, so that the rename stays in one folder.
std::string folder_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The new copy of the dictionary, beside it, while a change is being made.
std::string temporary_name() { return folder_of(file_name) + "LEXATOND.TEM"; }

bool open_dictionary();

// The dictionary becomes image: a new copy written beside it, synced and
// renamed over the file (the platform's replace, which no cut can leave
// half done), then the file opened again, as the old handle still reads the
// old copy. False, with the error noted and the file as it was, when the
// copy cannot be made.
bool commit(const std::string& image) {
    if (io_error) return false;
    if (!writable) {
        note_failure(EACCES);
        return false;
    }
    int error_number = 0;
    if (!file_replace(file_name, temporary_name(), image, error_number)) {
        note_failure(error_number);
        return false;
    }
    dictionary_close();
    open_dictionary();  // should the new copy not open, the next request tries again
    return true;
}

void put_record(std::string& image, int32_t r, const std::string& record) {
    image.replace(static_cast<size_t>(record_offset(r)), RECORD, record);
}

// A dictionary that cannot be opened (no such folder, a folder of that
// name, a file the user may not read, a pipe or a device) is as good as
// missing: the game plays on, and the next request tries again. A missing
// file is not made here. So is one larger than any dictionary could be:
// its records are never searched (a long run of empty ones would be walked
// at every look-up), mapped, read or copied.
bool open_dictionary() {
    // Without waiting: a pipe that nobody writes to would hold the open.
    handle = open(file_name.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    writable = handle >= 0;
    if (handle < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == EISDIR))
        handle = open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);  // look-ups still work
    if (handle < 0) return false;
    struct stat st {};
    if (fstat(handle, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > DICTIONARY_LIMIT ||
        fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(handle);
        handle = -1;
        return false;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) writable = false;
    if (st.st_size < RECORD) {
        // An empty file found there goes. A file shorter than one record
        // holds no record either, but it is not ours to delete.
        close(handle);
        handle = -1;
        int ignored = 0;
        if (st.st_size == 0) file_delete(file_name, ignored);
        return false;
    }
    R = static_cast<int32_t>(st.st_size / RECORD);
    open_flag = true;
    buffer_record = 0;
    map_file();
    return true;
}

// Done, or the error of the read or write that failed.
int16_t written(bool ok) { return ok ? PRESENT : (io_error ? io_error : ABSENT); }

int16_t add(const std::string& key) {
    for (unsigned char c : key) {
        if (c < 'A' || c > 'Z') return ABSENT;  // only words of capitals go in
    }
    // A word that cannot stand alone in a record is never a word of the file.
    std::string record, second, next_first, image;
    if (!dictionary_encode({key}, record)) return ABSENT;
    if (!current_file(image)) return io_error;
    if (R == 0) return MISSING;
    int32_t low = find_record(key);
    if (!load_list(low) || io_error) return io_error ? io_error : ABSENT;
    int slot = 1;
    while (slot <= list_count && word_list[slot] < key) ++slot;
    if (slot <= list_count && word_list[slot] == key) return PRESENT;  // nothing to do
    if (slot > list_count && low < R && !first_word(low + 1, next_first)) {
        // An emptied record right after: the key opens it.
        if (io_error) return io_error;
        put_record(image, low + 1, record);
        return written(commit(image));
    }
    for (int s = list_count; s >= slot; --s) word_list[s + 1] = word_list[s];
    word_list[slot] = key;
    const int n = ++list_count;
    if (encode_slots(1, n, record)) {
        put_record(image, low, record);
        return written(commit(image));
    }
    // The split: record low keeps slots 1 to n div 2 - 1, the new record
    // low + 1 takes the rest, and the records after low move one place on.
    // The new record R + 1 takes the place of any bytes after the last whole
    // record, as it did when the records were moved inside the file. Both
    // halves are encoded first, so a split that cannot be made (words too
    // long) leaves the file alone.
    const int half = n / 2;
    if (half < 2 || !encode_slots(half, n, second) || !encode_slots(1, half - 1, record))
        return ABSENT;
    image.resize(static_cast<size_t>(R) * RECORD);
    put_record(image, low, record);
    image.insert(static_cast<size_t>(record_offset(low + 1)), second);
    return written(commit(image));
}

int16_t remove(const std::string& key) {
    std::string image;
    if (!current_file(image)) return io_error;
    if (R == 0) return MISSING;
    const int32_t low = find_record(key);
    if (!record_holds(low, key) || !load_list(low) || io_error) return io_error ? io_error : ABSENT;
    int slot = 1;
    while (slot <= list_count && word_list[slot] != key) ++slot;
    if (slot > list_count) return ABSENT;
    for (int s = slot; s < list_count; ++s) word_list[s] = word_list[s + 1];
    word_list[list_count--].clear();
    std::string record;
    // Fewer words than a record that was read back cleanly always fit.
    if (!encode_slots(1, list_count, record)) return ABSENT;
    put_record(image, low, record);
    return written(commit(image));
}

}  // namespace

bool dictionary_encode(const std::vector<std::string>& words, std::string& record) {
    std::string items;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty()) return false;  // it would read back as no word
        items += i == 0 ? words[i] : item_for(words[i - 1], words[i]);
        items += COMMA;
        if (items.size() > ITEMS_LIMIT) return false;
    }
    if (items.empty()) {
        record.assign(RECORD - 1, '\0');
        record += ' ';
    } else {
        record = items;
        record.resize(RECORD, '\0');
    }
    return true;
}

bool dictionary_pack(const std::vector<std::string>& sorted_words, std::string& file,
                     std::string& bad_word) {
    file.clear();
    bad_word.clear();
    std::vector<std::string> words{SENTINEL};
    size_t used = SENTINEL.size() + 1;
    std::string record;
    const auto refuse = [&](const std::string& word) {
        bad_word = word;
        file.clear();
        return false;
    };
    std::string previous = SENTINEL;
    for (const std::string& word : sorted_words) {
        // A word that could not open a record of its own fits nowhere; the
        // words must come in ascending order, each once.
        if (word.empty() || word.size() + 1 > ITEMS_LIMIT || word <= previous) return refuse(word);
        previous = word;
        const size_t item = item_for(words.back(), word).size() + 1;
        if (used + item > ITEMS_LIMIT) {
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

void DICTIONARY(const std::string& word, int16_t& code) {
    if (!open_flag && !open_dictionary()) {
        code = MISSING;
        return;
    }
    begin_request();
    std::string key = word;
    UPCASE(key);
    // Neither the sentinel nor an empty word is ever found, added or deleted.
    if (key.empty() || key == SENTINEL) {
        code = ABSENT;
        return;
    }
    if (code == ADD) {
        code = add(key);
    } else if (code == DELETE) {
        code = remove(key);
    } else {
        code = record_holds(find_record(key), key) ? PRESENT : ABSENT;
        if (io_error) code = io_error;
    }
}

void dictionary_close() {
    unmap_file();
    if (handle >= 0) close(handle);
    handle = -1;
    open_flag = false;
    buffer_record = 0;
    R = 0;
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
    if (!open_flag && !open_dictionary()) return MISSING;
    begin_request();
    std::array<int, 256> have{};
    for (unsigned char c : letters) ++have[c];
    std::string item, word;
    for (int32_t r = 1; r <= R && !io_error; ++r) {
        read_record(r);
        ItemReader reader;
        // A record whose first item is empty holds no words, for the walk
        // of a look-up as here.
        if (!first_item(reader, word)) continue;
        for (;;) {
            if (word.size() >= shortest && word.size() <= letters.size() && spelt_from(word, have))
                words.push_back(word);
            if (!next_item(reader, item)) break;
            decode(item, word, reader);
        }
    }
    if (io_error) {
        words.clear();
        return io_error;
    }
    return PRESENT;
}
