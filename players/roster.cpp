// The roster dialog and the roster file.
#include "players/roster.h"

#include <cstdint>

#include "game/sound.h"
#include "game/state.h"
#include "game/tiles.h"
#include "platform/services.h"
#include "players/progress.h"
#include "toolkit/doserror.h"
#include "toolkit/esinputp.h"
#include "toolkit/ewindc.h"
#include "toolkit/keyboard.h"
#include "toolkit/presses.h"
#include "toolkit/programfont.h"
#include "toolkit/strip.h"
#include "toolkit/timing.h"

RosterFlags roster_flags;

namespace {

// The longest roster file read (far beyond eight lines of initials).
constexpr size_t ROSTER_LIMIT = 1 << 20;

// A file that could not be read or written, and why, as the player is told.
struct Failure {
    std::string file, reason;
    std::string text(const char* what) const { return file + " cannot be " + what + ": " + reason; }
};

Failure failure_of(const std::string& name, FileError why) {
    return {name, dos_error_text(dos_error_code(why))};
}

// The records of LEXATON.PLR; none when there is no file. False when it is
// there and cannot be read: the game then never writes it again from what
// it could not read.
bool read_roster(std::vector<std::string>& records, Failure& failure) {
    records.clear();
    if (!player_file_present(ROSTER_FILE)) return true;
    std::string bytes;
    FileError why{};
    if (!file_read_all(ROSTER_FILE, ROSTER_LIMIT, bytes, why)) {
        failure = failure_of(ROSTER_FILE, why);
        return false;
    }
    records = roster_records(bytes);
    return true;
}

// The roster file holding these records, through the temporary copy; with
// no record left the file goes (it is never left empty).
bool write_roster(const std::vector<std::string>& records, const char* temp, FileError& why) {
    if (records.empty()) return file_remove(ROSTER_FILE, why);
    return file_replace(ROSTER_FILE, temp, roster_bytes(records), why);
}

bool write_new_progress_file(const std::string& initials, FileError& why) {
    return file_replace(progress_file_name(initials), ROSTER_TEMP, new_progress_file(), why);
}

// A new player: the progress file first, then the roster, so that a cut
// in between leaves at most a progress file nobody is listed for. The
// roster is read again just before, so that a player added or deleted
// meanwhile (by hand, or before the game held the folder) is not written
// away; initials listed by then are refused as any listed ones are.
enum class Added { Done, Refused, Failed };
Added add_player(const std::string& initials, Failure& failure) {
    std::vector<std::string> records;
    if (!read_roster(records, failure)) return Added::Failed;
    const std::vector<std::string> listed = listed_players(records);
    for (const std::string& player : listed)
        if (player == initials) return Added::Refused;
    if (listed.size() >= MAX_PLAYERS) return Added::Refused;
    // A progress file of those initials that is still here (a player who
    // lost their line on the roster) is the player's own: taken back as it
    // is, never written over.
    const std::string name = progress_file_name(initials);
    const bool made = !player_file_present(name);
    FileError why{};
    if (made && !write_new_progress_file(initials, why)) {
        failure = failure_of(name, why);
        return Added::Failed;
    }
    records.push_back(initials);
    if (!write_roster(records, ROSTER_TEMP, why)) {
        failure = failure_of(ROSTER_FILE, why);
        FileError ignored{};
        if (made) file_remove(name, ignored);
        return Added::Failed;
    }
    return Added::Done;
}

// What could not be done, where the dialog says its refusals ("ONLY 8
// PLAYERS ALLOWED"): what failed, then the file and why, with a beep, for
// about two seconds.
void failure_notice(const char* what, const Failure& failure) {
    FILLBOX(150, 210, 490, 256, 11);
    font_text(what, 190, 212, 1, 1);
    font_text(failure.file + ": " + failure.reason, 170, 230, 1, 1);
    KEYFLUSH();
    BEEP();
    WAITTICKS(2 * 18);
}

void draw_window() {
    text_window(6, 16, 18, 64, 2, 0, 11);
    font_text("SELECT PLAYER", 164, 60, 0, 2);
    font_text("<A>dd Player   <D>elete Player   <E>xit", 155, 235, 0, 1);
}

// The line editor at (x, y), black on white, width characters of the
// classes; the text in capitals with every blank removed.
std::string read_field(int x, int y, int width, int classes) {
    std::string field;
    edit_field(field, width, classes, 0, 15, x, y);
    UPCASE(field);
    std::string text;
    for (char c : field)
        if (c != ' ') text += c;
    return text;
}

std::string read_initials(int y) { return read_field(345, y, 3, 1); }

// No player on record: the first one is asked for until two or three
// letters come, then written with their progress file.
void first_player() {
    WAITTICKS(10);
    sound_tone(300, 0.3);
    font_text_shadowed("No Players on Record", 135, 135, 4, 0, 2);
    std::string initials;
    for (;;) {
        font_text("Enter Initals:", 220, 185, 4, 1);
        initials = read_initials(188);
        if (initials.size() >= 2) break;
        BEEP();
    }
    // Without a player the game cannot go on.
    Failure failure;
    if (add_player(initials, failure) == Added::Failed) platform_fatal(failure.text("written"));
}

// The players' lines, four a column, the columns 115 pixels apart.
constexpr int ROW_WIDTH = 110;

void show_players(const std::vector<std::string>& shown) {
    std::string numbers;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const int x = n <= 4 ? 210 : 325;
        const int y = 139 + 16 * ((n - 1) % 4);
        // Built by appending: g++ 12 warns falsely on a literal + a number's text.
        std::string row = " ";
        row += std::to_string(n);
        row += " = ";
        row += shown[i];
        font_text(row, x, y, 4, 1);
        // The player's line, as far as the next column, is the number key.
        key_target(x, y, x + ROW_WIDTH - 1, y + 15, static_cast<char>('0' + n), row.substr(1));
        if (i) numbers += '/';
        numbers += std::to_string(n);
    }
    const size_t n = shown.size();
    const int x = n <= 3 ? 247 : n <= 5 ? 227 : 218;
    font_text("(Select: " + numbers + ")", x, 98, 9, 1);
}

