/*
 * Runs the game as a separate headless process on a scratch copy of its files and reads back what
 * it showed and played. A test builds a folder and a script, the script is run through a shell
 * command, and the files left in the run's output folder become a GameRun of pages, tones, text
 * and exit code. The page readers then turn pixels into text or compare regions, and treat a page
 * of the wrong size as missing. Other helpers write fixture files and key sequences; reading
 * master words goes through the game's global lists in the test process, so those are saved and
 * restored.
 */
#include "tests/support/scenario.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/services.h"
#include "tests/support/work_folder.h"
#include "words/masterwords.h"

namespace fs = std::filesystem;

namespace {

// The folders of every run, removed when the tests end.
std::vector<std::unique_ptr<WorkFolder>> folders;

// The list keeps ownership, so the folder outlives this call and the returned path stays usable
// for the rest of the tests.
std::string fresh_folder() {
    folders.push_back(std::make_unique<WorkFolder>("shell"));
    return folders.back()->path.string();
}

}  // namespace

std::string game_copy(const std::map<std::string, std::string>& replace) {
    fs::path root = fresh_folder();
    // The game gets a subfolder of its own, so that the output folders which run() puts beside it
    // don't mix with the game's files.
    fs::path game = root / "game";
    fs::create_directories(game);
    for (const auto& entry : fs::directory_iterator(LEXATON_GAME_DIR))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), game / entry.path().filename());
    // Replacements are written after the copy, so they win over the real files, and a name the
    // game lacks adds a file. Binary mode keeps the line ends as given.
    for (const auto& [name, content] : replace) {
        std::ofstream out(game / name, std::ios::binary | std::ios::trunc);
        out << content;
    }
    return game.string();
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_here(const std::string& path) { return fs::exists(path); }

std::vector<std::string> master_words_of(const std::string& dir) {
    // The loader fills the game's own lists; they are put back afterwards.
    const std::vector<std::string> masters = MASTERWORDS, lines = WORDLINES;
    LOADMASTERWORDS(dir + "/LEXATON.OV4");
    // Index 0 is kept so that entry n stays at index n. The loader must leave at least 101
    // elements, however short the file is, or this range runs past the end.
    std::vector<std::string> words(MASTERWORDS.begin(), MASTERWORDS.begin() + 101);
    MASTERWORDS = masters;
    WORDLINES = lines;
    return words;
}

std::string new_progress(const std::string& dir) {
    std::string bytes;
    const std::vector<std::string> masters = master_words_of(dir);
    // An empty master still writes its comma and line end, so line n belongs to entry n.
    for (int i = 1; i <= 100; ++i) bytes += masters[i] + ",\r\n";
    return bytes;
}

std::string game_with_players(const std::vector<std::string>& initials,
                              const std::map<std::string, std::string>& replace) {
    const std::string dir = game_copy(replace);
    std::string roster;
    for (const std::string& player : initials) {
        roster += player + "\r\n";
        // The progress is made from the words in dir, after the replacements, so it agrees with a
        // replaced LEXATON.OV4. The temporary stream closes at the end of the statement, before a
        // game can read the file.
        std::ofstream(dir + "/" + player + ".SCR", std::ios::binary) << new_progress(dir);
    }
    std::ofstream(dir + "/LEXATON.PLR", std::ios::binary) << roster;
    return dir;
}

GameRun play_game(const std::string& script, const std::string& dir) {
    // Key 1 chooses the first player in the roster, so the script starts at the main screen. A
    // folder passed in needs such a player.
    return run_game("key 1\n" + script, dir.empty() ? game_with_players() : dir);
}

namespace {

// The exit status of sh -c command, or TIMED_OUT once it has run for
// seconds (then it and everything it started are ended). 0 seconds: no limit.
int run_command(const std::string& command, double seconds) {
    if (seconds <= 0) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Child and parent both set the group, so it exists before the parent can signal it,
        // whichever of them runs first.
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails. A plain exit would run the destructor of folders in the child
        // and remove folders the parent still uses.
        _exit(127);
    }
    setpgid(pid, pid);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            // The negative number signals the whole group, the shell and the game it started; the
            // wait after it collects the ended shell.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            return TIMED_OUT;
        }
        usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

GameRun run(const std::string& script, const std::string& dir, const std::string& start,
            const std::string& options, double seconds, int rss_mb, const std::string& prefix = "") {
    GameRun run;
    run.dir = dir.empty() ? game_copy() : dir;
    // The number in the name keeps the shots and logs of several runs on one game folder apart.
    fs::path out = fs::path(run.dir).parent_path() / ("out-" + std::to_string(std::rand()));
    fs::create_directories(out);
    run.out = out.string();
    fs::path script_file = out / "script.txt";
    std::ofstream(script_file) << script;
    const std::string memory =
        rss_mb > 0 ? "ASAN_OPTIONS=\"$ASAN_OPTIONS:hard_rss_limit_mb=" + std::to_string(rss_mb) + "\" " : "";
    // The memory setting stands before the prefix, so a wrapping command passes it on to the game.
    // Paths are in single quotes and must not contain one themselves; options is left unquoted so
    // that it can hold several words.
    std::string command = memory + prefix + "'" + LEXATON_HEADLESS + "' --script '" + script_file.string() + "' --dir '" +
                          run.dir + "' --out '" + run.out + "' --start '" + start + "' " + options + " > '" +
                          (out / "stdout").string() + "' 2>&1";
    run.exit_code = run_command(command, seconds);
    run.output = file_bytes((out / "stdout").string());
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() != ".page") continue;
        std::string bytes = file_bytes(entry.path());
        run.shots[entry.path().stem().string()] = Page(bytes.begin(), bytes.end());
    }
    std::istringstream log(file_bytes(out / "sound.log"));
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        Sound s{};
        std::string kind;
        fields >> s.start_ms >> kind >> s.frequency >> s.ms;
        s.tone = kind == "tone";
        // A line with a missing or unreadable field is dropped, and the tones stay in the order of
        // the log.
        if (fields && s.tone) run.sounds.push_back(s);
    }
    return run;
}

}  // namespace

