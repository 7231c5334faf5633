// What a press on drawn text does: the key hints in angle brackets
// ("<C>hoose Word", "<Y>es", "<Esc>=Exit", "< A >dd Words") and the (Y/N)
// of a question, found in the text as it is drawn, and the press targets
// that text drawing gives for them.
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

// One hint of a text: the characters first..last-1 (from 0) take a press
// as keys. A hint is the stretch of text around its brackets up to two
// blanks in a row (or the text's end) on either side; the name in the
// brackets is a letter or digit, Esc, Enter or Spacebar. "(Y/N)" gives two:
// "(Y" for Y and "/N)" for N.
struct KeyHint {
    size_t first, last;
    PressKeys keys;
};
std::vector<KeyHint> key_hints(const std::string& text);
// Whether text may hold a hint at all (a quick look before measuring it).
bool may_hold_hints(const std::string& text);

// The hints of text drawn on the drawing page, its character i spanning
// the pixels from x + advance[i] to x + advance[i + 1] - 1, rows y to
// y + height - 1 (advance holds text.size() + 1 positions).
void hint_targets(const std::string& text, const std::vector<long>& advance, int x, int y, int height);

// A press in the rectangle as one key (a player's number on the roster).
void key_target(int x1, int y1, int x2, int y2, char key, const std::string& label);
