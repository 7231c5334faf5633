// Text pages of any content: the viewer's reader keeps the lines a plain
// reading of the bytes gives (CR LF, CR or LF ending a line; at most 169
// lines of at most 71 characters). Drawing them is the viewer's unit tests'
// and the broken-file scenarios' (a picture of every input would make this
// a hundred times slower).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lists/viewtext.h"

namespace {

void check(bool fact) {
    if (!fact) std::abort();
}

// The lines of the bytes, read the plain way.
std::vector<std::string> plain_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < bytes.size() && lines.size() < TEXT_LINES; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.push_back(line.substr(0, TEXT_LINE_WIDTH));
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open && lines.size() < TEXT_LINES) lines.push_back(line.substr(0, TEXT_LINE_WIDTH));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1052672) return 0;  // the first megabyte is read, and a little more
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TextLines lines;
    const int count = text_lines(bytes, lines);
    // The viewer reads a text's first megabyte, no more.
    const std::vector<std::string> want = plain_lines(bytes.substr(0, 1u << 20));
    check(count == static_cast<int>(want.size()));
    for (int i = 1; i <= count; ++i) check(lines[static_cast<size_t>(i)] == want[static_cast<size_t>(i - 1)]);
    return 0;
}
