// Printing through libcups only: no shell and no print command is ever
// started, so nothing a player types reaches a command line.
#include "platform/cups/printer.h"

#include <cups/cups.h>

#include <cstring>

namespace {

// The printout being collected, sent as one job.
std::string pending;

constexpr char FORM_FEED = 12;

}  // namespace

bool cups_printer_ready(int port) {
    if (port != 1) return false;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return false;
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    bool ready = accepting && std::strcmp(accepting, "true") == 0 &&
                 !(state && std::strcmp(state, "5") == 0);  // 5: stopped
    cupsFreeDests(1, dest);
    return ready;
}

void cups_print_line(const std::string& text) {
    pending += text;
    if (text.find(FORM_FEED) == std::string::npos) {
        pending += '\n';
        return;
    }
    // The form feed ejects the page; a line break after a final form feed
    // would only feed a blank sheet.
    if (text.back() != FORM_FEED) pending += '\n';
    cups_send_pending();
}

bool cups_send_pending() {
    if (pending.empty()) return true;
    std::string data;
    data.swap(pending);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return false;
    bool sent = false;
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, "LEXATON", 0, nullptr);
    if (job > 0) {
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, "LEXATON",
                              CUPS_FORMAT_TEXT, 1) == HTTP_STATUS_CONTINUE) {
            bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.data(),
                                                data.size()) == HTTP_STATUS_CONTINUE;
            sent = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK && written;
        }
        if (!sent) cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    }
    cupsFreeDests(1, dest);
    return sent;
}
