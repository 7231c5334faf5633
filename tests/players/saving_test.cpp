// Saving and restoring in the real game: which commands save a puzzle's
// words, what the progress file holds afterwards, byte for byte, and what a
// later run restores from it; the rebuild of the roster at start; roster
// and progress files that the game did not write.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/players/roster_screen.h"
#include "toolkit/ewindc.h"
#include "tests/support/scenario.h"

namespace fs = std::filesystem;

namespace {

std::string at(const std::string& dir, const std::string& name) { return file_bytes(dir + "/" + name); }

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string pick(int k) { return "key C\n" + pick_entry(k) + "key Enter\n"; }

// Three master words: CRATE, then PLANET and PLANETS (the one the start of
// the other); the dictionary holds the words taken here.
const std::vector<std::string> MASTERS = {"CRATE,ACT,CAT,TRACE,", "PLANET,PLAN,PLANE,", "PLANETS,PLANS,"};

std::string fixture(const std::vector<std::string>& players = {"AB"}) {
    return game_with_players(players, {{"LEXATON.OV4", master_file(MASTERS)}});
}

// The new player's file of dir with line i replaced.
std::string progress_with(const std::string& dir, const std::vector<std::pair<int, std::string>>& lines) {
    std::string bytes = new_progress(dir);
    for (const auto& [i, line] : lines) {
        size_t start = 0;
        for (int k = 1; k < i; ++k) start = bytes.find('\n', start) + 1;
        bytes.replace(start, bytes.find('\r', start) - start, line);
    }
    return bytes;
}

// How many " WORDS SAVED " notices sounded: each ends on a 500 Hz tone.
size_t notices(const GameRun& run) {
    size_t n = 0;
    for (const Sound& s : tones_at(run, 500)) n += std::abs(s.ms - 0.2 * TICK_MS) < 0.01;
    return n;
}

// The possible-word count of master word i, as LEXATON.OV5 gives it.
std::string count_of(const std::string& dir, int i) {
    std::istringstream counts(at(dir, "LEXATON.OV5"));
    std::string line;
    for (int k = 1; k <= i; ++k) std::getline(counts, line);
    return line.substr(0, line.find('\r'));
}

// A row of the word list: the number and word, a blank and the figures.
std::string picker_row(const std::string& number_and_word, const std::string& figures) {
    std::string row = number_and_word + " " + figures;
    row.resize(21, ' ');
    return row;
}

std::string panel_row(int n, const std::string& word) {
    std::string row = std::to_string(n) + (n < 10 ? " " : "") + ": " + word;
    row.resize(19, ' ');
    return row;
}

}  // namespace

// The example of the game's directions: CAT and ACT found on CRATE, then
// another master word chosen.
TEST(Saving, CatAndActAreSavedInTheOrderFoundAndComeBackSortedInThisRunAndTheNext) {
    const std::string dir = fixture();
    GameRun run = play_game(pick(1) + take_letters("CRATE", "CAT") + "key Down\n" + take_letters("CRATE", "ACT") +
                                "key Down\n" + pick(2) + "shot saved\n" + pick(1) + "shot again\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(notices(run), 1u) << "choosing PLANET saved; choosing CRATE with no new word did not";
    EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, "CRATE,CAT,ACT,"}}));
    EXPECT_FALSE(file_here(dir + "/LEXATON.TEM"));
    const Page& again = run.shots["again"];
    EXPECT_EQ(cell_row(again, 2, 57, 16, 14), " WORDS FOUND: 2 ");
    EXPECT_EQ(cell_row(again, 3, 57, 19, 9), panel_row(2, "CAT"));
    EXPECT_EQ(cell_row(again, 4, 57, 19, 9), panel_row(1, "ACT"));

    // A new run on the same folder: the figures and the words are back.
    GameRun next = play_game("key C\nshot list\nkey Enter\nshot restored\n", dir);
    ASSERT_EQ(next.exit_code, 0);
    EXPECT_EQ(cell_row(next.shots["list"], 3, 57, 21, 2), picker_row("1  : CRATE   ", count_of(dir, 1) + "/2"));
    EXPECT_EQ(cell_row(next.shots["list"], 4, 57, 21, 9), picker_row("2  : PLANET  ", count_of(dir, 2) + "/0"));
    EXPECT_EQ(cell_row(next.shots["restored"], 3, 57, 19, 9), panel_row(2, "CAT"));
    EXPECT_EQ(cell_row(next.shots["restored"], 4, 57, 19, 9), panel_row(1, "ACT"));
    EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, "CRATE,CAT,ACT,"}})) << "a run that found nothing wrote nothing";
}

