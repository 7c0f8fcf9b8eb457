// The stand-in sound library loaded the way the module loads it: by its Windows name through the
// platform port, functions by ordinal; each call checked against the JSON log it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/fssound/wave_cases.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

using LoadFn = int32_t (*)(uint32_t*, const char*);
using PlayFn = int32_t (*)(uint32_t, int32_t);
using ReleaseFn = int32_t (*)(uint32_t*);

// The stand-in as the module finds it: by its Windows name, functions by ordinal.
struct StandIn {
    // The tests unpack this struct with a structured binding, which goes by declaration order.
    // Exchanging play and volume would still compile, since they share a type, and would call the
    // wrong ordinal.
    orva::platform::Library lib = nullptr;
    LoadFn load = nullptr;
    PlayFn play = nullptr;
    PlayFn volume = nullptr;
    ReleaseFn release = nullptr;
    // The directory goes into the environment before load_library runs, because the library is
    // then asked for by its bare name.
    StandIn() {
        ::setenv("ORVA_LIBRARY_DIR", ORVA_FSSOUND_DIR, 1);
        lib = orva::platform::load_library("FSSound.dll");
        load = reinterpret_cast<LoadFn>(orva::platform::library_ordinal(lib, 1));
        play = reinterpret_cast<PlayFn>(orva::platform::library_ordinal(lib, 7));
        volume = reinterpret_cast<PlayFn>(orva::platform::library_ordinal(lib, 12));
        release = reinterpret_cast<ReleaseFn>(orva::platform::library_ordinal(lib, 14));
    }
    ~StandIn() { orva::platform::free_library(lib); }
    // A library or an ordinal that was not found leaves a null pointer here. The tests assert this
    // before they call through the pointers.
    bool complete() const { return lib != nullptr && load && play && volume && release; }
};

// A missing file gives an empty vector, so a log that was never written shows up as a failed
// comparison.
std::vector<std::string> lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

TEST(FsSoundStandIn, LoadsWavesFailsOthersAndLogsEveryCall) {
    // The process id keeps test runs going on at the same time in separate folders; remove_all
    // clears what an earlier process with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("orva-fssound-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Sound");
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before load reads it.
    std::ofstream(dir / "Sound" / "click.wav", std::ios::binary) << orva::host::wave_cases::playable();
    std::ofstream(dir / "Sound" / "text.wav") << "hello";
    const fs::path log = dir / "sound.jsonl";
    ::setenv("ORVA_SIM_FOLDER", dir.c_str(), 1);
    ::setenv("ORVA_SOUND_LOG", log.c_str(), 1);

    StandIn standin;
    ASSERT_TRUE(standin.complete());
    auto& [lib, load, play, volume, release] = standin;
    EXPECT_EQ(orva::platform::library_ordinal(lib, 3), nullptr);

    // Starting at 99 shows that a failed load writes 0 to the handle and does not just leave it
    // alone.
    uint32_t h = 99, missing = 99, text = 99;
    EXPECT_EQ(load(&h, "Sound\\click.wav"), 1);
    EXPECT_NE(h, 0u);
    EXPECT_EQ(load(&missing, "Sound\\gone.wav"), 0);
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(load(&text, "Sound\\text.wav"), 0);
    EXPECT_NE(play(h, 0), 0);
    volume(h, 300);
    release(&h);
    EXPECT_EQ(play(h, 0), 0) << "a released sound no longer plays";
    // Taken after the release, so the test also relies on release leaving the caller's variable as
    // it was: a zeroed h would put handle 0 into the expected load line.
    const std::string hs = std::to_string(h);
    // In these raw strings the double backslash is JSON's escape for the single one in the path.
    // The last line has no file, since the handle no longer belongs to a sound.
    const std::vector<std::string> expected = {
        R"({"call":"load","handle":)" + hs + R"(,"file":"Sound\\click.wav","result":1})",
        R"({"call":"load","handle":0,"file":"Sound\\gone.wav","result":0})",
        R"({"call":"load","handle":0,"file":"Sound\\text.wav","result":0})",
        R"({"call":"play","handle":)" + hs + R"(,"file":"Sound\\click.wav","result":1})",
        R"({"call":"volume","handle":)" + hs + R"(,"file":"Sound\\click.wav","volume":300,"result":1})",
        R"({"call":"release","handle":)" + hs + R"(,"file":"Sound\\click.wav","result":1})",
        R"({"call":"play","handle":)" + hs + R"(,"result":0})",
    };
    EXPECT_EQ(lines(log), expected);
    ::unsetenv("ORVA_SOUND_LOG");
    fs::remove_all(dir);
}

// Every file of the format table from disk: what the simulator's library plays loads and plays,
// the rest fails with handle 0.
TEST(FsSoundStandIn, LoadsWhatTheLibraryPlaysAndRefusesTheRest) {
    const fs::path dir = fs::temp_directory_path() / ("orva-wave-cases-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::unsetenv("ORVA_SOUND_LOG");
    StandIn standin;
    ASSERT_TRUE(standin.complete());
    auto& [lib, load, play, volume, release] = standin;
    for (const auto& c : orva::host::wave_cases::all()) {
        const fs::path file = dir / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        // A start value other than 0 makes the refused files prove that the handle is cleared.
        uint32_t handle = 77;
        const int32_t result = load(&handle, file.c_str());
        EXPECT_EQ(result == 1, c.loads) << c.name;
        EXPECT_EQ(handle != 0, c.loads) << c.name;
        if (result == 1) {
            EXPECT_NE(play(handle, 0), 0) << c.name;
            release(&handle);
        }
    }
    fs::remove_all(dir);
}

TEST(FsSoundStandIn, BadArgumentsFailWithoutHarm) {
    ::unsetenv("ORVA_SOUND_LOG");
    StandIn standin;
    ASSERT_TRUE(standin.complete());
    auto& [lib, load, play, volume, release] = standin;
    uint32_t h = 5;
    EXPECT_EQ(load(nullptr, "Sound\\x.wav"), 0);
    EXPECT_EQ(load(&h, nullptr), 0);
    // h was 5 before the call with a null name, so the failing load has written the 0.
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(load(&h, std::string(5000, 'a').c_str()), 0) << "an over-long name fails";
    EXPECT_EQ(play(0, 0), 0);
    EXPECT_EQ(play(0xFFFFFFFFu, 0), 0);
    EXPECT_EQ(release(nullptr), 0);
    uint32_t bogus = 123456;
    EXPECT_EQ(release(&bogus), 0);
}
