// The scripted runner as later scenario tests use it: the missing-files
// screen of start-up, the output files, the command line and the script.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/headless/testing.h"
#include "platform/services.h"
#include "tests/platform/support.h"
#include "tests/support/work_folder.h"

namespace fs = std::filesystem;

namespace {

const char* const DATA_FILES[8] = {"LEXATON.OV0", "LEXATON.OV1", "LEXATON.OV2", "LEXATON.OV4",
                                   "LEXATON.OV5", "LEXATON.OV6", "LEXATON.OV7", "LEXATON.JFT"};

class Runner : public ::testing::Test {
protected:
    WorkFolder folder{"runner"};
    fs::path root = folder.path;
    void SetUp() override { fs::create_directory(root / "game"); }

    void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The assembled game folder, copied.
    void real_game() {
        for (const auto& entry : fs::directory_iterator(LEXATON_GAME_DIR))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), root / "game" / entry.path().filename());
    }
    // Every data file but the ones named.
    void game_without(std::initializer_list<std::string> missing) {
        for (const char* name : DATA_FILES)
            if (std::find(missing.begin(), missing.end(), name) == missing.end()) put(root / "game" / name, "x");
    }
    // Runs the runner on the script; stderr goes to root/stderr.
    int run(const std::string& script, const std::string& options = "", const std::string& out = "out") {
        put(root / "script.txt", script);
        const std::string command = std::string("cd '") + root.string() + "' && '" LEXATON_HEADLESS
                                    "' --script script.txt --dir game --out " + out + " " + options +
                                    " >stdout 2>stderr";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(Runner, MissingFilesScreenListsAllEightWhicheverIsMissing) {
    const std::vector<std::vector<std::string>> CASES = {
        {"LEXATON.OV0"}, {"LEXATON.OV6"}, {"LEXATON.JFT"}, {"LEXATON.OV2", "LEXATON.OV7"},
        {DATA_FILES[0], DATA_FILES[1], DATA_FILES[2], DATA_FILES[3], DATA_FILES[4], DATA_FILES[5], DATA_FILES[6],
         DATA_FILES[7]}};
    const std::string pad(9, ' ');
    const std::map<int, std::string> SCREEN = {
        {10, pad + "LEXATON IS MISSING FILES, IT REQUIRES:"},
        {12, pad + "LEXATON.OV0  LEXATON.OV1  LEXATON.OV2"},
        {13, pad + "LEXATON.OV4  LEXATON.OV5"},
        {14, pad + "LEXATON.OV6  LEXATON.OV7  LEXATON.JFT"},
    };
    for (const auto& missing : CASES) {
        SCOPED_TRACE(missing[0]);
        fs::remove_all(root / "game");
        fs::create_directory(root / "game");
        for (const char* name : DATA_FILES)
            if (std::find(missing.begin(), missing.end(), name) == missing.end()) put(root / "game" / name, "x");
        ASSERT_EQ(run("shot missing\nkey Enter\n"), 6) << get(root / "stderr");
        const std::string page = get(root / "out/missing.page");
        ASSERT_EQ(page.size(), 224000u);
        for (int row = 1; row <= 25; ++row) {
            std::string want = SCREEN.count(row) ? SCREEN.at(row) : "";
            want.resize(80, ' ');
            EXPECT_EQ(console_row(page, row), want) << "row " << row;
        }
        EXPECT_EQ(get(root / "out/sound.log"), "0.00 tone 800.00 250.00\n");
        EXPECT_NE(get(root / "stderr").find("LEXATON IS MISSING FILES, IT REQUIRES:\n"), std::string::npos);
        // The check stops at the first absent file in order: the note names it.
        // ... the folder it looked in, and how to start the game in one that holds them.
        EXPECT_NE(get(root / "stderr").find("(" + missing[0] + " was not found in " +
                                            fs::canonical(root / "game").string() +
                                            "; lexaton-start, or make play in the source folder, starts the "
                                            "game in a folder that holds them)\n"),
                  std::string::npos)
            << get(root / "stderr");
    }
}

TEST_F(Runner, ScreenWaitsForAKeyAndTheRunEnds) {
    game_without({"LEXATON.OV5"});
    // The screen waits for a key, so the shot taken after the wait still
    // shows it.
    ASSERT_EQ(run("wait 2s\nshot still\nkey Space\n"), 6);
    EXPECT_EQ(console_row(get(root / "out/still.page"), 10).substr(9, 7), "LEXATON");
    // A kill ends the run at once, with the logs complete up to there.
    EXPECT_EQ(run("shot cut\nkill\nkey Enter\n"), 137);
    EXPECT_TRUE(fs::exists(root / "out/cut.png"));
    EXPECT_EQ(get(root / "out/sound.log"), "0.00 tone 800.00 250.00\n");
    // The window's close button, and the end of the script, end the run,
    // which could not start the game (status 6).
    EXPECT_EQ(run("close\n"), 6);
    EXPECT_EQ(run(""), 6);
    // Asked for, the runner names how many file operations the run made.
    EXPECT_EQ(run("key Enter\n", "--count-file-ops --crash-at 1"), 6);
    EXPECT_EQ(get(root / "stderr").substr(get(root / "stderr").rfind("lexaton-headless")),
              "lexaton-headless: 0 file operations\n");
}

// `shot-at-wait` lines at the head of the script catch the title sequence
// from its first wait on; later ones the one-second notice of a puzzle.
TEST_F(Runner, ShotsAtWaitsCatchTheTitleAndANotice) {
    real_game();
    // The first start asks for a player (AB, then chosen with 1).
    ASSERT_EQ(run("shot-at-wait title\nshot-at-wait presents\ntype ab\nkey Enter\nkey 1\n"
                  "key C\nkey Enter\nshot-at-wait short\nkey Down\nshot after\n"),
              0)
        << get(root / "stderr");
    // The first wait shows the bare title picture, the second the card
    // drawn in it: one shot a wait, in order.
    const std::string title = get(root / "out/title.page"), presents = get(root / "out/presents.page");
    EXPECT_EQ(cells_at(presents, 8 * 36, 14 * 3, 4, 0), "v1.1");
    EXPECT_NE(cells_at(title, 8 * 36, 14 * 3, 4, 0), "v1.1");
    // The notice of a word too short, during its second; gone after it.
    EXPECT_EQ(cells_at(get(root / "out/short.page"), 149, 221, 17, 0), "3 LETTERS OR MORE");
    EXPECT_NE(cells_at(get(root / "out/after.page"), 149, 221, 17, 0), "3 LETTERS OR MORE");
    EXPECT_TRUE(fs::exists(root / "out/short.png"));
}

// `shot-at-end` shows what is on view as the program ends: the cleared
// console after a quit, a close, or the missing-files screen.
TEST_F(Runner, AShotAtTheEndShowsTheConsole) {
    struct Case {
        bool whole_game;
        const char* script;
        int status;
    };
    const Case CASES[] = {
        {true, "shot-at-end end\nkey Q\nshot asked\nkey Y\n", 0},
        {true, "key C\nshot asked\nshot-at-end end\nclose\n", 0},
        {false, "shot asked\nshot-at-end end\nkey Enter\n", 6},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.script);
        fs::remove_all(root / "game");
        fs::remove_all(root / "out");
        fs::create_directory(root / "game");
        if (c.whole_game)
            real_game();
        else
            game_without({"LEXATON.OV7"});
        ASSERT_EQ(run(c.script), c.status) << get(root / "stderr");
        const std::string asked = get(root / "out/asked.page"), end = get(root / "out/end.page");
        EXPECT_NE(end, asked);
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(console_row(end, row), std::string(80, ' ')) << row;
        EXPECT_TRUE(fs::exists(root / "out/end.png"));
    }
}

