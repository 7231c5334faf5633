// The state of the game that several floors share: the puzzle in progress,
// the command loop's flags and the sound setting, the current player with
// the progress table, and the possible-words list of the statistics panel.
//
// Each piece lives for the whole run and has one owner that changes it; the
// comment of each field names the modules that write it. Everything else only
// reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/wordlist.h"

constexpr int MASTER_WORDS = 100;       // master words 1-100

// The word puzzle (owner: the puzzle, shell/puzzle.cpp). Lives from one
// puzzle start to the next.
struct PuzzleState {
    // The word being played, capitals, at most 8 letters. Written by the
    // puzzle (the choose-word command, and for the custom word search its
    // set_current_master).
    std::string current_master;
    // The word whose tiles were drawn last; "" at start. Written by DRAWTILES.
    std::string puzzle_master;
    // Letter table, slots 1-10 (slot 0 unused). Written by the puzzle start.
    std::string letters[11];
    // The letters taken so far, in the order taken. Written by the puzzle.
    std::string typed;
    // Tile under the highlight, 1..length. Written by the puzzle.
    int16_t cursor = 1;
    // The found words: restored ones first (sorted), then the new ones in
    // the order found; its count is the found count (not 16 bits: a
    // progress line may hold more words than that counts). Written by the
    // puzzle only: the choose-word command restores it, the word check
    // grows it, PUZZLEEND empties it (the command loop's idle state, and
    // the custom word search through it).
    WordList found;
    // Result of the most recent look-up of a check: -1 found. Written by
    // the word check.
    int16_t last_lookup = 0;
};
extern PuzzleState puzzle;

// The command loop's flags (owner: the command loop, shell/loop.cpp, and
// for the two that follow a puzzle, the puzzle, shell/puzzle.cpp).
struct LoopFlags {
    // The sound setting, on at start. Written by the sound toggle only; read
    // through the sound helpers of game/sound.h.
    bool sound = true;
    // A puzzle is in progress (the playing state). Written by the puzzle
    // only: set by PUZZLESTART, cleared by PUZZLEEND (the idle state).
    bool puzzle_started = false;
    // A new word was found since the puzzle start. Written by the puzzle
    // only: set by the word check, cleared by PUZZLESTART and PUZZLEEND.
    bool new_word = false;
    // The puzzle is on a typed word, which is never saved, for its whole
    // life. Written by the command loop only, through typed_word_puzzle():
    // the custom word search sets it, the choose-word command (a master
    // word's puzzle takes its place) and the idle state clear it.
    bool custom_puzzle = false;
    // The player confirmed the quit. Set by the quit confirmation.
    bool quit = false;
};
extern LoopFlags flags;

// The current player and the progress table (owner: the roster, players/).
// Until a player is chosen the initials are empty, and so is every progress
// line and figure. SAVEWORDS updates the line, count and figure of the
// master word it saves.
struct PlayerState {
    std::string initials;                 // 2 or 3 capitals, or ""
    std::string progress[MASTER_WORDS + 1];  // line i of the progress file, 1-100
    int32_t found[MASTER_WORDS + 1] = {};    // words in progress line i
    // "35/12": the possible count, a slash and the found count, beside
    // master word i in the choose-word list (slots 1-100, slot 0 unused).
    std::vector<std::string> figures = std::vector<std::string>(MASTER_WORDS + 1);
};
extern PlayerState player;

// The possible words of the puzzle's master word, sorted (a typed word's in
// the order found). Written here only: set_possible_words for the
// statistics panel's LOADPOSSIBLE and the custom word search,
// clear_possible_words for the roster's choice of a player.
const WordList& possible_words();
void set_possible_words(WordList words);
void clear_possible_words();
// The total with one leading blank, for the printout. Written by WORDSTATS.
extern std::string TOTALTEXT;

// Everything above as at the start of a run (tests call this instead of
// resetting the pieces by hand).
void game_reset();
