// Shared between the parts of the page's back end (platform/web).
#pragma once

#include <string>

#include "platform/backend.h"

// The key of the PC keyboard that a key event of the browser stands for:
// letters by the layout (the event's key, when it is one letter), every
// other key by its place (the event's code, as KeyboardEvent.code names
// it); PcKey::None for keys the PC had not.
PcKey web_pc_key(const std::string& code, const std::string& key);
// A key the game reads, which the page keeps from the browser: every key
// of the PC alone or with Shift, but F5; with Ctrl the line editor's and
// the pickers' letters and Ctrl+Left, Ctrl+Right and Ctrl+End. Every other
// key (F5, any Alt combination, Ctrl+L, Ctrl+N, Ctrl+W, Ctrl+digits ...)
// the game never uses, and it stays the browser's: its reload, history,
// address bar, tabs.
bool web_key_is_the_games(PcKey key, KeyMods mods);

// ---------------------------------------------------------------------------
// Between the page's back end (backend.cpp) and its test hook (test_hook.cpp).

// The picture brought up to date in the canvas now.
void web_present();
// The browser's turn, when the game has kept it long enough.
void web_hand_over_if_due();

// A test driving the page (index.html?test) instead of a player: the keys
// then come from a key script on the virtual clock of the scripted runner,
// at the same polls as there, so that the page draws the runner's screens,
// and the page tells the test what it showed, played and printed. These
// calls are the only places where a test's page parts from a player's; on
// a player's page each answers false and does nothing.

// The test's key script taken, when the page has one; false for a script
// that does not parse (said to the page's console).
bool test_start();
// The test gives the keys: the player's are kept from the browser and
// dropped, and no wait is for a key.
bool test_gives_keys();
// The test's clock.
bool test_clock(ClockReading& reading);
// A keyboard poll that found no key, between the steps of work (working)
// or in a wait for a key: the script's next lines.
bool test_poll(bool working);
// A sleep on the test's clock.
bool test_sleep(double ms);
// The notes written in the test's sound log, their time passed on its
// clock; the page plays them as a player's would, without waiting for them.
bool test_sound(const std::vector<Note>& notes);
// The test's printer refuses the line; else the line is in its log.
bool test_printer_refuses(const std::string& text);
bool test_printer_offline();
// The game ends: the test's shots armed for the end.
void test_end();
