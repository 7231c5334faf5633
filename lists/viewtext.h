// The full-screen text viewer of the game directions and the maker's page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

enum class TextPage { Directions, MakersGames };

// Draws over the whole screen and restores nothing: the caller saves and
// restores the page around it.
void VIEWTEXT(TextPage which);

// The lines of a text as the viewer holds them: slots 1-169 (slot 0 unused).
constexpr int TEXT_LINES = 169;
constexpr size_t TEXT_LINE_WIDTH = 71;
using TextLines = std::array<std::string, TEXT_LINES + 1>;

// Reads at most 169 lines of the file, each cut to its first 71 characters,
// and no more than 1 MiB of it; returns how many. Lines end with CR LF, a
// bare LF or a bare CR; a last line without an ending still counts. error
// gets 0, or the file error number when the file cannot be read (opened
// false, no lines).
int read_text_lines(const std::string& name, TextLines& lines, int16_t& error, bool& opened);
// The same lines from a text's bytes, read already.
int text_lines(const std::string& bytes, TextLines& lines);