// CAT found on CRATE, then one command; the script ends with a power cut
// unless the command ended the game, so only the command's own save counts.
TEST(Saving, EveryCommandThatSavesAndTheOnesThatDoNot) {
    struct Case {
        const char* what;
        std::string keys;
        bool saved;
        size_t notices;
    };
    const Case cases[] = {
        {"C, another word", pick(2), true, 1},
        {"C, the same word", pick(1), true, 1},
        {"C, then Esc", "key C\nkey Esc\n", false, 0},
        {"I, then E", "key I\nkey E\n", false, 0},
        {"I, Esc in the word entry, then quit", "key I\nkey C\nkey Esc\nkey Q\nkey Y\n", true, 1},
        {"N, a player", "key N\nkey 1\n", true, 0},
        {"N, then E", "key N\nkey E\n", false, 0},
        {"quit", "key Q\nkey Y\n", true, 1},
        {"quit answered no", "key Q\nkey N\n", false, 0},
        {"the window's close", "close\n", true, 1},
        {"the printout", "key S\n", true, 1},
        {"sound off, C", "key T\n" + pick(2), true, 0},
        {"sound off, quit", "key t\nkey q\nkey y\n", true, 0},
    };
    for (const Case& c : cases) {
        const std::string dir = fixture();
        GameRun run = play_game(pick(1) + take_letters("CRATE", "CAT") + "key Down\n" + c.keys + "kill\n", dir);
        EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, c.saved ? "CRATE,CAT," : "CRATE,"}})) << c.what;
        EXPECT_EQ(notices(run), c.notices) << c.what;
        EXPECT_FALSE(file_here(dir + "/LEXATON.TEM")) << c.what;
    }
    // A puzzle without a new word saves nothing, whatever ends it.
    const std::string dir = fixture();
    GameRun run = play_game(pick(1) + take_letters("CRATE", "TAC") + "key Down\n" + pick(2) + "key Q\nkey Y\n", dir);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(at(dir, "AB.SCR"), new_progress(dir));
    EXPECT_EQ(notices(run), 0u);
}

TEST(Saving, AMasterWordThatBeginsAnotherNeverTakesItsLine) {
    const std::string dir = fixture();
    GameRun run = play_game(pick(3) + take_letters("PLANETS", "PLANS") + "key Down\n" + pick(2) +
                                take_letters("PLANET", "PLANE") + "key Down\nkey Q\nkey Y\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{2, "PLANET,PLANE,"}, {3, "PLANETS,PLANS,"}}));
}

// The notice as the game shows it: on quitting, before the program ends,
// over the screen as it was when the question was asked; with sound off
// without its tones.
TEST(Saving, QuittingShowsTheNoticeBeforeTheProgramEnds) {
    for (bool sound : {true, false}) {
        const std::string dir = fixture();
        GameRun run = play_game(std::string(sound ? "" : "key T\n") + pick(1) + take_letters("CRATE", "CAT") +
                                    "key Down\n" + (sound ? "shot-at-wait asked\n" : "") +
                                    "shot-at-wait notice\nkey Q\nkey Y\n",
                                dir);
        ASSERT_EQ(run.exit_code, 0) << sound;
        const Page& notice = run.shots["notice"];
        EXPECT_EQ(cells_at(notice, 163, 221, 13, 0), " WORDS SAVED ") << sound;
        int paper = 0;
        for (int y = 221; y < 235; ++y)
            for (int x = 163; x < 163 + 8 * 13; ++x) paper += pixel(notice, x, y) == 15;
        EXPECT_GT(paper, 8 * 13 * 14 / 2) << sound << ": black on white";
        // Nothing else changed since the question (its tone is the first
        // sound with sound on; with sound off the notice's pause is the
        // first wait).
        if (sound) {
            EXPECT_EQ(differing(notice, run.shots["asked"], 163, 221, 267, 236), 0);
        }
        EXPECT_EQ(notices(run), sound ? 1u : 0u) << sound;
        EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, "CRATE,CAT,"}})) << sound;
    }
}

