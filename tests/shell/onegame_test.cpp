// One game per folder: a second game started where one already plays says
// so and ends without touching a file; the first plays on unharmed, and a
// game that died leaves the folder free.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/services.h"
#include "tests/support/scenario.h"

namespace fs = std::filesystem;

namespace {

// Every file of the folder with its bytes.
std::map<std::string, std::string> folder_files(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename()] = file_bytes(entry.path());
    return files;
}

// Another process holding the folder as a running game holds it, until it
// is let go or killed.
struct Holder {
    pid_t pid = -1;
    int release = -1;  // closed: the holder ends
    explicit Holder(const std::string& dir) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(go[1]);
            FileError error{};
            const char held = folder_lock(dir, error) && error == FileError::None ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(1);
            char ignored;
            while (read(go[0], &ignored, 1) > 0) {}
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        release = go[1];
        char held = 'n';
        if (read(ready[0], &held, 1) != 1 || held != 'y') pid = -1;
        close(ready[0]);
    }
    void let_go() {
        if (release >= 0) close(release);
        release = -1;
        if (pid > 0) waitpid(pid, nullptr, 0);
        pid = -1;
    }
    void kill_it() {
        if (pid > 0) kill(pid, SIGKILL);
        let_go();
    }
    ~Holder() { let_go(); }
};

}  // namespace

TEST(OneGame, ASecondGameInTheFolderSaysSoAndTouchesNothing) {
    const std::string dir = game_with_players({"AB"});
    const std::map<std::string, std::string> before = folder_files(dir);
    Holder first(dir);
    ASSERT_GT(first.pid, 0) << "the folder could not be locked here";

    GameRun second = run_game("shot running\nshot-at-end end\nkey Enter\n", dir);
    EXPECT_EQ(second.exit_code, 7) << second.output;
    EXPECT_NE(second.output.find("LEXATON is already running in " + fs::canonical(dir).string() +
                                 ": one game at a time plays in a folder\n"),
              std::string::npos)
        << second.output;
    const Page& running = second.shots["running"];
    EXPECT_EQ(cell_row(running, 10, 10, 42, 7), "LEXATON IS ALREADY RUNNING IN THIS FOLDER.");
    EXPECT_EQ(cell_row(running, 12, 10, 49, 7), "ONE GAME AT A TIME KEEPS ITS PLAYERS' WORDS HERE:");
    const std::string folder = fs::canonical(dir).string().substr(0, 70);
    EXPECT_EQ(cell_row(running, 13, 10, static_cast<int>(folder.size()), 7), folder);
    EXPECT_EQ(cell_row(running, 15, 10, 39, 7), "PLAY ON IN THAT GAME, OR QUIT IT FIRST.");
    EXPECT_EQ(cell_row(running, 17, 10, 12, 7), "PRESS A KEY.");
    ASSERT_EQ(second.sounds.size(), 1u);
    EXPECT_NEAR(second.sounds[0].frequency, 800, 0.01) << "the beep";
    EXPECT_EQ(folder_files(dir), before) << "nothing written, nothing made";

    // The window closed on that screen ends it the same way.
    EXPECT_EQ(run_game("close\n", dir).exit_code, 7);

    // The first game goes on as if nothing had happened; once it has ended,
    // the next one plays, and so it does after a game that was killed.
    first.let_go();
    GameRun after = play_game("key Q\nkey Y\n", dir);
    EXPECT_EQ(after.exit_code, 0) << after.output;
    Holder killed(dir);
    ASSERT_GT(killed.pid, 0);
    killed.kill_it();
    EXPECT_EQ(play_game("key Q\nkey Y\n", dir).exit_code, 0);
}
