// The data tool's move of a built game folder into place: the built files go
// in whole, what the player made stays, and no cut between two steps leaves
// a file half written or our own dictionary taken for an edited one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "data/tool/tool.h"
#include "platform/services.h"
#include "platform/headless/testing.h"
#include "tests/platform/support.h"
#include "tests/support/work_folder.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Folders {
    WorkFolder work{"install"};
    fs::path stage = work.path / "stage", game = work.path / "game";
    Folders() { fs::create_directories(stage); }
    bool install() {
        std::string error;
        const bool done = install_game_files(stage.string(), game.string(), error);
        EXPECT_TRUE(done) << error;
        return done;
    }
    bool leftovers() const {
        for (const auto& entry : fs::directory_iterator(game))
            if (entry.path().extension() == ".new") return true;
        return false;
    }
};

TEST(InstallGameFiles, TheBuiltFilesGoInAndWhatThePlayerMadeStays) {
    headless_reset();
    Folders f;
    put(f.stage / "LEXATON.DIC", "dictionary 1");
    put(f.stage / "LEXATON.OV4", "lists 1");
    ASSERT_TRUE(f.install());
    put(f.game / "LEXATON.PLR", "AB\r\n");
    EXPECT_EQ(contents(f.game / "LEXATON.DIC"), "dictionary 1");
    EXPECT_EQ(contents(f.game / "LEXATON.OV4"), "lists 1");

    // A dictionary as the tool left it is replaced by the next build.
    put(f.stage / "LEXATON.DIC", "dictionary 2");
    put(f.stage / "LEXATON.OV4", "lists 2");
    ASSERT_TRUE(f.install());
    EXPECT_EQ(contents(f.game / "LEXATON.DIC"), "dictionary 2");
    EXPECT_EQ(contents(f.game / "LEXATON.OV4"), "lists 2");

    // One the player has changed stays; the other files still go in.
    put(f.game / "LEXATON.DIC", "dictionary 2 and the player's words");
    put(f.stage / "LEXATON.DIC", "dictionary 3");
    put(f.stage / "LEXATON.OV4", "lists 3");
    ASSERT_TRUE(f.install());
    EXPECT_EQ(contents(f.game / "LEXATON.DIC"), "dictionary 2 and the player's words");
    EXPECT_EQ(contents(f.game / "LEXATON.OV4"), "lists 3");
    EXPECT_EQ(contents(f.game / "LEXATON.PLR"), "AB\r\n");
    EXPECT_FALSE(f.leftovers());
}

// A new dictionary going in over ours takes 18 file steps (the mark naming
// both copies, the dictionary, the mark naming the new one). Cut before each:
// the dictionary is one copy or the other, whole, and still known as ours,
// so the build after it puts its own in.
TEST(InstallGameFiles, ACutBeforeAnyStepLeavesADictionaryWholeAndStillOurs) {
    constexpr int STEPS = 18;
    for (int n = 1; n <= STEPS + 1; ++n) {
        SCOPED_TRACE("cut before step " + std::to_string(n));
        headless_reset();
        Folders f;
        put(f.stage / "LEXATON.DIC", "dictionary 1");
        ASSERT_TRUE(f.install());
        put(f.stage / "LEXATON.DIC", "dictionary 2");
        const ChildEnd end = in_child([&] {
            headless_reset();
            headless_crash_at(static_cast<uint64_t>(n));
            std::string error;
            if (!install_game_files(f.stage.string(), f.game.string(), error)) std::fprintf(stderr, "%s\n", error.c_str());
        });
        EXPECT_EQ(end.status, n <= STEPS ? 137 : 0) << end.err;
        const std::string left = contents(f.game / "LEXATON.DIC");
        EXPECT_TRUE(left == "dictionary 1" || left == "dictionary 2") << left;

        headless_reset();
        put(f.stage / "LEXATON.DIC", "dictionary 3");
        ASSERT_TRUE(f.install());
        EXPECT_EQ(contents(f.game / "LEXATON.DIC"), "dictionary 3");
        EXPECT_FALSE(f.leftovers());
    }
}

}  // namespace

// A game playing in the folder (here another process holding it as a game
// does) refuses the move: nothing goes in, and the message says why (this
// holder is no program of the game's, so it names every kind).
TEST(InstallGameFiles, NothingGoesInWhileAGamePlaysThere) {
    headless_reset();
    Folders f;
    fs::create_directories(f.game);
    put(f.stage / "LEXATON.OV4", "lists 2");
    put(f.game / "LEXATON.OV4", "lists 1");
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t game = fork();
    if (game == 0) {
        FileError error{};
        const char held = folder_lock(f.game.string(), error) && error == FileError::None ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        char ignored;
        close(go[1]);
        while (read(go[0], &ignored, 1) > 0) {}
        _exit(0);
    }
    close(go[0]);
    char held = 'n';
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    std::string error;
    EXPECT_FALSE(install_game_files(f.stage.string(), f.game.string(), error));
    EXPECT_EQ(error, f.game.string() +
                         ": the folder is in use (by LEXATON, lexaton-start or another build); build again when it is free");
    EXPECT_EQ(contents(f.game / "LEXATON.OV4"), "lists 1");
    close(go[1]);
    waitpid(game, nullptr, 0);
    EXPECT_TRUE(f.install());
    EXPECT_EQ(contents(f.game / "LEXATON.OV4"), "lists 2");
}
