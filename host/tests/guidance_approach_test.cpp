// The flight guidance gauges in the reference host: the real module loaded as the simulator
// loads it, the aircraft model answering the key events, the sound stand-in logging every play.
// One recorder keeps key events and sounds in the order the module issued them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/fssound/wave_cases.h"
#include "host/host.h"
#include "host/model/aircraft_model.h"

namespace orva::host {
namespace {

const char* const kSoundFiles[] = {
    "MURN_ORVA_CLICK.wav", "Button_Press.wav",     "Button_Pull.wav",     "MURN_ORVA_set_flap.wav",
    "MURN_ORVA_Cavalry_Charge.wav", "MURN_ORVA_Clicker.wav", "MURN_ORVA_SIGN.wav", "MURN_ORVA_CHIME.wav",
    "notch.wav",           "beep.wav",             "beep3.wav",           "traffic.wav",
    "MURN_ORVA_Retard.wav",
};
const char* const kSoundRoles[] = {"click", "press", "pull", "flap", "cavalry", "clicker", "sign",
                                   "chime", "notch", "beep", "beep3", "traffic", "retard"};

// A simulator folder with the thirteen WAV files and an empty settings file.
struct SimFolder {
    std::filesystem::path root;
    SimFolder() {
        char pattern[] = "/tmp/orva-guidance-host-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        root = pattern;
        std::filesystem::create_directories(root / "Sound");
        std::filesystem::create_directories(root / "Gauges");
        for (const char* f : kSoundFiles) {
            std::ofstream(root / "Sound" / f, std::ios::binary) << wave_cases::playable();
        }
        std::ofstream(root / "Gauges" / "Talvin Gauge Config.cfg") << "[ORVA]\n";
    }
    ~SimFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Key events and sound plays in issue order: before each key event the plays logged since the
// last one are taken in.
class Recorder {
  public:
    explicit Recorder(std::string log) : log_(std::move(log)) {}
    void key(uint32_t id, uint32_t value) {
        take_sounds();
        const KeyName* row = find_key(id);
        const char* name = row != nullptr ? row->name : "?";
        char buf[64];
        if (value != 0)
            std::snprintf(buf, sizeof buf, "K%s=%d", name, static_cast<int32_t>(value));
        else
            std::snprintf(buf, sizeof buf, "K%s", name);
        events_.push_back(buf);
    }
    // Everything since the last call, joined by spaces.
    std::string take() {
        take_sounds();
        std::string out;
        for (const std::string& e : events_) out += (out.empty() ? "" : " ") + e;
        events_.clear();
        return out;
    }

  private:
    void take_sounds() {
        std::ifstream in(log_, std::ios::binary);
        in.seekg(offset_);
        std::string line;
        while (std::getline(in, line)) {
            offset_ += static_cast<std::streamoff>(line.size() + 1);
            if (line.find("\"call\":\"play\"") == std::string::npos) continue;
            for (size_t i = 0; i < std::size(kSoundFiles); ++i)
                if (line.find(kSoundFiles[i]) != std::string::npos) events_.push_back(std::string("S") + kSoundRoles[i]);
        }
    }
    std::string log_;
    std::streamoff offset_ = 0;
    std::vector<std::string> events_;
};

class GuidanceInHost : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.root.empty());
        log_ = (folder_.root / "sound.log").string();
        ::setenv("ORVA_SOUND_LOG", log_.c_str(), 1);
        ::setenv("ORVA_SIM_FOLDER", folder_.root.c_str(), 1);
        ::setenv("ORVA_REGISTRY_EXE_PATH", folder_.root.c_str(), 1);
#ifdef ORVA_STANDIN_DIR
        ::setenv("ORVA_LIBRARY_DIR", ORVA_STANDIN_DIR, 1);
#endif
        recorder_ = std::make_unique<Recorder>(log_);
        host_.on_key = [this](uint32_t id, uint32_t value) {
            recorder_->key(id, value);
            model_.apply_key(id, value);
        };
        std::string error;
        module_ = host_.load_module(ORVA_MODULE_PATH, &error);
        ASSERT_NE(module_, nullptr) << error;
        PanelWindow& w = host_.add_window("Main", 0);
        for (const char* name : {"FCU", "MCP", "Baro", "FD"}) {
            gauges_[name] = host_.place(*module_, name, w, 0, 0, std::nullopt, std::nullopt, {}, &error);
            ASSERT_NE(gauges_[name], nullptr) << error;
        }
        host_.open_window(w);
        host_.frame();
        recorder_->take();
    }
    void TearDown() override {
        for (const char* v : {"ORVA_SOUND_LOG", "ORVA_SIM_FOLDER", "ORVA_REGISTRY_EXE_PATH", "ORVA_LIBRARY_DIR"})
            ::unsetenv(v);
    }

