// The dictionary dialogs in the real game (key D): the menu, the add and
// delete screens and their word loop, on small dictionaries; LEXATON.DIC is
// checked with the tests' own reader after every table.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/services.h"
#include "tests/support/drawn.h"
#include "tests/support/scenario.h"
#include "tests/words/dictionary_reader.h"
#include "toolkit/ewindc.h"
#include "toolkit/programfont.h"
#include "words/dictionary.h"

namespace fs = std::filesystem;

namespace {

constexpr double LOOK_UP_HZ = 100, REFUSED_HZ = 300;

const std::vector<std::string> START_WORDS = {"ANT", "BEE", "CAT", "DOG"};

std::string packed(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    std::string file, bad;
    EXPECT_TRUE(dictionary_pack(words, file, bad)) << bad;
    return file;
}

// The words of the dictionary in the folder, read by the tests' own reader,
// which must find the file sound.
std::vector<std::string> dictionary_words(const std::string& dir) {
    const DictionaryImage image = read_dictionary_strictly(file_bytes(dir + "/LEXATON.DIC"));
    EXPECT_EQ(image.fault, "");
    return image.words();
}

// The message line, cell row 18: the text from the column in fg, and every
// pixel of its cells either fg or bg.
bool message_shows(const Page& page, int column, const std::string& text, int fg, int bg) {
    if (cell_row(page, 18, column, static_cast<int>(text.size()), fg) != text) return false;
    for (int y = 14 * 17; y < 14 * 18; ++y)
        for (int x = 8 * (column - 1); x < 8 * (column - 1 + static_cast<int>(text.size())); ++x)
            if (pixel(page, x, y) != fg && pixel(page, x, y) != bg) return false;
    return true;
}

// The window's interior on row 18, columns 16-64, all in its cyan: no
// message left behind.
bool message_line_clear(const Page& page) {
    for (int y = 14 * 17; y < 14 * 18; ++y)
        for (int x = 8 * 15; x < 8 * 64; ++x)
            if (pixel(page, x, y) != 11) return false;
    return true;
}

void window() {
    text_window(6, 16, 18, 64, 2, 0, 11);
}

struct Text {
    const char* text;
    int x, y, colour, size;
};

void texts(std::initializer_list<Text> list) {
    for (const Text& t : list) font_text(t.text, t.x, t.y, t.colour, t.size);
}

std::vector<Sound> tones_of(const GameRun& run, double frequency, double ticks) {
    std::vector<Sound> found;
    for (const Sound& s : tones_at(run, frequency))
        if (std::fabs(s.ms - ticks * TICK_MS) < 0.01) found.push_back(s);
    return found;
}

}  // namespace

// The menu and both screens, every text at its place in its colour, and the
// main screen back when the dialog closes (E in the menu, an empty word).
TEST(DictionaryDialog, MenuAndScreensAsDrawnAndTheMainScreenBackAfter) {
    const std::string dir = game_with_players({"AB"}, {{"LEXATON.DIC", packed(START_WORDS)}});
    GameRun run = play_game(
        "shot before\nkey D\nshot menu\nkey E\nshot exit\n"
        "key d\nkey a\nshot add\nkey Enter\nshot closed\n"
        "key D\nkey d\nshot delete\nkey Esc\nshot closed2\n",
        dir);
    ASSERT_EQ(run.exit_code, 0);
    const Page& before = run.shots["before"];
    const Page menu = drawn_over(before, [] {
        window();
        texts({{"ADD OR DELETE", 164, 60, 1, 2},
               {"(Select Option)", 247, 98, 0, 1},
               {"< A >dd Words to Dictionary", 170, 155, 4, 1},
               {"< D >elete Words from Dictionary", 170, 180, 4, 1},
               {"< E >xit ", 170, 205, 4, 1}});
    });
    EXPECT_EQ(differing(run.shots["menu"], menu), 0);
    // The window: a double frame round rows 6-18, columns 16-64.
    EXPECT_EQ(cell_row(run.shots["menu"], 5, 15, 3, 0), "\xC9\xCD\xCD");
    EXPECT_EQ(cell_row(run.shots["menu"], 19, 63, 3, 0), "\xCD\xCD\xBC");

    // Each screen replaces the menu; the word field (15 places, black on
    // white at (253, 221), its cursor blinking) is left out of the likeness.
    const Page add = drawn_over(before, [] {
        window();
        texts({{"  ADD WORDS", 186, 91, 0, 2},
               {"  ADD WORDS", 184, 90, 4, 2},
               {"Type in word to add to the dictionary.", 160, 150, 1, 1},
               {"When finished adding words to the", 160, 165, 1, 1},
               {"dictionary, press the <Enter> key", 160, 180, 1, 1},
               {"without entering a new word.", 160, 195, 1, 1}});
    });
    const Page del = drawn_over(before, [] {
        window();
        texts({{" DELETE WORDS", 176, 91, 0, 2},
               {" DELETE WORDS", 174, 90, 4, 2},
               {"   Type in the word to delete from", 160, 150, 1, 1},
               {"   the master dictionary.  When", 160, 165, 1, 1},
               {"   finished, press <Enter> without", 160, 180, 1, 1},
               {"   entering a new word.", 160, 195, 1, 1}});
    });
    for (auto [shot, expected] : {std::pair{"add", &add}, std::pair{"delete", &del}}) {
        const Page& page = run.shots[shot];
        EXPECT_EQ(differing(page, *expected, 253, 221, 253 + 15 * 8 - 1, 234), 0) << shot;
        int white = 0;
        for (int y = 221; y < 235; ++y)
            for (int x = 253; x < 253 + 15 * 8; ++x) white += pixel(page, x, y) == 15;
        EXPECT_GT(white, 15 * 8 * 14 - 8 * 3) << shot << ": the field, its cursor aside";
    }
    for (const char* shot : {"exit", "closed", "closed2"}) EXPECT_TRUE(run.shots[shot] == before) << shot;
    EXPECT_EQ(dictionary_words(dir), START_WORDS);
}

