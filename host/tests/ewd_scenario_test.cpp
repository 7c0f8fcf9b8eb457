// The E/WD's shipped scenarios run by the scenario runner with the real module: an engine fire on
// final approach and a normal take-off, read back from the trace (texts of the memo lines and the
// thrust limit, key events, the FSUIPC exchanges).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/tests/shipped_scenario.h"

namespace orva::host {
namespace {

struct Trace {
    std::map<std::pair<double, int>, std::string> texts;  // (second, element) -> text, E/WD only
    std::vector<std::string> vc_texts;
    std::vector<std::string> keys;  // name@frame
    uint64_t exchanges = 0, frames = 0;
    int pictures = 0;
};

Trace run(const char* name) {
    const RunResult r = run_shipped_scenario(name);
    EXPECT_TRUE(r.ok) << r.error;
    Trace t;
    for (const std::string& line : r.trace) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        const std::string type = j.value("type", "");
        const double second = static_cast<double>(j.value("frame", uint64_t{0})) / 18.0;
        if (type == "text" && j.value("gauge", "") == "E/WD")
            t.texts[{second, j.value("element", 0)}] = j.value("text", "");
        if (type == "text" && j.value("gauge", "") == "E/WD for VC") t.vc_texts.push_back(j.value("text", ""));
        if (type == "key") t.keys.push_back(j.value("name", "?") + "@" + std::to_string(j.value("frame", 0)));
        if (type == "snapshot" && j.value("ok", false)) ++t.pictures;
        if (type == "end") {
            t.exchanges = j.value("fsuipc_exchanges", uint64_t{0});
            t.frames = j.value("frames", uint64_t{0});
        }
    }
    return t;
}

TEST(EwdScenario, EngineFireInFlightReplacesTheChecklistUntilTheFireIsOut) {
    const Trace t = run("ewd_engine_fire");
    EXPECT_EQ(t.texts.at({1, 20}), "- TALVIN GAUGE -");
    EXPECT_EQ(t.texts.at({4, 20}), "LDG CHECKLIST");
    EXPECT_EQ(t.texts.at({4, 21}), "GEAR.......DOWN ");
    // The fire: red at level 3 on the first line, the checklist replaced while the master warning
    // is requested; the VC copy shows the same list.
    EXPECT_EQ(t.texts.at({5, 20}), "ENGINE 1 FIRE");
    EXPECT_EQ(t.texts.at({5, 21}), "GEAR DOWN LOCKED");
    EXPECT_EQ(t.vc_texts, std::vector<std::string>{"ENGINE 1 FIRE"});
    EXPECT_EQ(t.texts.at({15, 20}), "ENGINE 1 FIRE");
    // Out: the text is gone and the checklist is back.
    EXPECT_EQ(t.texts.at({18, 20}), "LDG CHECKLIST");
    EXPECT_TRUE(t.keys.empty());
    EXPECT_EQ(t.exchanges, 3 * t.frames) << "open, the fixed values and the traffic on every E/WD draw";
#if defined(ORVA_HOST_HAVE_RENDER)
    EXPECT_EQ(t.pictures, 5);
#endif
}

TEST(EwdScenario, NormalTakeOff) {
    const Trace t = run("ewd_takeoff");
    // The lever's first position gives 1+F on the ground below 210 kt.
    ASSERT_FALSE(t.keys.empty());
    EXPECT_EQ(t.keys, std::vector<std::string>{"flaps_2@0"});
    EXPECT_EQ(t.texts.at({4, 3}), "020");
    EXPECT_EQ(t.texts.at({4, 20}), "GEAR DOWN LOCKED");
    EXPECT_EQ(t.texts.at({4, 33}), "IDLE");
    EXPECT_EQ(t.texts.at({4, 34}), "092%");
    // Levers to TOGA through FSUIPC's throttle axis.
    EXPECT_EQ(t.texts.at({12, 33}), "TOGA");
    EXPECT_EQ(t.texts.at({12, 34}), "101%");
    EXPECT_EQ(t.texts.at({12, 3}), "092") << "spooling up";
    const std::vector<std::string> checklist = {"TO CHECKLIST", "AUTOBRK......RTO", "FLAPS........TO", "LDG LIGHTS...ON ",
                                                "SIGNS........ON"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.texts.at({30, 20 + i}), checklist[i]);
    // Airborne, gear up, levers in the climb detent.
    EXPECT_EQ(t.texts.at({73, 20}), "");
    EXPECT_EQ(t.texts.at({73, 33}), "CL");
    EXPECT_EQ(t.texts.at({73, 34}), "092%");
}

}  // namespace
}  // namespace orva::host
