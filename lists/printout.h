// Printing the words found: the dialog of key S, the printer-ready test and
// the printout itself.
#pragma once

// Key S: saves the puzzle's words, asks whether to print and to prepare the
// printer, prints the puzzle's found words once a printer is ready, and puts
// the screen back as it was. A printout the print system does not take is
// handled as a printer that is not ready.
void PRINTFOUND();