// --out is made with every folder on its way; an output folder that cannot
// be made or written is status 1 with a message, not a usage error.
TEST_F(Runner, OutputFolderIsMadeWithItsParentsOrTheRunEndsWith1) {
    game_without({});
    ASSERT_EQ(run("shot here\nkey Enter\n", "", "deep/er/out"), 0) << get(root / "stderr");
    EXPECT_TRUE(fs::exists(root / "deep/er/out/here.page"));
    EXPECT_TRUE(fs::exists(root / "deep/er/out/sound.log"));
    put(root / "plain", "x");
    for (const char* out : {"plain", "plain/out"}) {
        SCOPED_TRACE(out);
        EXPECT_EQ(run("key Enter\n", "", out), 1);
        EXPECT_NE(get(root / "stderr").find("cannot make the output folder"), std::string::npos)
            << get(root / "stderr");
        EXPECT_EQ(get(root / "stderr").find("usage:"), std::string::npos);
    }
    EXPECT_EQ(get(root / "plain"), "x");
}

TEST_F(Runner, SameScriptSameFilesByteForByte) {
    game_without({"LEXATON.JFT"});
    const std::string script =
        "# the missing-files screen, twice looked at\n"
        "\n"
        "shot first\n"
        "printer offline\n"
        "wait 250ms\n"
        "shot second\n"
        "key Enter\n";
    ASSERT_EQ(run(script, "--start \"2030-06-15 23:59:59\" --printer ready", "one"), 6);
    ASSERT_EQ(run(script, "--start \"2030-06-15 23:59:59\" --printer ready", "two"), 6);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(root / "one")) {
        const fs::path name = entry.path().filename();
        SCOPED_TRACE(name.string());
        ASSERT_TRUE(fs::exists(root / "two" / name));
        EXPECT_EQ(get(entry.path()), get(root / "two" / name));
        ++files;
    }
    EXPECT_EQ(files, 6u);  // two shots of two files, the sound log, the printer text
    const std::string png = get(root / "one/first.png");
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(get(root / "one/first.page"), get(root / "one/second.page"));
}

