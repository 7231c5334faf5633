// Printing through libcups only: no shell and no print command is ever
// started, so nothing a player types reaches a command line.
#include "platform/cups/printer.h"

#include <cups/cups.h>

#include <cstring>

namespace {

// The printout being collected, sent as one job.
std::string pending;

constexpr char FORM_FEED = 12;

// The user's default destination as CUPS names it (LPDEST, PRINTER, the
// user's and the server's default), or nullptr: none, or no print server.
cups_dest_t* default_destination() { return cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr); }

bool option_is(const cups_dest_t* dest, const char* name, const char* value) {
    const char* option = cupsGetOption(name, dest->num_options, dest->options);
    return option && std::strcmp(option, value) == 0;
}

// Ready: accepting jobs and not stopped (printer-state 5).
bool destination_ready(const cups_dest_t* dest) {
    return option_is(dest, "printer-is-accepting-jobs", "true") && !option_is(dest, "printer-state", "5");
}

// How a printout's plain text is laid on the page when the queue turns text
// into pages itself (a PDF printer, most printers of today): as by a
// dot-matrix printer on fanfold paper, 10 characters and 6 lines to the
// inch, the first column a quarter inch from the left edge. The right margin
// is left to the text, so that 80 columns fit A4 as well as Letter; no line
// of the printout goes past column 72. Half an inch stays blank at the top
// and bottom of each page. A queue that prints text as it comes ignores all
// of these.
int printout_options(cups_option_t** options) {
    const char* const settings[][2] = {
        {"cpi", "10"},         {"lpi", "6"},          {"page-left", "18"},
        {"page-right", "0"},   {"page-top", "36"},    {"page-bottom", "36"},
    };
    int count = 0;
    *options = nullptr;
    for (const auto& setting : settings) count = cupsAddOption(setting[0], setting[1], count, options);
    return count;
}

// One job of plain text to the destination; true when the print system has
// taken all of it. A job begun and not finished is cancelled, so that no
// half printout waits in the queue.
bool send_job(const cups_dest_t* dest, const std::string& data) {
    cups_option_t* options = nullptr;
    const int option_count = printout_options(&options);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, PRINTOUT_JOB_NAME, option_count, options);
    cupsFreeOptions(option_count, options);
    if (job <= 0) return false;
    bool sent = false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, PRINTOUT_JOB_NAME, CUPS_FORMAT_TEXT, 1) ==
        HTTP_STATUS_CONTINUE) {
        const bool written =
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.data(), data.size()) == HTTP_STATUS_CONTINUE;
        sent = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK && written;
    }
    if (!sent) cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return sent;
}

}  // namespace

bool cups_printer_ready(int port) {
    if (port != 1) return false;
    cups_dest_t* dest = default_destination();
    if (!dest) return false;
    const bool ready = destination_ready(dest);
    cupsFreeDests(1, dest);
    return ready;
}

bool cups_print_line(const std::string& text) {
    pending += text;
    if (text.find(FORM_FEED) == std::string::npos) {
        pending += '\n';
        return true;
    }
    // The form feed ejects the page; a line break after a final form feed
    // would only feed a blank sheet.
    if (text.back() != FORM_FEED) pending += '\n';
    return cups_send_pending();
}

bool cups_send_pending() {
    if (pending.empty()) return true;
    std::string data;
    data.swap(pending);
    cups_dest_t* dest = default_destination();
    if (!dest) return false;
    const bool sent = send_job(dest, data);
    cupsFreeDests(1, dest);
    return sent;
}