// Choosing another player saves the old one's words, quietly, into the old
// one's file before the new one's file is read.
TEST(Saving, AnotherPlayerChosenInAPuzzleGetsNoneOfItsWords) {
    const std::string dir = fixture({"AB", "CD"});
    write(dir + "/CD.SCR", progress_with(dir, {{1, "CRATE,TRACE,"}}));
    GameRun run = play_game(pick(1) + take_letters("CRATE", "CAT") + "key Down\nkey N\nkey 2\n" + pick(1) +
                                "shot cd\nkey Q\nkey Y\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, "CRATE,CAT,"}}));
    EXPECT_EQ(at(dir, "CD.SCR"), progress_with(dir, {{1, "CRATE,TRACE,"}}));
    EXPECT_EQ(cell_row(run.shots["cd"], 2, 57, 16, 14), " WORDS FOUND: 1 ");
    EXPECT_EQ(cell_row(run.shots["cd"], 3, 57, 19, 9), panel_row(1, "TRACE"));
    EXPECT_EQ(notices(run), 0u);
}

// A search on a typed word (key I) saves the puzzle it replaces, and the
// window closed while it runs saves nothing more: the typed word's tiles are
// drawn then, but the words found are still those of the old puzzle, which
// must never go into the line of a master word typed in.
TEST(Saving, AWindowClosedDuringASearchLeavesTheTypedMasterWordsLineAlone) {
    const std::string dir = fixture();
    write(dir + "/AB.SCR", progress_with(dir, {{2, "PLANET,PLAN,"}}));
    GameRun run = play_game(pick(1) + take_letters("CRATE", "CAT") + "key Down\nkey I\nkey C\ntype planet\n" +
                                "key Enter\nclose\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, "CRATE,CAT,"}, {2, "PLANET,PLAN,"}}));
    EXPECT_EQ(notices(run), 1u) << "CRATE's words saved before the search, and nothing after";
}

// A puzzle on a typed word that is also a master word (PLANET, whose line
// holds PLAN) is never saved, whatever comes after it: PLANE found there
// never reaches PLANET's line, by any command that saves, in any order.
TEST(Saving, APuzzleOnATypedMasterWordIsNeverSavedWhateverComes) {
    const std::string search = "key I\nkey C\ntype planet\nkey Enter\nkey A\n";
    struct Case {
        const char* what;
        std::string keys;
    };
    const Case cases[] = {
        {"quit", "key Q\nkey Y\n"},
        {"the window's close", "close\n"},
        {"C, another word", pick(1)},
        {"C, the typed word's own master word", pick(2) + "shot planet\n"},
        {"N, a player", "key N\nkey 1\n"},
        {"I, another word", "key I\nkey C\ntype crate\nkey Enter\nkey A\n"},
        {"S answered no, then quit", "key S\nkey N\nkey Q\nkey Y\n"},
        {"S printed, then C on PLANET and quit", "key S\nkey Y\nkey P\n" + pick(2) + "key Q\nkey Y\n"},
        {"S twice, then N", "key S\nkey N\nkey S\nkey N\nkey N\nkey 1\n"},
    };
    for (const Case& c : cases) {
        const std::string dir = fixture();
        write(dir + "/AB.SCR", progress_with(dir, {{2, "PLANET,PLAN,"}}));
        GameRun run = play_game(search + take_letters("PLANET", "PLANE") + "key Down\n" + c.keys + "kill\n", dir);
        EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{2, "PLANET,PLAN,"}})) << c.what;
        EXPECT_EQ(notices(run), 0u) << c.what << ": never a notice of words saved";
        if (run.shots.count("planet")) {
            EXPECT_EQ(cell_row(run.shots["planet"], 2, 57, 16, 14), " WORDS FOUND: 1 ") << c.what;
            EXPECT_EQ(cell_row(run.shots["planet"], 3, 57, 19, 9), panel_row(1, "PLAN")) << c.what;
        }
    }
}

