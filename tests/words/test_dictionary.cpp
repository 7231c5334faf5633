// DICTIONARY on small files made for each case, in a folder of its own.
#include <optional>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/services.h"
#include "tests/words/dictionary_reader.h"
#include "words/dictionary.h"
#include "tests/support/work_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string SENTINEL = "\x01";

int16_t ask(const std::string& word, int16_t code) {
    DICTIONARY(word, code);
    return code;
}
int16_t look(const std::string& word) { return ask(word, 0); }

// The 128 bytes of a record whose items are given as stored.
std::string raw_record(const std::string& items) {
    std::string r = items;
    r.resize(128, '\0');
    return r;
}

std::string record_of(const std::vector<std::string>& words) {
    std::string r;
    EXPECT_TRUE(dictionary_encode(words, r));
    return r;
}

std::string packed(const std::vector<std::string>& words) {
    std::string file, bad;
    EXPECT_TRUE(dictionary_pack(words, file, bad)) << bad;
    return file;
}

// Eight-letter words with distinct first letters after `lead`: stored whole
// (or with one shared letter), nine bytes an item.
std::vector<std::string> filler(char lead, char from, int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string w(8, static_cast<char>(from + i));
        if (lead) w[0] = lead;
        words.push_back(w);
    }
    return words;
}

