// Printer port 1 on the user's default CUPS destination (platform/printer.h).
#pragma once

#include "platform/printer.h"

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
