// The shipped lower-ECAM scenarios run by the scenario runner with the real module: the engine
// fire from the fire loop to the light going out, with the alert on the frames it sounds; and the
// system display's pages from the control panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/tests/shipped_scenario.h"

namespace orva::host {
namespace {

TEST(EcamScenario, EngineFireFlashesAndSoundsEveryEighteenRefreshesUntilEmerCanc) {
    const RunResult r = run_shipped_scenario("engine_fire_master_warning");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.unmet.empty()) << r.unmet.front();

    uint64_t fire = 0, out = 0, emer_canc = 0;
    std::vector<uint64_t> alerts;
    for (const std::string& line : r.trace) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        const std::string type = j.value("type", "");
        const uint64_t frame = j.value("frame", uint64_t{0});
        if (type == "set" && j.value("name", "") == "engine1_fire") (j.value("value", 0.0) != 0 ? fire : out) = frame;
        if (type == "click" && j.value("target", "") == "Page Keys") emer_canc = frame;
        if (type == "sound" && j.value("call", "") == "play" &&
            j.value("file", "") == "Sound\\MURN_ORVA_Cavalry_Charge.wav")
            alerts.push_back(frame);
    }
    ASSERT_GT(fire, 0u);
    ASSERT_GT(emer_canc, fire);
    ASSERT_GT(out, emer_canc);
    // The E/WD raises the warning on its next call after the fire; from then on the alert starts
    // every 18 refreshes, and none after EMER CANC.
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.front(), fire + 1);
    for (size_t i = 1; i < alerts.size(); ++i) EXPECT_EQ(alerts[i] - alerts[i - 1], 18u) << i;
    EXPECT_LT(alerts.back(), emer_canc);
    EXPECT_GE(alerts.back() + 18, emer_canc) << "the alert sounded up to EMER CANC";
}

TEST(EcamScenario, ThePagesComeFromTheControlPanelKeys) {
    const RunResult r = run_shipped_scenario("system_display_pages");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.unmet.empty()) << r.unmet.front();
    // Each key's light in the picture taken after it: the pictures differ page by page.
    std::vector<std::string> crcs;
    for (const std::string& line : r.trace) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.value("type", "") == "snapshot" && j.value("target", "") == "SD" && !j.value("night", false))
            crcs.push_back(j.value("crc32", ""));
    }
    ASSERT_EQ(crcs.size(), 10u);  // F/CTL while the spoilers move, then the nine pages
    for (size_t i = 1; i < crcs.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (k == 0 && i == 8) continue;  // F/CTL both times
            EXPECT_NE(crcs[i], crcs[k]) << "pictures " << k << " and " << i;
        }
    }
}

}  // namespace
}  // namespace orva::host
