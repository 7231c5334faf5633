// The roster dialog in the real game: the first start, adding, deleting,
// choosing and leaving, the rebuild of the roster at start, and what each
// does to LEXATON.PLR and the progress files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/players/roster_screen.h"
#include "tests/support/scenario.h"

namespace fs = std::filesystem;

namespace {

std::string roster_of(const std::vector<std::string>& players) {
    std::string bytes;
    for (const std::string& p : players) bytes += p + "\r\n";
    return bytes;
}

std::string at(const GameRun& run, const std::string& name) { return file_bytes(run.dir + "/" + name); }

size_t beeps(const GameRun& run) { return tones_at(run, 800).size(); }

std::string pick(int k) { return "key C\n" + pick_entry(k) + "key Enter\n"; }

// The rectangle of the first-player field and its cursor, left out of the
// comparisons: the cursor blinks.
constexpr int FIELD_X1 = 345, FIELD_Y1 = 188, FIELD_X2 = 345 + 8 * 4, FIELD_Y2 = 188 + 14;

}  // namespace

TEST(Roster, TheFirstStartAsksForAPlayerListsTheNewOneAndChoosesItWithItsKey) {
    GameRun run = run_game(
        "shot main\nwait 1s\nshot prompt\ntype ab\nkey Enter\nshot listed\nkey 1\nshot chosen\n");
    ASSERT_EQ(run.exit_code, 0);
    const Page& main = run.shots["main"];
    Page prompt = drawn_over(main, [] {
        roster_window();
        font_text_shadowed("No Players on Record", 135, 135, 4, 0, 2);
        font_text("Enter Initals:", 220, 185, 4, 1);
        input_field("", 3, 345, 188);
    });
    EXPECT_EQ(differing(run.shots["prompt"], prompt, FIELD_X1, FIELD_Y1, FIELD_X2, FIELD_Y2), 0);
    // The field stands there black on white.
    EXPECT_EQ(pixel(run.shots["prompt"], 345 + 12, 190), 15);
    std::vector<Sound> tone = tones_at(run, 300);
    ASSERT_EQ(tone.size(), 1u);
    EXPECT_NEAR(tone[0].ms, 0.3 * TICK_MS, 0.01);

    // Small letters are stored in capitals; a new player's file has the
    // 100 master words, each with one comma.
    EXPECT_EQ(at(run, "LEXATON.PLR"), "AB\r\n");
    EXPECT_EQ(at(run, "AB.SCR"), new_progress(run.dir));
    EXPECT_FALSE(file_here(run.dir + "/LEXATON.TEM"));
    EXPECT_EQ(differing(run.shots["listed"], drawn_over(main, [] { roster_listed({"AB"}); })), 0);
    // Chosen with 1: the closing tone and the initials on the name plate.
    EXPECT_EQ(differing(run.shots["chosen"], drawn_over(main, [] { name_plate("AB"); })), 0);
    std::vector<Sound> closing = tones_at(run, 350);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(closing[0].ms, 0.3 * TICK_MS, 0.01);
}

