// Placeholder until the word files are built here.
#include "data/tool/tool.h"
bool build_word_files(const std::string&, const std::string&, std::string&) { return true; }
