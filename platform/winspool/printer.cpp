// Printer port 1 on Windows: the user's default printer, or the one LPDEST
// or PRINTER names, through the print spooler. The printout goes as one raw
// job of plain text, the page laid out by the game's own lines and form
// feeds, as it went to the printer port in 1990. No shell and no print
// command is ever started.
#include "platform/printer.h"

#include <windows.h>
#include <winspool.h>

#include <cstdlib>
#include <string>

#include "platform/windows/host.h"

namespace {

// The printout being collected, sent as one job.
std::string pending;

constexpr char FORM_FEED = 12;

// The printer the player chose for the game (LPDEST, then PRINTER, as on
// the other hosts), else Windows's default; empty when there is none.
std::wstring printer_name() {
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return wide_name(value);
    }
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return std::wstring();
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size)) return std::wstring();
    name.resize(size > 0 ? size - 1 : 0);  // without the closing zero
    return name;
}

// The printer opened, or null: none, or it cannot be reached.
HANDLE open_printer() {
    std::wstring name = printer_name();
    if (name.empty()) return nullptr;
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{};
    defaults.DesiredAccess = PRINTER_ACCESS_USE;
    if (!OpenPrinterW(name.data(), &printer, &defaults)) return nullptr;
    return printer;
}

// Ready: known to the spooler, not paused, offline, in error or out of
// paper (the states that keep a job waiting).
bool printer_takes_jobs(HANDLE printer) {
    DWORD size = 0;
    GetPrinterW(printer, 2, nullptr, 0, &size);
    if (size == 0) return false;
    std::string buffer(size, '\0');
    if (!GetPrinterW(printer, 2, reinterpret_cast<BYTE*>(buffer.data()), size, &size)) return false;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    constexpr DWORD NOT_READY = PRINTER_STATUS_PAUSED | PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM |
                                PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE |
                                PRINTER_STATUS_USER_INTERVENTION | PRINTER_STATUS_PENDING_DELETION;
    return (info->Status & NOT_READY) == 0 && (info->Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) == 0;
}

// One raw job of the printout's bytes; true when the spooler has taken all
// of it. A job begun and not finished is taken back, so that no half
// printout waits in the queue.
bool send_job(HANDLE printer, const std::string& data) {
    std::wstring job_name = wide_name(PRINTOUT_JOB_NAME);
    wchar_t raw[] = L"RAW";
    DOC_INFO_1W doc{};
    doc.pDocName = job_name.data();
    doc.pDatatype = raw;
    const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc));
    if (job == 0) return false;
    bool sent = StartPagePrinter(printer) != 0;
    size_t done = 0;
    while (sent && done < data.size()) {
        DWORD put = 0;
        sent = WritePrinter(printer, const_cast<char*>(data.data() + done), static_cast<DWORD>(data.size() - done),
                            &put) != 0 &&
               put > 0;
        done += put;
    }
    if (sent) sent = EndPagePrinter(printer) != 0;
    if (!sent) SetJobW(printer, job, 0, nullptr, JOB_CONTROL_DELETE);
    return EndDocPrinter(printer) != 0 && sent;
}

}  // namespace

bool printer_ready(int port) {
    if (port != 1) return false;
    const HANDLE printer = open_printer();
    if (!printer) return false;
    const bool ready = printer_takes_jobs(printer);
    ClosePrinter(printer);
    return ready;
}

bool printer_line_ends_printout(const std::string& text) { return text.find(FORM_FEED) != std::string::npos; }

bool printer_print_line(const std::string& text) {
    // Lines end as a printer wants them, CR LF.
    pending += text;
    if (!printer_line_ends_printout(text)) {
        pending += "\r\n";
        return true;
    }
    // The form feed ejects the page; a line break after a final form feed
    // would only feed a blank sheet.
    if (text.back() != FORM_FEED) pending += "\r\n";
    return printer_send_pending();
}

bool printer_send_pending() {
    if (pending.empty()) return true;
    std::string data;
    data.swap(pending);
    const HANDLE printer = open_printer();
    if (!printer) return false;
    const bool sent = printer_takes_jobs(printer) && send_job(printer, data);
    ClosePrinter(printer);
    return sent;
}
