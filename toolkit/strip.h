// Upper-casing and trimming typed text.
#pragma once

#include <string>

void UPCASE(std::string& text);
void STRIP(std::string& text);
// sides: 1 leading, 2 trailing; length out. Bytes past length are left.
void TRIMBLANKS(std::string& text, int sides, int& length);
