// Printing the words found: the dialog of key S, the printer-ready test and
// the printout itself.
#pragma once

#include <string>
#include <vector>

#include "game/wordlist.h"

// The lines of the printout, each without its line break: the header (lines
// 1-9), one line for each found word 1..count in list order, and the form
// feed alone as the last line. total: the possible words with their leading
// blank, as the statistics panel keeps them.
std::vector<std::string> printout_lines(const std::string& initials, const std::string& date,
                                        const std::string& master, const WordList& found, int count,
                                        const std::string& total);

// Key S: saves the puzzle's words, asks whether to print and to prepare the
// printer, prints the puzzle's found words once a printer is ready, and puts
// the screen back as it was. A printout the print system does not take is
// handled as a printer that is not ready.
void PRINTFOUND();
