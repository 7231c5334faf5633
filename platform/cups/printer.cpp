// Printing through libcups only: no shell and no print command is ever
// started, so nothing a player types reaches a command line.
//
// The library is loaded when the game first asks for the printer, not at
// start: it brings a dozen libraries of its own with it, whose loading
// every start would pay for, while most games never print.
#include "platform/cups/printer.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cstring>

namespace {

// The printout being collected, sent as one job.
std::string pending;

constexpr char FORM_FEED = 12;

// The functions of libcups that printing uses.
struct Cups {
    decltype(&cupsGetNamedDest) get_named_dest;
    decltype(&cupsGetOption) get_option;
    decltype(&cupsFreeDests) free_dests;
    decltype(&cupsAddOption) add_option;
    decltype(&cupsFreeOptions) free_options;
    decltype(&cupsCreateJob) create_job;
    decltype(&cupsStartDocument) start_document;
    decltype(&cupsWriteRequestData) write_request_data;
    decltype(&cupsFinishDocument) finish_document;
    decltype(&cupsCancelJob2) cancel_job;
};

template <typename F>
bool find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// The library, loaded at the first call; null where it cannot be (no
// printer then, and nothing sent).
const Cups* cups() {
    static Cups functions;
    static const bool loaded = [] {
        void* library = nullptr;
        for (const char* name : {"libcups.so.2", "libcups.so"})
            if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!library) return false;
        return find(library, "cupsGetNamedDest", functions.get_named_dest) &&
               find(library, "cupsGetOption", functions.get_option) &&
               find(library, "cupsFreeDests", functions.free_dests) &&
               find(library, "cupsAddOption", functions.add_option) &&
               find(library, "cupsFreeOptions", functions.free_options) &&
               find(library, "cupsCreateJob", functions.create_job) &&
               find(library, "cupsStartDocument", functions.start_document) &&
               find(library, "cupsWriteRequestData", functions.write_request_data) &&
               find(library, "cupsFinishDocument", functions.finish_document) &&
               find(library, "cupsCancelJob2", functions.cancel_job);
    }();
    return loaded ? &functions : nullptr;
}

// The user's default destination as CUPS names it (LPDEST, PRINTER, the
// user's and the server's default), or nullptr: none, or no print server.
cups_dest_t* default_destination(const Cups& c) { return c.get_named_dest(CUPS_HTTP_DEFAULT, nullptr, nullptr); }

bool option_is(const Cups& c, const cups_dest_t* dest, const char* name, const char* value) {
    const char* option = c.get_option(name, dest->num_options, dest->options);
    return option && std::strcmp(option, value) == 0;
}

// Ready: accepting jobs and not stopped (printer-state 5).
bool destination_ready(const Cups& c, const cups_dest_t* dest) {
    return option_is(c, dest, "printer-is-accepting-jobs", "true") && !option_is(c, dest, "printer-state", "5");
}

// How a printout's plain text is laid on the page when the queue turns text
// into pages itself (a PDF printer, most printers of today): as by a
// dot-matrix printer on fanfold paper, 10 characters and 6 lines to the
// inch, the first column a quarter inch from the left edge. The right margin
// is left to the text, so that 80 columns fit A4 as well as Letter; no line
// of the printout goes past column 72. Half an inch stays blank at the top
// and bottom of each page. A queue that prints text as it comes ignores all
// of these.
int printout_options(const Cups& c, cups_option_t** options) {
    const char* const settings[][2] = {
        {"cpi", "10"},         {"lpi", "6"},          {"page-left", "18"},
        {"page-right", "0"},   {"page-top", "36"},    {"page-bottom", "36"},
    };
    int count = 0;
    *options = nullptr;
    for (const auto& setting : settings) count = c.add_option(setting[0], setting[1], count, options);
    return count;
}

// One job of plain text to the destination; true when the print system has
// taken all of it. A job begun and not finished is cancelled, so that no
// half printout waits in the queue.
bool send_job(const Cups& c, const cups_dest_t* dest, const std::string& data) {
    cups_option_t* options = nullptr;
    const int option_count = printout_options(c, &options);
    const int job = c.create_job(CUPS_HTTP_DEFAULT, dest->name, PRINTOUT_JOB_NAME, option_count, options);
    c.free_options(option_count, options);
    if (job <= 0) return false;
    bool sent = false;
    if (c.start_document(CUPS_HTTP_DEFAULT, dest->name, job, PRINTOUT_JOB_NAME, CUPS_FORMAT_TEXT, 1) ==
        HTTP_STATUS_CONTINUE) {
        const bool written =
            c.write_request_data(CUPS_HTTP_DEFAULT, data.data(), data.size()) == HTTP_STATUS_CONTINUE;
        sent = c.finish_document(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK && written;
    }
    if (!sent) c.cancel_job(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return sent;
}

}  // namespace

bool cups_printer_ready(int port) {
    if (port != 1) return false;
    const Cups* c = cups();
    if (!c) return false;
    cups_dest_t* dest = default_destination(*c);
    if (!dest) return false;
    const bool ready = destination_ready(*c, dest);
    c->free_dests(1, dest);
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
    const Cups* c = cups();
    if (!c) return false;
    cups_dest_t* dest = default_destination(*c);
    if (!dest) return false;
    const bool sent = send_job(*c, dest, data);
    c->free_dests(1, dest);
    return sent;
}