class Dictionary : public ::testing::Test {
protected:
    void SetUp() override {
        work_.emplace("dic");
        dictionary_close();
    }
    void TearDown() override {
        dictionary_close();
        work_.reset();
    }
    static void write_file(const std::string& bytes) {
        dictionary_close();
        std::ofstream("LEXATON.DIC", std::ios::binary) << bytes;
    }
    static void write_records(const std::vector<std::vector<std::string>>& records) {
        std::string bytes;
        for (const auto& r : records) bytes += record_of(r);
        write_file(bytes);
    }
    static std::string file() { return file_at("LEXATON.DIC"); }
    static std::string file_at(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string record(const std::string& bytes, int r) { return bytes.substr(128 * (r - 1), 128); }

    std::optional<InWorkFolder> work_;
};

TEST_F(Dictionary, RecordExampleFrontCodesEachWordAgainstTheOneBefore) {
    std::string r;
    ASSERT_TRUE(dictionary_encode({"CAT", "CATS", "COT", "DOG"}, r));
    EXPECT_EQ(r, raw_record("CAT,^S,\\OT,DOG,"));

    // The same record built by adds in any order, behind the sentinel.
    write_records({{SENTINEL}});
    for (const char* w : {"DOG", "COT", "CATS", "CAT"}) EXPECT_EQ(ask(w, 1), -1) << w;
    EXPECT_EQ(file(), raw_record("\x01,CAT,^S,\\OT,DOG,"));
    EXPECT_EQ(read_dictionary_strictly(file()).fault, "");
}

TEST_F(Dictionary, EmptyRecordIsZerosAndABlank) {
    std::string r;
    ASSERT_TRUE(dictionary_encode({}, r));
    EXPECT_EQ(r, std::string(127, '\0') + " ");
    const std::string before = r;
    EXPECT_FALSE(dictionary_encode(filler(0, 'A', 15), r)) << "15 x 9 bytes do not fit in 127";
    EXPECT_FALSE(dictionary_encode({std::string(127, 'A')}, r)) << "a word and its comma take 128";
    EXPECT_FALSE(dictionary_encode({"CAT", ""}, r)) << "an empty word would read back as none";
    EXPECT_FALSE(dictionary_encode({""}, r));
    EXPECT_EQ(r, before) << "a refused record is left untouched";
    ASSERT_TRUE(dictionary_encode({std::string(126, 'A')}, r)) << "126 letters and the comma fit";
    EXPECT_EQ(r, std::string(126, 'A') + "," + std::string(1, '\0'));
}

// The data tool's packing refuses what cannot go into a record, naming it,
// instead of writing a record twice and losing the word.
TEST_F(Dictionary, PackingRefusesAWordThatCannotGoIntoARecord) {
    struct Case { const char* name; std::vector<std::string> words; std::string bad; };
    const std::string huge(130, 'M');
    const Case cases[] = {
        {"130 letters", {"CAT", huge, "DOG"}, huge},
        {"127 letters", {std::string(127, 'B')}, std::string(127, 'B')},
        {"an empty word", {"", "CAT"}, ""},
        {"out of order", {"DOG", "CAT"}, "CAT"},
        {"twice", {"CAT", "CAT"}, "CAT"},
    };
    for (const Case& c : cases) {
        std::string file = "stale", bad = "stale";
        EXPECT_FALSE(dictionary_pack(c.words, file, bad)) << c.name;
        EXPECT_EQ(bad, c.bad) << c.name;
        EXPECT_EQ(file, "") << c.name;
    }
    std::string file, bad;
    ASSERT_TRUE(dictionary_pack({std::string(126, 'A'), "B"}, file, bad));
    EXPECT_EQ(read_dictionary_strictly(file).words(), (std::vector<std::string>{std::string(126, 'A'), "B"}));
}

TEST_F(Dictionary, LookUpsOverManyRecords) {
    // A few hundred words over many records, packed as the data tool does.
    std::vector<std::string> words;
    for (char a = 'B'; a <= 'Y'; a += 2)
        for (char b = 'A'; b <= 'Z'; b += 3)
            for (const char* tail : {"AT", "ATS", "OT", "RIM"}) words.push_back(std::string{a, b} + tail);
    std::sort(words.begin(), words.end());
    write_file(packed(words));
    const DictionaryImage image = read_dictionary_strictly(file());
    ASSERT_EQ(image.fault, "");
    ASSERT_GT(image.records.size(), 10u);
    EXPECT_EQ(image.words(), words);

    for (const auto& w : words) EXPECT_EQ(look(w), -1) << w;
    struct Case { const char* word; int16_t code; };
    const Case cases[] = {
        {"bAat", -1}, {"baat", -1},            // any mix of cases
        {"AAA", 0}, {"A", 0}, {"ZZZZ", 0},     // before and after every word
        {"BAA", 0}, {"BAATT", 0}, {"BAA T", 0},
        {"BAATSS", 0}, {"BB", 0}, {"", 0}, {"\x01", 0},  // the sentinel is never a word
    };
    for (const Case& c : cases) EXPECT_EQ(look(c.word), c.code) << c.word;
    // First and last words of every record, and words just past them.
    for (size_t r = 1; r < image.records.size(); ++r) {
        const auto& rec = image.records[r];
        EXPECT_EQ(look(rec.front()), -1);
        EXPECT_EQ(look(rec.back()), -1);
        EXPECT_EQ(look(rec.front() + "A"), 0);
        EXPECT_EQ(look(rec.back() + "A"), 0);
    }
    EXPECT_EQ(file(), packed(words)) << "look-ups write nothing";
}

TEST_F(Dictionary, WordBeforeEveryWordGoesBehindTheSentinel) {
    write_records({{SENTINEL, "BAT"}, {"CAT", "DOG"}});
    EXPECT_EQ(look("AAA"), 0);
    EXPECT_EQ(ask("AAA", 1), -1);
    EXPECT_EQ(record(file(), 1), raw_record("\x01,AAA,BAT,"));
    EXPECT_EQ(record(file(), 2), raw_record("CAT,DOG,"));
    EXPECT_EQ(look("AAA"), -1);
}

// Record 1 holds the sentinel and 13 whole words of 9 bytes: 119 bytes.
TEST_F(Dictionary, OneHundredTwentySevenBytesStayOneHundredTwentyEightSplit) {
    std::vector<std::string> words = filler(0, 'B', 13);  // BBBBBBBB .. NNNNNNNN
    std::vector<std::string> first{SENTINEL};
    first.insert(first.end(), words.begin(), words.end());

    write_records({first});
    EXPECT_EQ(ask("OOOOOOO", 1), -1);  // 8 more bytes: exactly 127
    EXPECT_EQ(file().size(), 128u);
    EXPECT_EQ(file()[126], ',');
    EXPECT_EQ(file()[127], '\0');

    write_records({first});
    EXPECT_EQ(ask("OOOOOOOO", 1), -1);  // 9 more bytes: 128, a split
    // 15 words: record 1 keeps slots 1-6, the new record takes 7-15.
    std::vector<std::string> all = first;
    all.push_back("OOOOOOOO");
    const std::string bytes = file();
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(record(bytes, 1), record_of({all.begin(), all.begin() + 6}));
    EXPECT_EQ(record(bytes, 2), record_of({all.begin() + 6, all.end()}));
    EXPECT_EQ(record(bytes, 2).substr(0, 9), "GGGGGGGG,") << "the new record's first word is whole";
    EXPECT_EQ(read_dictionary_strictly(bytes).fault, "");
    for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(look(all[i]), -1) << all[i];
}

TEST_F(Dictionary, SplitOfTheLastRecordMovesNothingElse) {
    std::vector<std::string> last = filler('D', 'A', 14);  // DAAAAAAA ..: 9 bytes each, 126
    write_records({{SENTINEL, "AAA"}, {"BBB", "CCC"}, last});
    const std::string before = file();
    EXPECT_EQ(ask("DZZZ", 1), -1);
    const std::string after = file();
    ASSERT_EQ(after.size(), before.size() + 128);
    EXPECT_EQ(after.substr(0, 256), before.substr(0, 256));
    last.push_back("DZZZ");
    EXPECT_EQ(record(after, 3), record_of({last.begin(), last.begin() + 6}));
    EXPECT_EQ(record(after, 4), record_of({last.begin() + 6, last.end()}));
    EXPECT_EQ(look("DZZZ"), -1);
    EXPECT_EQ(look("DAAAAAAA"), -1);
}

// A full record 2, then records of filler words behind it; the split of
// record 2 puts every one of them one record further on.
class TailMove : public Dictionary, public ::testing::WithParamInterface<int> {};

TEST_P(TailMove, LaterRecordsMoveUnchangedOnePlaceOn) {
    const int records = GetParam();
    std::vector<std::vector<std::string>> recs{{SENTINEL, "AAA"}, filler('C', 'A', 14)};
    for (int r = 3; r <= records; ++r) {
        std::vector<std::string> words;
        for (int k = 0; k < 6; ++k) {
            const int n = (r - 3) * 6 + k;
            words.push_back(std::string("E") + static_cast<char>('A' + n / 676) +
                            static_cast<char>('A' + n / 26 % 26) + static_cast<char>('A' + n % 26));
        }
        recs.push_back(words);
    }
    write_records(recs);
    const std::string before = file();
    EXPECT_EQ(ask("CZ", 1), -1);
    const std::string after = file();
    ASSERT_EQ(after.size(), before.size() + 128);
    EXPECT_EQ(record(after, 1), record(before, 1));
    for (int r = 3; r <= records; ++r)
        ASSERT_EQ(record(after, r + 1), record(before, r)) << "record " << r << " of " << records;
    const DictionaryImage image = read_dictionary_strictly(after);
    ASSERT_EQ(image.fault, "");
    EXPECT_EQ(image.records[1].size(), 6u);
    EXPECT_EQ(image.records[2].size(), 9u);
    for (const auto& rec : image.records)
        for (const auto& w : rec) ASSERT_EQ(look(w), -1) << w;
}

// From a file of three records to files of many pages.
INSTANTIATE_TEST_SUITE_P(FileSizes, TailMove, ::testing::Values(3, 4, 66, 67, 68, 130, 131, 200, 257));

TEST_F(Dictionary, SplitOfRecordOneInALargeFile) {
    std::vector<std::vector<std::string>> recs{{SENTINEL}};
    for (const auto& w : filler(0, 'A', 13)) recs[0].push_back(w);  // 2 + 117 bytes
    for (int r = 0; r < 300; ++r)
        recs.push_back({std::string("ZZ") + static_cast<char>('A' + r / 26) + static_cast<char>('A' + r % 26)});
    write_records(recs);
    const std::string before = file();
    EXPECT_EQ(ask("NZZZZZZZ", 1), -1);
    const std::string after = file();
    ASSERT_EQ(after.size(), before.size() + 128);
    EXPECT_EQ(after.substr(3 * 128), before.substr(2 * 128));
    EXPECT_EQ(read_dictionary_strictly(after).fault, "");
}

TEST_F(Dictionary, DeleteRewritesOnlyItsRecord) {
    write_records({{SENTINEL, "ANT"}, {"CAT", "CATS", "COT", "DOG"}, {"EEL"}});
    const std::string before = file();
    EXPECT_EQ(ask("COW", 97), 0);
    EXPECT_EQ(ask("CA", 97), 0);
    EXPECT_EQ(file(), before) << "deleting an absent word writes nothing";

    EXPECT_EQ(ask("cat", 97), -1);  // the record's first word
    EXPECT_EQ(record(file(), 2), raw_record("CATS,\\OT,DOG,"));
    EXPECT_EQ(record(file(), 1), record(before, 1));
    EXPECT_EQ(record(file(), 3), record(before, 3));
    EXPECT_EQ(look("CAT"), 0);
    for (const char* w : {"CATS", "COT", "DOG", "ANT", "EEL"}) EXPECT_EQ(look(w), -1) << w;
    EXPECT_EQ(ask("ANT", 97), -1);
    EXPECT_EQ(record(file(), 1), raw_record("\x01,"));
    EXPECT_EQ(ask("\x01", 97), 0) << "the sentinel is never deleted";
    EXPECT_EQ(record(file(), 1), raw_record("\x01,"));
}

TEST_F(Dictionary, AddOfAPresentWordChangesNothing) {
    write_records({{SENTINEL, "ANT"}, {"CAT", "DOG"}});
    const std::string before = file();
    for (const char* w : {"ANT", "cat", "DOG"}) EXPECT_EQ(ask(w, 1), -1) << w;
    EXPECT_EQ(file(), before);
    for (const char* w : {"C-T", "CAT,DOG", "\x01", ""}) EXPECT_EQ(ask(w, 1), 0) << "not a word";
    EXPECT_EQ(file(), before);
}

// Keys the file cannot hold: an add answers 0 and writes nothing, also into
// an emptied record (where the encoder's refusal was once ignored and 128
// bytes of an empty buffer went into the file), and a look-up or delete of
// them simply finds nothing.
TEST_F(Dictionary, LongAndEmptyKeysAreRefusedWithNothingWritten) {
    const std::vector<std::vector<std::string>> files[] = {
        {{SENTINEL, "ANT"}, {"CAT", "DOG"}},
        {{SENTINEL, "ANT"}, {}, {"DOG"}},  // an emptied record behind record 1
        {{SENTINEL}, {}},
    };
    const std::string keys[] = {std::string(127, 'B'), std::string(130, 'B'), std::string(1000, 'Z'), "", "   "};
    for (const auto& records : files) {
        for (const std::string& key : keys) {
            write_records(records);
            const std::string before = file();
            for (int16_t request : {1, 97, 0}) {
                EXPECT_EQ(ask(key, request), 0) << key.size() << " letters, request " << request;
                EXPECT_EQ(file(), before) << key.size() << " letters, request " << request;
            }
        }
    }
    write_records({{SENTINEL, "ANT"}, {}, {"DOG"}});
    EXPECT_EQ(ask(std::string(126, 'B'), 1), -1) << "the longest word a record holds still goes in";
    EXPECT_EQ(look(std::string(126, 'B')), -1);
    EXPECT_EQ(read_dictionary_strictly(file()).fault, "");
}

TEST_F(Dictionary, EmptiedRecordIsPassedOverAndTakesWordsAgain) {
    write_records({{SENTINEL, "ANT", "BEE"}, {"CAT", "COT"}, {"DOG", "DOT"}, {"EEL"}});
    EXPECT_EQ(ask("CAT", 97), -1);
    EXPECT_EQ(ask("COT", 97), -1);
    EXPECT_EQ(record(file(), 2), std::string(127, '\0') + " ");
    EXPECT_EQ(file().size(), 4u * 128);
    for (const char* w : {"ANT", "BEE", "DOG", "DOT", "EEL"}) EXPECT_EQ(look(w), -1) << w;
    for (const char* w : {"CAT", "COT", "BEES", "CZAR", "DO", "A"}) EXPECT_EQ(look(w), 0) << w;

    // A word after BEE and before DOG goes into the empty record.
    EXPECT_EQ(ask("COW", 1), -1);
    EXPECT_EQ(record(file(), 2), raw_record("COW,"));
    // A word inside record 1's range still goes there.
    EXPECT_EQ(ask("BAT", 1), -1);
    EXPECT_EQ(record(file(), 1), raw_record("\x01,ANT,BAT,\\EE,"));
    EXPECT_EQ(read_dictionary_strictly(file()).fault, "");
    for (const char* w : {"ANT", "BAT", "BEE", "COW", "DOG", "DOT", "EEL"}) EXPECT_EQ(look(w), -1) << w;

    // Several empty records in a row, and the last one empty.
    write_records({{SENTINEL, "ANT"}, {}, {}, {"DOG"}, {}, {}});
    for (const char* w : {"ANT", "DOG"}) EXPECT_EQ(look(w), -1) << w;
    EXPECT_EQ(look("BAT"), 0);
    EXPECT_EQ(ask("ZOO", 1), -1);
    EXPECT_EQ(ask("BAT", 1), -1);
    for (const char* w : {"ANT", "BAT", "DOG", "ZOO"}) EXPECT_EQ(look(w), -1) << w;
    EXPECT_EQ(read_dictionary_strictly(file()).fault, "");
}

// A damaged record whose first item is empty holds no words for any
// request: the search passes over it, and so does the walk. Its ANT was
// once seen by look-ups the moment a delete had moved the search onto it,
// though no delete could take it out.
TEST_F(Dictionary, RecordOpeningWithAnEmptyItemHoldsNoWords) {
    write_file(raw_record(",ANT,BEE,") + std::string(128, '\0'));
    EXPECT_EQ(look("ANT"), 0);
    EXPECT_EQ(ask("ANT", 1), -1);  // into record 2, the first that takes words
    EXPECT_EQ(ask("COT", 1), -1);
    EXPECT_EQ(record(file(), 2), raw_record("ANT,COT,"));
    EXPECT_EQ(ask("ANT", 97), -1);
    EXPECT_EQ(look("ANT"), 0);
    EXPECT_EQ(look("BEE"), 0);
    EXPECT_EQ(ask("BEE", 97), 0);
    EXPECT_EQ(look("COT"), -1);
    EXPECT_EQ(record(file(), 1), raw_record(",ANT,BEE,"));
}

// The words within a set of letters: each letter at most as often as the
// set holds it, at least the shortest length, at most the set's, in the
// file's order across records (front-coded items decoded), a word standing
// twice given twice; a record whose first item is empty holds none.
TEST_F(Dictionary, WordsWithinLettersAreWalkedRecordByRecord) {
    write_file(record_of({SENTINEL, "AAB", "AB", "ABBA", "ABC"}) + raw_record(",BAA,") +
               record_of({"BAA", "BAD", "CAB", "CABBAGE"}) + record_of({"CAB", "DAB"}));
    struct Case {
        const char* letters;
        size_t shortest;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"ABC", 3, {"ABC", "CAB", "CAB"}},
        {"ABC", 2, {"AB", "ABC", "CAB", "CAB"}},
        {"BAAB", 3, {"AAB", "ABBA", "BAA"}},      // two As, two Bs
        {"DBACA", 3, {"AAB", "ABC", "BAA", "BAD", "CAB", "CAB", "DAB"}},
        {"XYZ", 3, {}},
        {"CABBAGE", 7, {"CABBAGE"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"left over"};
        EXPECT_EQ(dictionary_words_within(c.letters, c.shortest, words), -1) << c.letters;
        EXPECT_EQ(words, c.words) << c.letters << " from " << c.shortest;
    }
    fs::remove("LEXATON.DIC");
    dictionary_close();
    std::vector<std::string> words{"left over"};
    EXPECT_EQ(dictionary_words_within("ABC", 3, words), 53);
    EXPECT_TRUE(words.empty());
}

TEST_F(Dictionary, MissingOrEmptyFileAnswers53AndLeavesNothing) {
    for (int16_t code : {0, 1, 97, 5}) {
        EXPECT_EQ(ask("CAT", code), 53) << code;
        EXPECT_FALSE(fs::exists("LEXATON.DIC")) << code;
    }
    write_file("");
    EXPECT_EQ(look("CAT"), 53);
    EXPECT_FALSE(fs::exists("LEXATON.DIC")) << "an empty dictionary is deleted";

    // The dictionary stayed closed: a file put there later is opened.
    write_records({{SENTINEL, "CAT"}});
    EXPECT_EQ(look("CAT"), -1);
}

// No file to use: a pipe nobody writes to (never waited on), a device, and
// a file larger than any dictionary (16 MB: a long run of empty records in
// it would be walked at every look-up). Each answers as a missing file and
// stays as it was; a file of just 16 MB is still used, until it grows.
TEST_F(Dictionary, PipesDevicesAndFilesTooLargeAnswer53) {
    const std::string head = record_of({SENTINEL, "CAT"});
    ASSERT_EQ(mkfifo("PIPE.DIC", 0644), 0);
    fs::create_symlink("/dev/zero", "ZERO.DIC");
    std::ofstream("HUGE.DIC", std::ios::binary) << head;
    fs::resize_file("HUGE.DIC", (16 << 20) + 128);
    std::ofstream("LARGE.DIC", std::ios::binary) << head;
    fs::resize_file("LARGE.DIC", 16 << 20);
    for (const char* name : {"PIPE.DIC", "ZERO.DIC", "HUGE.DIC"}) {
        dictionary_use_file(name);
        for (int16_t code : {0, 1, 97}) EXPECT_EQ(ask("CAT", code), 53) << name << " " << code;
    }
    dictionary_use_file("LARGE.DIC");
    EXPECT_EQ(look("CAT"), -1);
    // Grown past the limit behind the game's back: from the next request
    // on it is as at the start, no dictionary to use, and never copied.
    fs::resize_file("LARGE.DIC", (16 << 20) + 128);
    EXPECT_EQ(ask("DOG", 1), 53);
    EXPECT_EQ(fs::file_size("LARGE.DIC"), (16u << 20) + 128);
    dictionary_use_file("LEXATON.DIC");
    EXPECT_TRUE(fs::is_fifo("PIPE.DIC"));
    EXPECT_TRUE(fs::is_symlink("ZERO.DIC"));
    EXPECT_EQ(fs::file_size("HUGE.DIC"), (16u << 20) + 128);
    std::ifstream huge("HUGE.DIC", std::ios::binary);
    std::string first(128, '\0');
    huge.read(first.data(), 128);
    EXPECT_EQ(first, head);
}

TEST_F(Dictionary, TrailingPartialRecordIsNotARecord) {
    // Two whole records and the first 20 bytes of a third ("DOG,EEL,").
    write_file(record_of({SENTINEL, "ANT"}) + record_of({"CAT", "COT"}) + record_of({"DOG", "EEL"}).substr(0, 20));
    for (const char* w : {"DOG", "EEL"}) EXPECT_EQ(look(w), 0) << w;
    EXPECT_EQ(look("COT"), -1);
    // An add that fits rewrites record 2 only; the partial bytes stay.
    EXPECT_EQ(ask("DOG", 1), -1);
    const std::string bytes = file();
    ASSERT_EQ(bytes.size(), 276u);
    EXPECT_EQ(record(bytes, 2), raw_record("CAT,\\OT,DOG,"));
    EXPECT_EQ(bytes.substr(256), "DOG,EEL," + std::string(12, '\0'));
}

// The dictionary read is the file that the name gives: another file renamed
// over it between two requests (an edit from elsewhere, a new release) is
// read before an add or a delete, always, so an edit is made on it and no
// word of it is lost; a look-up reads it once the clock tick has moved on
// since the last look at the file. One changed in place is read afresh the
// same way; one moved away leaves no dictionary.
TEST_F(Dictionary, EachRequestReadsTheFileThatIsThereNow) {
    write_records({{SENTINEL, "CAT", "COT"}});
    EXPECT_EQ(look("CAT"), -1);
    EXPECT_EQ(ask("DOG", 1), -1);
    // Another copy of the dictionary, with words of its own, renamed over
    // it: the add made at once is made on it.
    std::ofstream("OTHER.DIC", std::ios::binary) << record_of({SENTINEL, "ANT", "CAT", "DOG", "EMU"});
    fs::rename("OTHER.DIC", "LEXATON.DIC");
    EXPECT_EQ(ask("GNU", 1), -1);
    EXPECT_EQ(look("EMU"), -1);
    EXPECT_EQ(look("COT"), 0);
    EXPECT_EQ(ask("ANT", 97), -1);
    EXPECT_EQ(read_dictionary_strictly(file()).words(), (std::vector<std::string>{"CAT", "DOG", "EMU", "GNU"}));
    // Changed in place to the same length: a look-up in the same tick may
    // still see the old words; from the next tick on it sees the new.
    std::string bytes = file();
    bytes.replace(bytes.find("EMU"), 3, "ELK");
    std::ofstream("LEXATON.DIC", std::ios::binary | std::ios::in | std::ios::out) << bytes;
    wait_tick_changes(1);
    EXPECT_EQ(look("ELK"), -1);
    EXPECT_EQ(look("EMU"), 0);
    // Moved away: no dictionary now, and none is made.
    fs::rename("LEXATON.DIC", "MOVED.DIC");
    EXPECT_EQ(ask("FOX", 1), 53);
    wait_tick_changes(1);
    EXPECT_EQ(look("CAT"), 53);
    EXPECT_FALSE(fs::exists("LEXATON.DIC"));
    fs::rename("MOVED.DIC", "LEXATON.DIC");
    EXPECT_EQ(look("GNU"), -1);
}

// Every change is a whole new copy renamed over the file: nothing of the
// copy is left behind, a copy left by an earlier cut does no harm, and the
// copy is made beside the dictionary wherever it lives.
TEST_F(Dictionary, ChangesGoThroughACopyRenamedOverTheFile) {
    std::ofstream("LEXATOND.TEM", std::ios::binary) << "half a copy from a cut";
    write_records({{SENTINEL, "ANT"}, {"CAT", "DOG"}});
    EXPECT_EQ(ask("COW", 1), -1);
    EXPECT_EQ(ask("ANT", 97), -1);
    EXPECT_FALSE(fs::exists("LEXATOND.TEM"));
    EXPECT_EQ(read_dictionary_strictly(file()).words(), (std::vector<std::string>{"CAT", "COW", "DOG"}));
    EXPECT_EQ(look("COW"), -1) << "the new copy is the one read";

    fs::create_directory("sub");
    fs::rename("LEXATON.DIC", "sub/LEXATON.DIC");
    dictionary_use_file("sub/LEXATON.DIC");
    EXPECT_EQ(ask("EEL", 1), -1);
    EXPECT_EQ(read_dictionary_strictly(file_at("sub/LEXATON.DIC")).words(),
              (std::vector<std::string>{"CAT", "COW", "DOG", "EEL"}));
    EXPECT_FALSE(fs::exists("sub/LEXATOND.TEM"));
    EXPECT_FALSE(fs::exists("LEXATOND.TEM"));
    dictionary_use_file("LEXATON.DIC");
}

// A change that cannot be written answers why, and the file stays exactly
// as it was, every word found as before. A read-only dictionary (also for
// a user the system would let write it) and a disk that fills up while the
// copy is written (a file-size limit stands in for the full disk).
TEST_F(Dictionary, FailedChangeAnswersWhyAndLeavesTheFileWhole) {
    std::vector<std::string> words;
    for (int i = 0; i < 2000; ++i)
        words.push_back(std::string("B") + static_cast<char>('A' + i / 676) +
                        static_cast<char>('A' + i / 26 % 26) + static_cast<char>('A' + i % 26));
    const std::string full = packed(words);
    ASSERT_GT(full.size(), 4096u);
    const std::vector<std::string> splitting{"AAA", "AAAAAAAA", "AAAB", "BAAAA", "BAABA", "ZZZ"};
    struct Case {
        const char* name;
        int16_t code;
    };
    for (const Case& c : {Case{"read-only", 70}, Case{"disk full", 61}}) {
        write_file(full);
        const bool read_only = c.code == 70;
        if (read_only) fs::permissions("LEXATON.DIC", fs::perms::owner_read | fs::perms::group_read);
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit before_limit = limit;
        const auto old_handler = signal(SIGXFSZ, SIG_IGN);
        if (!read_only) {
            limit.rlim_cur = 4096;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        std::vector<int16_t> codes;
        for (const auto& w : splitting) codes.push_back(ask(w, 1));
        codes.push_back(ask("BAAC", 97));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before_limit), 0);
        signal(SIGXFSZ, old_handler);
        for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], c.code) << c.name << " " << i;
        EXPECT_EQ(file(), full) << c.name;
        EXPECT_FALSE(fs::exists("LEXATOND.TEM")) << c.name;
        for (const auto& w : words) ASSERT_EQ(look(w), -1) << c.name << " " << w;
        EXPECT_EQ(look("AAA"), 0) << c.name;
        dictionary_close();
        fs::permissions("LEXATON.DIC", fs::perms::owner_read | fs::perms::owner_write);
    }
    // With room again the same add goes in.
    EXPECT_EQ(ask("AAA", 1), -1);
    EXPECT_EQ(look("AAA"), -1);
}

