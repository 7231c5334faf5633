// The custom word search (key I): the player types a master word of their
// own, and the game finds by trial the words of three letters or more that
// its letters make, looking each arrangement up in the dictionary.
#pragma once

#include <string>
#include <vector>

// The dialog, the word entry in the main screen's word field and, for a word
// of 4 to 8 letters, the search. True when a puzzle is ready to start with
// the current master word: the typed word after its search, or, after Esc
// in the word entry during a puzzle, that puzzle's own word, tiles redrawn.
bool INPUTWORD();

// The search for the words of the typed word, from its set-up to its
// ending: the words-found panel counts them as question marks while it
// runs; afterwards the typed word is the current master word, its words are
// the possible words (in the order found) and the statistics panel and the
// custom-puzzle marker are set. Ended by a capital A, by 31 seconds without
// a new word, or at 1000 words.
void custom_search(const std::string& typed);

// The words a search on the typed word (in capitals) can find, given time:
// every word of the dictionary of 3 letters or more spelt with its letters,
// the typed word itself aside, that a look-up finds; in alphabetical order.
// Once it has found them all, the search draws no more candidates and only
// waits for its end.
std::vector<std::string> custom_search_words(const std::string& typed);