TEST_F(Runner, BadCommandLineOrScriptStopsWithStatus2) {
    game_without({});
    struct Bad {
        const char* script;
        const char* options;
        const char* message;
    };
    const Bad BAD[] = {
        {"key Enter\n", "--sound on", "unknown option --sound"},
        {"key Enter\n", "--start", "--start needs a value"},
        {"key Enter\n", "--start \"2026-02-30 10:00:00\"", "--start is"},
        {"key Enter\n", "--start \"2026-01-01 24:00:00\"", "--start is"},
        {"key Enter\n", "--start 2026-01-01", "--start is"},
        {"key Enter\n", "--start \"+026-01-01 09:00:00\"", "--start is"},  // digits only
        {"key Enter\n", "--start \"2026-01- 1 09:00:00\"", "--start is"},
        {"key Enter\n", "--printer busy", "--printer is ready, offline or refusing"},
        {"key Enter\n", "--dir nowhere", "cannot enter the game folder nowhere"},
        {"key Return\n", "", "line 1: unknown key name"},
        {"# fine\nwait 2 s\n", "", "line 2: a duration"},
        {"wait 5min\n", "", "line 1: a duration"},
        {"type\n", "", "line 1: nothing to type"},
        {"type caf\xe9\n", "", "no key types"},
        {"shot\n", "", "line 1: a shot needs one name"},
        {"shot-at-wait\n", "", "line 1: a shot needs one name"},
        {"shot-at-end a b\n", "", "line 1: a shot needs one name"},
        {"shot ../x\n", "", "line 1: a shot's name is a file name without a folder"},
        {"shot-at-wait sub/x\n", "", "line 1: a shot's name is a file name without a folder"},
        {"shot ..\n", "", "line 1: a shot's name is a file name without a folder"},
        {"key Enter\n", "--script .", "cannot read the script ."},
        {"key Enter\n", "--crash-at", "--crash-at needs a value"},
        {"key Enter\n", "--crash-at 0", "--crash-at is a whole number from 1"},
        {"key Enter\n", "--crash-at 3x", "--crash-at is a whole number from 1"},
        {"key Enter\n", "--crash-at -1", "--crash-at is a whole number from 1"},
        {"key Enter\n", "--script missing.txt", "cannot read the script missing.txt"},
        {"printer on\n", "", "line 1: the printer is ready, offline or refusing"},
        {"close now\n", "", "line 1: takes no argument"},
        {"press Enter\n", "", "line 1: unknown command"},
    };
    for (const Bad& bad : BAD) {
        SCOPED_TRACE(std::string(bad.script) + " / " + bad.options);
        EXPECT_EQ(run(bad.script, bad.options), 2);
        EXPECT_NE(get(root / "stderr").find(bad.message), std::string::npos) << get(root / "stderr");
    }
    // Without --script the runner names its usage.
    const std::string command = std::string("'") + LEXATON_HEADLESS + "' 2>'" + (root / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(get(root / "stderr").find("usage: lexaton-headless --script FILE"), std::string::npos);
    // --help is an option: the usage on standard output, nothing run.
    const std::string help = std::string("'") + LEXATON_HEADLESS + "' --help --sound on >'" +
                             (root / "stdout").string() + "' 2>'" + (root / "stderr").string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(help.c_str())), 0);
    EXPECT_EQ(get(root / "stdout").find("usage: lexaton-headless --script FILE"), 0u) << get(root / "stdout");
    EXPECT_EQ(get(root / "stderr"), "");
}

