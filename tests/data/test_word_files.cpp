// The word files of the assembled game folder, read the way the game reads
// them, and checked against the sources in data/words.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/words/dictionary_reader.h"
#include "tests/support/work_folder.h"
#include "words/dictionary.h"
#include "words/masterwords.h"

namespace fs = std::filesystem;

namespace {

const std::string GAME = LEXATON_GAME_DIR;
// SOURCES ends in a slash and GAME does not, so a source name is appended bare while a game file
// name brings its own leading slash.
const std::string SOURCES = std::string(LEXATON_SOURCE_DIR) + "/data/words/";

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps the file's order, which matters because the tests compare whole lists, order included.
// Blank lines and lines starting with # are dropped.
std::vector<std::string> source_lines(const std::string& name) {
    std::vector<std::string> lines;
    std::ifstream in(SOURCES + name);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    return lines;
}

// Counts the master's letters, then spends one for each letter of the word, so a letter may be
// used only as often as the master has it. From LETTER, TREE passes, but TREES fails because the
// count for S drops to -1.
bool built_from(const std::string& word, const std::string& master) {
    std::array<int, 256> left{};
    for (unsigned char c : master) ++left[c];
    for (unsigned char c : word)
        if (--left[c] < 0) return false;
    return true;
}

class WordFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LOADCOUNTS(GAME + "/LEXATON.OV5");
        LOADMASTERWORDS(GAME + "/LEXATON.OV4");
        const std::set<std::string> blocked = [] {
            const auto b = source_lines("blocklist.txt");
            return std::set<std::string>(b.begin(), b.end());
        }();
        // Blocked words are left out here, so words_ is what the built dictionary must equal, in
        // the order of words.txt.
        for (const auto& w : source_lines("words.txt"))
            if (!blocked.count(w)) words_.push_back(w);
    }
    void SetUp() override {
        // Look-ups run on a copy, so the game folder is never written.
        work_.emplace("wf");
        fs::copy_file(GAME + "/LEXATON.DIC", work_->path / "LEXATON.DIC");
        dictionary_use_file((work_->path / "LEXATON.DIC").string());
    }
    // The dictionary is pointed back at its plain file name before the work folder object goes, so
    // no later look-up uses this test's copy.
    void TearDown() override {
        dictionary_use_file("LEXATON.DIC");
        work_.reset();
    }
    static std::vector<std::string> words_;
    std::optional<WorkFolder> work_;
};
std::vector<std::string> WordFiles::words_;

// The code starts at 0, the value expected for a blocked word; a word that is found is expected to
// give -1.
int16_t look(const std::string& word) {
    int16_t code = 0;
    DICTIONARY(word, code);
    return code;
}

TEST_F(WordFiles, DictionaryHoldsExactlyTheSourceWordsInTheRecordFormat) {
    const DictionaryImage image = read_dictionary_strictly(read_all(GAME + "/LEXATON.DIC"));
    ASSERT_EQ(image.fault, "");
    EXPECT_EQ(image.words(), words_);
    // Guards against two empty or badly cut lists agreeing with each other.
    EXPECT_GT(words_.size(), 30000u);
    for (const auto& w : source_lines("blocklist.txt")) EXPECT_EQ(look(w), 0) << w;
}

TEST_F(WordFiles, EveryMasterWordHasItsPossibleWordsAndCount) {
    const std::vector<std::string> masters = source_lines("masterwords.txt");
    ASSERT_EQ(masters.size(), 100u);
    const std::set<std::string> blocked = [] {
        const auto b = source_lines("blocklist.txt");
        return std::set<std::string>(b.begin(), b.end());
    }();
    for (int i = 1; i <= 100; ++i) {
        const std::string& master = MASTERWORDS[i];
        // The loaded tables are read from index 1, the source list from 0: entry 1 is checked
        // against masters[0].
        EXPECT_EQ(master, masters[i - 1]) << "line " << i;
        EXPECT_TRUE(master.size() >= 6 && master.size() <= 8) << master << ": master words have 6 to 8 letters";
        EXPECT_EQ(blocked.count(master), 0u) << master;
        const std::vector<std::string> possible = words_after_first_comma(WORDLINES[i]);
        // The count is held as text, so 42 possible words must read exactly "42", with no padding.
        EXPECT_EQ(POSSIBLECOUNTS[i], std::to_string(possible.size())) << master;
        EXPECT_GE(possible.size(), 20u) << master;
        EXPECT_LE(possible.size(), 160u) << master;
        EXPECT_EQ(WORDLINES[i].back(), ',') << master << ": the last word has its comma";
        std::vector<std::string> expected;
        // The master is left out of its own list. The matches inherit the order of words_, so the
        // comparison below checks order as well as content.
        for (const auto& w : words_)
            if (w != master && built_from(w, master)) expected.push_back(w);
        EXPECT_EQ(possible, expected) << master << ": every buildable word, ascending";
        for (const auto& w : possible) {
            EXPECT_EQ(look(w), -1) << master << ": " << w;
            EXPECT_EQ(blocked.count(w), 0u) << w;
        }
    }
}

TEST_F(WordFiles, LinesEndWithCarriageReturnAndLineFeed) {
    for (const char* name : {"/LEXATON.OV4", "/LEXATON.OV5"}) {
        const std::string bytes = read_all(GAME + name);
        size_t lines = 0;
        for (size_t at = 0; at < bytes.size(); ++at) {
            if (bytes[at] == '\n') {
                ++lines;
                // The at > 0 test keeps a line feed in the very first byte from reading before the
                // string.
                EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r') << name << " byte " << at;
            }
        }
        EXPECT_EQ(lines, 100u) << name;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
    }
    // The master-word field never shows a plain capital.
    for (int i = 1; i <= 100; ++i) {
        const std::string field = WORDLINES[i].substr(0, WORDLINES[i].find(','));
        // The byte is taken as unsigned so that values from 128 up do not turn negative; a plain A
        // is 65 and would fail.
        for (unsigned char c : field) EXPECT_GE(c, 0x80) << "line " << i;
    }
}

}  // namespace
