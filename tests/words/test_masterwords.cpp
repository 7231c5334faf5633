// SCRAMBLE and the two loading steps, on files written by the tests.
#include <optional>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "words/masterwords.h"
#include "words/scramble_key.h"
#include "tests/support/work_folder.h"

namespace fs = std::filesystem;

namespace {

// The file's rule, worked out here on its own: byte j of the field is the
// plain byte XOR key byte j XOR the mask, the key being the line number's
// digits followed by the key word.
std::string scrambled_field(const std::string& plain, int line) {
    const std::string key = std::to_string(line) + SCRAMBLE_KEYWORD;
    std::string out;
    for (size_t j = 0; j < plain.size(); ++j)
        out += static_cast<char>(plain[j] ^ key[j % key.size()] ^ static_cast<char>(SCRAMBLE_MASK));
    return out;
}

TEST(Scramble, TwiceWithTheSameKeyGivesTheTextBack) {
    const std::string texts[] = {"A", "CRATE", "ZYZZYVAS", "ABCDEFGHIJKLMNOP", std::string("\x80\xff\x01", 3)};
    for (int line : {1, 9, 10, 99, 100}) {
        for (const std::string& text : texts) {
            std::string t = text;
            SCRAMBLE(t, line_key(line));
            EXPECT_NE(t, text);
            SCRAMBLE(t, line_key(line));
            EXPECT_EQ(t, text) << line;
        }
    }
    std::string t = "CRATE";
    SCRAMBLE(t, "");
    EXPECT_EQ(t, "CRATE") << "an empty key changes nothing";
    std::string empty;
    SCRAMBLE(empty, line_key(3));
    EXPECT_EQ(empty, "");
}

TEST(Scramble, ScrambledCapitalsHaveTheirTopBitSetAndTheKeyRepeats) {
    EXPECT_EQ(std::string(SCRAMBLE_KEYWORD).size(), 7u);
    EXPECT_GE(SCRAMBLE_MASK, 0x80);
    std::string t = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SCRAMBLE(t, line_key(100));
    for (unsigned char c : t) EXPECT_GE(c, 0x80);
    std::string repeat = "ABCDEFGHIJ";
    SCRAMBLE(repeat, "XY");
    for (size_t j = 0; j < repeat.size(); ++j)
        EXPECT_EQ(static_cast<unsigned char>(repeat[j]),
                  static_cast<unsigned char>(('A' + j) ^ "XY"[j % 2] ^ SCRAMBLE_MASK)) << j;
    EXPECT_EQ(line_key(9), std::string("9") + SCRAMBLE_KEYWORD);
    EXPECT_EQ(line_key(100), std::string("100") + SCRAMBLE_KEYWORD);
}

class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        work_.emplace("mw");
    }
    void TearDown() override { work_.reset(); }
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    std::optional<InWorkFolder> work_;
};

TEST_F(Loading, MasterWordsUnscrambleWithTheirLineKeys) {
    std::string file;
    std::vector<std::string> plain(101), lines(101);
    for (int i = 1; i <= 100; ++i) {
        plain[i] = std::string(1 + i % 8, static_cast<char>('A' + i % 26));  // 1 to 8 letters
        if (i == 100) plain[i] = "PLEASANT";  // its comma is the ninth byte
        lines[i] = scrambled_field(plain[i], i) + "," + (i % 2 ? "ACE,CAT," : "");
        file += lines[i] + "\r\n";
    }
    write("LEXATON.OV4", file + "more than 100 lines,\r\n");
    LOADMASTERWORDS();
    ASSERT_GE(MASTERWORDS.size(), 201u);
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(MASTERWORDS[i], plain[i]) << "line " << i;
        EXPECT_EQ(WORDLINES[i], lines[i]) << "line " << i;
    }
    EXPECT_EQ(lines[100][8], ',');
    EXPECT_EQ(MASTERWORDS[101], "");
}

