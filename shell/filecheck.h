// The first thing the program does: make sure its eight data files are here.
#pragma once

// True when every file is present; otherwise shows the missing-files screen
// on the text console, waits for a key and answers false.
bool FILECHECK();
