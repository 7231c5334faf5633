// Placeholder until the look files are built here.
#include "data/tool/tool.h"
bool build_look_files(const std::string&, const std::string&, std::string&) { return true; }
