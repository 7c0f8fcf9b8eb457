// The shipped cold-and-dark scenario run by the scenario runner with the real module: the
// automatic start cranks engine 1 on every callback call until it lights, then engine 2, and
// stops; the generators take over from the battery and the aircraft taxies.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/tests/shipped_scenario.h"
#include "module/sim_names.h"

namespace orva::host {
namespace {

std::string hex(uint32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", id);
    return buf;
}

TEST(OverheadScenario, ColdAndDarkStartRunsBothEnginesInTurnAndTaxies) {
    const RunResult r = run_shipped_scenario("cold_and_dark_start");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.unmet.empty()) << r.unmet.front();

    // Frames of each key event, and how many starter commands each frame carried.
    std::map<std::string, std::vector<uint64_t>> frames;
    std::map<uint64_t, int> starters;
    uint64_t ign_start_click = 0, norm_again = 0;
    std::vector<std::string> latitude;
    for (const std::string& line : r.trace) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        const std::string type = j.value("type", "");
        const uint64_t frame = j.value("frame", uint64_t{0});
        if (type == "key") {
            const std::string id = j.value("id", "");
            frames[id].push_back(frame);
            if (id == hex(key::engine1_starter) || id == hex(key::engine2_starter)) ++starters[frame];
        }
        if (type == "click" && j.value("target", "") == "Engine Starters" && ign_start_click == 0) ign_start_click = frame;
        if (type == "value" && j.value("gauge", "") == "Engine Starters" && j.value("element", 0) == 1 &&
            j.value("icon", -1) == 1)
            norm_again = frame;
        if (type == "text" && j.value("gauge", "") == "ADIRS" && j.value("element", 0) == 1)
            latitude.push_back(j.value("text", ""));
    }
    const auto& one = frames[hex(key::engine1_starter)];
    const auto& two = frames[hex(key::engine2_starter)];
    const auto& next = frames[hex(key::engine_start_next)];
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(one.front(), ign_start_click) << "cranking from the click to IGN START";
    EXPECT_LT(one.back(), next[0]);
    EXPECT_EQ(two.front(), next[0]) << "engine 2 cranks as soon as engine 1 has lit";
    // Engine 1 needs some seconds to light, engine 2 as long: a start, not a jump.
    EXPECT_GT(next[0] - one.front(), 18u * 5);
    EXPECT_GT(two.back() - two.front(), 18u * 5);
    // Every frame of the sequence commands its starter on each callback call (update and draw).
    for (uint64_t f = one.front() + 1; f <= two.back(); ++f) EXPECT_EQ(starters[f], 2) << f;
    EXPECT_GT(norm_again, two.back()) << "the selector back at NORM, no starter since";
    // The parking brake released, the aircraft has moved by the end.
    EXPECT_EQ(frames[hex(key::parking_brake_toggle)].size(), 1u);
    ASSERT_EQ(latitude.size(), 1u);
    EXPECT_NE(latitude[0], "47.45810 N");
}

}  // namespace
}  // namespace orva::host