TEST(Roster, PlayersStandInTwoColumnsAndTheNumbersToChooseMoveLeftAsTheyGrow) {
    const std::vector<std::string> all = {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HHH"};
    for (size_t n : {3u, 5u, 6u, 8u}) {
        const std::vector<std::string> players(all.begin(), all.begin() + n);
        GameRun run = run_game("shot main\nwait 10ms\nshot list\nkey E\n", game_with_players(players));
        ASSERT_EQ(run.exit_code, 0);
        EXPECT_EQ(differing(run.shots["list"], drawn_over(run.shots["main"], [&] { roster_listed(players); })), 0)
            << n << " players";
    }
}

// Adding to a roster that lists AB.
TEST(Roster, AddingTakesTwoOrThreeNewLettersAndRefusesOthersWithABeep) {
    struct Case {
        const char* typed;  // the keys typed into the field
        std::vector<std::string> roster;
    };
    const Case cases[] = {
        {"type cd\n", {"AB", "CD"}},
        {"type XyZ\n", {"AB", "XYZ"}},
        {"type c\n", {"AB"}},    // one letter
        {"", {"AB"}},            // nothing
        {"type ab\n", {"AB"}},   // listed already
        {"type c\nkey Right\ntype d\n", {"AB", "CD"}},  // the blank in between goes
    };
    for (const Case& c : cases) {
        GameRun run = run_game(std::string("shot main\nkey A\n") + c.typed + "key Enter\nshot after\nkey E\n",
                               game_with_players({"AB"}));
        ASSERT_EQ(run.exit_code, 0) << c.typed;
        EXPECT_EQ(at(run, "LEXATON.PLR"), roster_of(c.roster)) << c.typed;
        const bool added = c.roster.size() == 2;
        EXPECT_EQ(beeps(run), added ? 0u : 1u) << c.typed;
        if (added) {
            EXPECT_EQ(at(run, c.roster[1] + ".SCR"), new_progress(run.dir)) << c.typed;
        }
        EXPECT_EQ(differing(run.shots["after"], drawn_over(run.shots["main"], [&] { roster_listed(c.roster); })), 0)
            << c.typed;
    }
}

TEST(Roster, TheAddPromptAndTheFirstStartRefusingOneLetter) {
    GameRun run = run_game(
        "shot main\nkey A\ntype c\nshot adding\nkey Enter\nkey E\n", game_with_players({"AB"}));
    ASSERT_EQ(run.exit_code, 0);
    Page adding = drawn_over(run.shots["main"], [] {
        roster_listed({"AB"});
        FILLBOX(150, 210, 490, 256, 11);
        font_text("ADD NEW PLAYER", 220, 208, 0, 1);
        font_text("Enter Initals:", 220, 228, 4, 1);
        input_field("C", 3, 345, 228);
    });
    EXPECT_EQ(differing(run.shots["adding"], adding, 345, 228, 345 + 32, 242), 0);

    // At the first start one letter is refused and the prompt comes again.
    run = run_game("wait 1s\ntype a\nkey Enter\nwait 1s\ntype Q\nkey Enter\nkey 1\n");
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(beeps(run), 2u);
    EXPECT_FALSE(file_here(run.dir + "/LEXATON.PLR")) << "nothing written for a refused player";
    run = run_game("type a\nkey Enter\ntype qr\nkey Enter\nkey 1\n");
    EXPECT_EQ(beeps(run), 1u);
    EXPECT_EQ(at(run, "LEXATON.PLR"), "QR\r\n");
}

TEST(Roster, SevenPlayersTakeAnEighthButEightRefuseANinth) {
    const std::vector<std::string> seven = {"AA", "BB", "CC", "DD", "EE", "FF", "GG"};
    GameRun run = run_game("shot main\nkey a\ntype hh\nkey Enter\nshot eight\nshot-at-wait refused\nkey A\nkey E\n",
                           game_with_players(seven));
    ASSERT_EQ(run.exit_code, 0);
    std::vector<std::string> eight = seven;
    eight.push_back("HH");
    EXPECT_EQ(at(run, "LEXATON.PLR"), roster_of(eight));
    EXPECT_EQ(differing(run.shots["eight"], drawn_over(run.shots["main"], [&] { roster_listed(eight); })), 0);
    EXPECT_EQ(beeps(run), 0u);
    EXPECT_EQ(differing(run.shots["refused"], drawn_over(run.shots["main"], [&] {
                  roster_listed(eight);
                  font_text("ONLY 8 PLAYERS ALLOWED", 190, 215, 1, 1);
              })), 0);
    // The refusal: a tone of 100 Hz for a tick, then about two seconds
    // before the roster comes back (and E closes it with its tone).
    std::vector<Sound> refused = tones_at(run, 100);
    std::vector<Sound> closing = tones_at(run, 350);
    ASSERT_EQ(refused.size(), 1u);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(refused[0].ms, TICK_MS, 0.01);
    const double pause = closing[0].start_ms - (refused[0].start_ms + refused[0].ms);
    EXPECT_GE(pause, 35 * TICK_MS);
    EXPECT_LE(pause, 36 * TICK_MS + 20);
    EXPECT_FALSE(file_here(run.dir + "/II.SCR"));
}

TEST(Roster, DeletingAPlayerMovesTheLaterOnesUpAndRemovesTheProgressFile) {
    struct Case {
        const char* keys;
        std::vector<std::string> before, after;
        int asked;  // how often the (Y/N) question's tone sounded
    };
    const Case cases[] = {
        {"key 2\nkey Enter\nkey Y\n", {"AB", "CD", "EF"}, {"AB", "EF"}, 1},
        {"key 3\nkey Enter\nkey x\nkey y\n", {"AB", "CD", "EF"}, {"AB", "CD"}, 2},
        {"key 2\nkey Enter\nkey N\n", {"AB", "CD", "EF"}, {"AB", "CD", "EF"}, 1},
        {"key 0\nkey Enter\n", {"AB", "CD", "EF"}, {"AB", "CD", "EF"}, 0},
        {"key 4\nkey Enter\n", {"AB", "CD", "EF"}, {"AB", "CD", "EF"}, 0},
        {"key Enter\n", {"AB", "CD", "EF"}, {"AB", "CD", "EF"}, 0},
    };
    for (const Case& c : cases) {
        GameRun run = run_game(std::string("shot main\nkey D\n") + c.keys + "shot after\nkey E\n",
                               game_with_players(c.before));
        ASSERT_EQ(run.exit_code, 0) << c.keys;
        EXPECT_EQ(at(run, "LEXATON.PLR"), roster_of(c.after)) << c.keys;
        for (const std::string& p : c.before) {
            const bool kept = std::find(c.after.begin(), c.after.end(), p) != c.after.end();
            EXPECT_EQ(file_here(run.dir + "/" + p + ".SCR"), kept) << c.keys << p;
        }
        EXPECT_FALSE(file_here(run.dir + "/LEXATON.TEM")) << c.keys;
        EXPECT_EQ(tones_at(run, 400).size(), static_cast<size_t>(c.asked)) << c.keys;
        for (const Sound& s : tones_at(run, 400)) EXPECT_NEAR(s.ms, 0.5 * TICK_MS, 0.01);
        EXPECT_EQ(differing(run.shots["after"], drawn_over(run.shots["main"], [&] { roster_listed(c.after); })), 0)
            << c.keys;
    }
}

TEST(Roster, TheDeletePromptsAndTheQuestionNameThePlayer) {
    GameRun run = run_game("shot main\nkey D\nshot number\nkey 2\nkey Enter\nshot asking\nkey N\nkey E\n",
                           game_with_players({"AB", "CD", "EF"}));
    ASSERT_EQ(run.exit_code, 0);
    auto number = [] {
        roster_listed({"AB", "CD", "EF"});
        FILLBOX(150, 210, 490, 256, 11);
        font_text("Enter Player Number to Delete", 180, 215, 4, 1);
    };
    EXPECT_EQ(differing(run.shots["number"], drawn_over(run.shots["main"], [&] {
                  number();
                  input_field("", 1, 450, 215);
              }), 450, 215, 450 + 16, 229), 0);
    EXPECT_EQ(differing(run.shots["asking"], drawn_over(run.shots["main"], [&] {
                  number();
                  input_field("2", 1, 450, 215);
                  FILLBOX(180, 210, 460, 236, 11);
                  font_text("DELETE PLAYER: CD   (Y/N)?", 180, 215, 4, 1);
              })), 0);
}

TEST(Roster, DeletingTheOnlyPlayerRemovesTheRosterAndAsksForAFirstPlayerAgain) {
    GameRun run = run_game("shot main\nkey D\nkey 1\nkey Enter\nkey Y\nwait 1s\nshot empty\nkey Enter\n"
                           "type cd\nkey Enter\nkey 1\n",
                           game_with_players({"AB"}));
    ASSERT_EQ(run.exit_code, 0);
    Page empty = drawn_over(run.shots["main"], [] {
        roster_window();
        font_text_shadowed("No Players on Record", 135, 135, 4, 0, 2);
        font_text("Enter Initals:", 220, 185, 4, 1);
        input_field("", 3, 345, 188);
    });
    EXPECT_EQ(differing(run.shots["empty"], empty, FIELD_X1, FIELD_Y1, FIELD_X2, FIELD_Y2), 0);
    EXPECT_FALSE(file_here(run.dir + "/AB.SCR"));
    EXPECT_EQ(at(run, "LEXATON.PLR"), "CD\r\n");
}

// The empty name plate, from a screen that shows it.
ImageBuffer empty_plate(const Page& main) {
    ImageBuffer plate = {127, 32};
    for (int y = 105; y <= 136; ++y)
        for (int x = 148; x <= 274; ++x) plate.push_back(pixel(main, x, y));
    return plate;
}

// Player AB of AB and CD chosen; N, idle or in a puzzle on the first master
// word with three letters taken.
TEST(Roster, NInBothStatesExitLeavesEverythingChoosingEndsThePuzzle) {
    struct Case {
        const char* what;
        bool playing;
        const char* key;     // in the roster
        const char* chosen;  // the initials then on the plate, "" for none chosen
    };
    const Case cases[] = {
        {"idle, E", false, "E", ""},
        {"idle, player 2", false, "2", "CD"},
        {"playing, E", true, "e", ""},
        {"playing, player 1 again", true, "1", "AB"},
        {"playing, player 2", true, "2", "CD"},
    };
    const std::string three = pick(1) + "key Space\nkey Right\nkey Space\nkey Right\nkey Space\n";
    for (const Case& c : cases) {
        const std::string dir = game_with_players({"AB", "CD"});
        GameRun run = run_game(std::string("shot main\nkey 1\n") + (c.playing ? three : "") +
                                   "shot before\nkey n\nshot roster\nkey " + c.key + "\nshot after\n" +
                                   "key Esc\nshot esc\n",
                               dir);
        ASSERT_EQ(run.exit_code, 0) << c.what;
        const Page& before = run.shots["before"];
        EXPECT_EQ(differing(run.shots["roster"], drawn_over(before, [] { roster_listed({"AB", "CD"}); })), 0)
            << c.what;
        const bool chosen = *c.chosen != 0;
        Page expected = drawn_over(before, [&] {
            // The typed word stays: the quiet save blanked it under the
            // dialog, which puts back the screen it covered.
            if (c.playing && chosen) {
                FILLBOX(66, 143, 357, 168, 0);
                FILLBOX(431, 14, 618, 236, 0);
            }
            if (chosen) {
                PUTIMAGE(148, 105, empty_plate(run.shots["main"]));
                name_plate(c.chosen);
            }
        });
        EXPECT_EQ(differing(run.shots["after"], expected), 0) << c.what;
        // Esc clears the typed word while the puzzle goes on, and does
        // nothing once it has ended.
        const bool goes_on = c.playing && !chosen;
        EXPECT_EQ(differing(run.shots["esc"], run.shots["after"]) != 0, goes_on) << c.what;
        // No word was found, so nothing was saved.
        EXPECT_EQ(at(run, "AB.SCR"), new_progress(dir)) << c.what;
    }
}

// A roster file made read-only is not written: adding or deleting a player
// says so where the dialog says its refusals, the file and why, with a
// beep; nothing changes, and no new player's file is left behind.
TEST(Roster, AnAddOrADeleteThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char* keys;
        const char* what;
    };
    const Case cases[] = {
        {"key A\ntype cd\nkey Enter\n", "PLAYER NOT ADDED"},
        {"key D\nkey 2\nkey Enter\nkey Y\n", "PLAYER NOT DELETED"},
        {"key D\nkey 1\nkey Enter\nkey Y\n", "PLAYER NOT DELETED"},
    };
    for (const Case& c : cases) {
        const bool two = std::string(c.keys).find("key 2") != std::string::npos;
        const std::vector<std::string> players = two ? std::vector<std::string>{"AB", "CD"} : std::vector<std::string>{"AB"};
        const std::string dir = game_with_players(players);
        fs::permissions(dir + "/LEXATON.PLR", fs::perms(0444));
        GameRun run = run_game(std::string("shot main\n") + c.keys + "shot-at-wait notice\nkey E\n", dir);
        ASSERT_EQ(run.exit_code, 0) << c.what;
        fs::permissions(dir + "/LEXATON.PLR", fs::perms(0644));
        EXPECT_EQ(at(run, "LEXATON.PLR"), roster_of(players)) << c.what;
        EXPECT_TRUE(file_here(dir + "/AB.SCR")) << c.what;
        EXPECT_EQ(file_here(dir + "/CD.SCR"), two) << c.what;
        EXPECT_FALSE(file_here(dir + "/LEXATON.TEM")) << c.what;
        EXPECT_EQ(beeps(run), 1u) << c.what;
        // Shot at the beep, the notice's first sound.
        const Page notice = drawn_over(run.shots["main"], [&] {
            roster_listed(players);
            FILLBOX(150, 210, 490, 256, 11);
            font_text(c.what, 190, 212, 1, 1);
            font_text("LEXATON.PLR: ACCESS DENIED", 170, 230, 1, 1);
        });
        EXPECT_EQ(differing(run.shots["notice"], notice), 0) << c.what;
    }
}

