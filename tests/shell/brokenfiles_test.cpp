// Every data file and the dictionary broken one at a time, in every way a
// folder can break one: the game either shows the missing-files screen, or
// starts and plays with what it could read, or says what it could not do;
// never a crash, a hang, a sanitizer's report or memory without end. Each
// run has a time limit and, on the sanitizer build, a memory limit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/support/scenario.h"

namespace fs = std::filesystem;

namespace {

constexpr double SECONDS = 60;  // a run that has not ended by then hangs
constexpr int RSS_MB = 256;     // a whole run needs about 20 MB

enum class Kind { Missing, Empty, Cut1, Cut129, CutHalf, Garbled, Junk, Huge, Folder, Pipe, Device, Unreadable };

struct Broken {
    Kind kind;
    const char* name;
};
const Broken KINDS[] = {
    {Kind::Missing, "missing"},
    {Kind::Empty, "empty"},
    {Kind::Cut1, "cut after its first byte"},
    {Kind::Cut129, "cut after 129 bytes"},
    {Kind::CutHalf, "cut in half"},
    {Kind::Garbled, "one byte in 16 garbled"},
    {Kind::Junk, "10 MB of junk"},
    {Kind::Huge, "2 GB, nearly all a hole"},
    {Kind::Folder, "a folder"},
    {Kind::Pipe, "a pipe nobody writes to"},
    {Kind::Device, "a link to /dev/zero"},
};

// Seeded, so that every run breaks a file the same way.
std::string random_bytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void break_file(const fs::path& path, Kind kind) {
    const std::string bytes = file_bytes(path.string());
    const unsigned seed = static_cast<unsigned>(bytes.size());
    switch (kind) {
        case Kind::Missing: fs::remove(path); break;
        case Kind::Empty: write(path, ""); break;
        case Kind::Cut1: write(path, bytes.substr(0, 1)); break;
        case Kind::Cut129: write(path, bytes.substr(0, 129)); break;
        case Kind::CutHalf: write(path, bytes.substr(0, bytes.size() / 2)); break;
        case Kind::Garbled: {
            std::string garbled = bytes;
            std::mt19937 rng(seed);
            for (char& c : garbled)
                if (rng() % 16 == 0) c = static_cast<char>(rng());
            write(path, garbled);
            break;
        }
        case Kind::Junk: write(path, random_bytes(10 << 20, seed)); break;
        case Kind::Huge:
            write(path, bytes);
            fs::resize_file(path, (2ull << 30) + 1000);
            break;
        case Kind::Folder:
            fs::remove(path);
            fs::create_directory(path);
            break;
        case Kind::Pipe:
            fs::remove(path);
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            break;
        case Kind::Device:
            fs::remove(path);
            fs::create_symlink("/dev/zero", path);
            break;
        case Kind::Unreadable: ASSERT_EQ(chmod(path.c_str(), 0), 0); break;
    }
}

// Shot at the first poll (the missing-files screen, or the roster on a
// first start); a player added and chosen, a puzzle on the first master
// word with three tiles taken and checked, a word added to the dictionary
// (its answer shot as it shows), both text pages looked at, and a
// confirmed quit. The T T after it would switch the sound off and on
// again, with its tone, had the game gone on.
const char* const SCRIPT =
    "shot first\n"
    "type ab\nkey Enter\nkey 1\n"
    "key C\nkey Enter\n"
    "key Space\nkey Right\nkey Space\nkey Right\nkey Space\nkey Down\n"
    "key D\nkey A\ntype qwerty\nkey Enter\nshot-at-wait added\nkey Y\nkey Enter\n"
    "key G\nshot directions\nkey PgDn\nkey Esc\n"
    "key O\nshot maker\nkey Esc\n"
    "key Q\nkey Y\n"
    "key T\nkey T\n";

// Tones of the frequency lasting ticks.
size_t tones(const GameRun& run, double frequency, double ticks) {
    size_t n = 0;
    for (const Sound& s : tones_at(run, frequency)) n += std::abs(s.ms - ticks * TICK_MS) < 0.01;
    return n;
}

// The eight files the game cannot start without: anything but a file that
// can be read is missing; the rest shows what it can.
bool shows_missing_files(const std::string& file, Kind kind) {
    if (file == "LEXATON.DIC") return false;
    return kind == Kind::Missing || kind == Kind::Folder || kind == Kind::Pipe || kind == Kind::Device ||
           kind == Kind::Unreadable;
}

void expect_sound_outcome(const std::string& file, Kind kind, const GameRun& run) {
    ASSERT_NE(run.exit_code, TIMED_OUT) << "no end after " << SECONDS << " s";
    EXPECT_FALSE(sanitizer_report(run)) << run.output;
    const Page& first = run.shots.at("first");
    EXPECT_EQ(run.exit_code, shows_missing_files(file, kind) ? 6 : 0) << run.output;
    if (shows_missing_files(file, kind)) {
        EXPECT_EQ(cell_row(first, 10, 10, 38, 7), "LEXATON IS MISSING FILES, IT REQUIRES:");
        EXPECT_NE(run.output.find(file), std::string::npos) << "the note names the missing file";
        EXPECT_EQ(run.shots.count("directions"), 0u) << "the game went on";
        return;
    }
    // The game played to the end: both text pages came up in their frames
    // (drawn in the cell font, whatever the program font), the quit was
    // asked once and the game ended at the answer.
    for (const char* page : {"directions", "maker"}) {
        ASSERT_EQ(run.shots.count(page), 1u) << page;
        EXPECT_EQ(cell_row(run.shots.at(page), 24, 14, 51, 14),
                  "ARROW KEYS/PGUP/PGDWN TO SCROLL       <ESC> TO EXIT")
            << page;
    }
    // The add's answer on the dialog's message line: done, or why not. A
    // dictionary that is no file to use is missing to the game; a broken
    // one may refuse the add; a whole one, beside another broken file, adds.
    ASSERT_EQ(run.shots.count("added"), 1u);
    const std::string said = cell_row(run.shots.at("added"), 18, 23, 29, 15);
    const bool unusable = file == "LEXATON.DIC" && (kind == Kind::Missing || kind == Kind::Empty ||
                                                    kind == Kind::Cut1 || kind == Kind::Huge ||
                                                    kind == Kind::Folder || kind == Kind::Pipe ||
                                                    kind == Kind::Device);
    if (unusable) {
        EXPECT_EQ(said, "NOT ADDED: NO DICTIONARY FILE");
    } else if (file == "LEXATON.DIC" && kind == Kind::Unreadable) {
        EXPECT_EQ(cell_row(run.shots.at("added"), 18, 23, 34, 15), "NOT ADDED: DICTIONARY NOT READABLE");
    } else if (file != "LEXATON.DIC" || said.compare(0, 11, "NOT ADDED: ") != 0) {
        EXPECT_EQ(said.substr(12, 5), "ADDED") << said;
    }
    EXPECT_EQ(tones(run, 400, 0.3), 1u) << "the quit's question";
    EXPECT_EQ(tones(run, 300, 0.5), 0u) << "the game went on after the quit";
}

class BrokenFile : public ::testing::TestWithParam<const char*> {};

TEST_P(BrokenFile, MissingFilesScreenOrPlaysNeverACrashAHangOrMemoryWithoutEnd) {
    const std::string file = GetParam();
    for (const Broken& broken : KINDS) {
        SCOPED_TRACE(file + " " + broken.name);
        const std::string dir = game_copy();
        break_file(fs::path(dir) / file, broken.kind);
        const GameRun run = run_game_bounded(SCRIPT, dir, SECONDS, RSS_MB);
        expect_sound_outcome(file, broken.kind, run);
        fs::remove_all(fs::path(dir) / file);  // a 10 MB junk file goes at once
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, BrokenFile,
                         ::testing::Values("LEXATON.OV0", "LEXATON.OV1", "LEXATON.OV2", "LEXATON.OV4",
                                           "LEXATON.OV5", "LEXATON.OV6", "LEXATON.OV7", "LEXATON.JFT",
                                           "LEXATON.DIC"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(name.find('.') + 1);
                         });

// A file the player may not read (nor write): as the others that are no
// file to read. The superuser reads every file, so it plays here without
// that power.
TEST(BrokenFileUnreadable, MissingFilesScreenOrPlays) {
    const std::string prefix = bound_by_file_modes();
    if (prefix == "-") GTEST_SKIP() << "running as root, which here cannot give up reading files whatever their mode";
    for (const char* file : {"LEXATON.OV0", "LEXATON.OV1", "LEXATON.OV2", "LEXATON.OV4", "LEXATON.OV5",
                             "LEXATON.OV6", "LEXATON.OV7", "LEXATON.JFT", "LEXATON.DIC"}) {
        SCOPED_TRACE(file);
        const std::string dir = game_copy();
        break_file(fs::path(dir) / file, Kind::Unreadable);
        expect_sound_outcome(file, Kind::Unreadable, run_game_bounded(SCRIPT, dir, SECONDS, RSS_MB, prefix));
    }
}

}  // namespace
