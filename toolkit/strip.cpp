// Upper-casing and trimming of typed text. Blanks are the space and every
// control code (0-32); bytes 128-255 are neither letters nor blanks.
#include "toolkit/strip.h"

namespace {

bool is_blank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

void UPCASE(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
}

void TRIMBLANKS(std::string& text, int sides, int& length) {
    const int size = static_cast<int>(text.size());
    if (size == 0 || (sides & 3) == 0) {
        length = size;
        return;
    }
    int first = 0;        // kept part, 0-based, end exclusive
    int end = size;
    if (sides & 2) {
        while (end > 0 && is_blank(text[end - 1])) --end;
        if (end == 0) {
            length = 0;
            return;
        }
    }
    if (sides & 1) {
        while (first < end && is_blank(text[first])) ++first;
        if (first == end) {
            length = 0;
            return;
        }
        // Moved to the front byte by byte; what lies past the kept part
        // stays as it was, the caller cuts it off.
        for (int i = first; i < end; ++i) text[i - first] = text[i];
    }
    length = end - first;
}

void STRIP(std::string& text) {
    int length = 0;
    TRIMBLANKS(text, 3, length);
    text.resize(static_cast<size_t>(length));
}
