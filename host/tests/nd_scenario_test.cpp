// The navigation display through the host: the shipped approach over the curated database meets
// its expectations, and the ND's deviation bar, rendered, lies on the side of its course.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "host/render/render.h"
#include "host/tests/shipped_scenario.h"
#include "platform/platform.h"

namespace orva::host {
namespace {

using nlohmann::json;

TEST(NdScenario, ApproachOverTheCuratedDatabaseMeetsItsExpectations) {
    const RunResult r = run_shipped_scenario("nd_flight");
    ASSERT_TRUE(r.ok) << r.error;
    for (const std::string& u : r.unmet) ADD_FAILURE() << u;
    int painted = 0;
    for (const std::string& line : r.trace) {
        const json j = json::parse(line, nullptr, false);
        if (j.value("type", "") != "snapshot") continue;
        EXPECT_TRUE(j.value("ok", false)) << line;
        painted += j.value("surfaces", 0);
    }
    EXPECT_EQ(painted, 9);  // eight of the ND, one of the VC display; the reduced display has no map
}

// Where the cyan of the bar lies in a picture of the ND, left or right of the aircraft at x 100
// (above the cyan range labels).
struct Sides {
    int left = 0;
    int right = 0;
};
Sides cyan_sides(const render::Bitmap& b) {
    Sides s;
    for (int32_t y = 60; y < 125; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            if (b.pixels[size_t(y) * size_t(b.width) + size_t(x)] != 0x0000FFFFu) continue;
            if (x < 85) ++s.left;
            if (x > 115) ++s.right;
        }
    return s;
}

TEST(NdScenario, DeviationBarLiesOnTheSideOfTheCourse) {
    // ROSE LS, heading and course north: full deviations to either side, frame by frame.
    const json scenario = {
        {"name", "nd_deviation_bar"},
        {"gauges", {"ORVA!ND, 0, 0", "ORVA!MCP, 220, 0"}},
        {"frames", 8},
        {"aircraft", {{"on_ground", false}, {"position", {{"lat", 47.0}, {"lon", 8.0}, {"alt_ft", 5000}, {"heading_true", 0}}}}},
        {"timeline",
         {{{"frame", 1}, {"click", {{"gauge", "MCP"}, {"x", 20}, {"y", 50}}}},
          {{"frame", 1}, {"click", {{"gauge", "MCP"}, {"x", 20}, {"y", 50}}}},
          {{"frame", 4}, {"set", {{"heading", 0}, {"nav1_course", 0}, {"gps_drives_nav", 0}, {"nav1_to_from", 1}, {"nav1_course_deviation", 0.9}}}},
          {{"frame", 6}, {"set", {{"heading", 0}, {"nav1_course", 0}, {"gps_drives_nav", 0}, {"nav1_to_from", 1}, {"nav1_course_deviation", -0.9}}}}}}};
    render::GaugeRenderer renderer(
        [](platform::Library lib, int32_t id, size_t* size) { return platform::library_bitmap(lib, id, size); }, nullptr);
    Sides to_the_right, to_the_left;
    RunOptions options = scenario_options("nd_deviation_bar");
    options.on_frame = [&](Host& host, uint64_t frame) {
        for (const auto& g : host.instances()) {
            if (g->gauge_name != "ND" || (frame != 4 && frame != 6)) continue;
            (frame == 4 ? to_the_right : to_the_left) = cyan_sides(renderer.render_gauge(*g, false));
        }
    };
    const RunResult r = run_scenario(scenario, ORVA_SOURCE_DIR, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(to_the_right.right, 20);  // the course to the right: the bar right of the pointer
    EXPECT_EQ(to_the_right.left, 0);
    EXPECT_GT(to_the_left.left, 20);
    EXPECT_EQ(to_the_left.right, 0);
}

}  // namespace
}  // namespace orva::host
