// A power cut at any moment of a save, an add, a delete, the first player
// and the rebuild at start: the run is cut just before each of its file
// operations in turn (the runner's --crash-at), and after every cut the
// roster and each progress file are the old one or the new one, whole, and
// a fresh start lists the players of one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "players/roster.h"
#include "tests/players/roster_screen.h"
#include "tests/support/scenario.h"

namespace fs = std::filesystem;

namespace {

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every player file of the folder (roster and progress files) by name,
// with its bytes.
std::map<std::string, std::string> player_files(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "LEXATON.PLR" || entry.path().extension() == ".SCR") files[name] = file_bytes(entry.path());
    }
    return files;
}

std::string copy_of(const std::string& dir) {
    const std::string copy = game_copy();
    for (const auto& entry : fs::directory_iterator(copy)) fs::remove(entry.path());
    for (const auto& entry : fs::directory_iterator(dir))
        fs::copy_file(entry.path(), fs::path(copy) / entry.path().filename());
    return copy;
}

std::vector<std::string> listed_in(const std::map<std::string, std::string>& files) {
    const auto roster = files.find("LEXATON.PLR");
    return roster == files.end() ? std::vector<std::string>() : listed_players(roster_records(roster->second));
}

// Runs the script uncut, then cut before each of its file operations;
// again(dir, whole) runs after each cut's checks, whole being the folder
// of the uncut run.
void sweep(const std::string& base, const std::string& script,
           const std::function<void(const std::string&, const std::string&)>& again = nullptr) {
    const std::map<std::string, std::string> before = player_files(base);
    const std::string whole = copy_of(base);
    GameRun uncut = run_game(script, whole, "2026-01-01 09:00:00", "--count-file-ops");
    ASSERT_EQ(uncut.exit_code, 0) << uncut.output;
    std::smatch counted;
    ASSERT_TRUE(std::regex_search(uncut.output, counted, std::regex("(\\d+) file operations"))) << uncut.output;
    const int operations = std::stoi(counted[1]);
    const std::map<std::string, std::string> after = player_files(whole);
    ASSERT_NE(before, after) << "the script changes nothing";
    std::set<std::string> names;
    for (const auto& [name, bytes] : before) names.insert(name);
    for (const auto& [name, bytes] : after) names.insert(name);

    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE("cut before file operation " + std::to_string(n));
        const std::string dir = copy_of(base);
        GameRun cut = run_game(script, dir, "2026-01-01 09:00:00", "--crash-at " + std::to_string(n));
        ASSERT_EQ(cut.exit_code, 137) << cut.output;
        EXPECT_NE(cut.output.find("crash at file operation " + std::to_string(n) + ": "), std::string::npos)
            << cut.output;
        const std::map<std::string, std::string> now = player_files(dir);
        for (const std::string& name : names) {
            const auto old_file = before.find(name), new_file = after.find(name), cut_file = now.find(name);
            const bool as_before = cut_file == now.end() ? old_file == before.end()
                                                         : old_file != before.end() && old_file->second == cut_file->second;
            const bool as_after = cut_file == now.end() ? new_file == after.end()
                                                        : new_file != after.end() && new_file->second == cut_file->second;
            EXPECT_TRUE(as_before || as_after) << name << " is neither the old file nor the new one";
        }
        for (const auto& [name, bytes] : now) EXPECT_TRUE(names.count(name)) << name << " came from nowhere";
        // A fresh start lists the players of the old roster or the new one.
        const std::vector<std::string> listed = listed_in(now);
        EXPECT_TRUE(listed == listed_in(before) || listed == listed_in(after));
        if (!listed.empty()) {
            GameRun fresh = run_game("shot main\nwait 10ms\nshot list\nkey E\n", dir);
            ASSERT_EQ(fresh.exit_code, 0) << fresh.output;
            EXPECT_EQ(differing(fresh.shots["list"], drawn_over(fresh.shots["main"], [&] { roster_listed(listed); })),
                      0);
        }
        if (again) again(dir, whole);
    }
}

std::string pick(int k) { return "key C\n" + pick_entry(k) + "key Enter\n"; }

}  // namespace

// A save over words saved before: they are never lost.
TEST(CrashSweep, Save) {
    const std::string base = game_with_players({"AB", "CD"}, {{"LEXATON.OV4", master_file({"CRATE,ACT,CAT,", "PLANET,PLAN,"})}});
    write(base + "/AB.SCR", "CRATE,ACT,\r\nPLANET,PLAN,\r\n" + file_bytes(base + "/AB.SCR").substr(17));
    const std::string script = "key 1\n" + pick(1) + take_letters("CRATE", "CAT") + "key Down\nkey Q\nkey Y\n";
    // Played again after the cut, whatever temporary copy it left: the
    // same file as from an uncut run, and no copy left.
    sweep(base, script, [&](const std::string& dir, const std::string& whole) {
        ASSERT_EQ(run_game(script, dir).exit_code, 0);
        EXPECT_EQ(file_bytes(dir + "/AB.SCR"), file_bytes(whole + "/AB.SCR"));
        EXPECT_FALSE(file_here(dir + "/LEXATON.TEM"));
    });
}

TEST(CrashSweep, AddAPlayer) { sweep(game_with_players({"AB", "CD"}), "key A\ntype ef\nkey Enter\nkey E\n"); }

TEST(CrashSweep, DeletePlayer2Of3) {
    sweep(game_with_players({"AB", "CD", "EF"}), "key D\nkey 2\nkey Enter\nkey Y\nkey E\n");
}

TEST(CrashSweep, DeleteTheOnlyPlayer) { sweep(game_with_players({"AB"}), "key D\nkey 1\nkey Enter\nkey Y\n"); }

TEST(CrashSweep, TheFirstPlayer) { sweep(game_copy(), "type ab\nkey Enter\nkey 1\n"); }

TEST(CrashSweep, TheRebuildAtStart) {
    const std::string base = game_with_players({"AB", "CD", "EF"});
    fs::remove(base + "/CD.SCR");
    sweep(base, "key 2\nkey 1\n");
}
