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

TEST(Fatal, TheMessageOnTheConsoleAndStandardErrorThenTheFatalStatus) {
    InWorkFolder here("fatal");
    // Longer than a console line: wrapped at a blank, a word of more than a
    // line cut at its end, its own line break kept.
    const std::string first = "JQP.SCR cannot be written: No space left on device; the words found in this puzzle";
    const std::string word(85, 'W');
    const std::string message = first + " are not saved\n" + word;
    const ChildEnd end = in_child([&] {
        headless_reset();
        graphics_mode();
        FILLBOX(0, 0, 639, 349, 4);
        std::string error;
        if (!headless_script("shot-at-end fatal\n", error)) return;
        platform_fatal(message);
    });
    EXPECT_EQ(end.status, FATAL_EXIT_STATUS);
    EXPECT_EQ(end.err, "LEXATON: " + message + "\n");

    const std::string page = get("fatal.page");
    ASSERT_EQ(page.size(), static_cast<size_t>(PAGE_BYTES));
    const size_t cut = first.rfind(' ', 80);
    auto line = [](std::string text) {
        text.resize(80, ' ');
        return text;
    };
    const std::map<int, std::string> ROWS = {
        {10, line(first.substr(0, cut))},
        {11, line(first.substr(cut + 1) + " are not saved")},
        {12, word.substr(0, 80)},
        {13, line(word.substr(80))},
    };
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(console_row(page, row), ROWS.count(row) ? ROWS.at(row) : line("")) << "row " << row;
    EXPECT_TRUE(std::filesystem::exists("fatal.png"));
}

}  // namespace