// The file is not the game's alone while it runs (an editor, a tool): a
// look-up reads the records as they are from the next clock tick on, also
// those of a file cut short under the dictionary held.
TEST_F(Dictionary, FileRewrittenWhileOpenIsReadAsItIsNow) {
    write_records({{SENTINEL, "ANT"}, {"CAT", "DOG"}, {"EEL"}});
    EXPECT_EQ(look("CAT"), -1);  // the search ends on record 2
    std::ofstream("LEXATON.DIC", std::ios::binary) << record_of({SENTINEL, "ANT"}) << record_of({"COW", "DOG"})
                                                  << record_of({"EEL"});
    wait_tick_changes(1);
    EXPECT_EQ(look("CAT"), 0);
    EXPECT_EQ(look("COW"), -1);

    // Many pages of records, then the file cut to its first record.
    std::vector<std::vector<std::string>> recs{{SENTINEL, "ANT"}};
    for (int r = 0; r < 200; ++r)
        recs.push_back({std::string("B") + static_cast<char>('A' + r / 26) + static_cast<char>('A' + r % 26)});
    write_records(recs);
    EXPECT_EQ(look("BHA"), -1);
    std::ofstream("LEXATON.DIC", std::ios::binary | std::ios::trunc) << record_of({SENTINEL, "ANT"});
    wait_tick_changes(1);
    for (const char* w : {"BHA", "BAA", "ZZZ"}) EXPECT_EQ(look(w), 0) << w;
    EXPECT_EQ(look("ANT"), -1);
    EXPECT_EQ(file(), record_of({SENTINEL, "ANT"})) << "look-ups write nothing";
}

