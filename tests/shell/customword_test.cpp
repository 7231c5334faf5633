// The custom word search in the real game: key I, the dialog, the word entry
// and the search on small dictionaries made for each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "shell/customword.h"
#include "tests/support/drawn.h"
#include "tests/support/work_folder.h"
#include "tests/support/scenario.h"
#include "toolkit/ewindc.h"
#include "toolkit/programfont.h"
#include "words/dictionary.h"

namespace {

constexpr double BLIP_MS = 62.5;          // "O0L32C": one 1/32 note at tempo 120
constexpr double BLIP_TONE_MS = 54.6875;  // 7/8 of it sounds
constexpr double BLIP_HZ = 65.41;

std::string dictionary_of(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string file, bad;
    EXPECT_TRUE(dictionary_pack(words, file, bad)) << bad;
    return file;
}

// Every arrangement of `length` different letters of `letters`.
void arrangements(const std::string& letters, size_t length, const std::string& head,
                  std::vector<std::string>& out) {
    if (head.size() == length) {
        out.push_back(head);
        return;
    }
    for (char c : letters)
        if (head.find(c) == std::string::npos) arrangements(letters, length, head + c, out);
}

std::vector<Sound> blips(const GameRun& run) {
    std::vector<Sound> found;
    for (const Sound& s : tones_at(run, BLIP_HZ))
        if (std::fabs(s.ms - BLIP_TONE_MS) < 0.01) found.push_back(s);
    return found;
}

// The rows of the possible-words list as the P command shows them, from
// entry 1: the words after "N  : ", up to the first row without one.
std::vector<std::string> listed_words(const Page& list) {
    std::vector<std::string> words;
    for (int row = 3; row <= 16; ++row) {
        const std::string text = cell_row(list, row, 57, 13, row == 3 ? 2 : 9);
        std::string word = text.substr(5);
        word.erase(word.find_last_not_of(' ') + 1);
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

std::string stats_text(int length, int count) {
    return std::to_string(length) + " LETTER WORDS: " + std::to_string(count);
}

// The statistics line of a length, as long as the text it should be.
std::string stats_line(const Page& page, int length, int count) {
    const int width = static_cast<int>(stats_text(length, count).size());
    return cells_at(page, 454, 266 + 12 * (length - 3), width, 0, 12);
}

// The count the line shows (the last line, below the grey box, aside).
int stats_count(const Page& page, int length) {
    const std::string line = cells_at(page, 454, 266 + 12 * (length - 3), 20, 0, 12);
    return std::atoi(line.substr(line.find(':') + 1).c_str());
}

// Clicks (0.2 tick; the title's tones are shorter) in a row, the first of
// them from from_ms on and before to_ms: the five at the end of a search
// that was stopped or ran out of time, or the clicks of refused words.
std::vector<Sound> ending_clicks(const GameRun& run, double from_ms, double to_ms = 1e12) {
    std::vector<Sound> clicks;
    for (const Sound& s : tones_at(run, 200)) {
        if (std::fabs(s.ms - 0.2 * TICK_MS) > 0.01 || s.start_ms < from_ms) continue;
        if (clicks.empty() && s.start_ms >= to_ms) break;
        if (!clicks.empty() && s.start_ms - clicks.back().start_ms > 2 * TICK_MS) break;
        clicks.push_back(s);
    }
    return clicks;
}

std::string search_script(const std::string& word, const std::string& during = "wait 120s\n",
                          const std::string& in_list = "") {
    return "shot before\nkey I\nkey C\ntype " + word + "\nkey Enter\n" + during +
           "shot done\nkey P\nshot list\n" + in_list + "key Esc\n";
}

}  // namespace

// What a search finds: the words of the dictionary made from the typed
// word's letters, never the typed word itself, with a plural tried at once
// after each new word without an S when the typed word has an S.
TEST(CustomWord, FindsTheWordsOfTheTypedWordAndTheirPlurals) {
    struct Case {
        const char* word;
        std::vector<std::string> dictionary;
        std::set<std::string> found;
    };
    const Case cases[] = {
        // CAT makes CATS the next candidate: the typed word, never looked up
        // or counted. SATS and SCATS would need a second S.
        {"CATS",
         {"ACT", "ACTS", "CAT", "CATS", "SAT", "SATS", "SCAT", "SCATS", "TACO"},
         {"ACT", "ACTS", "CAT", "SAT", "SCAT"}},
        {"STAR",
         {"ART", "ARTS", "RAT", "RATS", "SAT", "STAR", "TAR", "TARS", "TSAR", "TSARS"},
         {"ART", "ARTS", "RAT", "RATS", "SAT", "TAR", "TARS", "TSAR"}},
        // No S in the typed word: no plural is tried.
        {"taco", {"ACT", "ACTS", "CAT", "CATS", "COAT", "COATS", "OAT", "TACO"}, {"ACT", "CAT", "COAT", "OAT"}},
        // Found again and again: counted once, and the 31 seconds still run
        // from its first finding.
        {"ABCD", {"ABC", "ZOO"}, {"ABC"}},
    };
    int plurals = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GameRun run = play_game(search_script(c.word), game_with_players({"AB"}, {{"LEXATON.DIC", dictionary_of(c.dictionary)}}));
        ASSERT_EQ(run.exit_code, 0);
        const std::vector<std::string> order = listed_words(run.shots["list"]);
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), c.found);
        EXPECT_EQ(order.size(), c.found.size()) << "each word once";

