// Printer port 1 on the user's default CUPS destination. Plain functions
// and no SDL, so the tests can drive it against a private print server.
#pragma once

#include <string>

// The name a printout has in the user's print queue.
constexpr const char* PRINTOUT_JOB_NAME = "LEXATON words found";

// How long the print server may say nothing at all before the game takes
// it for gone: every wait for an answer, for the connection or for room to
// send the printout gives up after this many seconds without a byte, so a
// server that takes the connection and never answers costs the player a few
// seconds and a "not ready", not the minute libcups would wait by itself.
// A server that answers slowly, or takes a long printout a little at a
// time, is never cut off while something still comes. (libcups adds a
// second of its own to each request, waiting for the server's go-ahead, so
// a ready test on a silent server ends after five.)
constexpr double PRINT_SERVER_SILENCE_S = 4.0;

// Port 1 is ready when the default destination exists, accepts jobs and is
// not stopped; ports 2 and 3 (and any other) never are. No print server, a
// server that does not answer, or no printer at all is "not ready".
//
// Each call blocks until the print server has answered or been given up on;
// the caller that must keep a window alive meanwhile runs it on a thread of
// its own (one call at a time).
bool cups_printer_ready(int port);
// Adds one line to the printout being collected. A line holding the form
// feed (code 12) ends the printout: it is sent then as one job, and the
// answer is whether the print system took it. Other lines answer true.
bool cups_print_line(const std::string& text);
// Whether cups_print_line sends the printout with this line (it holds the
// form feed); every other line is only collected and never waits.
bool cups_line_ends_printout(const std::string& text);
// Sends what has been collected, if anything, as one plain-text job to the
// default destination. False when there was something to send and it could
// not be sent: no default destination any more, the job was refused, or the
// print server stopped answering (a job it had begun is cancelled).
// The lines are gone either way; the caller says so and may print again.
bool cups_send_pending();
