// lexaton-data: builds the game's data files from the readable sources.
//
//   lexaton-data game --source DATA_DIR --out GAME_DIR
//   lexaton-data install --source FILES_DIR --out GAME_DIR
//   lexaton-data preview [--game-palette] --source DATA_DIR --out DIR
//   lexaton-data preview [--game-palette] --script FILE.pic --out FILE.ppm
//   lexaton-data icons --source DATA_DIR --out DIR [--window-icon FILE] [--web DIR] [--ico FILE]
//
// game holds the game folder, builds every file of it into a staging folder
// of this run's own first, so a failed build never leaves a half-built game
// folder over a good one; then moves the files in. install (what
// lexaton-start runs) moves the built files of an installed copy in the same
// way. What the player makes in the game folder is kept: the
// roster and progress files are never touched, and LEXATON.DIC is replaced
// only while it is still the copy the tool put there (an edited dictionary
// stays).
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/tool/look.h"
#include "data/tool/tool.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/tool/crash.h"

namespace fs = std::filesystem;

namespace {

#ifndef LEXATON_VERSION
#define LEXATON_VERSION "unknown"
#endif

const char USAGE[] =
    "usage: lexaton-data game --source DATA_DIR --out GAME_DIR\n"
    "       lexaton-data install --source FILES_DIR --out GAME_DIR\n"
    "       lexaton-data preview [--game-palette] --source DATA_DIR --out DIR\n"
    "       lexaton-data preview [--game-palette] --script FILE.pic --out FILE.ppm\n"
    "       lexaton-data icons --source DATA_DIR --out DIR [--window-icon FILE] [--web DIR] [--ico FILE]\n"
    "       lexaton-data --help | --version\n";

const char HELP[] =
    "Builds the data files of LEXATON from their readable sources (DATA_DIR is\n"
    "the data folder of the source tree).\n"
    "\n"
    "  game     every file of the game folder GAME_DIR; the roster, the progress\n"
    "           files and a dictionary the player has edited are kept\n"
    "  preview  the pictures as PPM files, LEXATON.OV0.ppm to LEXATON.OV2.ppm in\n"
    "           DIR, or the one picture a script draws; --game-palette shows\n"
    "           them in the game's colours\n"
    "  icons    the game's icon as DIR/NxN/apps/lexaton.png, 16 to 256 pixels;\n"
    "           --window-icon also writes the window's 64 x 64 icon as C array\n"
    "           text; --web the page's icons (192, 512, maskable 512, favicons);\n"
    "           --ico every size as one Windows icon file\n"
    "\n"
    "While a game, lexaton-start or another build holds GAME_DIR, game and install\n"
    "change nothing there and end with status 75.\n";

int usage_error(const std::string& message) {
    std::fprintf(stderr, "lexaton-data: %s\n%s", message.c_str(), USAGE);
    return 2;
}

struct Options {
    std::string verb, source, out, script, window_icon, web, ico;
    bool game_palette = false;
};

// The status of a game or install refused while something holds the folder.
constexpr int HELD_STATUS = 75;

// Takes the verb and its options: -1 to go on, or the exit status (0 after
// --help or --version, 2 with a message for an option that is unknown,
// lacks its value or belongs to another verb).
int parse(int argc, char** argv, Options& o) {
    enum { SOURCE = 1, OUT, SCRIPT, GAME_PALETTE, WINDOW_ICON, WEB, ICO, CRASH_AT, HELP_OPTION, VERSION };
    static const option options[] = {
        {"source", required_argument, nullptr, SOURCE},
        {"out", required_argument, nullptr, OUT},
        {"script", required_argument, nullptr, SCRIPT},
        {"game-palette", no_argument, nullptr, GAME_PALETTE},
        {"window-icon", required_argument, nullptr, WINDOW_ICON},
        {"web", required_argument, nullptr, WEB},
        {"ico", required_argument, nullptr, ICO},
        {"crash-at", required_argument, nullptr, CRASH_AT},
        {"help", no_argument, nullptr, HELP_OPTION},
        {"version", no_argument, nullptr, VERSION},
        {nullptr, 0, nullptr, 0},
    };
    if (argc >= 2 && argv[1][0] != '-') o.verb = argv[1];
    optind = o.verb.empty() ? 1 : 2;
    opterr = 0;
    int c, index = 0;
    while ((c = getopt_long(argc, argv, "+:", options, &index)) != -1) {
        const std::string name = c > 0 && c <= VERSION ? std::string("--") + options[index].name : argv[optind - 1];
        switch (c) {
        case HELP_OPTION: std::printf("%s\n%s", USAGE, HELP); return 0;
        case VERSION: std::printf("lexaton-data %s\n", LEXATON_VERSION); return 0;
        case SOURCE: o.source = optarg; break;
        case OUT: o.out = optarg; break;
        case SCRIPT: o.script = optarg; break;
        case WINDOW_ICON: o.window_icon = optarg; break;
        case WEB: o.web = optarg; break;
        case ICO: o.ico = optarg; break;
        case GAME_PALETTE: o.game_palette = true; break;
        case CRASH_AT: {
            // For the tests of cuts: the run ends, status 137, just before
            // its Nth change to a file (each step of a replace is one).
            char* end = nullptr;
            const unsigned long long n = std::strtoull(optarg, &end, 10);
            if (!*optarg || *end || n == 0 || optarg[0] == '-')
                return usage_error("--crash-at is a whole number from 1: " + std::string(optarg));
            tool_crash_at(n);
            break;
        }
        case ':': return usage_error(name + " needs a value");
        default: return usage_error("unknown option " + name);
        }
        const bool fits = (c == SOURCE || c == OUT) ||
                          ((c == SCRIPT || c == GAME_PALETTE) && o.verb == "preview") ||
                          ((c == WINDOW_ICON || c == WEB || c == ICO) && o.verb == "icons") ||
                          (c == CRASH_AT && (o.verb == "game" || o.verb == "install"));
        if (!fits) return usage_error(name + " is not an option of " + (o.verb.empty() ? "no verb" : o.verb));
    }
    if (optind < argc) return usage_error(std::string("unexpected argument ") + argv[optind]);
    if (o.verb.empty()) return usage_error("a verb is needed: game, install, preview or icons");
    if (o.verb != "game" && o.verb != "install" && o.verb != "preview" && o.verb != "icons")
        return usage_error("unknown verb " + o.verb);
    if (o.out.empty()) return usage_error(o.verb + " needs --out");
    if (o.verb == "preview" ? o.source.empty() == o.script.empty() : o.source.empty())
        return usage_error(o.verb == "preview" ? "preview takes one of --source and --script" : o.verb + " needs --source");
    return -1;
}

// The game folder as one name: "G/" and "./G" are G.
fs::path folder_name(const std::string& out) {
    fs::path name = path_of(out).lexically_normal();
    if (name.filename().empty() && name.has_parent_path()) name = name.parent_path();
    return name;
}

// Builds into a staging folder beside the game folder, named for this run,
// while the game folder is held: no other build stages for it meanwhile,
// and what this run installs is what it built. The staging folder goes on
// every way out; one left by a run that was killed goes at the next build.
int build_game(const std::string& source, const std::string& out) {
    const fs::path out_dir = folder_name(out);
    std::string error;
    if (!hold_game_folder(name_of(out_dir), false, error)) {
        std::fprintf(stderr, "lexaton-data: %s\n", error.c_str());
        return HELD_STATUS;
    }
    const fs::path parent = out_dir.has_parent_path() ? out_dir.parent_path() : fs::path(".");
    const std::string staging = name_of(out_dir.filename()) + ".staging";
    std::error_code ec;
    // A staging folder whose run has ended is a leftover; one of a run still
    // going (where the folder cannot be locked at all, two may) is its own.
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = name_of(entry.path().filename());
        bool left = name == staging;
        if (name.size() > staging.size() + 1 && name.compare(0, staging.size() + 1, staging + "-") == 0 &&
            name.find_first_not_of("0123456789", staging.size() + 1) == std::string::npos) {
            const long pid = std::strtol(name.c_str() + staging.size() + 1, nullptr, 10);
            left = pid > 0 && process_ended(pid);
        }
        std::error_code ignored;
        if (left) fs::remove_all(entry.path(), ignored);
    }
    const fs::path stage = parent / path_of(staging + "-" + std::to_string(this_process()));
    fs::create_directories(stage, ec);
    if (ec) { std::fprintf(stderr, "lexaton-data: %s: %s\n", name_of(stage).c_str(), ec.message().c_str()); return 1; }

    const bool built = build_word_files(source, name_of(stage), error) &&
                       build_look_files(source, name_of(stage), error) &&
                       install_game_files(name_of(stage), name_of(out_dir), error);
    fs::remove_all(stage, ec);
    if (!built) {
        std::fprintf(stderr, "lexaton-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The files of an installed copy brought into a player's game folder.
int install_game(const std::string& files, const std::string& out) {
    const fs::path out_dir = folder_name(out);
    std::string error;
    if (!hold_game_folder(name_of(out_dir), true, error)) {
        std::fprintf(stderr, "lexaton-data: %s\n", error.c_str());
        return HELD_STATUS;
    }
    if (!install_game_files(files, name_of(out_dir), error)) {
        std::fprintf(stderr, "lexaton-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const int status = parse(argc, argv, o);
    if (status >= 0) return status;
    if (o.verb == "game") return build_game(o.source, o.out);
    if (o.verb == "install") return install_game(o.source, o.out);
    std::string error;
    const bool made = o.verb == "preview" ? look_preview(o.source, o.script, o.out, o.game_palette, error)
                                          : build_icons(o.source, o.out, o.window_icon, o.web, o.ico, error);
    if (!made) {
        std::fprintf(stderr, "lexaton-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
