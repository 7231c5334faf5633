// The shared game state's one reset, and the sounds that follow the sound
// setting.
#include <gtest/gtest.h>

#include "game/sound.h"
#include "game/state.h"
#include "platform/headless/testing.h"
#include "platform/services.h"

namespace {

// The fields are moved away from their starting values first, so that one game_reset missed would
// show in the checks. The arrays kept per puzzle are marked at slot 100, their last, so a reset
// that stopped short of the end would fail too.
TEST(GameState, OneResetPutsEveryPieceBackAsAtStart) {
    puzzle.current_master = "CRATE";
    for (int i = 0; i < 500; ++i) add_word(puzzle.found, "CAT");
    puzzle.last_lookup = -1;
    flags = {false, true, true, true, true};
    player.initials = "ABC";
    player.progress[100] = "CRATE,CAT,";
    player.found[100] = 1;
    player.figures[100] = "35/1";
    WordList possible;
    add_word(possible, "TRACE");
    set_possible_words(possible);
    TOTALTEXT = " 160";

    game_reset();
    // The joined text is empty only if each of the three strings is, so one check covers them all.
    EXPECT_EQ(puzzle.current_master + puzzle.puzzle_master + puzzle.typed, "");
    EXPECT_EQ(word_count(puzzle.found), 0);
    EXPECT_EQ(puzzle.cursor, 1);
    EXPECT_EQ(puzzle.last_lookup, 0);
    EXPECT_TRUE(flags.sound) << "sound is on at start";
    EXPECT_FALSE(flags.puzzle_started || flags.new_word || flags.custom_puzzle || flags.quit);
    EXPECT_EQ(player.initials + player.progress[100] + player.figures[100], "");
    EXPECT_EQ(player.found[100], 0);
    EXPECT_EQ(player.figures.size(), 101u);
    EXPECT_EQ(word_count(possible_words()), 0);
    EXPECT_EQ(TOTALTEXT, "");
}

// The pass with sound on comes first: had headless_reset left its sounds in the record, the silent
// pass would find them and fail.
TEST(GameSound, PlaysOnlyWhileSoundIsOn) {
    for (bool on : {true, false}) {
        headless_reset();
        game_reset();
        flags.sound = on;
        CLICK();
        sound_tone(400, 0.3);
        sound_music("O0L32C");
        const auto& heard = headless_sounds();
        if (!on) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        // A wrong count ends the test here, since the lines below index heard[0] to heard[3].
        ASSERT_EQ(heard.size(), 4u) << "the click, the tone, the note and its rest";
        EXPECT_DOUBLE_EQ(heard[0].frequency, 200);
        EXPECT_NEAR(heard[0].ms, 0.2 * TICK_MS, 0.01);
        EXPECT_DOUBLE_EQ(heard[1].frequency, 400);
        EXPECT_NEAR(heard[1].ms, 0.3 * TICK_MS, 0.01);
        EXPECT_NEAR(heard[2].frequency, 65.41, 0.01);
        // A 32nd note at 120 quarter notes a minute lasts 240000 / 120 / 32 = 62.5 ms, shared
        // between the tone and its rest.
        EXPECT_NEAR(heard[2].ms + heard[3].ms, 62.5, 0.01);
    }
}

}  // namespace
