// lexaton-print-test.exe FILE: printer port 1 of the Windows build, as the
// window's program prints: the lines of FILE (a printout as the scripted
// runner wrote it to printer.txt, its last line holding the form feed) sent
// one by one through the spooler's piece. Prints whether port 1 was ready
// and ends with 0 when the printout was taken, 1 when it was not, 2 when
// FILE cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/printer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return 2;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("ready %d\n", printer_ready(1) ? 1 : 0);
    bool taken = true;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        taken = printer_print_line(text.substr(at, end - at)) && taken;
        at = end + 1;
    }
    taken = printer_send_pending() && taken;
    std::printf("taken %d\n", taken ? 1 : 0);
    return taken ? 0 : 1;
}
