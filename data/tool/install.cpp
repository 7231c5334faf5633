// Moving a built game folder's files in over the old ones. Each file is
// replaced whole (a new copy beside it, on the disk, renamed over it), so
// that a cut at any moment leaves the old file or the new one. What the
// player makes in the game folder is kept: only the files built are
// written, and LEXATON.DIC only while it is still a copy the tool put there.
//
// The folder is held for the whole move, as a game holds it while it plays:
// a game running there refuses the move, and no game starts in the middle
// of it.
//
// The mark .LEXATON.DIC.built names that copy by its fingerprint. While a
// new dictionary goes in, the mark names both the old copy and the new one,
// so a cut between the two replaces never leaves our own dictionary taken
// for one the player has edited (and kept from then on).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/tool/tool.h"
#include "game/datafiles.h"
#include "platform/services.h"

namespace fs = std::filesystem;

namespace {

const std::string MARK_FILE = std::string(".") + DICTIONARY_FILE + ".built";

// FNV-1a, enough to recognise our own copy of the dictionary.
std::string fingerprint(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) { h ^= c; h *= 1099511628211ull; }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The mark names the print on one of its lines.
bool marked(const std::string& mark, const std::string& print) {
    for (size_t at = 0; at < mark.size();) {
        size_t end = mark.find('\n', at);
        if (end == std::string::npos) end = mark.size();
        if (mark.compare(at, end - at, print) == 0) return true;
        at = end + 1;
    }
    return false;
}

bool replace(const fs::path& path, const std::string& bytes, std::string& error) {
    FileError why{};
    if (file_replace(path.string(), path.string() + ".new", bytes, why)) return true;
    error = path.string() + ": cannot be written: " + file_error_text(why);
    return false;
}

// The built dictionary in place of ours; an edited one (or one that cannot
// be read: it is not ours to replace) stays.
bool install_dictionary(const fs::path& out_dir, const std::string& built, std::string& error) {
    const fs::path target = out_dir / DICTIONARY_FILE, mark_path = out_dir / MARK_FILE;
    const std::string print = fingerprint(built);
    std::error_code ec;
    if (fs::exists(target, ec) || ec) {
        std::string mark, present, ignored;
        if (!read_file(mark_path.string(), mark, ignored) || !read_file(target.string(), present, ignored))
            return true;
        const std::string present_print = fingerprint(present);
        if (!marked(mark, present_print)) return true;
        if (present_print != print && !replace(mark_path, present_print + "\n" + print, error)) return false;
    } else if (!replace(mark_path, print, error)) {
        return false;
    }
    return replace(target, built, error) && replace(mark_path, print, error);
}

}  // namespace

bool install_game_files(const std::string& stage_dir, const std::string& out_dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    // A game playing in the folder changes its dictionary and players'
    // files as it goes: nothing goes in under it.
    FileError why{};
    if (!folder_lock(out_dir, why)) {
        error = out_dir + ": LEXATON is running there; quit the game, then build again";
        return false;
    }
    for (const auto& entry : fs::directory_iterator(stage_dir, ec)) {
        const std::string name = entry.path().filename().string();
        std::string bytes;
        if (!read_file(entry.path().string(), bytes, error)) return false;
        if (name == DICTIONARY_FILE ? !install_dictionary(out_dir, bytes, error)
                                    : !replace(fs::path(out_dir) / name, bytes, error))
            return false;
    }
    if (ec) {
        error = stage_dir + ": " + ec.message();
        return false;
    }
    return true;
}
