// The roster of players: the file LEXATON.PLR (one player's initials a
// line), the dialog ROSTER that chooses, adds and deletes players, and the
// rebuild that drops players whose progress file has gone.
#pragma once

#include <string>
#include <vector>

// Set by ROSTER, never cleared by it: its callers clear them.
struct RosterFlags {
    bool player_changed = false;  // a player was chosen
    bool progress_missing = false;  // ... whose progress file is not there
};
extern RosterFlags roster_flags;

// The dialog over the main screen; the screen is as it was afterwards, with
// the initials of a chosen player on the name plate.
void ROSTER();

// The player selection's rebuild of LEXATON.PLR: every player whose
// progress file is here is kept (through LEXATONT.PLR), the others go.
void rebuild_roster();

// Initials the game uses: two or three capitals A-Z. Any other record of
// the roster file is never listed and never made into a file name; the
// rewrites keep it as it is.
bool valid_initials(const std::string& record);
// The records of the roster file's bytes, each without its line end.
std::vector<std::string> roster_records(const std::string& bytes);
// The records' bytes, each ended by CR LF.
std::string roster_bytes(const std::vector<std::string>& records);
// The players shown: the first 8 records with valid initials, in order.
std::vector<std::string> listed_players(const std::vector<std::string>& records);

constexpr const char* ROSTER_FILE = "LEXATON.PLR";
constexpr const char* ROSTER_TEMP = "LEXATON.TEM";   // adding and deleting
constexpr const char* REBUILD_TEMP = "LEXATONT.PLR";  // the rebuild at start
constexpr int MAX_PLAYERS = 8;