        // One blip a new word, in the order found; a plural right behind its
        // word, with no key poll (1 ms) in between.
        const std::vector<Sound> heard = blips(run);
        ASSERT_EQ(heard.size(), order.size());
        const bool has_s = std::string(c.word).find('S') != std::string::npos;
        for (size_t i = 0; i < order.size(); ++i) {
            const std::string& w = order[i];
            if (!has_s || w.find('S') != std::string::npos || !c.found.count(w + "S")) continue;
            const size_t at = std::find(order.begin(), order.end(), w + "S") - order.begin();
            if (at < i) continue;  // drawn by chance before its word
            ++plurals;
            EXPECT_EQ(at, i + 1) << w << "S follows " << w;
            EXPECT_NEAR(heard[i + 1].start_ms - heard[i].start_ms, BLIP_MS, 0.01) << w;
        }
        for (size_t i = 1; i < heard.size(); ++i) EXPECT_GE(heard[i].start_ms - heard[i - 1].start_ms, BLIP_MS - 0.01);

        // Ended by time: the five clicks 30 to 31 seconds after the last new
        // word (the seconds field passes 30), each after a tick.
        const std::vector<Sound> clicks = ending_clicks(run, heard.back().start_ms, heard.back().start_ms + 32000);
        ASSERT_EQ(clicks.size(), 5u);
        const double quiet = clicks[0].start_ms - heard.back().start_ms;
        EXPECT_GE(quiet, 30000);
        EXPECT_LE(quiet, 31000 + TICK_MS + 1);
        for (size_t i = 1; i < clicks.size(); ++i)
            EXPECT_LE(clicks[i].start_ms - clicks[i - 1].start_ms, TICK_MS + 0.2 * TICK_MS + 0.01);

        // The statistics panel counts the words found.
        const Page& done = run.shots["done"];
        for (int length = 3; length <= 8; ++length) {
            const int n = static_cast<int>(std::count_if(order.begin(), order.end(), [&](const std::string& w) {
                return static_cast<int>(w.size()) == length;
            }));
            EXPECT_EQ(stats_line(done, length, n), stats_text(length, n));
        }
        // The puzzle on the typed word: its tiles, an empty words-found
        // panel, and no status line (the strip stays as it was).
        std::string upper = c.word;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (size_t t = 0; t < upper.size(); ++t) EXPECT_NE(pixel(done, 80 + 33 * t + 3, 149), 0) << t;
        EXPECT_EQ(pixel(done, 80 + 33 * upper.size() + 3, 149), 0);
        EXPECT_EQ(pixel(done, 79, 150), 14) << "the highlight on tile 1";
        EXPECT_EQ(cell_row(done, 2, 57, 16, 14), " WORDS FOUND: 0 ");
        EXPECT_TRUE(same_region(done, run.shots["before"], 16, 245, 413, 260));
        EXPECT_EQ(cells_at(done, 180, 199, 8, 14), "        ");
    }
    EXPECT_GT(plurals, 0) << "no plural came after its word: the rule was never seen at work";
}