// The word loop of both screens: its refusals, look-ups, questions and
// answers, with their tones and messages, and the words in capitals in the
// file after both tables.
TEST(DictionaryDialog, AddAndDeleteWordsWithEveryMessageAndTone) {
    struct Step {
        std::string keys;         // typed into the field, then Enter (or the key given)
        std::string message;      // on the message line during its wait ("" none)
        int column;
        std::string answer;       // to the question, "" when none is asked
        std::string question;
        double tone_hz;           // the tone before the message, 0 none
    };
    const std::string short_text = "Must be at least three letters long", long_text = "Must be 8 letters or less";
    const std::vector<Step> add_steps = {
        {"ab", short_text, 23, "", "", REFUSED_HZ},
        {"ABCDEFGHI", long_text, 23, "", "", REFUSED_HZ},
        {"abcdefghijklmno", long_text, 23, "", "", REFUSED_HZ},
        {"cat", "CAT  is already in dictionary", 23, "", "", LOOK_UP_HZ},
        {"emu", "", 0, "n", "Add  EMU  to dictionary ? (Y/N)", LOOK_UP_HZ},
        {"emu", "ADDED", 35, "y", "Add  EMU  to dictionary ? (Y/N)", LOOK_UP_HZ},
        {"  Emu", "EMU  is already in dictionary", 23, "", "", LOOK_UP_HZ},
        {"abcdefgh", "ADDED", 35, "Y", "Add  ABCDEFGH  to dictionary ? (Y/N)", LOOK_UP_HZ},
        {"owl|Esc", "ADDED", 35, "Y", "Add  OWL  to dictionary ? (Y/N)", LOOK_UP_HZ},
    };
    const std::vector<Step> delete_steps = {
        {"zzz", "ZZZ  is not found in dictionary", 23, "", "", LOOK_UP_HZ},
        {"bee", "", 0, "N", "Delete  BEE  from dictionary ? (Y/N)", LOOK_UP_HZ},
        {"Bee", "DELETED", 35, "y", "Delete  BEE  from dictionary ? (Y/N)", LOOK_UP_HZ},
        {"abcdefgh", "DELETED", 35, "Y", "Delete  ABCDEFGH  from dictionary ? (Y/N)", LOOK_UP_HZ},
        {"ant", "DELETED", 35, "Y", "Delete  ANT  from dictionary ? (Y/N)", LOOK_UP_HZ},
        {"bee", "BEE  is not found in dictionary", 23, "", "", LOOK_UP_HZ},
    };
    const std::string dir = game_with_players({"AB"}, {{"LEXATON.DIC", packed(START_WORDS)}});
    for (const auto& [menu_key, steps, end] :
         {std::tuple{"A", &add_steps, "Enter"}, std::tuple{"D", &delete_steps, "Esc"}}) {
        SCOPED_TRACE(menu_key);
        std::string script = std::string("shot before\nkey D\nkey ") + menu_key + "\n";
        for (size_t i = 0; i < steps->size(); ++i) {
            const Step& s = (*steps)[i];
            const std::string n = std::to_string(i);
            const size_t bar = s.keys.find('|');
            script += "type " + s.keys.substr(0, bar) + "\n";
            // A tone comes first, then the message and its wait.
            if (!s.answer.empty()) {
                script += "key " + (bar == std::string::npos ? std::string("Enter") : s.keys.substr(bar + 1)) +
                          "\nshot question" + n + "\n";
                if (!s.message.empty()) script += "shot-at-wait message" + n + "\n";
                script += "key " + s.answer + "\nshot after" + n + "\n";
            } else {
                script += "shot-at-wait tone" + n + "\nshot-at-wait message" + n + "\nkey Enter\nshot after" + n + "\n";
            }
        }
        script += std::string("key ") + end + "\nshot closed\n";
        GameRun run = play_game(script, dir);
        ASSERT_EQ(run.exit_code, 0);
        for (size_t i = 0; i < steps->size(); ++i) {
            const Step& s = (*steps)[i];
            const std::string n = std::to_string(i);
            SCOPED_TRACE(s.keys);
            if (!s.question.empty()) {
                EXPECT_TRUE(message_shows(run.shots["question" + n], 23, s.question, 4, 11));
            }
            if (!s.message.empty()) {
                EXPECT_TRUE(message_shows(run.shots["message" + n], s.column, s.message, 15, 1));
            }
            EXPECT_TRUE(message_line_clear(run.shots["after" + n])) << "wiped";
        }
        EXPECT_TRUE(run.shots["closed"] == run.shots["before"]);
        // A low tone for each refusal, the look-up tone for every word of an
        // accepted length.
        size_t refused = 0, looked_up = 0;
        for (const Step& s : *steps) (s.tone_hz == REFUSED_HZ ? refused : looked_up) += 1;
        EXPECT_EQ(tones_of(run, REFUSED_HZ, 0.5).size(), refused);
        EXPECT_EQ(tones_of(run, LOOK_UP_HZ, 0.2).size(), looked_up);
    }
    EXPECT_EQ(dictionary_words(dir), (std::vector<std::string>{"CAT", "DOG", "EMU", "OWL"}));
}

