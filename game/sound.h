// The game's sounds that follow the sound setting. Sounds that play
// whatever the setting (the title sounds, the sound toggle's own tone, the
// roster-rebuild tone, BEEP) call the platform directly.
#pragma once

#include <string>

// While sound is on, the short 200 Hz click.
void CLICK();
// While sound is on: a tone of the frequency for the ticks (1/18.2 s,
// fractional), or a string of the PLAY music language.
void sound_tone(double frequency, double ticks);
void sound_music(const std::string& music);
