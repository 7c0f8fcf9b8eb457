// The settings cycle and the cockpit sounds through the reference host: the real module loaded
// as the simulator loads it, KB and FCU placed on a panel window, frames at 18 Hz, a real settings
// file in a scratch simulator folder and the host's stand-in sound library.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/environment.h"
#include "host/fssound/wave_cases.h"
#include "host/host.h"

namespace orva::host {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as empty text, so a caller can't tell a missing file from an
// empty one. The check for a missing file therefore uses fs::exists.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. Binary mode keeps each \r\n as given, and the temporary stream closes
// at the end of the statement, so the text is written out before the next frame runs.
void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Each test gets its own folder, simulator state and host. SetUp stops before the gauges are
// placed, because the tests differ in which gauges they place and in what the settings file holds
// by then.
class ServicesThroughHost : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/orva-services-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        fs::create_directories(folder_ / "Gauges");
        fs::create_directories(folder_ / "Sound");
        config_ = folder_ / "Gauges" / "Talvin Gauge Config.cfg";
        log_ = folder_ / "sound.log";
        // Folder and environment are set before the module is loaded, so nothing it does from
        // loading onwards can meet the values of an earlier test.
        set_simulator_folder(folder_.string());
        set_environment("ORVA_LIBRARY_DIR", ORVA_FSSOUND_DIR);
        set_environment("ORVA_SIM_FOLDER", folder_.string());
        set_environment("ORVA_SOUND_LOG", log_.string());
        state_.set_time(100.0);
        // All three doors start closed, so a stored LeftDoor=1 is a known difference from the
        // simulator.
        state_.set_number(var::rear_door, 0.0);
        state_.set_number(var::left_door, 0.0);
        state_.set_number(var::right_door, 0.0);
        std::string error;
        module_ = host_.load_module(ORVA_MODULE_PATH, &error);
        ASSERT_NE(module_, nullptr) << error;
        window_ = &host_.add_window("Main Panel", 0);
    }
    // Runs even when SetUp stopped at a failed assertion. The error code keeps a failed removal
    // from throwing, and an empty folder_ removes nothing.
    void TearDown() override {
        set_environment("ORVA_SOUND_LOG", "");
        set_simulator_folder("");
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    void place(const char* gauge) { ASSERT_NE(host_.place(*module_, gauge, *window_, 0, 0), nullptr) << gauge; }
    void open() { host_.open_window(*window_); }
    // Rounds to the nearest whole frame: at 18 Hz, 1.0 s is 18 frames and 1.5 s is 27.
    void seconds(double s) { host_.run_frames(static_cast<uint64_t>(s * host_.frame_rate() + 0.5)); }
    std::string value_of(const char* key) {
        const std::string text = read_file(config_);
        const std::string needle = std::string("\n") + key + "=";
        // The added newline lets a key on the first line match too, and shifts positions by one.
        // In "[ORVA]\r\nLeftDoor=0" the match is at 8 and the needle has 10 characters, so the
        // value starts at 8 + 10 - 1 = 17 of the unshifted text.
        const size_t at = ("\n" + text).find(needle);
        if (at == std::string::npos) return "<none>";
        const size_t start = at + needle.size() - 1;
        return text.substr(start, text.find_first_of("\r\n", start) - start);
    }
    int key_count(uint32_t id) {
        int n = 0;
        for (const KeyEventRecord& k : host_.key_events()) n += k.id == id;
        return n;
    }
    std::vector<std::string> log_lines(const char* call) {
        std::vector<std::string> out;
        std::istringstream in(read_file(log_));
        for (std::string line; std::getline(in, line);) {
            // The closing quote is part of the pattern, so a longer call name that begins the same
            // way is not counted.
            if (line.find(std::string("\"call\":\"") + call + "\"") != std::string::npos) out.push_back(line);
        }
        return out;
    }

    fs::path folder_, config_, log_;
    // The host is built on a reference to the state, so state_ must stay declared before host_: it
    // is then constructed first and destroyed last.
    SimState state_;
    Host host_{state_};
    LoadedModule* module_ = nullptr;
    PanelWindow* window_ = nullptr;
};