GameRun run_game(const std::string& script, const std::string& dir, const std::string& start,
                 const std::string& options) {
    return run(script, dir, start, options, 0, 0);
}

GameRun run_game_bounded(const std::string& script, const std::string& dir, double seconds, int rss_mb,
                         const std::string& prefix) {
    return run(script, dir, "2026-01-01 09:00:00", "", seconds, rss_mb, prefix);
}

// Gives an empty string when modes bind already, a command prefix when the superuser can be bound,
// and "-" when setpriv can't do it. A caller must check for "-" before using the result as a
// prefix.
std::string bound_by_file_modes() {
    if (geteuid() != 0) return "";
    // Without the two capabilities that pass over a file's mode, the
    // superuser is held to the owner's bits like anyone else.
    const std::string prefix = "setpriv --bounding-set=-dac_override,-dac_read_search -- ";
    return std::system((prefix + "true > /dev/null 2>&1").c_str()) == 0 ? prefix : "-";
}

bool sanitizer_report(const GameRun& run) {
    return run.output.find("Sanitizer") != std::string::npos || run.output.find("runtime error:") != std::string::npos;
}

uint8_t pixel(const Page& page, int x, int y) {
    // Two missing pages would read 255 everywhere and so look equal, which is why same_region
    // checks the sizes first.
    if (page.size() != static_cast<size_t>(PAGE_BYTES) || x < 0 || y < 0 || x >= SCREEN_W ||
        y >= SCREEN_H)
        return 255;
    return page[static_cast<size_t>(y) * SCREEN_W + x];
}

// Reads text back by comparing each 8-pixel-wide cell with the glyphs. A pixel is ink when it has
// colour fg, and any other colour counts as paper, so text in another colour reads as spaces. A
// cell that fits no glyph gives '?'.
std::string cells_at(const Page& page, int x, int y, int count, int fg, int rows) {
    // A shot that was never taken reads as no text at all, not as blanks.
    if (page.size() != static_cast<size_t>(PAGE_BYTES)) return "<no page>";
    std::string text;
    for (int i = 0; i < count; ++i) {
        int cx = x + 8 * i;
        char found = '?';
        // Printable codes first, so that a blank cell reads as a space.
        for (int pass = 0; pass < 2 && found == '?'; ++pass) {
            for (int code = 0; code < 256; ++code) {
                bool printable = code >= 32 && code < 127;
                if (printable != (pass == 0)) continue;
                const uint8_t* glyph = cell_glyph(code);
                bool match = true;
                for (int r = 0; r < rows && match; ++r)
                    for (int b = 0; b < 8 && match; ++b) {
                        bool ink = (glyph[r] >> (7 - b)) & 1;
                        match = ink == (pixel(page, cx + b, y + r) == fg);
                    }
                if (match) {
                    found = static_cast<char>(code);
                    break;
                }
            }
        }
        text += found;
    }
    return text;
}

std::string cell_row(const Page& page, int row, int column, int count, int fg) {
    // Rows and columns count from 1, so row 2, column 5 is the pixel (32, 14).
    return cells_at(page, 8 * (column - 1), 14 * (row - 1), count, fg);
}

bool same_region(const Page& a, const Page& b, int x1, int y1, int x2, int y2) {
    // Two shots that were never taken are not the same screen.
    if (a.size() != static_cast<size_t>(PAGE_BYTES) || b.size() != static_cast<size_t>(PAGE_BYTES)) return false;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixel(a, x, y) != pixel(b, x, y)) return false;
    return true;
}

std::vector<Sound> tones_at(const GameRun& run, double frequency) {
    std::vector<Sound> found;
    for (const Sound& s : run.sounds)
        if (std::fabs(s.frequency - frequency) < 0.01) found.push_back(s);
    return found;
}

// Expects the cursor on tile 1 and no tile taken, and uses the first free tile for each letter.
// For TEN from EATEN it goes Right twice to T on tile 3, Left twice to E on tile 1 and Right four
// times to N on tile 5, with a Space at each.
std::string take_letters(const std::string& master, const std::string& word) {
    std::string keys;
    std::vector<bool> used(master.size(), false);
    int cursor = 1;
    for (char c : word) {
        size_t tile = 0;
        while (tile < master.size() && (used[tile] || master[tile] != c)) ++tile;
        if (tile == master.size()) return "# no tile for " + word + "\n";
        used[tile] = true;
        int target = static_cast<int>(tile) + 1;
        for (; cursor < target; ++cursor) keys += "key Right\n";
        for (; cursor > target; --cursor) keys += "key Left\n";
        keys += "key Space\n";
    }
    return keys;
}

// Counts from the highlight on entry 1, so k = 3 gives two Downs; the caller adds the Enter.
std::string pick_entry(int k) {
    std::string keys;
    for (int i = 1; i < k; ++i) keys += "key Down\n";
    return keys;
}

std::string master_file(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        size_t comma = line.find(',');
        if (comma != std::string::npos) {
            std::string master = line.substr(0, comma);
            // The key comes from the line number, counted from 1, so a master scrambled for one
            // line can't simply be moved to another. The words after the first comma stay plain,
            // and a line without a comma is written as it is.
            SCRAMBLE(master, line_key(static_cast<int>(i) + 1));
            line = master + line.substr(comma);
        }
        text += line + "\r\n";
    }
    return text;
}