// When script lines are taken: only at a poll that finds the buffer empty,
// up to the line that queues a key (a `type` line all its characters at
// once) or starts a wait; `printer` lines on the spot, on the way. The poll
// that takes a key line still finds no key.
TEST(RunnerScript, LinesAreTakenAtPollsThatFindNoKey) {
    headless_reset();
    std::string error;
    ASSERT_TRUE(headless_script("printer offline\nkey A\ntype BC\nprinter ready\nwait 10ms\nkey D\n", error))
        << error;
    struct Poll {
        int character;      // what the poll gives, 0 for nothing
        bool printer;       // port 1 ready after it
        double virtual_ms;  // the clock after it: 1 ms a poll that found nothing
    };
    const Poll POLLS[] = {
        {0, false, 1},   // printer offline, then key A queued
        {'A', false, 1},
        {0, false, 2},   // type BC: both queued at once
        {'B', false, 2},
        {'C', false, 2},
        {0, true, 3},    // printer ready, then the wait starts
    };
    for (const Poll& want : POLLS) {
        int16_t character = -1, scan = -1;
        key_take(character, scan);
        EXPECT_EQ(character, want.character) << want.virtual_ms;
        EXPECT_EQ(PRINTERREADY(1), want.printer) << want.virtual_ms;
        EXPECT_DOUBLE_EQ(headless_virtual_ms(), want.virtual_ms);
    }
    // The wait began at 2 ms: the polls find nothing until 12 ms, when key D
    // is queued for the poll after.
    int16_t character = 0, scan = 0;
    int empty = 0;
    while (character == 0 && empty < 100) {
        key_take(character, scan);
        if (character == 0) ++empty;
    }
    EXPECT_EQ(character, 'D');
    EXPECT_EQ(empty, 10);
    EXPECT_DOUBLE_EQ(headless_virtual_ms(), 13);
}

// Each wait of the game takes one armed shot, from whatever moment of a
// tick it starts: the clock reaches the end of a tick wait in one sleep.
TEST(RunnerScript, OneShotAWaitFromAnyMomentOfATick) {
    InWorkFolder here("wait-shots");
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        headless_reset();
        headless_set_clock(2026, 1, 1 + i % 28, 9 * 3600000.0 + i * 7.31);
        std::string error;
        ASSERT_TRUE(headless_script("shot-at-wait first\nshot-at-wait second\n", error)) << error;
        wait_tick_changes(1 + i % 18);
        EXPECT_TRUE(fs::exists("first.page"));
        EXPECT_FALSE(fs::exists("second.page"));
        fs::remove("first.page");
        fs::remove("first.png");
    }
}

}  // namespace