    void set(panel::Token t, double v) { state_.set(t, v); }
    bool click(const char* gauge, int32_t x, int32_t y, uint32_t flags = 0x20000000) {
        return host_.click(*gauges_[gauge], x, y, flags);
    }
    int32_t picture(const char* gauge, int32_t x, int32_t y) {
        GaugeInstance* g = gauges_[gauge];
        for (panel::ElementHeader* e : g->elements)
            if (e->position.x == x && e->position.y == y && e->element_type == panel::ElementKind::icon)
                return g->find(e)->icon;
        return -1;
    }
    std::string text(const char* gauge, int32_t x, int32_t y) {
        GaugeInstance* g = gauges_[gauge];
        for (panel::ElementHeader* e : g->elements)
            if (e->position.x == x && e->position.y == y && e->element_type == panel::ElementKind::string)
                return g->find(e)->text;
        return "?";
    }
    std::string frames(int n) {
        for (int i = 0; i < n; ++i) host_.frame();
        return recorder_->take();
    }

    SimFolder folder_;
    std::string log_;
    SimState state_;
    AircraftModel model_{state_};
    Host host_{state_};
    LoadedModule* module_ = nullptr;
    std::map<std::string, GaugeInstance*> gauges_;
    std::unique_ptr<Recorder> recorder_;
};

constexpr double kFt = 1 / 3.2808;        // metres per foot, radio height
constexpr double kKt = 1 / 0.5926355;     // ground_velocity_along units per knot

TEST_F(GuidanceInHost, ScriptedAutolandFromTheDecisionHeightToTheStop) {
    // Established on an ILS at 1500 ft radio height, autopilot and autothrust off so far.
    for (auto [t, v] : std::vector<std::pair<panel::Token, double>>{
             {var::on_ground, 0}, {var::indicated_altitude, 2000}, {var::ap_altitude, 3000},
             {var::radio_height, 1500 * kFt}, {var::decision_height, 200 * kFt}, {var::ap_master, 0},
             {var::autothrottle_armed, 0}, {var::ap_glide_slope_hold, 0}, {var::ap_localizer_hold, 0},
             {var::nav1_signal, 1}, {var::glide_slope_received, 1}, {var::localizer_received, 1},
             {var::autobrake, 2}, {var::ground_velocity_along, 140 * kKt}})
        set(t, v);
    frames(2);

    ASSERT_EQ(picture("FCU", 197, 52), 0) << "AP2 starts released";
    click("FCU", 160, 60);  // AP1
    click("FCU", 340, 80);  // APPR: glide slope and localizer holds
    click("FCU", 180, 80);  // A/THR
    click("FCU", 205, 60);  // AP2 latch
    EXPECT_EQ(recorder_->take(), "Kap_master_toggle Spress Kap_approach_hold Kautothrottle_arm_toggle Spress");
    EXPECT_EQ(frames(3), "");  // above the decision height: nothing yet
    EXPECT_EQ(picture("FCU", 154, 52), 1);
    EXPECT_EQ(picture("FCU", 197, 52), 1);
    EXPECT_EQ(picture("FCU", 332, 76), 1);

    set(var::radio_height, 150 * kFt);
    EXPECT_EQ(frames(3), "Schime");  // autoland engages once

    // Flare below 30 ft: autothrust off with one clicker, throttle idle on every supervision
    // call (update and draw, twice a frame).
    set(var::radio_height, 25 * kFt);
    EXPECT_EQ(frames(2), "Kautothrottle_arm_toggle Sclicker Kthrottle_cut Kthrottle_cut Kthrottle_cut Kthrottle_cut");
    EXPECT_EQ(picture("FCU", 175, 76), 0);  // A/THR lamp out

    // Touchdown and rollout: fast, then slow, then the stop.
    set(var::radio_height, 0);
    set(var::on_ground, 1);
    set(var::ground_velocity_along, 120 * kKt);
    EXPECT_EQ(frames(1), "Krollout_brakes_fast Krollout_brakes_fast");
    set(var::ground_velocity_along, 40 * kKt);
    EXPECT_EQ(frames(1), "Krollout_brakes_slow Krollout_brakes_slow");
    set(var::ground_velocity_along, 2);
    EXPECT_EQ(frames(1), "Krollout_brakes_slow Kap_master_toggle Kthrottle_cut Krollout_stop");
    EXPECT_EQ(frames(3), "");
    EXPECT_EQ(picture("FCU", 154, 52), 0);  // autopilot off
    EXPECT_EQ(picture("FCU", 197, 52), 0);  // AP2 released
}