// A progress file made read-only is not written, by anyone; the quit and
// the window's close both ask, naming the file and why, and N goes on. A
// second close while the question is asked ends the game.
TEST(FailedSave, AReadOnlyFileIsRefusedAndTheQuitAndTheCloseAsk) {
    const std::string dir = fixture();
    const std::string progress = progress_with(dir, {{2, "PLANET,PLAN,"}});
    write(dir + "/AB.SCR", progress);
    fs::permissions(dir + "/AB.SCR", fs::perms(0444));
    GameRun run = play_game(pick(1) + take_letters("CRATE", "CAT") + "key Down\nshot found\nkey Q\nkey Y\n" +
                                "shot quit\nkey N\nclose\nshot close\nkey n\nshot stayed\nclose\nshot again\n",
                            dir);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    fs::permissions(dir + "/AB.SCR", fs::perms(0644));
    EXPECT_EQ(at(dir, "AB.SCR"), progress);
    // The question: the quit question's window one row taller, the file and
    // the reason on two lines, over the puzzle as it was.
    const Page asked = drawn_over(run.shots["found"], [] {
        text_window(7, 7, 11, 45, 2, 0, 11);
        font_text_shadowed("NOT SAVED", 112, 73, 4, 0, 2);
        font_text("AB.SCR CANNOT BE WRITTEN:", 64, 104, 0, 1);
        font_text("ACCESS DENIED", 64, 119, 0, 1);
        font_text("QUIT ANYWAY?   <Y>es    <N>o ", 104, 139, 1, 1);
    });
    for (const char* shot : {"quit", "close", "again"}) EXPECT_EQ(differing(run.shots[shot], asked), 0) << shot;
    EXPECT_EQ(differing(run.shots["stayed"], run.shots["found"]), 0) << "back in the puzzle as it was";
    EXPECT_EQ(tones_at(run, 800).size(), 3u) << "a beep for each save that failed";
}

// A disk that fills up while the quit saves the words: the question names
// the full disk as such, and the file stays whole. The runner gets a
// file-size limit that the new copy passes (and no shot of the runner's
// reaches), so its write fails as on a full disk.
TEST(FailedSave, AFullDiskIsNamedAsSuchWhenTheQuitAsks) {
    const std::string dir = fixture();
    std::string line = "CRATE,";
    for (int i = 0; i < 50000; ++i) line += "TRACE,";
    const std::string progress = progress_with(dir, {{1, line}});
    constexpr rlim_t LIMIT = 256000;  // above a shot's 224 000 bytes
    ASSERT_GT(progress.size(), LIMIT);
    write(dir + "/AB.SCR", progress);
    rlimit limit{}, before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    limit = before;
    limit.rlim_cur = LIMIT;
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    GameRun run = play_game(pick(1) + take_letters("CRATE", "CAT") + "key Down\nshot found\nkey Q\nkey Y\n" +
                                "shot quit\nkey Y\n",
                            dir);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(at(dir, "AB.SCR") == progress);
    const Page asked = drawn_over(run.shots["found"], [] {
        text_window(7, 7, 11, 45, 2, 0, 11);
        font_text_shadowed("NOT SAVED", 112, 73, 4, 0, 2);
        font_text("AB.SCR CANNOT BE WRITTEN:", 64, 104, 0, 1);
        font_text("DISK FULL", 64, 119, 0, 1);
        font_text("QUIT ANYWAY?   <Y>es    <N>o ", 104, 139, 1, 1);
    });
    EXPECT_EQ(differing(run.shots["quit"], asked), 0);
}

// A progress file whose lines stand in another order (or of which one is
// missing) gives each master word its own words, and a save writes them
// back under it: PLANET's words never reach CRATE, whatever the places.
TEST(HandEditedFiles, AShuffledOrShortenedFileRestoresAndSavesByTheMasterWordsName) {
    const std::string shuffled = "PLANETS,PLANS,\r\nPLANET,PLAN,\r\nCRATE,ACT,\r\n";
    for (const std::string& bytes : {shuffled, std::string("PLANET,PLAN,\r\nCRATE,ACT,\r\n")}) {
        const std::string dir = fixture();
        write(dir + "/AB.SCR", bytes);
        GameRun run = play_game(pick(1) + "shot crate\n" + take_letters("CRATE", "CAT") + "key Down\n" + pick(2) +
                                    "shot planet\nkey Q\nkey Y\n",
                                dir);
        ASSERT_EQ(run.exit_code, 0) << bytes;
        EXPECT_EQ(cell_row(run.shots["crate"], 2, 57, 16, 14), " WORDS FOUND: 1 ") << bytes;
        EXPECT_EQ(cell_row(run.shots["crate"], 3, 57, 19, 9), panel_row(1, "ACT")) << bytes;
        EXPECT_EQ(cell_row(run.shots["planet"], 3, 57, 19, 9), panel_row(1, "PLAN")) << bytes;
        const bool all = bytes == shuffled;
        EXPECT_EQ(at(dir, "AB.SCR"),
                  progress_with(dir, {{1, "CRATE,ACT,CAT,"}, {2, "PLANET,PLAN,"}, {3, all ? "PLANETS,PLANS," : "PLANETS,"}}))
            << bytes;
    }
}

