// The dictionary dialogs of the main screen (key D): a small menu, then the
// add or the delete screen, which takes one word after another until the
// player enters an empty word.
#pragma once

#include <cstdint>
#include <string>

// Saves the main screen, runs the menu and the chosen screen, and puts the
// main screen back when it closes. Changes nothing but LEXATON.DIC.
void DICTIONARYDIALOG();

// What the message line says when a confirmed add or delete did not happen:
// "NOT ADDED: " or "NOT DELETED: " and the reason, from the code DICTIONARY
// answered (53 no file, 57 a device error, 61 a full disk, 70 a read-only
// file, 0 a record the dictionary will not rewrite).
std::string dictionary_failure_text(bool adding, int16_t code);