// The words a search can find, given time, which it counts before it
// starts so that it can stop drawing once it has found them all: every
// arrangement of 3 letters or more of the typed word's letters, each used
// at most as often as it stands there, that the dictionary holds, the typed
// word aside but not its anagrams. A plural after a word without an S
// reaches no word beyond those: that word left the S unused.
TEST(CustomWord, TheWordsThereAreToFindAreThoseWithinTheTypedWordsLetters) {
    const WorkFolder work("words-to-find");
    const std::string file = work.path.string() + "/LEXATON.DIC";
    std::ofstream(file, std::ios::binary)
        << dictionary_of({"ACT", "ACTS", "ART", "ARTS", "CAT", "CATS", "OTTO", "RAT", "RATS", "SAT", "SATS", "SCAT",
                          "SCATS", "STAR", "TACO", "TAR", "TARS", "TOO", "TOOT", "TOT", "TOTS", "TSAR", "TSARS"});
    dictionary_use_file(file);
    struct Case {
        const char* word;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"CATS", {"ACT", "ACTS", "CAT", "SAT", "SCAT"}},                 // SATS and SCATS need two Ss
        {"SCATS", {"ACT", "ACTS", "CAT", "CATS", "SAT", "SATS", "SCAT"}},
        {"STAR", {"ART", "ARTS", "RAT", "RATS", "SAT", "TAR", "TARS", "TSAR"}},  // ARTS, TSAR: anagrams
        {"TOOT", {"OTTO", "TOO", "TOT"}},                                 // two Os, two Ts
        {"TOTS", {"TOT"}},                                                // one O: no TOO, OTTO or TOOT
        {"TACO", {"ACT", "CAT"}},                                         // never the word itself,
        {"OCTA", {"ACT", "CAT", "TACO"}},                                 // ... but its anagram
        {"XYZZY", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(custom_search_words(c.word), c.words) << c.word;
    std::filesystem::remove(file);
    dictionary_close();
    EXPECT_TRUE(custom_search_words("CATS").empty()) << "no dictionary, no word";
    dictionary_use_file("LEXATON.DIC");
}

// During the search the panel shows a question mark a letter, newest on top,
// with the count in its title; words found count in a puzzle on the typed
// word.
TEST(CustomWord, PanelShowsQuestionMarksWhileSearchingAndThePuzzlePlays) {
    const std::string dir = game_with_players({"AB"}, {{"LEXATON.DIC", dictionary_of({"ART", "RAT", "RATS", "TAR", "STAR", "TSAR"})}});
    GameRun run = play_game(search_script("STAR", "wait 5s\nshot searching\nwait 60s\n") +
                               take_letters("STAR", "TAR") + "key Down\nshot played\n" +
                               take_letters("STAR", "STAR") + "key Down\nshot master\n",
                           dir);
    ASSERT_EQ(run.exit_code, 0);
    const std::vector<std::string> order = listed_words(run.shots["list"]);
    ASSERT_EQ(order.size(), 5u);
    const Page& searching = run.shots["searching"];
    EXPECT_EQ(cell_row(searching, 2, 57, 16, 14), " WORDS FOUND: 5 ");
    for (int e = 1; e <= 14; ++e) {
        std::string row;
        if (e <= 5) row = std::to_string(6 - e) + " : " + std::string(order[5 - e].size(), '?');
        row.resize(e <= 5 ? 19 : 11, ' ');
        EXPECT_EQ(cell_row(searching, e + 2, 57, static_cast<int>(row.size()), 9), row) << e;
    }
    // Tiles of the typed word during the search, the word field blank.
    for (int t = 0; t < 4; ++t) EXPECT_NE(pixel(searching, 80 + 33 * t + 3, 149), 0) << t;
    EXPECT_EQ(cells_at(searching, 180, 199, 8, 14), "        ");

    EXPECT_EQ(cell_row(run.shots["played"], 2, 57, 16, 14), " WORDS FOUND: 1 ");
    EXPECT_EQ(cell_row(run.shots["played"], 3, 57, 8, 9), "1 : TAR ");
    EXPECT_EQ(run.shots["master"], run.shots["played"]) << "the typed word itself never counts";
}

// A capital A stops the search at once with the words found so far; a
// small a is dropped like any other key.
TEST(CustomWord, CapitalAStopsTheSearchASmallOneDoesNot) {
    std::vector<std::string> words;
    arrangements("ABCDEFGH", 3, "", words);
    const std::string dictionary = dictionary_of(words);
    for (const char* key : {"A", "a"}) {
        SCOPED_TRACE(key);
        GameRun run = play_game(search_script("ABCDEFGH", std::string("wait 2s\nkey ") + key + "\nwait 120s\n"),
                               game_with_players({"AB"}, {{"LEXATON.DIC", dictionary}}));
        ASSERT_EQ(run.exit_code, 0);
        const std::vector<Sound> heard = blips(run);
        ASSERT_FALSE(heard.empty());
        const std::vector<Sound> clicks =
            ending_clicks(run, heard.front().start_ms, heard.back().start_ms + 32000);
        ASSERT_FALSE(heard.empty());
        ASSERT_EQ(clicks.size(), 5u);
        const double quiet = clicks[0].start_ms - heard.back().start_ms;
        if (std::string(key) == "A") {
            EXPECT_LT(heard.size(), words.size()) << "stopped before all were found";
            EXPECT_LT(quiet, 1000);
            EXPECT_EQ(stats_count(run.shots["done"], 3), static_cast<int>(heard.size()));
        } else {
            // Every one of them found: a generator seeded from the clock before
            // every draw would repeat its candidates for a whole tick and leave
            // many unfound.
            EXPECT_EQ(heard.size(), words.size());
            EXPECT_GE(quiet, 30000);
        }
    }
    // The same once every word has been found and the search only waits:
    // the small a is dropped, the capital A ends it at once.
    for (const char* key : {"A", "a"}) {
        SCOPED_TRACE(std::string("all found, then ") + key);
        GameRun run = play_game(search_script("ABCD", std::string("wait 5s\nkey a\nwait 5s\nkey ") + key + "\nwait 60s\n"),
                                game_with_players({"AB"}, {{"LEXATON.DIC", dictionary_of({"ABC"})}}));
        ASSERT_EQ(run.exit_code, 0);
        const std::vector<Sound> heard = blips(run);
        ASSERT_EQ(heard.size(), 1u);
        const std::vector<Sound> clicks = ending_clicks(run, heard[0].start_ms, heard[0].start_ms + 32000);
        ASSERT_EQ(clicks.size(), 5u);
        const double quiet = clicks[0].start_ms - heard[0].start_ms;
        if (std::string(key) == "A") {
            EXPECT_GT(quiet, 9000);
            EXPECT_LT(quiet, 10100);
        } else {
            EXPECT_GE(quiet, 30000);
            EXPECT_LE(quiet, 31000 + TICK_MS + 1);
        }
    }
}

// Past the 200 words the list has room for it grows; at 1000 the search
// ends by itself, without the clicks of a search that was stopped.
TEST(CustomWord, FoundListGrowsPastTwoHundredAndTheSearchEndsAtAThousand) {
    std::vector<std::string> threes, fours;
    arrangements("ABCDEFGH", 3, "", threes);
    arrangements("ABCDEFGH", 4, "", fours);
    struct Case {
        std::vector<std::string> words;
        int total;
        size_t clicks;
    };
    std::vector<std::string> both = threes;
    both.insert(both.end(), fours.begin(), fours.end());
    for (const Case& c : {Case{threes, 336, 5}, Case{both, 1000, 0}}) {
        SCOPED_TRACE(c.total);
        std::string pages;
        for (int i = 0; i < 100; ++i) pages += "key PgDn\n";
        const std::string script = search_script("ABCDEFGH", "wait 300s\n", pages + "shot end\n");
        GameRun run = play_game(script, game_with_players({"AB"}, {{"LEXATON.DIC", dictionary_of(c.words)}}));
        ASSERT_EQ(run.exit_code, 0);
        EXPECT_EQ(blips(run).size(), static_cast<size_t>(c.total));
        const double last = blips(run).back().start_ms;
        EXPECT_EQ(ending_clicks(run, last, last + 32000).size(), c.clicks);
        const Page& done = run.shots["done"];
        EXPECT_EQ(stats_count(done, 3) + stats_count(done, 4), c.total);
        if (c.total == 336) { EXPECT_EQ(stats_line(done, 3, 336), stats_text(3, 336)); }
        // The possible-words list holds them all: its last page ends with
        // entry number total.
        const std::string number = std::to_string(c.total) + ": ";
        EXPECT_EQ(cell_row(run.shots["end"], 16, 57, static_cast<int>(number.size()), 9), number);
    }
}

// The dialog, every text at its place in its colour. The typed word needs 4
// letters: shorter ones (none at all too) get a click and a new entry. Esc
// there with no puzzle, or E in the dialog, leaves everything as it was;
// with no dictionary a search finds nothing and ends 31 seconds after it
// began.
TEST(CustomWord, ShortWordsAreRefusedEscAndExitLeaveAndNoDictionaryFindsNothing) {
    const std::string dir = game_with_players();
    std::filesystem::remove(dir + "/LEXATON.DIC");
    GameRun run = play_game(
        "shot before\nkey I\nshot dialog\nkey e\nshot exited\n"
        "key i\nkey c\ntype CAT\nkey Enter\nkey Enter\ntype ab\nkey Enter\nkey Esc\nshot left\n"
        "key I\nkey C\ntype ABCD\nkey Enter\nwait 29.9s\nshot still\nwait 1.2s\nshot over\n",
        dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.shots["exited"], run.shots["before"]);
    const Page dialog = drawn_over(run.shots["before"], [] {
        text_window(6, 13, 19, 66, 2, 0, 11);
        font_text("CUSTOM WORD", 185, 61, 0, 2);
        font_text("CUSTOM WORD", 184, 60, 1, 2);
        const std::pair<const char*, int> lines[] = {
            {"1) Type a master key word. ", 100},
            {"    (Must be 4 letters or more)", 115},
            {"2) The program will search the dictionary", 140},
            {"    for other words using the same letters.", 155},
            {"3) This process will take a minute or so,", 175},
            {"    and will end automatically.  You can press", 190},
            {"    the <A>bort key which will stop the search", 205},
            {"    and use the words found up to that point.", 220},
        };
        for (auto [text, y] : lines) font_text(text, 120, y, 4, 1);
        font_text("   <C>ontinue         <E>xit Cancel", 160, 245, 1, 1);
    });
    EXPECT_EQ(differing(run.shots["dialog"], dialog), 0);
    EXPECT_EQ(run.shots["left"], run.shots["before"]);
    const std::vector<Sound> refusals = ending_clicks(run, 0);
    EXPECT_EQ(refusals.size(), 3u);
    EXPECT_EQ(ending_clicks(run, refusals.back().start_ms + 1).size(), 5u) << "the search's ending";
    EXPECT_TRUE(blips(run).empty());
    // Still searching after 29.9 seconds: the set-up's empty panel, no
    // statistics yet; ended after 31.1 with a total of 0.
    const Page& still = run.shots["still"];
    EXPECT_EQ(cell_row(still, 2, 57, 15, 14), " WORDS FOUND: 0");
    EXPECT_EQ(cell_row(still, 3, 57, 4, 9), "    ");
    EXPECT_TRUE(same_region(still, run.shots["before"], 424, 265, 624, 325));
    const Page& over = run.shots["over"];
    EXPECT_EQ(cell_row(over, 3, 57, 4, 9), "1 : ");
    EXPECT_EQ(stats_line(over, 3, 0), stats_text(3, 0));
}

// During a puzzle: E in the dialog and Esc in the word entry leave the
// puzzle as it was, its word and tiles back and playable; a typed word
// then replaces the puzzle, the status line of the chosen word staying.
TEST(CustomWord, EscInTheWordEntryDuringAPuzzleGivesThePuzzleBack) {
    const std::string dir = game_with_players({"AB"}, {{"LEXATON.OV4", master_file({"STAR,ART,RAT,TAR,TSAR,"})},
                                       {"LEXATON.DIC", dictionary_of({"ART", "ARTS", "RAT", "TAR", "TSAR"})}});
    GameRun run = play_game("key C\nkey Enter\nshot start\n" + take_letters("STAR", "RA") +
                               "shot taken\nkey I\nkey E\nshot exited\n"
                               "key I\nkey C\ntype ARTS\nkey Esc\nshot back\n" +
                               take_letters("STAR", "RAT") + "key Down\nshot found\n" +
                               "key i\nkey c\ntype arts\nkey Enter\nwait 60s\nshot custom\n",
                           dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.shots["exited"], run.shots["taken"]);
    const Page& back = run.shots["back"];
    EXPECT_TRUE(same_region(back, run.shots["start"], 66, 143, 357, 168)) << "every tile back, tile 1 lit";
    EXPECT_TRUE(same_region(back, run.shots["start"], 424, 0, 639, 349)) << "the panels as they were";
    EXPECT_EQ(cells_at(back, 180, 199, 8, 14), "        ");
    const Page& found = run.shots["found"];
    EXPECT_EQ(cell_row(found, 2, 57, 16, 14), " WORDS FOUND: 1 ");
    EXPECT_EQ(cell_row(found, 3, 57, 8, 9), "1 : RAT ");

    const Page& custom = run.shots["custom"];
    EXPECT_EQ(cells_at(custom, 25, 245, 10, 14), "<Spacebar>");
    EXPECT_EQ(cell_row(custom, 2, 57, 16, 14), " WORDS FOUND: 0 ");
    EXPECT_FALSE(same_region(custom, found, 66, 143, 357, 168)) << "the tiles of ARTS";
    EXPECT_EQ(blips(run).size(), 4u) << "ART, RAT, TAR and TSAR; ARTS is the typed word";
}

// Quitting during a puzzle on a typed word saves nothing, even when the typed
// word is one of the master words and a word was found in it.
TEST(CustomWord, QuitDuringAPuzzleOnATypedWordSavesNothing) {
    const std::string dir = game_with_players({"AB"}, {{"LEXATON.OV4", master_file({"STAR,ART,RAT,TAR,"})},
                                                       {"LEXATON.DIC", dictionary_of({"ART", "RAT", "TAR"})}});
    const std::string progress = file_bytes(dir + "/AB.SCR");
    ASSERT_EQ(progress.substr(0, 7), "STAR,\r\n");
    GameRun run = play_game(search_script("STAR", "wait 60s\n") + take_letters("STAR", "RAT") +
                                "key Down\nshot found\nkey Q\nkey Y\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(cell_row(run.shots["found"], 3, 57, 8, 9), "1 : RAT ");
    EXPECT_EQ(file_bytes(dir + "/AB.SCR"), progress);
}

// A search started during a puzzle on a master word saves that puzzle's new
// words first (with the notice), as choosing another word does.
TEST(CustomWord, ASearchDuringAPuzzleSavesItsWordsFirst) {
    const std::string dir = game_with_players({"AB"}, {{"LEXATON.OV4", master_file({"STAR,ART,RAT,TAR,"})},
                                                       {"LEXATON.DIC", dictionary_of({"ART", "RAT", "TAR"})}});
    const std::string progress = file_bytes(dir + "/AB.SCR");
    GameRun run = play_game("key C\nkey Enter\n" + take_letters("STAR", "RAT") +
                                "key Down\nkey I\nkey C\ntype TARS\nshot-at-wait saved\nkey Enter\nwait 60s\n",
                            dir);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(cells_at(run.shots["saved"], 163, 221, 13, 0), " WORDS SAVED ");
    std::string want = progress;
    want.replace(0, 7, "STAR,RAT,\r\n");
    EXPECT_EQ(file_bytes(dir + "/AB.SCR"), want);
}