// N changes nothing, not a byte, and the file is not even written anew; a
// word added during a puzzle is found by the dialog's own look-up and at
// once by the puzzle, which goes on as it was.
TEST(DictionaryDialog, NoLeavesTheFileAloneAndAnAddedWordCountsInThePuzzle) {
    const std::string bytes = packed({"ART", "RAT", "TAR"});
    std::string dir = game_with_players({"AB"}, {{"LEXATON.DIC", bytes}});
    const auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(stat((dir + "/LEXATON.DIC").c_str(), &st), 0);
        return st.st_ino;
    };
    const auto before = inode();
    GameRun no = play_game("key D\nkey A\ntype rats\nkey Enter\nkey N\nkey Enter\n", dir);
    ASSERT_EQ(no.exit_code, 0);
    EXPECT_EQ(file_bytes(dir + "/LEXATON.DIC"), bytes);
    EXPECT_EQ(inode(), before);

    dir = game_with_players({"AB"}, {{"LEXATON.OV4", master_file({"STAR,ART,RAT,TAR,"})}, {"LEXATON.DIC", bytes}});
    GameRun yes = play_game("key C\nkey Enter\nshot puzzle\nkey D\nkey A\ntype rats\nkey Enter\nkey Y\n"
                           "type RATS\nshot-at-wait tone\nshot-at-wait present\nkey Enter\nkey Enter\nshot back\n" +
                               take_letters("STAR", "RATS") + "key Down\nshot found\n",
                           dir);
    ASSERT_EQ(yes.exit_code, 0);
    EXPECT_TRUE(message_shows(yes.shots["present"], 23, "RATS  is already in dictionary", 15, 1));
    EXPECT_EQ(yes.shots["back"], yes.shots["puzzle"]) << "the puzzle's screen as it was";
    EXPECT_EQ(cell_row(yes.shots["found"], 2, 57, 16, 14), " WORDS FOUND: 1 ");
    EXPECT_EQ(cell_row(yes.shots["found"], 3, 57, 9, 9), "1 : RATS ");
    EXPECT_EQ(dictionary_words(dir), (std::vector<std::string>{"ART", "RAT", "RATS", "TAR"}));
}

