/*
 * Passes tones and music to the platform only while flags.sound is set, otherwise drops them.
 */
#include "game/sound.h"

#include "game/state.h"
#include "platform/services.h"

void CLICK() { sound_tone(200, 0.2); }

void sound_tone(double frequency, double ticks) {
    if (flags.sound) TONE(frequency, ticks);
}

void sound_music(const std::string& music) {
    if (flags.sound) PLAYMUSIC(music);
}
