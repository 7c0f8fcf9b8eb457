// The settings file cycle driven as the simulator drives it: FCU updates start the load clock, the
// KB draw locates, loads once and saves every 10 s. Real INI files in a scratch simulator folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "module/settings.h"
#include "module/settings_keys.h"
#include "module/shared_state.h"
#include "platform/platform.h"
#include "module_fixture.h"

namespace {

using namespace orva;
using module_test::read_file;
using module_test::shared;
using module_test::write_file;


// Every variable the load writes, back at its value at module load.
void reset_module_state() {
    settings_reset();
    module_test::reset_shared_state();
}

class SettingsTest : public module_test::ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        reset_module_state();
    }
    void TearDown() override {
        reset_module_state();
        ModuleTest::TearDown();
    }

    // One frame of a panel: FCU update, then the KB draw.
    void frame(double t, bool with_fcu = true, bool with_kb = true) {
        set_time(t);
        if (with_fcu) {
            module_test::call("FCU", panel::kPreUpdate);
            module_test::call("FCU", panel::kPreDraw);
        }
        if (with_kb) {
            module_test::call("KB", panel::kPreUpdate);
            module_test::call("KB", panel::kPreDraw);
        }
    }
    // Frames every 0.5 s from `from` up to and including `to`.
    void run(double from, double to, bool with_fcu = true, bool with_kb = true) {
        for (double t = from; t <= to + 1e-9; t += 0.5) frame(t, with_fcu, with_kb);
    }
    std::string file() { return read_file(config_); }
    std::string value_of(const char* key) {
        char text[99];
        platform::profile_read_string("ORVA", key, "<none>", text, sizeof text, config_.c_str());
        return text;
    }
    bool door_toggled(uint32_t event) {
        for (const auto& [id, value] : sim_.keys) {
            if (id == event && value == 0) return true;
        }
        return false;
    }
};

struct Expected {
    const char* key;
    const int32_t* variable;
    int32_t load_default;
};

TEST_F(SettingsTest, EmptyFileGivesEveryKeyItsLoadDefault) {
    write_file(config_, "");
    // Start from values that differ from every load default.
    shared(state::efis_cstr) = shared(state::efis_wpt) = shared(state::efis_vord) = shared(state::efis_ndb) = shared(state::efis_arpt) = 0;
    shared(state::nd_mode) = 4;
    shared(state::nd_range_index) = 6;
    shared(state::navaid_names_on) = shared(state::navaid_freqs_on) = 0;
    shared(state::nav1_selector) = shared(state::nav2_selector) = 0;
    shared(state::seat_belt_sign) = shared(state::flight_phase) = shared(state::cruise_alt_value) = 7;
    run(1.0, 3.0);  // loaded at 3.0 (checked before the FCU's next update moves the flight phase)
    const Expected expected[] = {
        {"SeatBelt", &state::seat_belt_sign, 0},     {"NoSmoking", &state::no_smoking_sign, 0},
        {"IntegLight", &state::integ_light, 0},      {"NDmode", &state::nd_mode, 2},
        {"NDrange", &state::nd_range_index, 3},      {"CSTR", &state::efis_cstr, 1},
        {"WPT", &state::efis_wpt, 1},                {"VOR", &state::efis_vord, 1},
        {"NDB", &state::efis_ndb, 1},                {"ARPT", &state::efis_arpt, 1},
        {"FD", &state::fd_on, 0},                    {"LS", &state::ls_on, 0},
        {"NAV1", &state::nav1_selector, 2},          {"NAV2", &state::nav2_selector, 2},
        {"MainAltiMode", &state::baro_unit, 0},      {"MainAltiStd", &state::baro_std, 0},
        {"AltiVar", &state::alt_increment_mode, 0},  {"HdgTrackMode", &state::hdg_trk_mode, 0},
        {"SpdMachMode", &state::spd_mach_mode, 0},   {"XPNDR", &state::transponder_mode, 0},
        {"DirectMode", &state::direct_mode, 0},      {"NavaidNames", &state::navaid_names_on, 1},
        {"NavaidFreqs", &state::navaid_freqs_on, 1}, {"AutoTune", &state::auto_tune, 0},
        {"CruiseAltStatus", &state::cruise_alt_status, 0}, {"CruiseAltValue", &state::cruise_alt_value, 0},
        {"FlightPhase", &state::flight_phase, 0},    {"HeadingManaged", &state::heading_managed, 0},
        {"ChronoMode", &state::chrono_mode, 0},
    };
    for (const Expected& e : expected) EXPECT_EQ(*e.variable, e.load_default) << e.key;
    EXPECT_EQ(state::nd_range_nm, 40);
    EXPECT_EQ(state::nd_display_kind, 0);
    EXPECT_EQ(file(), "");  // the load reads only
}

