// Printer port 1 on the user's default CUPS destination. Plain functions
// and no SDL, so the tests can drive it against a private print server.
#pragma once

#include <string>

// The name a printout has in the user's print queue.
constexpr const char* PRINTOUT_JOB_NAME = "LEXATON words found";

// Port 1 is ready when the default destination exists, accepts jobs and is
// not stopped; ports 2 and 3 (and any other) never are. No print server or
// no printer at all is "not ready".
bool cups_printer_ready(int port);
// Adds one line to the printout being collected. A line holding the form
// feed (code 12) ends the printout: it is sent then as one job, and the
// answer is whether the print system took it. Other lines answer true.
bool cups_print_line(const std::string& text);
// Sends what has been collected, if anything, as one plain-text job to the
// default destination. False when there was something to send and it could
// not be sent: no default destination any more, or the job was refused.
// The lines are gone either way; the caller says so and may print again.
bool cups_send_pending();
