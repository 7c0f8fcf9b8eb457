// The sound table against the host's stand-in sound library, which logs every call it receives.
#include "module/sounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/fssound/wave_cases.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module_fixture.h"

#ifndef ORVA_FSSOUND_DIR
#define ORVA_FSSOUND_DIR ""
#endif

namespace {

using namespace orva;
using module_test::read_file;
using module_test::shared;
using module_test::write_file;

// The order must follow SoundId, since the tests index this array both by position and by
// constants such as kSoundChime.
const char* const kFiles[kSoundCount] = {
    "MURN_ORVA_CLICK.wav", "Button_Press.wav", "Button_Pull.wav", "MURN_ORVA_set_flap.wav",
    "MURN_ORVA_Cavalry_Charge.wav", "MURN_ORVA_Clicker.wav", "MURN_ORVA_SIGN.wav", "MURN_ORVA_CHIME.wav",
    "notch.wav", "beep.wav", "beep3.wav", "traffic.wav", "MURN_ORVA_Retard.wav",
};

class Sounds : public module_test::ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // Skipping here leaves SetUp at once and the test body does not run, but TearDown still
        // does, with log_ unset.
        if (std::string(ORVA_FSSOUND_DIR).empty()) GTEST_SKIP() << "built without the stand-in sound library";
        ::setenv("ORVA_LIBRARY_DIR", ORVA_FSSOUND_DIR, 1);
        ::setenv("ORVA_SIM_FOLDER", folder_.c_str(), 1);
        log_ = folder_ / "sound.log";
        ::setenv("ORVA_SOUND_LOG", log_.c_str(), 1);
        std::filesystem::create_directories(folder_ / "Sound");
        for (int i = 0; i < kSoundCount; ++i) {
            if (i != kSoundNotch) write_file(folder_ / "Sound" / kFiles[i], host::wave_cases::playable());
        }
        // The file exists but cannot be loaded, which gives every test one entry whose load fails.
        write_file(folder_ / "Sound" / "notch.wav", "not a wave file");
        settings_reset();
        shared(state::fcu_start_time) = 0.0;
    }
    void TearDown() override {
        module_test::call("FCU", panel::kPreKill);
        // The kill call leaves the flags as they were, so they are cleared by hand before the next
        // test.
        for (SoundEntry& e : sound_table) e.loaded = 0;
        settings_reset();
        shared(state::fcu_start_time) = 0.0;
        ::unsetenv("ORVA_SOUND_LOG");
        ::unsetenv("ORVA_SIM_FOLDER");
        ModuleTest::TearDown();
    }
    // The log since the last call, one line per library call.
    std::vector<std::string> take_log() {
        std::vector<std::string> lines;
        const std::string text = read_file(log_);
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t nl = text.find('\n', pos);
            // Without a final newline nl is npos, and substr then stops at the end of the text.
            // For "a\nb" the loop adds "a", moves to 2, adds "b" and ends at 3.
            lines.push_back(text.substr(pos, nl - pos));
            pos = nl == std::string::npos ? text.size() : nl + 1;
        }
        std::filesystem::remove(log_);
        return lines;
    }
    static bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }
    std::filesystem::path log_;
};

TEST_F(Sounds, FcuInstallLoadsTheThirteenFilesInOrderAndKillReleasesThem) {
    module_test::call("FCU", panel::kPreInstall);
    const std::vector<std::string> loads = take_log();
    ASSERT_EQ(loads.size(), 13u);
    for (int i = 0; i < kSoundCount; ++i) {
        EXPECT_TRUE(has(loads[i], "\"call\":\"load\"")) << loads[i];
        // The log holds the path with its backslash doubled, so four in this literal match the two
        // written there.
        EXPECT_TRUE(has(loads[i], std::string("\"file\":\"Sound\\\\") + kFiles[i] + "\"")) << loads[i];
        EXPECT_EQ(sound_table[i].loaded, i == kSoundNotch ? 0 : 1) << kFiles[i];
    }
    module_test::call("FCU", panel::kPreKill);
    const std::vector<std::string> releases = take_log();
    // Release is called for every entry, even notch.wav, which never loaded.
    ASSERT_EQ(releases.size(), 13u);
    for (const std::string& l : releases) EXPECT_TRUE(has(l, "\"call\":\"release\"")) << l;
    EXPECT_EQ(sound_table[kSoundClick].loaded, 1);  // the flags stay as they were
}