TEST_F(GuidanceInHost, PanelClicksWithTheirSounds) {
    set(var::on_ground, 1);
    // AP1 on the ground: only the sound.
    click("FCU", 160, 60);
    EXPECT_EQ(recorder_->take(), "Spress");
    // 12345 ft + 1000.
    set(var::ap_altitude, 12345);
    if (picture("FCU", 248, 38) == 0) click("FCU", 272, 33);
    recorder_->take();
    click("FCU", 275, 50, 0x20200000);
    EXPECT_EQ(recorder_->take(), "Kap_altitude_set=13345 Spress");
    EXPECT_EQ(frames(1), "");
    EXPECT_EQ(text("FCU", 232, 11), "13345");
    // The 1000 side again: silent.
    click("FCU", 272, 33);
    EXPECT_EQ(recorder_->take(), "");

    // Baro knob: sends and sounds; with STD it only sounds, and the window holds 1013.2 hPa.
    const bool std_on = text("Baro", 4, 5) == " Std ";
    if (std_on) click("Baro", 30, 50);
    recorder_->take();
    click("Baro", 50, 50, 0x20200000);
    EXPECT_EQ(recorder_->take(), "Kaltimeter_inc Spress");
    click("Baro", 30, 50);
    EXPECT_EQ(recorder_->take(), "Spress");
    click("Baro", 50, 50, 0x20200000);
    EXPECT_EQ(recorder_->take(), "Spress");
    EXPECT_EQ(frames(1), "Kaltimeter_set=16211");
    EXPECT_EQ(text("Baro", 4, 5), " Std ");
    click("Baro", 30, 50);
    frames(1);
    EXPECT_EQ(text("Baro", 4, 5), " 1013");
}

TEST_F(GuidanceInHost, ManagedAltitudeWithoutACruiseAltitudeBeepsAndGivesItBack) {
    for (auto [t, v] : std::vector<std::pair<panel::Token, double>>{
             {var::on_ground, 0}, {var::indicated_altitude, 8000}, {var::ap_altitude, 9000}, {var::ap_altitude_hold, 0}})
        set(t, v);
    if (picture("FCU", 154, 52) == 0) click("FCU", 160, 60);  // AP1 in flight
    frames(2);
    recorder_->take();
    click("FCU", 260, 50, 0x80000000);  // pull: managed altitude
    EXPECT_EQ(recorder_->take(), "Kap_altitude_hold_toggle Spull");
    // No cruise altitude: the next supervision call beeps and hands the altitude back, without
    // setting the autopilot to 0 ft.
    EXPECT_EQ(frames(2), "Sbeep3 Kap_altitude_hold_toggle");
    EXPECT_EQ(text("FCU", 232, 11), "09000");
    EXPECT_EQ(state_.number(var::ap_altitude), 9000);
}

TEST_F(GuidanceInHost, EfisSelectorsSoundOnlyWhenTheySelectSomethingElse) {
    struct Click {
        const char* gauge;
        int32_t x, y;
        const char* want;  // key events and sounds of this one click
    };
    // From the values at load: ROSE NAV, 40 NM, overlays off, both needles on VOR, hPa.
    const Click clicks[] = {
        {"MCP", 50, 50, "Sclick"},  // ARC
        {"MCP", 50, 50, "Sclick"},  // PLAN
        {"MCP", 50, 50, ""},        // stays PLAN: silent
        {"MCP", 20, 50, "Sclick"},  // back to ARC
        {"MCP", 120, 50, "Sclick"}, {"MCP", 120, 50, "Sclick"}, {"MCP", 120, 50, "Sclick"},  // 80, 160, 320
        {"MCP", 120, 50, ""},       // stays 320
        {"MCP", 90, 50, "Sclick"},  // 160
        {"MCP", 10, 10, "Spress"},  // CSTR on
        {"MCP", 10, 10, "Spress"},  // and off: the pushbuttons sound on every press
        {"MCP", 45, 85, ""},        // NAV1 right at VOR: stays
        {"MCP", 25, 85, "Sclick"},  // VOR -> OFF
        {"MCP", 25, 85, "Sclick"},  // OFF -> ADF
        {"MCP", 25, 85, ""},        // stays ADF
        {"MCP", 95, 85, "Sclick"},  // NAV2 left: VOR -> OFF
        {"Baro", 40, 30, ""},       // hPa while on hPa
        {"Baro", 10, 30, "Sclick"}, // inHg
        {"FD", 10, 8, "Spress"},
        {"FD", 40, 8, "Spress"},
    };
    for (const Click& c : clicks) {
        click(c.gauge, c.x, c.y);
        EXPECT_EQ(recorder_->take(), c.want) << c.gauge << " " << c.x << "," << c.y;
    }
    EXPECT_EQ(frames(1), "");  // the EFIS panel sends nothing to the simulator
    EXPECT_EQ(picture("MCP", 28, 49), 3);   // ARC
    EXPECT_EQ(picture("MCP", 101, 49), 4);  // 160 NM
    EXPECT_EQ(picture("MCP", 26, 83), 0);   // ADF
    EXPECT_EQ(picture("MCP", 99, 83), 1);   // OFF
    EXPECT_EQ(picture("Baro", 15, 37), 1);  // inHg
    EXPECT_EQ(picture("FD", 0, 0), 1);
    EXPECT_EQ(picture("FD", 32, 0), 1);
}

}  // namespace
}  // namespace orva::host
