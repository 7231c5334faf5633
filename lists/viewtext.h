// The full-screen text viewer of the game directions and the maker's page.
#pragma once

enum class TextPage { Directions, MakersGames };

// Draws over the whole screen and restores nothing: the caller saves and
// restores the page around it.
void VIEWTEXT(TextPage which);