TEST_F(SettingsTest, StoredSelectionsAreRestoredWithTheirDerivedValues) {
    write_file(config_,
               "[ORVA]\r\nNDrange=6\r\nNDmode=3\r\nCSTR=0\r\nnav2=1\r\nXPNDR=2\r\nAutoTune=1\r\n"
               "CruiseAltValue=35000\r\nFlightPhase=2\r\n");
    shared(state::navdata_refresh_request) = 0;
    run(1.0, 3.0);
    EXPECT_EQ(state::nd_range_index, 6);
    EXPECT_EQ(state::nd_range_nm, 320);
    EXPECT_EQ(state::navdata_refresh_request, 1);  // the range grew
    EXPECT_EQ(state::nd_mode, 3);
    EXPECT_EQ(state::nd_display_kind, 1);
    EXPECT_EQ(state::efis_cstr, 0);
    EXPECT_EQ(state::efis_wpt, 1);
    EXPECT_EQ(state::nav2_selector, 1);  // keys are found whatever their case
    EXPECT_EQ(state::transponder_mode, 2);
    EXPECT_EQ(state::auto_tune, 1);
    EXPECT_EQ(state::cruise_alt_value, 35000);
    EXPECT_EQ(state::flight_phase, 2);
}

struct BadValue {
    const char* line;
    const int32_t* variable;
    int32_t load_default;
};

TEST_F(SettingsTest, ValuesThatAreNotWholeNumbersOrOutOfRangeGiveTheLoadDefault) {
    const BadValue cases[] = {
        {"NDmode=5", &state::nd_mode, 2},          {"NDrange=0", &state::nd_range_index, 3},
        {"NAV1=3", &state::nav1_selector, 2},      {"XPNDR=-1", &state::transponder_mode, 0},
        {"ChronoMode=3", &state::chrono_mode, 0},  {"CSTR=2", &state::efis_cstr, 1},
        {"FlightPhase=4", &state::flight_phase, 0}, {"NDB=1x", &state::efis_ndb, 1},
        {"NAV2=", &state::nav2_selector, 2},       {"WPT=nan", &state::efis_wpt, 1},
        {"VOR=0.5", &state::efis_vord, 1},         {"CruiseAltValue=99999999999", &state::cruise_alt_value, 0},
        {"ARPT=zero", &state::efis_arpt, 1},
    };
    std::string text = "[ORVA]\n";
    for (const BadValue& c : cases) text += std::string(c.line) + "\n";
    write_file(config_, text);
    shared(state::nd_mode) = 4;
    shared(state::nd_range_index) = 6;
    shared(state::nav1_selector) = shared(state::nav2_selector) = 0;
    shared(state::transponder_mode) = 1;
    shared(state::chrono_mode) = 1;
    shared(state::cruise_alt_value) = 5;
    run(1.0, 3.0);
    for (const BadValue& c : cases) EXPECT_EQ(*c.variable, c.load_default) << c.line;
}

TEST_F(SettingsTest, RealsRejectNonFiniteAndTrailingText) {
    write_file(config_, "[ORVA]\nA=nan\nB=inf\nC=1e999\nD=  29.92  \nE=3.5hPa\nF=-0.25\nG=\"1013.0\"\n");
    frame(1.0, false);
    ASSERT_EQ(state::settings_file_found, 1);
    EXPECT_EQ(read_setting_real("A", 7.0), 7.0);
    EXPECT_EQ(read_setting_real("B", 7.0), 7.0);
    EXPECT_EQ(read_setting_real("C", 7.0), 7.0);
    EXPECT_EQ(read_setting_real("D", 7.0), 29.92);
    EXPECT_EQ(read_setting_real("E", 7.0), 7.0);
    EXPECT_EQ(read_setting_real("F", 7.0), -0.25);
    EXPECT_EQ(read_setting_real("G", 7.0), 1013.0);  // enclosing quotes are not part of the value
    EXPECT_EQ(read_setting_real("Missing", 7.0), 7.0);
    write_setting_real("StdbyAltiSettingHg", 29.92);
    write_setting_real("StdbyAltiSettingDelta", std::nan(""));  // never written as text that reads back wrong
    EXPECT_EQ(value_of("StdbyAltiSettingHg"), "29.920000");
    EXPECT_EQ(value_of("StdbyAltiSettingDelta"), "<none>");
}

