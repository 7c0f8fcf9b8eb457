// Runs under wine: the module's sound table against a sound library found in <dll folder>, which
// may use either calling convention. Many calls in a row: a stack pointer left wrong by one of them
// would crash or corrupt the checks long before the end.
// Usage: sound_thunk_check <dll folder> <simulator folder>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/fssound/wave_cases.h"
#include "module/sounds.h"

namespace {

bool write_wave(const std::filesystem::path& p) {
    const std::string wave = orva::host::wave_cases::playable();
    std::FILE* f = std::fopen(p.string().c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(wave.data(), 1, wave.size(), f) == wave.size();
    return std::fclose(f) == 0 && ok;
}

int fail(const char* what) {
    std::fprintf(stderr, "sound_thunk_check: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: sound_thunk_check <dll folder> <simulator folder>");
    const std::filesystem::path sim = argv[2];
    std::filesystem::create_directories(sim / "Sound");
    for (const orva::SoundEntry& e : orva::sound_table) {
        std::string name = e.file;
        if (!write_wave(sim / "Sound" / name.substr(name.find('\\') + 1))) return fail("cannot write a sound file");
    }
    // Through the C runtime, which the sound library reads its settings from.
    _putenv_s("ORVA_SIM_FOLDER", argv[2]);
    _putenv_s("ORVA_SOUND_LOG", "");
    if (!SetDllDirectoryA(argv[1])) return fail("SetDllDirectory failed");

    volatile uint32_t guard_before = 0x5EEDF00D;
    orva::load_sound_table();
    for (const orva::SoundEntry& e : orva::sound_table) {
        if (e.loaded != 1) return fail("a sound did not load");
    }
    uint32_t sum = 0;
    for (int i = 0; i < 300000; ++i) {
        orva::play_sound(static_cast<orva::SoundId>(i % orva::kSoundCount));
        if (i % 1000 == 0) orva::set_sound_volume(-i);
        sum += static_cast<uint32_t>(i);
    }
    orva::release_sound_table();
    orva::play_sound(orva::kSoundClick);  // fails, reloads, plays again
    if (orva::sound_table[orva::kSoundClick].loaded != 1) return fail("the reload after a release failed");
    volatile uint32_t guard_after = 0xC0FFEE11;
    if (guard_before != 0x5EEDF00D || guard_after != 0xC0FFEE11 || sum != 0x7A333810u) return fail("stack corrupted");
    std::printf("sound table worked through %s\n", argv[1]);
    return 0;
}