// A confirmed request that fails says why on the message line, in the
// message colours, and is wiped; the game goes on and the file is as it was
// (or still missing). The disk fills up in the runner through a file-size
// limit, which the game's copy of a dictionary larger than it reaches.
TEST(DictionaryDialog, AFailedAddOrDeleteSaysWhyAndTheGameGoesOn) {
    std::string large = packed(START_WORDS);
    const std::string empty_record = std::string(127, '\0') + " ";
    while (large.size() < 300000) large += empty_record;
    constexpr rlim_t LIMIT = 256000;  // above a shot's 224 000 bytes
    ASSERT_GT(large.size(), LIMIT);
    struct Case {
        const char* name;
        std::string bytes;  // "" for no dictionary
        bool read_only, limited;
        const char* menu_key;
        const char* word;
        std::string message;
    };
    const Case cases[] = {
        {"read-only add", packed(START_WORDS), true, false, "A", "emu", "NOT ADDED: DICTIONARY IS READ-ONLY"},
        {"read-only delete", packed(START_WORDS), true, false, "D", "cat", "NOT DELETED: DICTIONARY IS READ-ONLY"},
        {"disk full add", large, false, true, "A", "emu", "NOT ADDED: DISK FULL"},
        {"disk full delete", large, false, true, "D", "dog", "NOT DELETED: DISK FULL"},
        {"no dictionary", "", false, false, "A", "emu", "NOT ADDED: NO DICTIONARY FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = game_with_players();
        const std::string file = dir + "/LEXATON.DIC";
        if (c.bytes.empty()) {
            fs::remove(file);
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        }
        if (c.read_only) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string script = std::string("key D\nkey ") + c.menu_key + "\ntype " + c.word +
                                   "\nkey Enter\nshot-at-wait failed\nkey Y\nshot after\ntype " + c.word +
                                   "\nkey Enter\nshot again\nkey N\nkey Enter\nshot end\n";
        rlimit limit{}, before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        limit = before;
        const auto old_handler = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        if (c.limited) {
            limit.rlim_cur = LIMIT;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        GameRun run = play_game(script, dir);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        signal(SIGXFSZ, old_handler);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_TRUE(message_shows(run.shots["failed"], 23, c.message, 15, 1));
        EXPECT_TRUE(message_line_clear(run.shots["after"]));
        // The word is still absent, or still there: the same word asks the
        // same question again.
        std::string word = c.word;
        for (char& ch : word) ch = static_cast<char>(ch - 'a' + 'A');
        const std::string question = std::string(c.menu_key) == "A" ? "Add  " + word + "  to dictionary ? (Y/N)"
                                                                    : "Delete  " + word + "  from dictionary ? (Y/N)";
        EXPECT_TRUE(message_shows(run.shots["again"], 23, question, 4, 11));
        if (c.bytes.empty()) {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(file_bytes(file), c.bytes);
        }
        EXPECT_FALSE(fs::exists(dir + "/LEXATOND.TEM"));
        EXPECT_EQ(cells_at(run.shots["end"], 180, 199, 5, 14), "     ") << "the main screen again";
        if (c.read_only) fs::permissions(file, fs::perms::owner_all);
    }
}

// A dictionary that is there but may not be read is not taken for one
// without the word: deleting says why. (Adding says it at the add; the
// broken-files scenarios have that.) The superuser reads any file, so the
// game plays here without that power.
TEST(DictionaryDialog, AnUnreadableDictionarySaysSoInsteadOfAWordNotFound) {
    const std::string prefix = bound_by_file_modes();
    if (prefix == "-") GTEST_SKIP() << "running as root, which here cannot give up reading files whatever their mode";
    const std::string dir = game_with_players();
    const std::string file = dir + "/LEXATON.DIC";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << packed(START_WORDS);
    fs::permissions(file, fs::perms::none);
    // The first wait after the word is the look-up's tone, the second the message's.
    GameRun run = run_game_bounded("key 1\nkey D\nkey D\ntype cat\nshot-at-wait tone\nshot-at-wait failed\n"
                                   "key Enter\nkey Enter\nkey Q\nkey Y\n",
                                   dir, 60, 2048, prefix);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(message_shows(run.shots["failed"], 23, "NOT DELETED: DICTIONARY NOT READABLE", 15, 1));
    EXPECT_EQ(file_bytes(file), packed(START_WORDS));
}

namespace {

std::string record_of(const std::vector<std::string>& words) {
    std::string record;
    EXPECT_TRUE(dictionary_encode(words, record));
    return record;
}

// Eight-letter words of one letter after `lead`: nine bytes an item.
std::vector<std::string> filler(const std::string& lead, char from, int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(lead + std::string(8 - lead.size(), static_cast<char>(from + i)));
    return words;
}

}  // namespace

// The runner cuts the game before each of the file operations of four
// changes in a row: adds that split record 1 and the last record, an add
// inside a record and a delete. After every cut the file is sound and holds
// exactly the words of the changes made so far, as the game's own look-ups
// find too: no word lost, none made up. A game started after a cut makes
// its next change as if there had been none.
TEST(DictionaryDialog, NoCutAtAnyFileOperationLosesOrInventsAWord) {
    std::vector<std::string> first{"\x01"};
    for (const auto& w : filler("", 'B', 13)) first.push_back(w);  // 2 + 13 x 9 = 119 bytes
    const std::vector<std::vector<std::string>> records = {
        first, {"OAAA", "OBBB"}, {"PAAA", "PBBB"}, {"QAAA"}, filler("Z", 'A', 14)};  // the last: 126 bytes
    std::string bytes;
    for (const auto& r : records) bytes += record_of(r);
    std::set<std::string> state;
    for (const auto& r : records) state.insert(r.begin() + (r[0] == "\x01" ? 1 : 0), r.end());
    // The words after each change, and the changes as the dialog makes them.
    std::vector<std::set<std::string>> states{state};
    for (const char* w : {"AAAAAAAA", "ZZZZ", "OCCC"}) {
        state.insert(w);
        states.push_back(state);
    }
    state.erase("PAAA");
    states.push_back(state);
    const std::string script =
        "key D\nkey A\ntype aaaaaaaa\nkey Enter\nkey Y\ntype zzzz\nkey Enter\nkey Y\n"
        "type occc\nkey Enter\nkey Y\nkey Enter\nkey D\nkey D\ntype paaa\nkey Enter\nkey Y\nkey Enter\n";

    // The whole run, uncut: the splits happened, and how many operations
    // the sweep has to cover.
    std::string dir = game_with_players({"AB"}, {{"LEXATON.DIC", bytes}});
    GameRun whole = run_game("key 1\n" + script, dir, "2026-01-01 09:00:00", "--count-file-ops");
    ASSERT_EQ(whole.exit_code, 0);
    const DictionaryImage done = read_dictionary_strictly(file_bytes(dir + "/LEXATON.DIC"));
    ASSERT_EQ(done.fault, "");
    ASSERT_EQ(done.records.size(), records.size() + 2) << "two splits";
    EXPECT_EQ(std::set<std::string>(done.records[0].begin(), done.records[0].end()).count("AAAAAAAA"), 1u);
    const size_t counted = whole.output.find(" file operations");
    ASSERT_NE(counted, std::string::npos) << whole.output;
    const int operations = std::atoi(whole.output.substr(whole.output.rfind(' ', counted - 1)).c_str());
    ASSERT_GE(operations, 4 * 3) << "each change is written, synced and renamed at least";

    std::set<std::string> all;
    for (const auto& s : states) all.insert(s.begin(), s.end());
    size_t reached = 0;
    std::set<size_t> seen;
    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE("cut before file operation " + std::to_string(n));
        dir = game_with_players({"AB"}, {{"LEXATON.DIC", bytes}});
        GameRun cut = run_game("key 1\n" + script, dir, "2026-01-01 09:00:00", "--crash-at " + std::to_string(n));
        ASSERT_EQ(cut.exit_code, 137) << cut.output;
        const DictionaryImage image = read_dictionary_strictly(file_bytes(dir + "/LEXATON.DIC"));
        ASSERT_EQ(image.fault, "");
        const std::vector<std::string> words = image.words();
        const std::set<std::string> now(words.begin(), words.end());
        const size_t k = std::find(states.begin(), states.end(), now) - states.begin();
        ASSERT_LT(k, states.size()) << "the words are those of no moment of the run";
        EXPECT_GE(k, reached) << "a change undone by a later cut";
        reached = k;
        seen.insert(k);
        // The game's own look-ups agree.
        dictionary_use_file(dir + "/LEXATON.DIC");
        for (const std::string& w : all) {
            int16_t code = 0;
            DICTIONARY(w, code);
            EXPECT_EQ(code, now.count(w) ? -1 : 0) << w;
        }
        dictionary_use_file("LEXATON.DIC");
        // A cut inside a change may leave its copy behind; the next game
        // writes over it.
        if (fs::exists(dir + "/LEXATOND.TEM")) {
            GameRun next = play_game("key D\nkey A\ntype mmm\nkey Enter\nkey Y\nkey Enter\n", dir);
            ASSERT_EQ(next.exit_code, 0);
            std::set<std::string> after = now;
            after.insert("MMM");
            const std::vector<std::string> again = dictionary_words(dir);
            EXPECT_EQ(std::set<std::string>(again.begin(), again.end()), after);
            EXPECT_FALSE(fs::exists(dir + "/LEXATOND.TEM"));
        }
    }
    EXPECT_EQ(seen.size(), states.size()) << "some cut fell after each change and before the next";
}
