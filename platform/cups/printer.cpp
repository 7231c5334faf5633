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
    decltype(&cupsServer) server;
    decltype(&ippPort) ipp_port;
    decltype(&cupsEncryption) encryption;
    decltype(&httpConnect2) connect;
    decltype(&httpSetTimeout) set_timeout;
    decltype(&httpEncryption) set_encryption;
    decltype(&httpClose) close;
    decltype(&cupsGetNamedDest) get_named_dest;
    decltype(&cupsGetOption) get_option;
    decltype(&cupsFreeDests) free_dests;
    decltype(&cupsAddOption) add_option;
    decltype(&cupsFreeOptions) free_options;
    decltype(&cupsEncodeOptions2) encode_options;
    decltype(&cupsUser) user;
    decltype(&httpAssembleURIf) assemble_uri;
    decltype(&ippNewRequest) new_request;
    decltype(&ippAddString) add_string;
    decltype(&cupsDoRequest) do_request;
    decltype(&ippGetStatusCode) status_code;
    decltype(&ippFindAttribute) find_attribute;
    decltype(&ippGetInteger) get_integer;
    decltype(&ippDelete) delete_ipp;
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
        Cups& f = functions;
        return find(library, "cupsServer", f.server) && find(library, "ippPort", f.ipp_port) &&
               find(library, "cupsEncryption", f.encryption) && find(library, "httpConnect2", f.connect) &&
               find(library, "httpSetTimeout", f.set_timeout) &&
               find(library, "httpEncryption", f.set_encryption) && find(library, "httpClose", f.close) &&
               find(library, "cupsGetNamedDest", f.get_named_dest) &&
               find(library, "cupsGetOption", f.get_option) && find(library, "cupsFreeDests", f.free_dests) &&
               find(library, "cupsAddOption", f.add_option) &&
               find(library, "cupsFreeOptions", f.free_options) &&
               find(library, "cupsEncodeOptions2", f.encode_options) && find(library, "cupsUser", f.user) &&
               find(library, "httpAssembleURIf", f.assemble_uri) &&
               find(library, "ippNewRequest", f.new_request) && find(library, "ippAddString", f.add_string) &&
               find(library, "cupsDoRequest", f.do_request) &&
               find(library, "ippGetStatusCode", f.status_code) &&
               find(library, "ippFindAttribute", f.find_attribute) &&
               find(library, "ippGetInteger", f.get_integer) && find(library, "ippDelete", f.delete_ipp) &&
               find(library, "cupsStartDocument", f.start_document) &&
               find(library, "cupsWriteRequestData", f.write_request_data) &&
               find(library, "cupsFinishDocument", f.finish_document) &&
               find(library, "cupsCancelJob2", f.cancel_job);
    }();
    return loaded ? &functions : nullptr;
}

// Asked when the print server has said nothing for the whole limit: the
// wait gives up, and the request with it.
int give_up(http_t*, void*) { return 0; }

// A connection of the printer's own to the print server the user's settings
// name (a host and port, or the local socket where that is what they name),
// on which every wait gives up once the server has been silent for the
// limit. libcups's shared connection would wait a minute at each step.
// Encryption, where the user asks for it, is taken up only once the limit
// is set, so that its handshake gives up on a silent server too. Null when
// there is no print server to reach.
http_t* connect_to_server(const Cups& c) {
    constexpr int connect_ms = static_cast<int>(PRINT_SERVER_SILENCE_S * 1000);
    http_t* link = c.connect(c.server(), c.ipp_port(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                             connect_ms, nullptr);
    if (!link) return nullptr;
    c.set_timeout(link, PRINT_SERVER_SILENCE_S, give_up, nullptr);
    if (c.set_encryption(link, c.encryption()) != 0) {
        c.close(link);
        return nullptr;
    }
    return link;
}

// The user's default destination as CUPS names it (LPDEST, PRINTER, the
// user's and the server's default), or nullptr: none, or no answer. Asked
// without a name, so that libcups never goes looking for the printer on
// the network when the server does not know it.
cups_dest_t* default_destination(const Cups& c, http_t* link) { return c.get_named_dest(link, nullptr, nullptr); }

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

// A new job on the destination, with the printout's name and layout: its
// number, or 0 when the print system refused it or did not answer. Asked
// as one request on the printer's connection: libcups's own way to create
// a job looks the queue up again first and, where that fails, searches the
// network for it on its shared connection, which waits a minute for each
// answer.
int create_job(const Cups& c, http_t* link, const char* name) {
    char uri[HTTP_MAX_URI];
    c.assemble_uri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", c.ipp_port(), "/printers/%s",
                   name);
    ipp_t* request = c.new_request(IPP_OP_CREATE_JOB);
    c.add_string(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    c.add_string(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, c.user());
    c.add_string(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, PRINTOUT_JOB_NAME);
    cups_option_t* options = nullptr;
    const int option_count = printout_options(c, &options);
    c.encode_options(request, option_count, options, IPP_TAG_JOB);
    c.free_options(option_count, options);
    const std::string resource = std::string("/printers/") + name;
    ipp_t* response = c.do_request(link, request, resource.c_str());  // frees the request
    int job = 0;
    if (response && c.status_code(response) <= IPP_STATUS_OK_CONFLICTING) {
        if (ipp_attribute_t* id = c.find_attribute(response, "job-id", IPP_TAG_INTEGER)) job = c.get_integer(id, 0);
    }
    c.delete_ipp(response);
    return job;
}

// One job of plain text to the destination; true when the print system has
// taken all of it. A job begun and not finished is cancelled, so that no
// half printout waits in the queue.
bool send_job(const Cups& c, http_t* link, const char* name, const std::string& data) {
    const int job = create_job(c, link, name);
    if (job <= 0) return false;
    bool sent = false;
    if (c.start_document(link, name, job, PRINTOUT_JOB_NAME, CUPS_FORMAT_TEXT, 1) == HTTP_STATUS_CONTINUE) {
        const bool written = c.write_request_data(link, data.data(), data.size()) == HTTP_STATUS_CONTINUE;
        sent = c.finish_document(link, name) == IPP_STATUS_OK && written;
    }
    if (!sent) c.cancel_job(link, name, job, 0);
    return sent;
}

}  // namespace

bool printer_ready(int port) {
    if (port != 1) return false;
    const Cups* c = cups();
    if (!c) return false;
    http_t* link = connect_to_server(*c);
    if (!link) return false;
    cups_dest_t* dest = default_destination(*c, link);
    const bool ready = dest && destination_ready(*c, dest);
    if (dest) c->free_dests(1, dest);
    c->close(link);
    return ready;
}

bool printer_line_ends_printout(const std::string& text) { return text.find(FORM_FEED) != std::string::npos; }

bool printer_print_line(const std::string& text) {
    pending += text;
    if (!printer_line_ends_printout(text)) {
        pending += '\n';
        return true;
    }
    // The form feed ejects the page; a line break after a final form feed
    // would only feed a blank sheet.
    if (text.back() != FORM_FEED) pending += '\n';
    return printer_send_pending();
}

bool printer_send_pending() {
    if (pending.empty()) return true;
    std::string data;
    data.swap(pending);
    const Cups* c = cups();
    if (!c) return false;
    http_t* link = connect_to_server(*c);
    if (!link) return false;
    cups_dest_t* dest = default_destination(*c, link);
    const bool sent = dest && send_job(*c, link, dest->name, data);
    if (dest) c->free_dests(1, dest);
    c->close(link);
    return sent;
}
