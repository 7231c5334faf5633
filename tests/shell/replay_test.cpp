// Replays of whole games: each script of tests/replays (NAME.script) is
// played on a fresh copy of the game folder, twice, and everything it left
// is compared byte for byte, between the two runs and with what was
// recorded in tests/replays/NAME/: every shot the script took (NAME.png,
// compared pixel for pixel), sound.log, printer.txt, and the game folder
// after the run (folder.txt: every file's name, and its size and a hash of
// its bytes unless it is as the build made it; the player files also whole
// under folder/; an edited dictionary also as the words it gained and lost,
// dictionary.txt). After a deliberate
// change of what a replay shows or writes, rewrite the records with
//
//   LEXATON_REFRESH_REPLAYS=1 build/test/tests/test_shell --gtest_filter='Replay.*'
//
// and look at what changed (git diff) before committing it.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"
#include "tests/support/scenario.h"
#include "tests/words/dictionary_reader.h"

namespace fs = std::filesystem;

namespace {

const fs::path REPLAYS = fs::path(LEXATON_TEST_DIR) / "replays";

std::vector<std::string> replay_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(REPLAYS))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The player's own files, recorded whole so that a change shows in a diff.
bool player_file(const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string type = dot == std::string::npos ? "" : name.substr(dot);
    return type == ".SCR" || type == ".PLR";
}

uint64_t fnv1a(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Every file of the folder, one a line: its name and "as built" when it
// holds what the build put into the game folder, else its size and hash.
std::string folder_listing(const std::string& dir) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = file_bytes(entry.path().string());
        const fs::path built = fs::path(LEXATON_GAME_DIR) / name;
        if (entry.is_regular_file() && fs::is_regular_file(built) && file_bytes(built.string()) == bytes) {
            lines.push_back(name + " as built");
            continue;
        }
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016" PRIx64, fnv1a(bytes));
        lines.push_back(name + " " + std::to_string(bytes.size()) + " " + hash +
                        (entry.is_regular_file() ? "" : " (not a file)"));
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The dictionary a run left, against the one the build made: a line "+WORD"
// for every word it gained and "-WORD" for every word it lost, in order;
// empty when it is as built or gone.
std::string dictionary_changes(const std::string& dir) {
    const fs::path path = fs::path(dir) / "LEXATON.DIC";
    if (!fs::is_regular_file(path)) return "";
    const std::string bytes = file_bytes(path.string());
    const std::string built = file_bytes((fs::path(LEXATON_GAME_DIR) / "LEXATON.DIC").string());
    if (bytes == built) return "";
    const DictionaryImage now = read_dictionary_strictly(bytes), then = read_dictionary_strictly(built);
    if (!now.fault.empty()) return "unreadable: " + now.fault + "\n";
    const std::vector<std::string> a = then.words(), b = now.words();
    std::vector<std::string> lines;
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(lines));
    for (std::string& word : lines) word = "+" + word;
    std::vector<std::string> lost;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
    for (const std::string& word : lost) lines.push_back("-" + word);
    std::sort(lines.begin(), lines.end(), [](const std::string& x, const std::string& y) {
        return x.substr(1) < y.substr(1);
    });
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text.empty() ? "the same words, stored otherwise\n" : text;
}

// What a run left: file name (relative to the record) -> bytes. Shots go
// in as their RGB pixels, the rest as written.
using Record = std::map<std::string, std::string>;

bool png_pixels(const fs::path& path, std::string& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), '\0');
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

Record left_by(const GameRun& run) {
    Record record;
    for (const auto& entry : fs::directory_iterator(run.out)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png") {
            std::string rgb;
            record[name] = png_pixels(entry.path(), rgb) ? rgb : "(unreadable picture)";
        } else if (name == "sound.log" || name == "printer.txt") {
            record[name] = file_bytes(entry.path().string());
        }
    }
    record["folder.txt"] = folder_listing(run.dir);
    if (const std::string changes = dictionary_changes(run.dir); !changes.empty()) record["dictionary.txt"] = changes;
    for (const auto& entry : fs::directory_iterator(run.dir))
        if (player_file(entry.path().filename().string()))
            record["folder/" + entry.path().filename().string()] = file_bytes(entry.path().string());
    return record;
}

Record recorded(const fs::path& dir) {
    Record record;
    if (!fs::is_directory(dir)) return record;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), dir).generic_string();
        if (entry.path().extension() == ".png") {
            std::string rgb;
            record[name] = png_pixels(entry.path(), rgb) ? rgb : "(unreadable picture)";
        } else {
            record[name] = file_bytes(entry.path().string());
        }
    }
    return record;
}

// The first line where two texts differ, for the failure message.
std::string first_difference(const std::string& want, const std::string& got) {
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    auto line_at = [](const std::string& text, size_t i) {
        const size_t start = text.rfind('\n', i == 0 ? 0 : i - 1);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    return "byte " + std::to_string(at) + ": recorded \"" + line_at(want, at) + "\", played \"" + line_at(got, at) +
           "\"";
}

void rewrite(const fs::path& dir, const GameRun& run) {
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    for (const auto& entry : fs::directory_iterator(run.out)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" || name == "sound.log" || name == "printer.txt")
            fs::copy_file(entry.path(), dir / name);
    }
    std::ofstream(dir / "folder.txt", std::ios::binary) << folder_listing(run.dir);
    if (const std::string changes = dictionary_changes(run.dir); !changes.empty())
        std::ofstream(dir / "dictionary.txt", std::ios::binary) << changes;
    for (const auto& entry : fs::directory_iterator(run.dir))
        if (player_file(entry.path().filename().string())) fs::copy_file(entry.path(), dir / "folder" / entry.path().filename());
}

void play_and_compare(const std::string& name) {
    const std::string script = file_bytes((REPLAYS / (name + ".script")).string());
    ASSERT_FALSE(script.empty());
    const GameRun first = run_game(script), second = run_game(script);
    ASSERT_EQ(first.exit_code, 0) << first.output;
    ASSERT_EQ(second.exit_code, 0) << second.output;
    const Record played = left_by(first);
    EXPECT_TRUE(played == left_by(second)) << "two runs of one script differ";

    const fs::path dir = REPLAYS / name;
    const char* refresh = std::getenv("LEXATON_REFRESH_REPLAYS");
    if (refresh != nullptr && std::string(refresh) == "1") {
        rewrite(dir, first);
        std::printf("rewrote %s\n", dir.c_str());
        return;
    }
    const Record want = recorded(dir);
    ASSERT_FALSE(want.empty()) << "nothing recorded in " << dir << "; LEXATON_REFRESH_REPLAYS=1 records it";
    for (const auto& [file, bytes] : want) {
        const auto got = played.find(file);
        if (got == played.end()) {
            ADD_FAILURE() << file << " is recorded but the replay left none";
            continue;
        }
        if (file.size() > 4 && file.substr(file.size() - 4) == ".png")
            EXPECT_TRUE(got->second == bytes) << file << " differs from the recorded screen";
        else
            EXPECT_TRUE(got->second == bytes) << file << " differs at " << first_difference(bytes, got->second);
    }
    for (const auto& [file, bytes] : played)
        EXPECT_TRUE(want.count(file)) << "the replay left " << file << ", which is not recorded";
}

TEST(Replay, EveryScriptPlaysAsRecordedAndTheSameTwice) {
    const std::vector<std::string> names = replay_names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        play_and_compare(name);
    }
}

}  // namespace