TEST_F(SettingsTest, TheLoadWaitsTwoSecondsAfterTheFirstFcuUpdate) {
    write_file(config_, "[ORVA]\nNDmode=0\n");
    frame(5.0);  // the first FCU update
    EXPECT_EQ(state::fcu_start_time, 5.0);
    frame(6.9);
    EXPECT_EQ(state::nd_mode, 2);
    frame(7.0);
    EXPECT_EQ(state::nd_mode, 0);
    shared(state::nd_mode) = 4;  // a click after the load: the load does not run again
    frame(30.0);
    EXPECT_EQ(state::nd_mode, 4);
}

TEST_F(SettingsTest, APanelWithoutFcuSavesButNeverLoads) {
    write_file(config_, "[ORVA]\nNDmode=0\n");
    run(1.0, 12.0, /*with_fcu=*/false);  // first save at 11.5 only takes copies
    var(var::left_door) = 1.0;
    run(12.5, 22.0, false);
    EXPECT_EQ(state::nd_mode, 2);
    EXPECT_EQ(value_of("LeftDoor"), "1");
}

TEST_F(SettingsTest, APanelWithoutKbNeitherLoadsNorSaves) {
    const std::string original = "[ORVA]\r\nNDmode=0\r\n";
    write_file(config_, original);
    run(1.0, 12.0, true, /*with_kb=*/false);
    var(var::left_door) = 1.0;
    shared(state::fuel_used_1) = 250.0;
    run(12.5, 40.0, true, false);
    EXPECT_EQ(state::nd_mode, 2);
    EXPECT_EQ(state::settings_file_found, 0);
    EXPECT_EQ(file(), original);
}

TEST_F(SettingsTest, FirstPeriodicSaveWritesNothingAndADoorOpenedLaterIsWrittenWithinTenSeconds) {
    const std::string original = "[ORVA]\r\n";
    write_file(config_, original);
    var(var::left_door) = 0.0;
    var(var::decision_height) = 60.96;
    shared(state::fuel_used_1) = 120.7;
    run(1.0, 11.0);  // the save time is set at 1.0; nothing is due before 11.0
    EXPECT_EQ(file(), original);
    frame(11.5);  // first periodic save: copies only
    EXPECT_EQ(file(), original);
    var(var::left_door) = 1.0;
    double written_at = -1.0;
    for (double t = 12.0; t <= 30.0 && written_at < 0.0; t += 0.5) {
        frame(t);
        if (value_of("LeftDoor") == "1") written_at = t;
    }
    EXPECT_GT(written_at, 0.0);
    EXPECT_LE(written_at, 22.5);
    EXPECT_EQ(value_of("RightDoor"), "<none>");  // unchanged doors are not written
    EXPECT_EQ(value_of("FuelUsed1"), "120");     // fuel used: every later save
    EXPECT_EQ(value_of("FuelUsed2"), "0");
}

TEST_F(SettingsTest, DecisionHeightIsWrittenOnlyWhenItChangedUnderItsOwnKey) {
    write_file(config_, "[ORVA]\n");
    var(var::decision_height) = 60.96;
    run(1.0, 12.0);  // first save at 11.5
    var(var::decision_height) = 200.5;
    run(12.5, 22.5);  // second save at 22.0
    EXPECT_EQ(value_of("DecisionHeihgt"), "200");
    EXPECT_EQ(value_of("DecisionHeight"), "<none>");
    // Unchanged since: a later save leaves the stored text alone.
    ASSERT_TRUE(platform::profile_write_string("ORVA", "DecisionHeihgt", "999", config_.c_str()));
    run(23.0, 45.0);
    EXPECT_EQ(value_of("DecisionHeihgt"), "999");
}

TEST_F(SettingsTest, DoorsDifferentFromTheStoredOnesAreToggledAtTheLoad) {
    write_file(config_, "[ORVA]\nLeftDoor=1\nRightDoor=0\nRearDoor=0\n");
    var(var::rear_door) = 1.0;  // open now, stored closed
    run(1.0, 3.5);
    EXPECT_TRUE(door_toggled(key::left_door_toggle));
    EXPECT_FALSE(door_toggled(key::right_door_toggle));
    EXPECT_TRUE(door_toggled(key::rear_door_toggle));
}

