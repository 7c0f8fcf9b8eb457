// The shipped autoland scenario, run by the scenario runner with the aircraft model flying the
// ILS: its trace holds exactly the expected sequence of key events and sounds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/scenario.h"

namespace orva::host {
namespace {

struct Event {
    uint64_t frame;
    std::string what;  // "Kthrottle_cut" for a key event, "Schime" for a sound played
};

std::string sound_role(const std::string& file) {
    static const std::map<std::string, std::string> roles = {
        {"Button_Press", "press"}, {"Button_Pull", "pull"},        {"MURN_ORVA_CLICK", "click"},
        {"MURN_ORVA_CHIME", "chime"}, {"MURN_ORVA_Clicker", "clicker"}, {"MURN_ORVA_Retard", "retard"},
        {"beep3", "beep3"}};
    for (const auto& [stem, role] : roles)
        if (file.find(stem + ".wav") != std::string::npos) return role;
    return file;
}

std::vector<Event> events(const std::vector<std::string>& trace) {
    std::vector<Event> out;
    for (const std::string& line : trace) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        const std::string type = j.value("type", "");
        if (type == "key")
            out.push_back({j.value("frame", uint64_t{0}), "K" + j.value("name", j.value("id", std::string()))});
        else if (type == "sound" && j.value("call", "") == "play")
            out.push_back({j.value("frame", uint64_t{0}), "S" + sound_role(j.value("file", ""))});
    }
    return out;
}

// Runs of equal events, each kept once.
std::vector<std::string> runs(const std::vector<Event>& ev) {
    std::vector<std::string> out;
    for (const Event& e : ev)
        if (out.empty() || out.back() != e.what) out.push_back(e.what);
    return out;
}

TEST(GuidanceScenario, AutolandTraceHoldsTheExpectedSequence) {
    RunOptions options;
    options.out_dir = std::string(ORVA_BINARY_DIR) + "/out/guidance_approach_autoland";
    options.module_override = ORVA_MODULE_PATH;
#ifdef ORVA_STANDIN_DIR
    options.standin_dir = ORVA_STANDIN_DIR;
#else
    GTEST_SKIP() << "no sound stand-in in this build";
#endif
    const RunResult r = run_scenario_file(std::string(ORVA_SOURCE_DIR) + "/scenarios/approach_autoland.json", options);
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<Event> ev = events(r.trace);

    // AP1 (press), APPR (direct), A/THR, AP2 (press); the chime below the decision height; the
    // flare: autothrust off, throttle idle, one clicker, throttle idle on; touchdown and rollout
    // above then below 60 kt; the stop: autopilot off, throttle idle, the last rollout command.
    const std::vector<std::string> want = {
        "Kap_master_toggle", "Spress",         "Kap_approach_hold",    "Kautothrottle_arm_toggle", "Spress",
        "Schime",            "Kautothrottle_arm_toggle", "Kthrottle_cut", "Sclicker",           "Kthrottle_cut",
        "Krollout_brakes_fast", "Krollout_brakes_slow", "Kap_master_toggle", "Kthrottle_cut",   "Krollout_stop"};
    EXPECT_EQ(runs(ev), want);

    // One chime and one clicker; throttle idle on both supervision calls of every flare frame;
    // every rollout frame commands the rollout twice until the stop.
    std::map<std::string, int> count;
    std::map<uint64_t, std::map<std::string, int>> per_frame;
    for (const Event& e : ev) {
        ++count[e.what];
        ++per_frame[e.frame][e.what];
    }
    EXPECT_EQ(count["Schime"], 1);
    EXPECT_EQ(count["Sclicker"], 1);
    EXPECT_EQ(count["Krollout_stop"], 1);
    uint64_t flare = 0, touchdown = 0, stop = 0;
    for (const Event& e : ev) {
        if (e.what == "Kautothrottle_arm_toggle" && e.frame > 100 && flare == 0) flare = e.frame;
        if (e.what == "Krollout_brakes_fast" && touchdown == 0) touchdown = e.frame;
        if (e.what == "Krollout_stop") stop = e.frame;
    }
    ASSERT_GT(flare, 0u);
    ASSERT_GT(touchdown, flare);
    ASSERT_GT(stop, touchdown);
    for (uint64_t f = flare; f < touchdown; ++f) EXPECT_EQ(per_frame[f]["Kthrottle_cut"], 2) << "flare frame " << f;
    for (uint64_t f = touchdown; f < stop; ++f)
        EXPECT_EQ(per_frame[f]["Krollout_brakes_fast"] + per_frame[f]["Krollout_brakes_slow"], 2) << "rollout frame " << f;
    for (const Event& e : ev) EXPECT_LE(e.frame, stop) << e.what << " after the stop";
}

TEST(GuidanceScenario, PanelViewsWriteEverySelectionAndDrawTheFourGauges) {
    RunOptions options;
    options.out_dir = std::string(ORVA_BINARY_DIR) + "/out/guidance_approach_panel_views";
    options.module_override = ORVA_MODULE_PATH;
#ifdef ORVA_STANDIN_DIR
    options.standin_dir = ORVA_STANDIN_DIR;
#endif
    const RunResult r =
        run_scenario_file(std::string(ORVA_SOURCE_DIR) + "/scenarios/approach_panel_views.json", options);
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> settings, texts;
    int pictures = 0;
    for (const std::string& line : r.trace) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        const std::string type = j.value("type", "");
        if (type == "setting") settings.push_back(j.value("key", "") + "=" + j.value("value", ""));
        if (type == "text") texts.push_back(j.value("gauge", "") + ":" + j.value("text", ""));
        if (type == "snapshot" && j.value("ok", false)) ++pictures;
    }
    const std::vector<std::string> want_settings = {"FD=1",   "LS=1",   "NDmode=3", "NDrange=2",
                                                    "CSTR=1", "ARPT=1", "NAV1=0",   "NAV1=1",
                                                    "MainAltiMode=1"};
    EXPECT_EQ(settings, want_settings);
    const std::vector<std::string> want_texts = {"FCU:090", "FCU:150", "FCU:04000", "FCU:-0700", "Baro:29.92"};
    EXPECT_EQ(texts, want_texts);
#if defined(ORVA_HOST_HAVE_RENDER)
    EXPECT_EQ(pictures, 8);
#endif
}

}  // namespace
}  // namespace orva::host