// A line of more words than a 16-bit count holds is restored whole and
// played, and saved back whole.
TEST(HandEditedFiles, ALineOfFortyThousandWordsIsRestoredAndSaved) {
    const std::string dir = fixture();
    std::string line = "CRATE,";
    for (int i = 0; i < 40000; ++i) line += "TRACE,";
    write(dir + "/AB.SCR", progress_with(dir, {{1, line}}));
    GameRun run = play_game(pick(1) + "shot restored\n" + take_letters("CRATE", "CAT") + "key Down\nkey Q\nkey Y\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(cell_row(run.shots["restored"], 3, 57, 12, 9), "40000: TRACE");
    EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, line + "CAT,"}}));
}

TEST(PlayerSelection, APlayerWhoseFileHasGoneIsDroppedWithTheOthersWithoutOneAndTheRosterComesAgain) {
    const std::string dir = fixture({"AB", "CD", "EF", "GH"});
    fs::remove(dir + "/CD.SCR");
    fs::remove(dir + "/GH.SCR");
    write(dir + "/LEXATONT.PLR", "ZZ\r\n");  // left by a cut: never read
    GameRun run = run_game("shot main\nkey 2\nwait 10ms\nshot again\nkey 2\nshot chosen\n", dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(at(dir, "LEXATON.PLR"), "AB\r\nEF\r\n");
    EXPECT_FALSE(file_here(dir + "/LEXATONT.PLR"));
    std::vector<Sound> tone = tones_at(run, 200);
    ASSERT_EQ(tone.size(), 7u) << "the title's six and the rebuild's";
    EXPECT_NEAR(tone[6].ms, TICK_MS, 0.01);
    EXPECT_EQ(differing(run.shots["again"], drawn_over(run.shots["main"], [] { roster_listed({"AB", "EF"}); })), 0);
    EXPECT_EQ(tones_at(run, 350).size(), 1u) << "no closing tone for the missing player";
    EXPECT_EQ(differing(run.shots["chosen"], drawn_over(run.shots["main"], [] { name_plate("EF"); })), 0);
    EXPECT_EQ(at(dir, "AB.SCR"), new_progress(dir));
}

// Later, with N, a player whose file has gone ends the puzzle and is left
// on the roster; the current player stays, and so do that player's words.
TEST(PlayerSelection, AMissingFileAfterTheStartEndsThePuzzleButKeepsThePlayerAndTheirWords) {
    const std::string dir = fixture({"AB", "CD"});
    write(dir + "/AB.SCR", progress_with(dir, {{1, "CRATE,TRACE,"}}));
    fs::remove(dir + "/CD.SCR");
    GameRun run = play_game(pick(1) + take_letters("CRATE", "CAT") + "key Down\nshot playing\nkey N\nkey 2\n"
                                "shot ended\nkey C\nshot list\nkey Enter\nshot again\n" +
                                take_letters("CRATE", "ACT") + "key Down\nkey Q\nkey Y\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(at(dir, "LEXATON.PLR"), "AB\r\nCD\r\n") << "no rebuild after the start";
    for (const Sound& s : tones_at(run, 200)) EXPECT_LT(s.ms, TICK_MS / 2) << "no rebuild tone";
    // The puzzle ended: tile row and words-found panel gone.
    const Page& ended = run.shots["ended"];
    for (int x = 66; x <= 357; x += 7) EXPECT_EQ(pixel(ended, x, 150), 0) << x;
    EXPECT_EQ(cell_row(ended, 3, 57, 19, 0), std::string(19, '\xDB'));
    // AB's figures and words: TRACE and CAT (the quiet save) came back.
    EXPECT_EQ(cell_row(run.shots["list"], 3, 57, 21, 2), picker_row("1  : CRATE   ", count_of(dir, 1) + "/2"));
    EXPECT_EQ(cell_row(run.shots["again"], 2, 57, 16, 14), " WORDS FOUND: 2 ");
    EXPECT_EQ(cell_row(run.shots["again"], 3, 57, 19, 9), panel_row(2, "TRACE"));
    EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, "CRATE,CAT,TRACE,ACT,"}}));
}

