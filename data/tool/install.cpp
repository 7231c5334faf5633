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
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/tool/tool.h"
#include "game/datafiles.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/services.h"

namespace fs = std::filesystem;

namespace {

const std::string MARK_FILE = std::string(".") + DICTIONARY_FILE + ".built";
const std::string LEGACY_MARK_FILE = std::string(".") + DICTIONARY_FILE + ".installed";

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
    if (file_replace(name_of(path), name_of(path) + ".new", bytes, why)) return true;
    error = name_of(path) + ": cannot be written: " + file_error_text(why);
    return false;
}

// The line an older lexaton-start kept in LEGACY_MARK_FILE for its copy of
// the dictionary: the POSIX cksum of it, "CRC LENGTH".
std::string cksum_line(const std::string& bytes) {
    uint32_t crc = 0;
    auto add = [&crc](unsigned char c) {
        crc ^= static_cast<uint32_t>(c) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    };
    for (unsigned char c : bytes) add(c);
    for (size_t length = bytes.size(); length > 0; length >>= 8) add(static_cast<unsigned char>(length & 0xFF));
    char text[48];
    std::snprintf(text, sizeof text, "%lu %zu", static_cast<unsigned long>(~crc), bytes.size());
    return text;
}

// The built dictionary in place of ours; an edited one (or one that cannot
// be read: it is not ours to replace) stays. Ours is the one the mark names,
// or the one an older starter's mark names (that mark then goes: ours is
// named by the tool's own from here on).
bool install_dictionary(const fs::path& out_dir, const std::string& built, std::string& error) {
    const fs::path target = out_dir / DICTIONARY_FILE, mark_path = out_dir / MARK_FILE,
                   legacy_path = out_dir / LEGACY_MARK_FILE;
    const std::string print = fingerprint(built);
    std::string mark, ignored;
    if (!read_file(name_of(mark_path), mark, ignored)) mark.clear();
    if (file_kind(name_of(target)) != FileKind::None) {
        std::string present, legacy;
        if (!read_file(name_of(target), present, ignored)) return true;
        if (present != built) {
            const std::string present_print = fingerprint(present);
            const bool ours = marked(mark, present_print) ||
                              (read_file(name_of(legacy_path), legacy, ignored) &&
                               legacy.substr(0, legacy.find_last_not_of(" \r\n") + 1) == cksum_line(present));
            if (!ours) return true;
            mark = present_print + "\n" + print;
            if (!replace(mark_path, mark, error) || !replace(target, built, error)) return false;
        }
    } else {
        if (mark != print && !replace(mark_path, print, error)) return false;
        mark = print;
        if (!replace(target, built, error)) return false;
    }
    if (mark != print && !replace(mark_path, print, error)) return false;
    FileError why{};
    if (file_kind(name_of(legacy_path)) != FileKind::None && !file_remove(name_of(legacy_path), why)) {
        error = name_of(legacy_path) + ": cannot be removed: " + file_error_text(why);
        return false;
    }
    return true;
}

// Who holds a game folder, by what the process holding it open was started
// as: the game (or the scripted runner playing it), the starter bringing the
// files up to date (the data tool's install, or an older starter's own
// shell), or a build. Ranked, so that a game that has the folder open wins
// over a tool that only looks at it for a moment.
enum class Holder { Unknown, Build, Starter, Game };

std::string base_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Holder holder_kind(const std::vector<std::string>& args) {
    if (args.empty()) return Holder::Unknown;
    const std::string program = base_name(args[0]);
    if (program == "lexaton" || program == "lexaton-headless") return Holder::Game;
    if (program == "lexaton-data") return args.size() > 1 && args[1] == "install" ? Holder::Starter : Holder::Build;
    for (const std::string& arg : args)
        if (base_name(arg) == "lexaton-start") return Holder::Starter;
    return Holder::Unknown;
}

// The lock itself does not say whose it is, and nothing is written into the
// folder to say it: the holder is among the runs that have the folder open,
// where the host names them; elsewhere it stays unknown and the message
// names every kind.
Holder folder_holder(const std::string& folder) {
    Holder found = Holder::Unknown;
    for (const std::vector<std::string>& args : folder_users(folder)) found = std::max(found, holder_kind(args));
    return found;
}

}  // namespace

bool hold_game_folder(const std::string& out_dir, bool for_starter, std::string& error) {
    std::error_code ec;
    fs::create_directories(path_of(out_dir), ec);
    // A game playing in the folder changes its dictionary and players'
    // files as it goes: nothing goes in under it, and no two builds stage
    // for one folder at once.
    FileError why{};
    if (folder_lock(out_dir, why)) return true;
    const char* what = "the folder is in use (by LEXATON, lexaton-start or another build)";
    const char* build_again = "build again when it is free";
    switch (folder_holder(out_dir)) {
    case Holder::Game: what = "LEXATON is running there", build_again = "quit the game, then build again"; break;
    case Holder::Starter:
        what = "lexaton-start is bringing the game's files up to date there", build_again = "build again when it is done";
        break;
    case Holder::Build: what = "another build is putting its files there", build_again = "build again when it is done"; break;
    case Holder::Unknown: break;
    }
    error = out_dir + ": " + what + "; " +
            (for_starter ? "the game's files are brought up to date at its next start" : build_again);
    return false;
}

bool install_game_files(const std::string& stage_dir, const std::string& out_dir, std::string& error) {
    if (!hold_game_folder(out_dir, false, error)) return false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_of(stage_dir), ec)) {
        // The game's own files only (an installed copy's folder may hold
        // others); a file already as built is left as it is.
        const std::string name = name_of(entry.path().filename());
        std::error_code kind;
        if (name.rfind("LEXATON.", 0) != 0 || !entry.is_regular_file(kind)) continue;
        std::string bytes, present, ignored;
        if (!read_file(name_of(entry.path()), bytes, error)) return false;
        if (name == DICTIONARY_FILE) {
            if (!install_dictionary(path_of(out_dir), bytes, error)) return false;
        } else if (!read_file(name_of(path_of(out_dir) / name), present, ignored) || present != bytes) {
            if (!replace(path_of(out_dir) / name, bytes, error)) return false;
        }
    }
    if (ec) {
        error = stage_dir + ": " + ec.message();
        return false;
    }
    return true;
}