TEST_F(SettingsTest, RunningChronometerResumesFromTheSavedTime) {
    write_file(config_, "[ORVA]\nChronoMode=1\nChronoValue=125\n");
    run(100.0, 102.5);  // loaded at 102.0
    EXPECT_EQ(state::chrono_mode, 1);
    EXPECT_DOUBLE_EQ(state::chrono_start_time, 102.0 - 125.5);  // in the middle of the saved second
}

TEST_F(SettingsTest, StoppedChronometerSavesTheTimeFrozenAtTheStop) {
    write_file(config_, "[ORVA]\n");
    run(1.0, 12.0);  // loaded; first save at 11.5
    shared(state::chrono_mode) = 1;
    shared(state::chrono_start_time) = 12.0;
    run(12.5, 40.0);  // running: saves at 22.0 and 32.5
    EXPECT_EQ(value_of("ChronoValue"), "20");
    shared(state::chrono_mode) = 2;  // stopped at 40.5 with 28 s shown
    run(40.5, 80.0);
    EXPECT_EQ(value_of("ChronoValue"), "28");
    // Restarted later: the stopped chronometer comes back with the same time.
    ASSERT_TRUE(platform::profile_write_string("ORVA", "ChronoMode", "2", config_.c_str()));
    reset_module_state();
    run(500.0, 502.5);
    EXPECT_EQ(state::chrono_mode, 2);
    EXPECT_DOUBLE_EQ(state::chrono_start_time, 502.0 - 28.5);
    run(503.0, 540.0);
    EXPECT_EQ(value_of("ChronoValue"), "28");
}

TEST_F(SettingsTest, ChronoValueIsWrittenOnlyWhileTheChronometerIsOnAndOnlyWhenItChanged) {
    write_file(config_, "[ORVA]\n");
    run(1.0, 40.0);  // reset: saves at 11.5, 22.0, 32.5 write no chronometer value
    EXPECT_EQ(value_of("ChronoValue"), "<none>");
    shared(state::chrono_mode) = 1;
    shared(state::chrono_start_time) = 40.0;
    run(40.5, 44.0);  // save at 43.0: 3 s
    EXPECT_EQ(value_of("ChronoValue"), "3");
    shared(state::chrono_mode) = 2;  // stopped at 44.5 with 4 s shown
    run(44.5, 54.0);  // save at 53.5
    EXPECT_EQ(value_of("ChronoValue"), "4");
    ASSERT_TRUE(platform::profile_write_string("ORVA", "ChronoValue", "999", config_.c_str()));
    run(54.5, 80.0);
    EXPECT_EQ(value_of("ChronoValue"), "999");  // unchanged since the last save: not written again
    shared(state::chrono_mode) = 0;
    run(80.5, 120.0);
    EXPECT_EQ(value_of("ChronoValue"), "999");
}

TEST_F(SettingsTest, ASaveTimeLaterThanNowTakesNowSoSavingResumes) {
    write_file(config_, "[ORVA]\n");
    run(1000.0, 1012.0);  // first save at 1010.5
    var(var::left_door) = 1.0;
    run(5.0, 16.0);  // the flight was reloaded: time starts again near 0
    EXPECT_EQ(value_of("LeftDoor"), "1");
}

TEST_F(SettingsTest, AnFcuStartTimeLaterThanNowTakesNowSoTheLoadStillRuns) {
    write_file(config_, "[ORVA]\nNDmode=1\n");
    shared(state::fcu_start_time) = 9000.0;  // set before the flight was reloaded
    run(10.0, 11.5, /*with_fcu=*/false);
    EXPECT_EQ(state::nd_mode, 2);
    run(12.0, 12.0, false);  // 2 s after the time it took
    EXPECT_EQ(state::nd_mode, 1);
}

TEST_F(SettingsTest, AClockThatIsNotANumberNeitherStallsTheSavesNorTheLoad) {
    write_file(config_, "[ORVA]\nNDmode=1\n");
    const double nan = std::nan("");
    frame(nan);  // the first FCU update and the first KB draw both see no usable time
    frame(nan);
    EXPECT_EQ(state::nd_mode, 2);
    run(1.0, 3.0);  // the start time taken from the first usable clock: loaded at 3.0
    EXPECT_EQ(state::nd_mode, 1);
    run(3.5, 12.0);  // first save at 11.5: copies only
    var(var::left_door) = 1.0;
    frame(nan);
    run(12.5, 22.0);
    EXPECT_EQ(value_of("LeftDoor"), "1");
}