// A roster file edited by hand: only two or three capitals are players;
// the other records are never shown, never made into file names and never
// lost; of more than eight players the first eight are shown.
TEST(HandEditedFiles, OtherRecordsStayAsTheyAreAndNeverNameAFile) {
    const std::string dir = fixture({"AB", "CD"});
    const std::string odd = "../x\r\nab\r\n\r\nABCD\r\n";
    write(dir + "/LEXATON.PLR", "../x\r\nAB\r\nab\r\n\r\nABCD\r\nCD\r\n");
    write(dir + "/../x.SCR", "kept");
    GameRun run = run_game("shot main\nwait 10ms\nshot list\nkey D\nkey 2\nkey Enter\nkey Y\nkey 1\n", dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(differing(run.shots["list"], drawn_over(run.shots["main"], [] { roster_listed({"AB", "CD"}); })), 0);
    EXPECT_EQ(at(dir, "LEXATON.PLR"), "../x\r\nAB\r\nab\r\n\r\nABCD\r\n");
    EXPECT_FALSE(file_here(dir + "/CD.SCR"));

    // The rebuild at start keeps them too; with no player left the first
    // player is asked for, and joins them.
    fs::remove(dir + "/AB.SCR");
    run = run_game("key 1\nwait 1s\nshot first\ntype qr\nkey Enter\nkey 1\n", dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(at(dir, "LEXATON.PLR"), odd + "QR\r\n");
    EXPECT_EQ(file_bytes(dir + "/../x.SCR"), "kept");

    // Ten players: eight shown, an add refused, the last two kept.
    const std::vector<std::string> ten = {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH", "II", "JJ"};
    const std::string many = fixture(ten);
    run = run_game("shot main\nwait 10ms\nshot list\nkey A\nkey D\nkey 1\nkey Enter\nkey Y\nkey E\n", many);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(differing(run.shots["list"], drawn_over(run.shots["main"], [&] {
                  roster_listed(std::vector<std::string>(ten.begin(), ten.begin() + 8));
              })), 0);
    EXPECT_EQ(tones_at(run, 100).size(), 1u) << "ONLY 8 PLAYERS ALLOWED";
    EXPECT_EQ(at(many, "LEXATON.PLR"), "BB\r\nCC\r\nDD\r\nEE\r\nFF\r\nGG\r\nHH\r\nII\r\nJJ\r\n");
}

// A progress file cut short: what it holds is played and kept, and the
// save writes it whole.
TEST(HandEditedFiles, AShortProgressFileIsPlayedAsFarAsItGoesAndSavedWhole) {
    const std::string dir = fixture();
    write(dir + "/AB.SCR", "CRATE,TRACE,\r\nPLANET,PLAN");
    GameRun run = play_game(pick(1) + "shot restored\n" + take_letters("CRATE", "CAT") + "key Down\nkey Q\nkey Y\n", dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(cell_row(run.shots["restored"], 3, 57, 19, 9), panel_row(1, "TRACE"));
    EXPECT_EQ(at(dir, "AB.SCR"), progress_with(dir, {{1, "CRATE,TRACE,CAT,"}, {2, "PLANET,PLAN"}}));
}

// A save that cannot be written says so in the notice's place, with a
// beep, and the game goes on with the file as it was.
// A save that fails says so and the game goes on; a quit whose save fails
// asks before the words are lost, and N goes back to the puzzle.
TEST(FailedSave, NotSavedAndTheFileWhole) {
    const std::string dir = fixture();
    fs::create_directory(dir + "/LEXATON.TEM");
    GameRun run = play_game(pick(1) + take_letters("CRATE", "CAT") + "key Down\nshot before\n" +
                                "shot-at-wait click\nshot-at-wait failed\n" + pick(2) + "shot after\n" +
                                take_letters("PLANET", "PLANE") + "key Down\nkey Q\nkey Y\nshot asked\n" +
                                "key N\nshot stayed\nkey Q\nkey Y\nkey Y\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(cells_at(run.shots["failed"], 163, 221, 13, 0), "  NOT SAVED  ");
    EXPECT_EQ(at(dir, "AB.SCR"), new_progress(dir));
    EXPECT_EQ(tones_at(run, 800).size(), 3u) << "a beep for each save that failed";
    EXPECT_EQ(notices(run), 0u);
    EXPECT_EQ(cell_row(run.shots["after"], 2, 57, 16, 14), " WORDS FOUND: 0 ") << "the game went on";
    EXPECT_EQ(cell_row(run.shots["stayed"], 2, 57, 16, 14), " WORDS FOUND: 1 ") << "back in the puzzle";
}