// The MCP's selector and pushbutton pictures show what the load restored.
struct McpPictures {
    double mode, range, cstr, wpt, vord, ndb, arpt;
};

class McpThroughHost : public ServicesThroughHost {
  protected:
    // Finds an element by bitmap and x together, since mode and range share bitmap 10752. The MCP
    // must have been placed, as the instance pointer is used unchecked.
    double picture(int32_t bitmap, int32_t x) {
        GaugeInstance* mcp = host_.find_instance("MCP");
        for (panel::ElementHeader* e : mcp->elements) {
            if (e->resource_id == bitmap && e->position.x == x) return mcp->values[e].value;
        }
        ADD_FAILURE() << "no MCP element " << bitmap << " at x " << x;
        return -1;
    }
    McpPictures pictures() {
        // Filled by position, so the order must match the fields of McpPictures.
        return {picture(10752, 28),  picture(10752, 101), picture(10784, 7),  picture(10800, 34),
                picture(10816, 61), picture(10832, 88),  picture(10848, 115)};
    }
    // The load needs both FCU and KB, as the tests without one of them show; the MCP only supplies
    // the pictures.
    void start_panel() {
        place("FCU");
        place("KB");
        place("MCP");
        open();
    }
};

// The readings at 1 s and 3 s lie on either side of the load, which comes 2 s after the first FCU
// update.
TEST_F(McpThroughHost, AnEmptyFileGivesTheLoadDefaults) {
    write_file(config_, "");
    start_panel();
    seconds(1.0);
    const McpPictures before = pictures();  // initial values: overlays off
    EXPECT_EQ(before.cstr + before.wpt + before.vord + before.ndb + before.arpt, 0.0);
    seconds(2.0);
    const McpPictures after = pictures();
    EXPECT_EQ(after.mode, 2.0);   // ROSE NAV
    EXPECT_EQ(after.range, 2.0);  // range position 3
    EXPECT_EQ(after.cstr + after.wpt + after.vord + after.ndb + after.arpt, 5.0);
}

TEST_F(McpThroughHost, StoredSelectionsComeBack) {
    // VOR=0 is the opposite of the load default, so an off picture can only come from the file.
    // The range picture counts from 0, one below the stored position, while the mode is shown as
    // stored.
    write_file(config_, "[ORVA]\r\nNDrange=6\r\nNDmode=4\r\nVOR=0\r\nNDB=7\r\n");
    start_panel();
    seconds(3.0);
    const McpPictures p = pictures();
    EXPECT_EQ(p.range, 5.0);  // position 6: 320 NM
    EXPECT_EQ(p.mode, 4.0);   // PLAN
    EXPECT_EQ(p.vord, 0.0);
    EXPECT_EQ(p.ndb, 1.0);  // 7 is no pushbutton state: the load default
}

// 15 s passes the times of both the load and the first save, so neither sets the pictures nor
// creates the file.
TEST_F(McpThroughHost, WithoutTheFileTheInitialValuesStay) {
    start_panel();
    seconds(15.0);
    const McpPictures p = pictures();
    EXPECT_EQ(p.cstr + p.wpt + p.vord + p.ndb + p.arpt, 0.0);
    EXPECT_FALSE(fs::exists(config_));
}

TEST_F(ServicesThroughHost, FirstSaveWritesNothingAndADoorOpenedLaterIsWrittenWithinTenSeconds) {
    const std::string original = "[ORVA]\r\nLeftDoor=0\r\n";
    write_file(config_, original);
    place("FCU");
    place("KB");
    open();
    seconds(12.0);  // save time set at the first draw; the first save (copies only) after 10 s
    EXPECT_EQ(read_file(config_), original);
    state_.set_number(var::left_door, 1.0);
    int frames = 0;
    // The door opens at 12 s and the next save is due around 20 s. The loop gives up after 270
    // frames, so a save that never comes fails the test instead of hanging it.
    while (value_of("LeftDoor") != "1" && frames < 18 * 15) {
        host_.run_frames(1);
        ++frames;
    }
    EXPECT_EQ(value_of("LeftDoor"), "1");
    // Ten seconds are 180 frames, with two to spare.
    EXPECT_LE(frames, 18 * 10 + 2);
    // The key was not in the original file, so saving adds settings other than the changed door.
    EXPECT_EQ(value_of("FuelUsed1"), "0");
}

