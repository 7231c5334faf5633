// The state the game shell shares with the commands it calls: the puzzle in
// progress, the command loop's flags, and the current player. Each struct
// has one owner that changes it; the others only read it.
#pragma once

#include <cstdint>
#include <string>

#include "lists/wordlist.h"

// The word puzzle's state (owner: shell/puzzle.cpp). Lives from one puzzle
// start to the next; entering the idle state sets found_count to 0.
struct PuzzleState {
    std::string current_master;  // the word being played, capitals, <= 8 letters
    std::string puzzle_master;   // the word whose tiles were drawn last; "" at start
    std::string letters[11];     // letter table, slots 1-10 (slot 0 unused)
    std::string typed;           // the letters taken so far, in the order taken
    int16_t cursor = 1;          // tile under the highlight, 1..length
    WordList found = make_word_list(160);  // restored words first, then the new ones
    int16_t found_count = 0;     // entries used in found
    int16_t last_lookup = 0;     // result of the most recent look-up of a check
};
extern PuzzleState puzzle;

// The command loop's flags (owner: shell/loop.cpp; the puzzle start sets and
// clears the two puzzle flags, the word check sets new_word).
struct LoopFlags {
    bool sound = true;           // the sound setting; on at start
    bool puzzle_started = false; // a puzzle is in progress (the playing state)
    bool new_word = false;       // a new word was found since the puzzle start
    bool custom_puzzle = false;  // the puzzle is on a typed word
    bool quit = false;           // the player confirmed the quit
};
extern LoopFlags flags;

// The current player (owner: the roster). Until a player is chosen the
// initials are empty, every progress line is empty and so is every figure.
struct PlayerState {
    std::string initials;
    std::string progress[101];          // progress line of master word i, 1-100
    WordList figures = make_word_list(200);  // "35/12" beside master word i
};
extern PlayerState player;
