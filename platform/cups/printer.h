// Printer port 1 on the user's default CUPS destination. Plain functions
// and no SDL, so the tests can drive it against a private print server.
#pragma once

#include <string>

// Port 1 is ready when the default destination exists, accepts jobs and is
// not stopped; ports 2 and 3 (and any other) never are.
bool cups_printer_ready(int port);
// Adds one line to the printout being collected. A line holding the form
// feed (code 12) ends the printout: it is sent then as one job.
void cups_print_line(const std::string& text);
// Sends what has been collected, if anything, as one plain-text job to the
// default destination. False when there was something to send and it could
// not be sent (the lines are dropped either way, as paper would be lost).
bool cups_send_pending();