TEST_F(SettingsTest, WithoutFcuAClockBeforeZeroStartsNoLoad) {
    write_file(config_, "[ORVA]\nNDmode=1\n");
    run(-30.0, -1.0, /*with_fcu=*/false);
    EXPECT_EQ(state::fcu_start_time, 0.0);
    EXPECT_EQ(state::nd_mode, 2);
}

TEST_F(SettingsTest, WithoutAFileEveryReadGivesItsDefaultAndNothingIsWritten) {
    // Registry value points at a folder without the file; the current directory has none either.
    std::filesystem::current_path(folder_);
    frame(1.0);
    EXPECT_EQ(state::settings_file_found, 0);
    EXPECT_STREQ(settings_path(), "ERROR");
    EXPECT_EQ(read_setting_int("NDmode", 42), 42);
    write_setting_int("NDmode", 1);
    EXPECT_FALSE(std::filesystem::exists(config_));  // never created
    run(1.5, 30.0);
    EXPECT_EQ(state::efis_cstr, 0);  // initial values stay: overlays off
    // The file appears later: the next draw finds it.
    write_file(config_, "[ORVA]\nCSTR=1\n");
    frame(30.5);
    EXPECT_EQ(state::settings_file_found, 1);
}

TEST_F(SettingsTest, FallsBackToTheCurrentDirectory) {
    ::unsetenv("ORVA_REGISTRY_EXE_PATH");
    write_file(config_, "[ORVA]\nNDrange=5\n");
    std::filesystem::current_path(folder_);
    run(1.0, 3.5);
    EXPECT_EQ(state::settings_file_found, 1);
    EXPECT_EQ(state::nd_range_nm, 160);
}

TEST_F(SettingsTest, ThePathIsTheGaugesFolderFileOfTheRegistryValueElseOfTheCurrentDirectory) {
    // The registry value names a folder without the file; the current directory has one.
    const std::filesystem::path other = folder_ / "cwd";
    std::filesystem::create_directories(other / "Gauges");
    write_file(other / "Gauges" / "Talvin Gauge Config.cfg", "[ORVA]\n");
    std::filesystem::current_path(other);
    const std::string cwd = std::filesystem::current_path().string();
    frame(1.0);
    ASSERT_EQ(state::settings_file_found, 1);
    EXPECT_EQ(std::string(settings_path()), cwd + "\\Gauges\\Talvin Gauge Config.cfg");

    // With the file in the registry's folder that one is taken first.
    settings_reset();
    write_file(config_, "[ORVA]\n");
    frame(1.5);
    ASSERT_EQ(state::settings_file_found, 1);
    EXPECT_EQ(std::string(settings_path()), folder_.string() + "\\Gauges\\Talvin Gauge Config.cfg");
}

TEST_F(SettingsTest, AnOverLongRegistryValueCountsAsNotFound) {
    // A folder name that, with the file's name, no longer fits.
    std::string deep = folder_.string() + "/" + std::string(200, 'd');
    std::filesystem::create_directories(deep + "/Gauges");
    write_file(deep + "/Gauges/Talvin Gauge Config.cfg", "[ORVA]\n");
    ::setenv("ORVA_REGISTRY_EXE_PATH", (deep + std::string(60, '/')).c_str(), 1);  // 256 or more characters
    frame(1.0);
    EXPECT_EQ(state::settings_file_found, 0);
    ::setenv("ORVA_REGISTRY_EXE_PATH", deep.c_str(), 1);
    frame(1.5);
    EXPECT_EQ(state::settings_file_found, 1);
}

TEST_F(SettingsTest, WritesGoToTheOrvaSectionAndKeepTheRestOfTheFile) {
    write_file(config_, "; cockpit\r\n[Other]\r\nNDmode=9\r\n[orva]\r\nndmode=1\r\nFD=1\r\n");
    frame(1.0, false);
    write_setting_int("NDmode", 4);
    write_setting_int("SeatBelt", 1);
    EXPECT_EQ(file(), "; cockpit\r\n[Other]\r\nNDmode=9\r\n[orva]\r\nndmode=4\r\nFD=1\r\nSeatBelt=1\r\n");
}

}  // namespace
