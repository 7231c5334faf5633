// The first things the program does: make sure no other game plays in this
// folder, and that its eight data files are here.
#pragma once

// How the program ends when it cannot play here.
constexpr int MISSING_FILES_STATUS = 6;    // a data file is missing
constexpr int ALREADY_RUNNING_STATUS = 7;  // another game holds the folder

// True when this game now holds the game folder for the rest of its run.
// Otherwise another game plays there: says so on the text console and in
// one line on standard error, waits for a key and answers false.
bool ONEGAME();
// True when every file is present; otherwise shows the missing-files screen
// on the text console, names the folder and the command that starts the
// game in its own on standard error, waits for a key and answers false.
bool FILECHECK();