TEST_F(Sounds, AMissingFileStaysSilentAndIsNotRetried) {
    module_test::call("FCU", panel::kPreInstall);
    take_log();
    // Its flag is 0 since the failed install load, so play_sound() returns without a library call.
    play_sound(kSoundNotch);
    play_sound(kSoundNotch);
    EXPECT_TRUE(take_log().empty());
    play_sound(kSoundButtonPress);
    play_sound(kSoundButtonPress);  // a second press plays again
    const std::vector<std::string> plays = take_log();
    ASSERT_EQ(plays.size(), 2u);
    for (const std::string& l : plays) EXPECT_TRUE(has(l, "\"call\":\"play\"") && has(l, "\"result\":1")) << l;
}

TEST_F(Sounds, APlayThatFailsIsRetriedOnceAfterAReload) {
    module_test::call("FCU", panel::kPreInstall);
    // The flags still say loaded although the library holds nothing, so the next play reaches it
    // and fails.
    module_test::call("FCU", panel::kPreKill);  // the library drops every sound
    take_log();
    play_sound(kSoundClick);
    const std::vector<std::string> calls = take_log();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(has(calls[0], "\"call\":\"play\"") && has(calls[0], "\"result\":0")) << calls[0];
    EXPECT_TRUE(has(calls[1], "\"call\":\"load\"") && has(calls[1], "MURN_ORVA_CLICK.wav")) << calls[1];
    EXPECT_TRUE(has(calls[2], "\"call\":\"play\"") && has(calls[2], "\"result\":1")) << calls[2];
    play_sound(kSoundClick);  // reloaded: plays at once
    EXPECT_EQ(take_log().size(), 1u);

    // A reload that fails leaves the entry silent for good.
    module_test::call("FCU", panel::kPreKill);
    // With the file gone the reload fails too, which clears the flag and stops later attempts.
    std::filesystem::remove(folder_ / "Sound" / kFiles[kSoundChime]);
    take_log();
    play_sound(kSoundChime);
    EXPECT_EQ(take_log().size(), 2u);  // failed play, failed load
    EXPECT_EQ(sound_table[kSoundChime].loaded, 0);
    play_sound(kSoundChime);
    EXPECT_TRUE(take_log().empty());
}

TEST_F(Sounds, SoundVolumeFromTheSettingsLeavesCavalryChargeAndTrafficAtZero) {
    write_file(config_, "[ORVA]\nSoundVolume=-1500\n");
    module_test::call("FCU", panel::kPreInstall);
    take_log();
    // Steps of 0.5 are exact in binary, so the fifth pass lands on 3.0 and is not lost to
    // rounding.
    for (double t = 1.0; t <= 3.0; t += 0.5) {  // the load runs at 3.0
        set_time(t);
        module_test::call("FCU", panel::kPreUpdate);
        module_test::call("KB", panel::kPreDraw);
    }
    std::vector<std::string> volumes;
    for (const std::string& l : take_log()) {
        if (has(l, "\"call\":\"volume\"")) volumes.push_back(l);
    }
    // Eleven loaded entries minus button pull and retard; notch failed its load.
    ASSERT_EQ(volumes.size(), 10u);
    for (const std::string& l : volumes) {
        const bool silent = has(l, "Cavalry_Charge") || has(l, "traffic.wav");
        // Cavalry_Charge and traffic do get a volume call, but with 0 in place of the setting. The
        // comma in the pattern keeps -1500 from matching a longer number.
        EXPECT_TRUE(has(l, silent ? "\"volume\":0," : "\"volume\":-1500,")) << l;
        EXPECT_FALSE(has(l, "Button_Pull") || has(l, "Retard") || has(l, "notch")) << l;
    }
}

TEST_F(Sounds, WithoutTheLibraryEverythingIsSilentAndNothingFails) {
    // A fresh process, so that no earlier test has the library loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("ORVA_LIBRARY_DIR", folder_.c_str(), 1);  // holds no sound library
            module_test::call("FCU", panel::kPreInstall);
            for (int i = 0; i < kSoundCount; ++i) play_sound(static_cast<SoundId>(i));
            set_sound_volume(100);
            module_test::call("FCU", panel::kPreKill);
            std::exit(std::filesystem::exists(log_) || sound_table[kSoundClick].loaded != 0 ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