void only_eight() {
    font_text("ONLY 8 PLAYERS ALLOWED", 190, 215, 1, 1);
    KEYFLUSH();
    sound_tone(100, 1.0);
    WAITTICKS(2 * 18);
}

void adding(const std::vector<std::string>& shown) {
    FILLBOX(150, 210, 490, 256, 11);
    font_text("ADD NEW PLAYER", 220, 208, 0, 1);
    font_text("Enter Initals:", 220, 228, 4, 1);
    std::string initials = read_initials(228);
    for (const std::string& listed : shown)
        if (initials == listed) initials.clear();
    if (initials.size() < 2) {
        BEEP();
        return;
    }
    Failure failure;
    const Added added = add_player(initials, failure);
    if (added == Added::Refused) BEEP();
    if (added == Added::Failed) failure_notice("PLAYER NOT ADDED", failure);
}

void deleting(const std::vector<std::string>& shown) {
    FILLBOX(150, 210, 490, 256, 11);
    font_text("Enter Player Number to Delete", 180, 215, 4, 1);
    const std::string number = read_field(450, 215, 1, 2);
    if (number.empty()) return;
    const int v = number[0] - '0';
    if (v < 1 || v > static_cast<int>(shown.size())) return;
    const std::string& initials = shown[v - 1];
    FILLBOX(180, 210, 460, 236, 11);
    font_text("DELETE PLAYER: " + initials + "   (Y/N)?", 180, 215, 4, 1);
    std::string answer;
    do {
        sound_tone(400, 0.5);
        KEYFLUSH();
        answer = READCHAR();
        UPCASE(answer);
    } while (answer != "Y" && answer != "N");
    if (answer == "N") return;
    // The roster as it is now, without the player.
    std::vector<std::string> records, kept;
    Failure failure;
    FileError why{};
    if (!read_roster(records, failure)) {
        failure_notice("PLAYER NOT DELETED", failure);
        return;
    }
    for (const std::string& record : records)
        if (record != initials) kept.push_back(record);
    if (!write_roster(kept, ROSTER_TEMP, why)) {
        failure_notice("PLAYER NOT DELETED", failure_of(ROSTER_FILE, why));
    } else if (!file_remove(progress_file_name(initials), why)) {
        failure_notice("PLAYER'S FILE NOT DELETED", failure_of(progress_file_name(initials), why));
    }
}

