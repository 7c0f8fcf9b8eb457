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

// One entry of the sound table: usable when loaded is 1; handle belongs to the library.
struct SoundEntry {
    int32_t loaded;
    uint32_t handle;
    const char* file;  // relative to the simulator folder
};
extern SoundEntry sound_table[kSoundCount];

// The sound library "FSSound.dll" is loaded at run time and its four functions found by ordinal:
//   1 load(uint32_t* handle, const char* file) -> 1 when loaded and the handle written
//   7 play(uint32_t handle, int32_t 0) -> non-zero when the sound started
//  12 set volume(uint32_t handle, int32_t volume)
//  14 release(uint32_t* handle)
// On Windows they may be __stdcall or __cdecl (both work); the posix stand-in exports them as
// "ordinal_1", "ordinal_7", "ordinal_12", "ordinal_14" with these C signatures.

void load_sound_table();     // FCU install
void release_sound_table();  // FCU kill
void play_sound(SoundId sound);
void set_sound_volume(int32_t volume);

}  // namespace orva