// A disk with no room left: adding a player says the disk is full, by
// name. The game folder is copied onto a small memory disk that is then
// filled up, in a mount namespace of the run's own (the shots go to the
// usual disk beside it); only where that can be set up (as root).
TEST(Roster, AnAddOnAFullDiskSaysTheDiskIsFull) {
    if (geteuid() != 0 ||
        std::system("unshare -m sh -c 'mount -t tmpfs -o size=64k lexaton-test /mnt' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no small memory disk can be set up here";
    const std::string source = game_with_players({"AB"});
    uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(source)) bytes += entry.is_regular_file() ? entry.file_size() : 0;
    const std::string dir = (fs::path(source).parent_path() / "full").string();
    fs::create_directories(dir);
    // sh -c SCRIPT DIR RUNNER ARGS...: the disk mounted at DIR ($0), the
    // game copied onto it, the rest of it filled, then the runner.
    const std::string script = "mount -t tmpfs -o size=" + std::to_string(bytes / 1024 + 256) +
                               "k lexaton-test \"$0\" && cp -a \"" + source + "\"/. \"$0\"/ && " +
                               "{ head -c 64m /dev/zero > \"$0\"/filler; true; } && exec \"$@\"";
    GameRun run = run_game_bounded("shot main\nkey A\ntype cd\nkey Enter\nshot-at-wait notice\nkey E\n", dir, 60, 0,
                                   "unshare -m sh -c '" + script + "' '" + dir + "' ");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(beeps(run), 1u);
    const Page notice = drawn_over(run.shots["main"], [&] {
        roster_listed({"AB"});
        FILLBOX(150, 210, 490, 256, 11);
        font_text("PLAYER NOT ADDED", 190, 212, 1, 1);
        font_text("CD.SCR: DISK FULL", 170, 230, 1, 1);
    });
    EXPECT_EQ(differing(run.shots["notice"], notice), 0);
}

// Initials added again while their progress file is still here (a player
// who lost their line on the roster) get that file back, words and all.
TEST(Roster, APlayerAddedAgainGetsTheirFileBack) {
    const std::string dir = game_with_players({"AB"});
    std::string progress = new_progress(dir);
    progress.insert(progress.find('\r'), "TEA,");
    std::ofstream(dir + "/CD.SCR", std::ios::binary) << progress;
    GameRun run = run_game("key A\ntype cd\nkey Enter\nkey 2\nkey Q\nkey Y\n", dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(at(run, "LEXATON.PLR"), roster_of({"AB", "CD"}));
    EXPECT_EQ(at(run, "CD.SCR"), progress);
}

// A roster that is there and cannot be read (here one far larger than any
// roster) is never written again from what could not be read: the dialog
// says so and closes, and the game goes on without a player.
TEST(Roster, AnUnreadableRosterIsToldAndTheGameGoesOn) {
    const std::string dir = game_with_players({"AB"});
    const std::string roster = std::string("AB\r\n") + std::string(2 << 20, 'x');
    std::ofstream(dir + "/LEXATON.PLR", std::ios::binary | std::ios::trunc) << roster;
    // The notice drops keys typed before it, as the roster's refusals do.
    GameRun run = run_game("wait 3s\n" + pick(1) + "shot playing\nkey N\nkey Q\nkey Y\n", dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(at(run, "LEXATON.PLR"), roster);
    EXPECT_EQ(beeps(run), 2u) << "told at the start, and again at N";
    EXPECT_EQ(cell_row(run.shots["playing"], 2, 57, 16, 14), " WORDS FOUND: 0 ") << "a puzzle played";
}
