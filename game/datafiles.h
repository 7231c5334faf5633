// The game's data files by name, once: the start-up check asks for them,
// the loaders read them, and the data tool builds them (from data/look and
// data/words). The players' own files (the roster, the progress files) are
// named where they are kept, in players/.
#pragma once

constexpr const char* LETTERS_FILE = "LEXATON.OV0";       // the letter sheet the tiles are cut from
constexpr const char* TITLE_FILE = "LEXATON.OV1";         // the title picture
constexpr const char* MAIN_SCREEN_FILE = "LEXATON.OV2";   // the main screen's picture
constexpr const char* MASTER_WORDS_FILE = "LEXATON.OV4";  // the master words, scrambled, with their possible words
constexpr const char* COUNTS_FILE = "LEXATON.OV5";        // the possible-word count of each master word
constexpr const char* MAKER_PAGE_FILE = "LEXATON.OV6";    // the page about the maker's games
constexpr const char* DIRECTIONS_FILE = "LEXATON.OV7";    // the game's directions
constexpr const char* FONT_FILE = "LEXATON.JFT";          // the program's font
constexpr const char* FONT_NAME = "LEXATON";              // the same as GETFONT is given it
constexpr const char* DICTIONARY_FILE = "LEXATON.DIC";    // the dictionary, which the player may change

// The files the game cannot start without, in the order the start-up check
// looks for them. The dictionary is not among them: without one the game
// plays on and says so when it is asked.
constexpr const char* REQUIRED_FILES[] = {LETTERS_FILE,      TITLE_FILE,      MAIN_SCREEN_FILE,
                                          MASTER_WORDS_FILE, COUNTS_FILE,     MAKER_PAGE_FILE,
                                          DIRECTIONS_FILE,   FONT_FILE};
constexpr int REQUIRED_COUNT = sizeof REQUIRED_FILES / sizeof REQUIRED_FILES[0];
