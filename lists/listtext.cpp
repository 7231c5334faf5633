#include "lists/listtext.h"

namespace {
const std::string no_entry;
}

const std::string& list_entry(const WordList& list, int k) {
    if (k < 1 || static_cast<size_t>(k) >= list.size()) return no_entry;
    return list[static_cast<size_t>(k)];
}

std::string fit_text(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}