TEST_F(Dictionary, ThousandsOfAddsAndDeletesInRandomOrder) {
    // Words over a small alphabet share long prefixes, so front coding and
    // splits are exercised everywhere.
    std::mt19937 rng(1990);
    std::set<std::string> universe;
    while (universe.size() < 3000) {
        std::string w(3 + rng() % 6, 'A');
        for (auto& c : w) c = static_cast<char>('A' + rng() % 5);
        universe.insert(w);
    }
    std::vector<std::string> pool(universe.begin(), universe.end());
    std::set<std::string> present;
    for (size_t i = 0; i < pool.size(); i += 3) present.insert(pool[i]);
    write_file(packed({present.begin(), present.end()}));

    for (int step = 0; step < 6000; ++step) {
        const std::string& w = pool[rng() % pool.size()];
        const bool there = present.count(w) > 0;
        if (rng() % 2) {
            ASSERT_EQ(ask(w, there ? 97 : 1), -1) << step << " " << w;
            if (there) present.erase(w); else present.insert(w);
        } else {
            ASSERT_EQ(look(w), there ? -1 : 0) << step << " " << w;
        }
    }
    // Then empty a whole stretch of the alphabet and fill part of it again.
    for (const auto& w : pool) {
        if (w[0] == 'C' && present.erase(w)) { ASSERT_EQ(ask(w, 97), -1) << w; }
    }
    for (size_t i = 0; i < pool.size(); i += 2) {
        if (pool[i][0] == 'C' && present.insert(pool[i]).second) { ASSERT_EQ(ask(pool[i], 1), -1) << pool[i]; }
    }

    for (const auto& w : pool) ASSERT_EQ(look(w), present.count(w) ? -1 : 0) << w;
    const DictionaryImage image = read_dictionary_strictly(file());
    ASSERT_EQ(image.fault, "");
    EXPECT_EQ(image.words(), std::vector<std::string>(present.begin(), present.end()));
}

