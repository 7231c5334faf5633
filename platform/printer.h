// Printer port 1 on the user's default printer, through the host's print
// system: platform/cups (Linux, macOS) or platform/winspool (Windows), the
// one the window's program links. Plain functions and no SDL, so that the
// tests can drive them against a private print server.
#pragma once

#include <string>

// The name a printout has in the user's print queue.
constexpr const char* PRINTOUT_JOB_NAME = "LEXATON words found";

// Port 1 is ready when the default printer exists, accepts jobs and is not
// stopped; ports 2 and 3 (and any other) never are. No print system, one
// that does not answer, or no printer at all is "not ready".
//
// Each call blocks until the print system has answered or been given up
// on; the caller that must keep a window alive meanwhile runs it on a
// thread of its own (one call at a time).
bool printer_ready(int port);
// Adds one line to the printout being collected. A line holding the form
// feed (code 12) ends the printout: it is sent then as one job, and the
// answer is whether the print system took it. Other lines answer true.
bool printer_print_line(const std::string& text);
// Whether printer_print_line sends the printout with this line (it holds
// the form feed); every other line is only collected and never waits.
bool printer_line_ends_printout(const std::string& text);
// Sends what has been collected, if anything, as one plain-text job to the
// default printer. False when there was something to send and it could not
// be sent: no default printer any more, the job was refused, or the print
// system stopped answering (a job it had begun is cancelled). The lines
// are gone either way; the caller says so and may print again.
bool printer_send_pending();
