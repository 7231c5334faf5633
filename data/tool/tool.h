// The data tool: each builder writes its files into a staging folder and
// answers false with a message naming the source file and line on error.
#pragma once

#include <string>
#include <vector>

// LEXATON.DIC, LEXATON.OV4 and LEXATON.OV5 from data/words.
bool build_word_files(const std::string& source_dir, const std::string& stage_dir,
                      std::string& error);
// LEXATON.JFT, LEXATON.OV0-OV2, LEXATON.OV6 and LEXATON.OV7 from data/look.
bool build_look_files(const std::string& source_dir, const std::string& stage_dir,
                      std::string& error);

// The game folder (made where it is missing) held by this run, as a game
// holds it while it plays, until the run ends. False while something else
// holds it, with a message naming what (the game, lexaton-start, another
// build) and what to do: for the starter's install (for_starter), that the
// files are brought up to date at the next start.
bool hold_game_folder(const std::string& out_dir, bool for_starter, std::string& error);

// Every game file (LEXATON.*) of the staging folder moved into the game
// folder, each replaced whole (one already as built is left); a dictionary
// the player has edited stays (data/tool/install.cpp).
bool install_game_files(const std::string& stage_dir, const std::string& out_dir, std::string& error);

// The whole of a file, and a whole new file; false with the message in
// error ("PATH: cannot be read: reason").
bool read_file(const std::string& path, std::string& bytes, std::string& error);
bool write_file(const std::string& path, const std::string& bytes, std::string& error);
// The lines of a text file, each without its LF or CR LF ending.
bool read_lines(const std::string& path, std::vector<std::string>& lines, std::string& error);

