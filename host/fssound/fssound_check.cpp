// Runs under wine: loads the stand-in FSSound.dll the way the module does (by ordinal through the
// platform port), calls all four functions and compares the call log line by line, then loads
// every file of the format table: what plays loads, what the library would refuse fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/fssound/wave_cases.h"
#include "platform/platform.h"

namespace {

using LoadFn = int32_t(__attribute__((stdcall)) *)(uint32_t*, const char*);
using PlayFn = int32_t(__attribute__((stdcall)) *)(uint32_t, int32_t);
using VolumeFn = int32_t(__attribute__((stdcall)) *)(uint32_t, int32_t);
using ReleaseFn = int32_t(__attribute__((stdcall)) *)(uint32_t*);

// Shared by both modes of the program: it only ever grows, and a non-zero count at the end makes
// the exit code 1.
int failures = 0;

// Counts a failure and carries on, so one run reports every mismatch. Steps that cannot go on,
// such as those after a null library, return by themselves.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

// The length is passed because wave bytes contain zeros. Binary mode matters: text mode would turn
// each 0x0A into two bytes and shift the chunks.
void write_file(const char* path, const char* bytes, size_t n) {
    FILE* f = std::fopen(path, "wb");
    if (f != nullptr) {
        std::fwrite(bytes, 1, n, f);
        std::fclose(f);
    }
}

}  // namespace

// fssound_check FILE...: loads and plays each file through FSSound.dll beside this program and
// says which; fails when one does not load or play.
int play_files(int argc, char** argv) {
    orva::platform::Library lib = orva::platform::load_library("FSSound.dll");
    if (lib == nullptr) return std::fprintf(stderr, "FSSound.dll does not load\n"), 1;
    auto load = reinterpret_cast<LoadFn>(orva::platform::library_ordinal(lib, 1));
    auto play = reinterpret_cast<PlayFn>(orva::platform::library_ordinal(lib, 7));
    auto release = reinterpret_cast<ReleaseFn>(orva::platform::library_ordinal(lib, 14));
    if (!(load && play && release)) return std::fprintf(stderr, "FSSound.dll lacks an ordinal\n"), 1;
    for (int i = 1; i < argc; ++i) {
        uint32_t h = 0;
        const bool loaded = load(&h, argv[i]) == 1;
        // Play is tried only after a successful load, so a file counts as at most one failure.
        const bool played = loaded && play(h, 0) != 0;
        if (loaded) release(&h);
        std::printf("%s: %s\n", argv[i], played ? "loaded and played" : loaded ? "loaded, did not play" : "did not load");
        if (!played) ++failures;
    }
    orva::platform::free_library(lib);
    return failures == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc > 1) return play_files(argc, argv);
    std::system("mkdir Sound 2>NUL");
    // Relies on the first entry of the case table being a file that loads.
    const std::string wave = orva::host::wave_cases::all().front().bytes;
    write_file("Sound\\ok.wav", wave.data(), wave.size());
    write_file("Sound\\text.wav", "not a wave file", 15);
    std::remove("Sound\\missing.wav");
    // The library appends to its log, so lines left by an earlier run would come before the
    // expected ones.
    std::remove("fssound_check.log");
    _putenv("ORVA_SOUND_LOG=fssound_check.log");

    orva::platform::Library lib = orva::platform::load_library("FSSound.dll");
    check(lib != nullptr, "FSSound.dll loads");
    if (lib == nullptr) return 1;
    auto load = reinterpret_cast<LoadFn>(orva::platform::library_ordinal(lib, 1));
    auto play = reinterpret_cast<PlayFn>(orva::platform::library_ordinal(lib, 7));
    auto volume = reinterpret_cast<VolumeFn>(orva::platform::library_ordinal(lib, 12));
    auto release = reinterpret_cast<ReleaseFn>(orva::platform::library_ordinal(lib, 14));
    check(load && play && volume && release, "ordinals 1, 7, 12 and 14 exist");
    // An ordinal that is not exported must give null, or the null tests on the other four would
    // prove nothing.
    check(orva::platform::library_ordinal(lib, 2) == nullptr, "no ordinal 2");
    if (!(load && play && volume && release)) return 1;

    // Starting at 77 shows that a failed load writes 0 to the handle.
    uint32_t h = 77, missing = 77, text = 77;
    check(load(&h, "Sound\\ok.wav") == 1 && h != 0, "a WAV file loads");
    check(load(&missing, "Sound\\missing.wav") == 0 && missing == 0, "a missing file fails");
    check(load(&text, "Sound\\text.wav") == 0, "a file that is not RIFF/WAVE fails");
    check(play(h, 0) != 0, "play on a loaded sound");
    volume(h, -1200);
    // Release leaves h at its value, so the next play really passes a released handle, not 0.
    release(&h);
    check(play(h, 0) == 0, "play after release fails");

    // The library looks the variable up at every call, so this ends logging here and the table's
    // calls add nothing to the seven expected lines.
    _putenv("ORVA_SOUND_LOG=");
    for (const auto& c : orva::host::wave_cases::all()) {
        const std::string file = std::string("Sound\\") + c.name;
        write_file(file.c_str(), c.bytes.data(), c.bytes.size());
        uint32_t handle = 0;
        const bool loaded = load(&handle, file.c_str()) == 1;
        // Names the case, as the check's own message is the same for the whole table.
        if (loaded != c.loads) std::fprintf(stderr, "%s: %s\n", c.name, loaded ? "loaded" : "refused");
        check(loaded == c.loads, "format table");
        if (loaded) {
            check(play(handle, 0) != 0, "a loaded file plays");
            release(&handle);
        }
    }
    orva::platform::free_library(lib);

    // One entry per logged call, in call order. Failed loads log handle 0, and the call after the
    // release has no file, because the name is logged only for a live sound. The doubled backslash
    // is the log's JSON escaping of a single one.
    const char* expected[] = {
        R"({"call":"load","handle":1,"file":"Sound\\ok.wav","result":1})",
        R"({"call":"load","handle":0,"file":"Sound\\missing.wav","result":0})",
        R"({"call":"load","handle":0,"file":"Sound\\text.wav","result":0})",
        R"({"call":"play","handle":1,"file":"Sound\\ok.wav","result":1})",
        R"({"call":"volume","handle":1,"file":"Sound\\ok.wav","volume":-1200,"result":1})",
        R"({"call":"release","handle":1,"file":"Sound\\ok.wav","result":1})",
        R"({"call":"play","handle":1,"result":0})",
    };
    FILE* f = std::fopen("fssound_check.log", "rb");
    check(f != nullptr, "the log exists");
    if (f == nullptr) return 1;
    char line[512];
    size_t i = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        std::string got(line);
        while (!got.empty() && (got.back() == '\n' || got.back() == '\r')) got.pop_back();
        // Surplus lines are counted but not compared, which keeps the index inside the array.
        if (i < sizeof expected / sizeof expected[0]) {
            if (got != expected[i]) std::fprintf(stderr, "line %u: %s\n  expected %s\n", static_cast<unsigned>(i), got.c_str(), expected[i]);
            check(got == expected[i], "log line");
        }
        ++i;
    }
    std::fclose(f);
    // Catches missing lines too: six matching lines pass every comparison above, but leave i at 6
    // instead of 7.
    check(i == sizeof expected / sizeof expected[0], "one log line per call");
    if (failures == 0) std::printf("fssound stand-in: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
