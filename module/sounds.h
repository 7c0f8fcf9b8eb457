// The thirteen cockpit sounds, played through the outside sound library.
#pragma once

#include <cstdint>

namespace orva {

enum SoundId : int32_t {
    kSoundClick = 0,
    kSoundButtonPress = 1,
    kSoundButtonPull = 2,
    kSoundFlapSet = 3,
    kSoundCavalryCharge = 4,
    kSoundClicker = 5,
    kSoundSignChime = 6,
    kSoundChime = 7,
    kSoundNotch = 8,
    kSoundBeep = 9,
    kSoundBeep3 = 10,
    kSoundTraffic = 11,
    kSoundRetard = 12,
    kSoundCount = 13,
};

void load_sound_table();     // FCU install
void release_sound_table();  // FCU kill
void play_sound(SoundId sound);
void set_sound_volume(int32_t volume);

}  // namespace orva