TEST_F(ServicesThroughHost, DecisionHeightOnlyWhenItChanged) {
    write_file(config_, "[ORVA]\r\n");
    state_.set_number(var::decision_height, 60.96);
    place("FCU");
    place("KB");
    open();
    seconds(12.0);  // first save: copies
    state_.set_number(var::decision_height, 121.9);
    seconds(11.0);
    // The fraction is cut, not rounded: 121.9 is stored as 121.
    EXPECT_EQ(value_of("DecisionHeihgt"), "121");
    // A 7 put in behind the module's back would be overwritten by any save that writes the height.
    write_file(config_, "[ORVA]\r\nDecisionHeihgt=7\r\n");
    seconds(22.0);  // two more saves, height unchanged
    EXPECT_EQ(value_of("DecisionHeihgt"), "7");
}

TEST_F(ServicesThroughHost, TheLoadTogglesADoorThatDiffersFromTheFile) {
    write_file(config_, "[ORVA]\r\nLeftDoor=1\r\n");
    place("FCU");
    place("KB");
    open();
    seconds(1.5);
    EXPECT_EQ(key_count(key::left_door_toggle), 0);  // 2 s after the first FCU update, not before
    seconds(1.0);
    EXPECT_EQ(key_count(key::left_door_toggle), 1);
    seconds(5.0);
    EXPECT_EQ(key_count(key::left_door_toggle), 1);  // once
}

TEST_F(ServicesThroughHost, WithoutFcuThePanelSavesButNeverLoads) {
    write_file(config_, "[ORVA]\r\nLeftDoor=1\r\n");
    place("KB");
    open();
    seconds(12.0);
    EXPECT_EQ(key_count(key::left_door_toggle), 0);
    // Saving goes on without FCU: the door opened at 12 s is in the file by 23 s.
    state_.set_number(var::right_door, 1.0);
    seconds(11.0);
    EXPECT_EQ(value_of("RightDoor"), "1");
    EXPECT_EQ(key_count(key::left_door_toggle), 0);
}

TEST_F(ServicesThroughHost, WithoutKbNothingIsLoadedOrSaved) {
    const std::string original = "[ORVA]\r\nLeftDoor=1\r\n";
    write_file(config_, original);
    place("FCU");
    open();
    seconds(12.0);
    state_.set_number(var::right_door, 1.0);
    // Runs to 37 s, long enough for several saves if KB were not needed for them.
    seconds(25.0);
    EXPECT_EQ(key_count(key::left_door_toggle), 0);
    EXPECT_EQ(read_file(config_), original);
}

TEST_F(ServicesThroughHost, SoundsLoadAtFcuInstallAndSoundVolumeSparesCavalryChargeAndTraffic) {
    for (const char* name : {"MURN_ORVA_CLICK.wav", "Button_Press.wav", "Button_Pull.wav", "MURN_ORVA_Cavalry_Charge.wav",
                             "traffic.wav", "MURN_ORVA_Retard.wav"}) {
        // The waves must exist before FCU is placed, because its install loads them.
        write_file(folder_ / "Sound" / name, wave_cases::playable());
    }
    write_file(config_, "[ORVA]\r\nSoundVolume=-2000\r\n");
    place("FCU");
    place("KB");
    open();
    // Six waves exist but thirteen loads are logged, so a load is logged for a sound without a
    // file too. No frame has been run yet.
    EXPECT_EQ(log_lines("load").size(), 13u);
    seconds(3.0);
    const std::vector<std::string> volumes = log_lines("volume");
    ASSERT_EQ(volumes.size(), 4u);  // click, button press, cavalry charge, traffic (pull and retard untouched)
    for (const std::string& v : volumes) {
        const bool silent = v.find("Cavalry") != std::string::npos || v.find("traffic") != std::string::npos;
        // The comma after the number makes the match exact: -2000 does not match -20000.
        EXPECT_NE(v.find(silent ? "\"volume\":0," : "\"volume\":-2000,"), std::string::npos) << v;
    }
    host_.close_window(*window_);
    EXPECT_EQ(log_lines("release").size(), 13u);
}

}  // namespace
}  // namespace orva::host
