// lexaton-data game --source DATA_DIR --out GAME_DIR
//
// Builds every file of the game folder into a staging folder first, so a
// failed build never leaves a half-built game folder over a good one; then
// moves the files in. What the player makes in the game folder is kept: the
// roster and progress files are never touched, and LEXATON.DIC is replaced
// only while it is still the copy the tool put there (an edited dictionary
// stays).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/tool/look.h"
#include "data/tool/tool.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a, enough to recognise our own copy of the dictionary.
std::string fingerprint(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) { h ^= c; h *= 1099511628211ull; }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

int usage() {
    std::fprintf(stderr, "usage: lexaton-data game --source DATA_DIR --out GAME_DIR\n");
    return 2;
}

bool install_file(const fs::path& staged, const fs::path& target, std::string& error) {
    std::error_code ec;
    fs::path tmp = target;
    tmp += ".new";
    fs::copy_file(staged, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(tmp, target, ec);
    if (ec) { error = target.string() + ": " + ec.message(); return false; }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "preview") == 0) return look_preview(argc, argv);
    if (argc < 2 || std::strcmp(argv[1], "game") != 0) return usage();
    std::string source, out;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--source") == 0) source = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
        else return usage();
    }
    if (source.empty() || out.empty()) return usage();

    std::error_code ec;
    fs::path out_dir(out);
    fs::path stage = out_dir.parent_path() / (out_dir.filename().string() + ".staging");
    fs::remove_all(stage, ec);
    fs::create_directories(stage, ec);
    if (ec) { std::fprintf(stderr, "lexaton-data: %s: %s\n", stage.c_str(), ec.message().c_str()); return 1; }

    std::string error;
    if (!build_word_files(source, stage.string(), error) ||
        !build_look_files(source, stage.string(), error)) {
        std::fprintf(stderr, "lexaton-data: %s\n", error.c_str());
        fs::remove_all(stage, ec);
        return 1;
    }

    fs::create_directories(out_dir, ec);
    const fs::path dic_mark = out_dir / ".LEXATON.DIC.built";
    for (const auto& entry : fs::directory_iterator(stage)) {
        const fs::path target = out_dir / entry.path().filename();
        const bool dictionary = entry.path().filename() == "LEXATON.DIC";
        if (dictionary && fs::exists(target)) {
            // Keep a dictionary the player has edited (or one that cannot
            // be read: it is not ours to replace).
            std::string mark, present;
            if (!fs::exists(dic_mark) || !read_file(dic_mark.string(), mark, error) || mark.empty() ||
                !read_file(target.string(), present, error) || fingerprint(present) != mark)
                continue;
        }
        std::string built;
        if (!install_file(entry.path(), target, error) ||
            (dictionary && (!read_file(target.string(), built, error) ||
                            !write_file(dic_mark.string(), fingerprint(built), error)))) {
            std::fprintf(stderr, "lexaton-data: %s\n", error.c_str());
            return 1;
        }
    }
    fs::remove_all(stage, ec);
    return 0;
}