// Damaged files: every request answers, and none writes outside one record
// (a split, which adds a record at the end, aside).
TEST_F(Dictionary, DamagedFilesAnswerWithoutHarm) {
    std::string many;  // 62 one-letter items: more than the work list holds
    for (int i = 0; i < 62; ++i) many += "A,";
    const std::string good = record_of({SENTINEL, "ANT", "BEE"}) + record_of({"CAT", "CATS", "COT"}) +
                             record_of({"DOG", "EEL"});
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"cut inside a record", good.substr(0, 300)},
        {"shorter than a record", good.substr(0, 60)},
        {"no sentinel", record_of({"ANT", "BEE"}) + record_of({"CAT"})},
        {"no zero byte", raw_record("\x01,ANT,") + std::string(128, 'Q') + record_of({"DOG"})},
        {"no comma at all", std::string(128, 'C') + record_of({"DOG"})},
        {"out of order", raw_record("\x01,DOG,") + raw_record("CAT,BEE,ANT,") + record_of({"ANT"})},
        {"marker past the word before", raw_record("\x01,AN,`T,") + raw_record("bAT,\xff" "Z,")},
        {"empty items", raw_record("\x01,,,ANT,") + raw_record(",CAT,")},
        {"more than 51 words", raw_record("\x01," + many) + record_of({"ZOO"})},
        {"garbage", std::string("\x91\x00\x2c\xff\x5b\x5c\x01", 7) + std::string(300, '\x5c')},
    };
    std::mt19937 rng(7);
    const char* words[] = {"ANT", "AN", "BEE", "CAT", "CATS", "COT", "DOG", "EEL", "ZOO", "A", "Q", "QQQ", "ZZZZZZZZ"};
    for (const Case& c : cases) {
        write_file(c.bytes);
        for (int i = 0; i < 60; ++i) {
            const std::string before = fs::exists("LEXATON.DIC") ? file() : "";
            const char* w = words[rng() % std::size(words)];
            const int16_t request = std::array<int16_t, 3>{0, 1, 97}[rng() % 3];
            const int16_t code = ask(w, request);
            EXPECT_TRUE(code == -1 || code == 0 || code == 53) << c.name;
            const std::string after = fs::exists("LEXATON.DIC") ? file() : "";
            if (after.size() == before.size()) {
                int changed = 0;
                for (size_t r = 0; r * 128 < after.size(); ++r)
                    changed += after.substr(r * 128, 128) != before.substr(r * 128, 128);
                EXPECT_LE(changed, 1) << c.name << ": " << w << " request " << request;
                if (request == 0) { EXPECT_EQ(changed, 0) << c.name << ": a look-up wrote"; }
            } else {
                EXPECT_EQ(after.size(), before.size() / 128 * 128 + 128) << c.name << ": only a split grows the file";
            }
        }
        dictionary_close();
    }
}

}  // namespace
