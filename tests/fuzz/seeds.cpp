// Large seeds for the fuzz targets, made at build time rather than kept in
// the repository: the game's own files as built, and inputs that reach the
// limits of their formats (a progress line of more words than 16 bits
// count, a dictionary of more records than 16 bits number, a text longer
// than the viewer reads, a script as long as a whole game).
//
//   fuzz_seeds GAME_DIR SCRIPT OUT_DIR
//
// Each seed goes to OUT_DIR/NAME/, NAME the fuzz target's short name.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

bool failed = false;

std::string whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", path.c_str());
        failed = true;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void seed(const fs::path& out, const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(out / target);
    std::ofstream file(out / target / name, std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (out / target / name).c_str());
        failed = true;
    }
}

// A record of one whole word: the word, its comma, zero bytes to 128.
std::string one_word_record(const std::string& word) {
    std::string record = word + ",";
    record.resize(128, '\0');
    return record;
}

// The nth word of five letters in ascending order (AAAAA, AAAAB, ...).
std::string counted_word(int n) {
    std::string word(5, 'A');
    for (int i = 4; i >= 0; --i, n /= 26) word[static_cast<size_t>(i)] = static_cast<char>('A' + n % 26);
    return word;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_seeds GAME_DIR SCRIPT OUT_DIR\n");
        return 2;
    }
    const fs::path game = argv[1], script = argv[2], out = argv[3];

    // The dictionary target: its first byte picks the requests (0: the file
    // as it is follows).
    seed(out, "dictionary", "game", std::string(1, '\x05') + whole(game / "LEXATON.DIC"));
    std::string many = std::string(1, '\x00') + one_word_record("\x01");
    for (int n = 0; n < 40000; ++n) many += one_word_record(counted_word(n));
    seed(out, "dictionary", "forty-thousand-records", many);

    seed(out, "dictionary_record", "game", whole(game / "LEXATON.DIC"));
    seed(out, "getfont", "game", whole(game / "LEXATON.JFT"));
    seed(out, "masterwords", "game", whole(game / "LEXATON.OV4") + std::string(1, '\0') + whole(game / "LEXATON.OV5"));
    for (const char* picture : {"LEXATON.OV0", "LEXATON.OV1", "LEXATON.OV2"})
        seed(out, "showpcx", picture, whole(game / picture));

    // The progress file and the roster, cut at a zero byte; the target's
    // master words are CRATE, then M2 to M100.
    std::string progress = "CRATE,";
    for (int n = 0; n < 40000; ++n) progress += counted_word(n).substr(0, 3) + ",";
    progress += "\r\n";
    for (int i = 2; i <= 100; ++i) progress += "M" + std::to_string(i) + ",\r\n";
    seed(out, "playerfiles", "forty-thousand-words", progress + std::string(1, '\0') + "AB\r\nCD\r\n");

    // More than the viewer's first megabyte, in lines of every length.
    std::string text = whole(game / "LEXATON.OV7");
    for (int line = 0; text.size() <= (1u << 20) + 4096; ++line) text += std::string(line % 97, 'x') + "\r\n";
    seed(out, "viewtext", "past-the-limit", text);

    // The runner's options, then the script of a whole game.
    seed(out, "runner", "replay", "--script\nfirst-game.script\n--dir\ngame\n%%\n" + whole(script));

    seed(out, "play", "long", [] {
        std::string music = "T255L64MLO0";
        while (music.size() < 4000) music += "CDEFGAB>";
        return music;
    }());
    return failed ? 1 : 0;
}
