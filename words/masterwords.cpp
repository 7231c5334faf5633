// The master-word lists: LEXATON.OV5 (the possible-word counts) and
// LEXATON.OV4 (the scrambled master words, each with its possible words).
#include "words/masterwords.h"


#include "platform/services.h"
#include "toolkit/doserror.h"
#include "words/scramble_key.h"

std::vector<std::string> MASTERWORDS(201);
std::vector<std::string> WORDLINES(101);
std::vector<std::string> POSSIBLECOUNTS(101);

namespace {

constexpr int MASTER_COUNT = 100;
constexpr size_t FIELD_LIMIT = 9;  // the comma is at most the ninth byte

// The most of a file the loaders use: 100 lines of at most 160 words of up
// to 8 letters (the game's own files are far smaller). A longer file is read
// that far.
constexpr size_t FILE_LIMIT = 1 << 20;

// The file's bytes; 0, or the file error number when it cannot be read.
int16_t read_file(const std::string& name, std::string& bytes) {
    FileError why{};
    if (file_read_all(name, FILE_LIMIT, bytes, why) || why == FileError::TooLarge) return 0;
    return dos_error_code(why);
}

void clear_slots(std::vector<std::string>& list, size_t slots) {
    list.assign(slots, std::string());
}

}  // namespace

void SCRAMBLE(std::string& text, const std::string& key) {
    if (text.empty() || key.empty()) return;
    for (size_t j = 0; j < text.size(); ++j) {
        const auto k = static_cast<unsigned char>(key[j % key.size()]);
        text[j] = static_cast<char>(static_cast<unsigned char>(text[j]) ^ (k ^ SCRAMBLE_MASK));
    }
}

std::string line_key(int line) {
    return std::to_string(line) + SCRAMBLE_KEYWORD;
}

int16_t LOADCOUNTS(const std::string& file) {
    clear_slots(POSSIBLECOUNTS, MASTER_COUNT + 1);
    std::string bytes;
    if (const int16_t error = read_file(file, bytes)) return error;
    counts_from(bytes);
    return 0;
}

int16_t LOADMASTERWORDS(const std::string& file) {
    clear_slots(WORDLINES, MASTER_COUNT + 1);
    clear_slots(MASTERWORDS, 2 * MASTER_COUNT + 1);
    std::string bytes;
    if (const int16_t error = read_file(file, bytes)) return error;
    masterwords_from(bytes);
    return 0;
}

// Items are separated by commas or line breaks (CR LF, or a lone CR or LF);
// the blanks that open an item are skipped.
void counts_from(const std::string& bytes) {
    clear_slots(POSSIBLECOUNTS, MASTER_COUNT + 1);
    size_t at = 0;
    for (int i = 1; i <= MASTER_COUNT && at < bytes.size(); ++i) {
        while (at < bytes.size() && bytes[at] == ' ') ++at;
        std::string item;
        while (at < bytes.size() && bytes[at] != ',' && bytes[at] != '\r' && bytes[at] != '\n')
            item += bytes[at++];
        if (at < bytes.size()) {
            if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
            ++at;
        }
        POSSIBLECOUNTS[i] = item;
    }
}

// Lines end with CR LF; a lone LF ends one too. A line whose first nine
// bytes hold no comma has no master-word field: its slot stays empty.
void masterwords_from(const std::string& bytes) {
    clear_slots(WORDLINES, MASTER_COUNT + 1);
    clear_slots(MASTERWORDS, 2 * MASTER_COUNT + 1);
    size_t at = 0;
    std::string line;
    for (int i = 1; i <= MASTER_COUNT && next_line(bytes, at, line); ++i) {
        WORDLINES[i] = line;
        const size_t comma = line.substr(0, FIELD_LIMIT).find(',');
        if (comma == std::string::npos) continue;
        std::string field = line.substr(0, comma);
        SCRAMBLE(field, line_key(i));
        MASTERWORDS[i] = field;
    }
}

std::vector<std::string> words_after_first_comma(const std::string& line) {
    std::vector<std::string> words;
    size_t at = line.find(',');
    if (at == std::string::npos) return words;
    ++at;
    for (size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
        words.push_back(line.substr(at, comma - at));
    return words;
}
