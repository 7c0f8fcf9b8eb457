#include "module/sounds.h"

#include "platform/platform.h"

namespace orva {

SoundEntry sound_table[kSoundCount] = {
    {0, 0, "Sound\\MURN_ORVA_CLICK.wav"},
    {0, 0, "Sound\\Button_Press.wav"},
    {0, 0, "Sound\\Button_Pull.wav"},
    {0, 0, "Sound\\MURN_ORVA_set_flap.wav"},
    {0, 0, "Sound\\MURN_ORVA_Cavalry_Charge.wav"},
    {0, 0, "Sound\\MURN_ORVA_Clicker.wav"},
    {0, 0, "Sound\\MURN_ORVA_SIGN.wav"},
    {0, 0, "Sound\\MURN_ORVA_CHIME.wav"},
    {0, 0, "Sound\\notch.wav"},
    {0, 0, "Sound\\beep.wav"},
    {0, 0, "Sound\\beep3.wav"},
    {0, 0, "Sound\\traffic.wav"},
    {0, 0, "Sound\\MURN_ORVA_Retard.wav"},
};

namespace {

struct SoundLibrary {
    platform::Library lib = nullptr;
    void* load = nullptr;
    void* play = nullptr;
    void* set_volume = nullptr;
    void* release = nullptr;
};

SoundLibrary g_library;

#if defined(_WIN32) && defined(__i386__)
// The library's calling convention is not published: the stack pointer is kept in a callee-saved
// register across the call, so it does not matter whether the callee pops its arguments.
int32_t call2(void* fn, uint32_t a, uint32_t b) {
    int32_t result;
    __asm__ volatile(
        "movl %%esp, %%esi\n\t"
        "pushl %3\n\t"
        "pushl %2\n\t"
        "call *%1\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(result)
        : "r"(fn), "r"(a), "r"(b)
        : "esi", "ecx", "edx", "memory", "cc");
    return result;
}

int32_t lib_load(uint32_t* handle, const char* file) {
    return call2(g_library.load, reinterpret_cast<uint32_t>(handle), reinterpret_cast<uint32_t>(file));
}
int32_t lib_play(uint32_t handle) { return call2(g_library.play, handle, 0); }
void lib_set_volume(uint32_t handle, int32_t volume) {
    call2(g_library.set_volume, handle, static_cast<uint32_t>(volume));
}
void lib_release(uint32_t* handle) { call2(g_library.release, reinterpret_cast<uint32_t>(handle), 0); }
#else
using LoadFn = int32_t (*)(uint32_t*, const char*);
using PlayFn = int32_t (*)(uint32_t, int32_t);
using VolumeFn = int32_t (*)(uint32_t, int32_t);
using ReleaseFn = int32_t (*)(uint32_t*);

int32_t lib_load(uint32_t* handle, const char* file) {
    return reinterpret_cast<LoadFn>(g_library.load)(handle, file);
}
int32_t lib_play(uint32_t handle) { return reinterpret_cast<PlayFn>(g_library.play)(handle, 0); }
void lib_set_volume(uint32_t handle, int32_t volume) {
    reinterpret_cast<VolumeFn>(g_library.set_volume)(handle, volume);
}
void lib_release(uint32_t* handle) { reinterpret_cast<ReleaseFn>(g_library.release)(handle); }
#endif

// Looked for at each FCU install until found, then kept; a missing library leaves every sound silent.
bool library_ready() {
    if (g_library.lib != nullptr) return true;
    platform::Library lib = platform::load_library("FSSound.dll");
    if (lib == nullptr) return false;
    SoundLibrary found;
    found.lib = lib;
    found.load = platform::library_ordinal(lib, 1);
    found.play = platform::library_ordinal(lib, 7);
    found.set_volume = platform::library_ordinal(lib, 12);
    found.release = platform::library_ordinal(lib, 14);
    if (found.load == nullptr || found.play == nullptr || found.set_volume == nullptr || found.release == nullptr) {
        platform::free_library(lib);
        return false;
    }
    g_library = found;
    return true;
}

// Only a result of 1 means the handle was written; anything else leaves the entry unusable.
int32_t load_entry(SoundEntry& e) { return lib_load(&e.handle, e.file) == 1 ? 1 : 0; }

}  // namespace

void load_sound_table() {
    if (!library_ready()) return;
    for (SoundEntry& e : sound_table) e.loaded = load_entry(e);
}

void release_sound_table() {
    if (g_library.lib == nullptr) return;
    for (SoundEntry& e : sound_table) lib_release(&e.handle);
}

void play_sound(SoundId sound) {
    if (sound < 0 || sound >= kSoundCount || g_library.lib == nullptr) return;
    SoundEntry& e = sound_table[sound];
    if (e.loaded == 0) return;
    if (lib_play(e.handle) != 0) return;
    // The library may have dropped the sound: load it again and try once more.
    e.loaded = load_entry(e);
    if (e.loaded == 1) lib_play(e.handle);
}

void set_sound_volume(int32_t volume) {
    if (g_library.lib == nullptr) return;
    for (int i = 0; i < kSoundCount; ++i) {
        SoundEntry& e = sound_table[i];
        if (e.loaded == 0) continue;
        switch (i) {
            case kSoundButtonPull:
            case kSoundRetard:
                break;  // left as the library loaded them
            case kSoundCavalryCharge:
            case kSoundTraffic:
                lib_set_volume(e.handle, 0);
                break;
            default:
                lib_set_volume(e.handle, volume);
                break;
        }
    }
}

}  // namespace orva