TEST_F(Loading, ShortOrBrokenMasterWordFilesFillWhatTheyCan) {
    const std::string line1 = scrambled_field("CRATE", 1) + ",ACE,";
    const std::string no_comma = "123456789,AB,";  // no comma in the first nine bytes
    const std::string line3 = scrambled_field("TEN", 3) + ",";
    write("LEXATON.OV4", line1 + "\r\n" + no_comma + "\r\n" + line3 + "\nUNENDED");
    LOADMASTERWORDS();
    EXPECT_EQ(MASTERWORDS[1], "CRATE");
    EXPECT_EQ(MASTERWORDS[2], "");
    EXPECT_EQ(WORDLINES[2], no_comma);
    EXPECT_EQ(MASTERWORDS[3], "TEN") << "a lone line feed ends a line too";
    EXPECT_EQ(WORDLINES[4], "UNENDED");
    for (int i = 5; i <= 100; ++i) EXPECT_EQ(WORDLINES[i] + MASTERWORDS[i], "") << i;

    write("LEXATON.OV4", "");
    LOADMASTERWORDS();
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(WORDLINES[i] + MASTERWORDS[i], "") << "the old lists are gone";
    EXPECT_EQ(LOADMASTERWORDS(), 0) << "an empty file is read, not failed";
}

// A file that cannot be read is an error number, never an empty success,
// and leaves nothing of an earlier load behind.
TEST_F(Loading, FilesThatCannotBeReadAnswerTheirErrorNumber) {
    write("LEXATON.OV4", scrambled_field("CRATE", 1) + ",ACE,\r\n");
    write("LEXATON.OV5", "12\r\n");
    ASSERT_EQ(LOADMASTERWORDS(), 0);
    ASSERT_EQ(LOADCOUNTS(), 0);
    fs::create_directory("FOLDER.OV4");
    struct Case { const char* name; int16_t error; };
    const Case cases[] = {{"NOT-THERE.OV4", 2}, {"NO-FOLDER/LEXATON.OV4", 3}, {"FOLDER.OV4", 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(LOADMASTERWORDS(c.name), c.error) << c.name;
        EXPECT_EQ(MASTERWORDS[1] + WORDLINES[1], "") << c.name;
        EXPECT_EQ(LOADCOUNTS(c.name), c.error) << c.name;
        EXPECT_EQ(POSSIBLECOUNTS[1], "") << c.name;
    }
}

TEST_F(Loading, CountsAreItemsBetweenCommasAndLineBreaks) {
    std::string file = "  12,7\r\n 160\r\n";
    for (int i = 4; i <= 101; ++i) file += std::to_string(i) + "\r\n";
    write("LEXATON.OV5", file);
    LOADCOUNTS();
    EXPECT_EQ(POSSIBLECOUNTS[1], "12");
    EXPECT_EQ(POSSIBLECOUNTS[2], "7");
    EXPECT_EQ(POSSIBLECOUNTS[3], "160");
    EXPECT_EQ(POSSIBLECOUNTS[4], "4");
    EXPECT_EQ(POSSIBLECOUNTS[100], "100");
    EXPECT_EQ(POSSIBLECOUNTS.size(), 101u) << "items past the 100th are not read";

    write("LEXATON.OV5", "");
    LOADCOUNTS();
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(POSSIBLECOUNTS[i], "") << i;
    write("LEXATON.OV5", "3,4");
    LOADCOUNTS();
    EXPECT_EQ(POSSIBLECOUNTS[2], "4");
    EXPECT_EQ(POSSIBLECOUNTS[3], "");
}

// The one reading of a word line: the possible words of a master-word line
// and the found words of a progress line alike.
TEST(WordLine, WordsAreTheRunsEndedByACommaAfterTheFirstComma) {
    struct Case { std::string line; std::vector<std::string> words; };
    const Case cases[] = {
        {"\xe1\xe2,ACE,CAT,", {"ACE", "CAT"}},
        {"\xe1\xe2,ACE,CAT", {"ACE"}},  // the unended last word is lost
        {"\xe1\xe2,", {}},
        {"\xe1\xe2", {}},
        {"", {}},
        {",CAT,", {"CAT"}},                       // an empty master-word field
        {"CRATE,CAT,,ACT,", {"CAT", "", "ACT"}},  // two commas in a row: an empty entry
        {"\xe1\xe2,,ACE,,", {"", "ACE", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(words_after_first_comma(c.line), c.words) << c.line;
}

}  // namespace
