// The command loop of the main screen, with the status line, the sound
// toggle and the quit confirmation.
#pragma once

// Entered once after start-up; left only by ending the program.
[[noreturn]] void COMMANDLOOP();

// "<Spacebar>=Choose Letter   Arrow Down=Check Word" on the status strip.
void STATUSLINE();
void SOUNDTOGGLE();
// Asks whether to quit; sets the quit flag on Y.
void QUITCONFIRM();
// Leaves the graphics surface for the cleared text console and ends.
[[noreturn]] void END_PROGRAM();
// The puzzle is on a typed word (never saved) from now on, or not.
void typed_word_puzzle(bool typed);
