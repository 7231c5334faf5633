// The one way out of a failure the game cannot go on from: the message on
// the console and on standard error, then the end with its own status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/headless/testing.h"
#include "platform/services.h"
#include "tests/platform/support.h"
#include "tests/support/work_folder.h"

namespace {

std::string get(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string line(std::string text) {
    text.resize(80, ' ');
    return text;
}

// The game's fatal path run on a red screen, in a child; the page shot as
// the program ended.
std::string fatal_page(const std::string& message, ChildEnd& end) {
    end = in_child([&] {
        headless_reset();
        graphics_mode();
        FILLBOX(0, 0, 639, 349, 4);
        std::string error;
        if (!headless_script("shot-at-end fatal\n", error)) return;
        platform_fatal(message);
    });
    return get("fatal.page");
}

const std::string KEY_LINE = line("Press a key to end the game.");

TEST(Fatal, TheMessageOnTheConsoleAndStandardErrorThenTheFatalStatus) {
    InWorkFolder here("fatal");
    // Longer than a console line: wrapped at a blank, a word of more than a
    // line cut at its end, its own line break kept.
    const std::string first = "JQP.SCR cannot be written: No space left on device; the words found in this puzzle";
    const std::string word(85, 'W');
    const std::string message = first + " are not saved\n" + word;
    ChildEnd end;
    const std::string page = fatal_page(message, end);
    EXPECT_EQ(end.status, FATAL_EXIT_STATUS);
    EXPECT_EQ(end.err, "LEXATON: " + message + "\n");

    ASSERT_EQ(page.size(), static_cast<size_t>(PAGE_BYTES));
    const size_t cut = first.rfind(' ', 80);
    // Below the message, after a blank row, the player is told what ends it.
    const std::map<int, std::string> ROWS = {
        {10, line(first.substr(0, cut))},
        {11, line(first.substr(cut + 1) + " are not saved")},
        {12, word.substr(0, 80)},
        {13, line(word.substr(80))},
        {15, KEY_LINE},
    };
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(console_row(page, row), ROWS.count(row) ? ROWS.at(row) : line("")) << "row " << row;
    EXPECT_TRUE(std::filesystem::exists("fatal.png"));
}

// A message of more lines than the screen has below row 10 is cut short so
// that the line about the key still shows, at the foot; standard error
// still gets all of it.
TEST(Fatal, AMessageTooLongForTheScreenStillLeavesRoomForTheKeyLine) {
    InWorkFolder here("fatal-long");
    std::string message;
    for (int i = 1; i <= 20; ++i) message += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    ChildEnd end;
    const std::string page = fatal_page(message, end);
    EXPECT_EQ(end.status, FATAL_EXIT_STATUS);
    EXPECT_EQ(end.err, "LEXATON: " + message + "\n");
    ASSERT_EQ(page.size(), static_cast<size_t>(PAGE_BYTES));
    EXPECT_EQ(console_row(page, 10), line("line 1"));
    EXPECT_EQ(console_row(page, 23), line("line 14"));
    EXPECT_EQ(console_row(page, 24), line(""));
    EXPECT_EQ(console_row(page, 25), KEY_LINE);
}

}  // namespace