enum class Choice { Chosen, Missing, Unreadable };

Choice choosing(const std::string& initials) {
    if (flags.puzzle_started) SAVEWORDS(true);
    const std::string name = progress_file_name(initials);
    // The current player and the table stay as they were: the game goes on
    // saving to and restoring from the current player's own file.
    if (!player_file_present(name)) {
        clear_possible_words();
        roster_flags.player_changed = true;
        COPYPAGE(1, 0);
        roster_flags.progress_missing = true;
        return Choice::Missing;
    }
    // A file that is there and cannot be read: the player is told, and
    // nothing changes (the puzzle goes on, its words saved just now).
    std::string bytes, rest;
    FileError why{};
    if (!file_read_all(name, PROGRESS_LIMIT, bytes, why)) {
        failure_notice("PLAYER NOT CHOSEN", failure_of(name, why));
        return Choice::Unreadable;
    }
    clear_possible_words();
    roster_flags.player_changed = true;
    std::vector<std::string> lines;
    progress_lines(bytes, lines, rest);
    fill_progress_table(lines);
    player.initials = initials;
    return Choice::Chosen;
}

void closing(bool chosen) {
    sound_tone(350, 0.3);
    COPYPAGE(1, 0);
    if (!chosen) return;
    PUTIMAGE(148, 105, NAMEPLATE);
    font_text_shadowed(player.initials, 179, 106, 9, 0, 2);
}

}  // namespace

bool valid_initials(const std::string& record) {
    if (record.size() < 2 || record.size() > 3) return false;
    for (char c : record)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

std::vector<std::string> roster_records(const std::string& bytes) {
    std::vector<std::string> records;
    size_t at = 0;
    std::string record;
    while (next_line(bytes, at, record)) records.push_back(record);
    return records;
}

std::string roster_bytes(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& record : records) bytes += record + "\r\n";
    return bytes;
}

std::vector<std::string> listed_players(const std::vector<std::string>& records) {
    std::vector<std::string> shown;
    for (const std::string& record : records)
        if (valid_initials(record) && shown.size() < MAX_PLAYERS) shown.push_back(record);
    return shown;
}

void ROSTER() {
    COPYPAGE(0, 1);
    for (;;) {
        draw_window();
        std::vector<std::string> records;
        Failure failure;
        if (!read_roster(records, failure)) {
            // A roster that is there and cannot be read: the puzzle's words
            // are saved first, the player is told, and the game goes on
            // with the player it has (or none), as after E.
            if (flags.puzzle_started) SAVEWORDS(true);
            failure_notice("NO PLAYER CAN BE CHOSEN", failure);
            closing(false);
            return;
        }
        const std::vector<std::string> shown = listed_players(records);
        if (shown.empty()) {
            first_player();
            continue;
        }
        FILLBOX(180, 210, 460, 236, 11);
        show_players(shown);
        std::string allowed = "ADE";
        for (size_t i = 1; i <= shown.size(); ++i) allowed += static_cast<char>('0' + i);
        std::string answer = " ";
        KEYCHOICE(allowed, answer);
        const char key = answer[0];
        if (key >= '1' && key <= '8') {
            const Choice choice = choosing(shown[key - '1']);
            if (choice == Choice::Unreadable) continue;
            if (choice == Choice::Missing) return;
            closing(true);
            return;
        }
        if (key == 'A') {
            // Fewer than eight shown is fewer than eight on record: the list
            // stops only at the eighth.
            if (shown.size() < MAX_PLAYERS)
                adding(shown);
            else
                only_eight();
        } else if (key == 'D') {
            deleting(shown);
        } else if (key == 'E') {
            closing(false);
            return;
        }
    }
}

void rebuild_roster() {
    std::vector<std::string> records, kept;
    Failure failure;
    if (!player_file_present(ROSTER_FILE) || !read_roster(records, failure)) return;
    for (const std::string& record : records)
        if (!valid_initials(record) || player_file_present(progress_file_name(record))) kept.push_back(record);
    // A rebuild that cannot be written leaves the roster as it was.
    FileError why{};
    write_roster(kept, REBUILD_TEMP, why);
}
