/*
 * Checks how the integral lighting switch turns gauge backgrounds bright, first on a single
 * element, then through the callbacks of the gauges in Linkage, and last for two placements of one
 * gauge. The switch is the shared integ_light; where it disagrees with an element's kImageBright
 * bit, that bit is changed and kImageOnScreen is dropped to force a redraw. The gauge tests set
 * the switch, run update_all and then read the flags of each gauge's first element. Shared state
 * and element flags outlive a single update, so the order of these steps matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "module/gauge.h"
#include "module/lighting.h"
#include "module/linkage.h"
#include "module/shared_state.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using module_test::shared;
using panel::kImageBright;
using panel::kImageOnScreen;

// The gauges whose callback applies the lighting rule to the background on update.
const std::set<std::string> kLitBackgrounds = {
    "Baro", "FCU", "MCP", "Lights", "Landing Gear", "Gear Lever", "Parking Brake", "Spoilers",
    "Radio", "XPNDR", "Audio", "Flaps", "Rudder Trim", "Page Keys", "Engine Starters", "Throttle",
    "Heat", "AC Elec", "Fuel Hyd", "Fire", "ADIRS", "Chrono", "MCDU"};

// One frame's update service to every gauge, on the host's copy of each header.
void update_all() {
    for (GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g) {
        // The callback gets a copy, but the copy's elements_list points to the same elements, so
        // flag changes can be read back through Linkage.
        GaugeHeader instance = **g;
        if (instance.gauge_callback != nullptr) instance.gauge_callback(&instance, panel::kPreUpdate, 0);
    }
}

void mark_all_on_screen() {
    // Stands for the host having drawn every background; a cleared bit afterwards means that an
    // update asked for a redraw.
    for (GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g) (*(*g)->elements_list)->image_flags |= kImageOnScreen;
}

TEST(IntegralLighting, RuleSwitchesBrightAndRedrawsOnlyOnChange) {
    panel::ElementHeader e{};
    struct Case {
        int32_t integ_light;
        uint32_t flags_before;
        uint32_t flags_after;
    };
    // The rule may touch the bright and on-screen bits only on a change; the extra 0x1 in the last
    // row shows that a call without a change leaves the other bits alone.
    const Case cases[] = {
        {1, kImageOnScreen, kImageBright},                                  // turns bright, redraw
        {1, kImageOnScreen | kImageBright, kImageOnScreen | kImageBright},  // already bright: untouched
        {0, kImageOnScreen | kImageBright, 0},                              // turns normal, redraw
        {0, kImageOnScreen | 0x1, kImageOnScreen | 0x1},                    // already normal: untouched
    };
    for (const Case& c : cases) {
        shared(state::integ_light) = c.integ_light;
        e.image_flags = c.flags_before;
        light_element(&e);
        EXPECT_EQ(e.image_flags, c.flags_after) << c.integ_light << " " << c.flags_before;
    }
    // A null element has to be accepted without a crash.
    light_element(nullptr);
    // This test has no fixture to reset the shared state, so it puts the switch back itself.
    shared(state::integ_light) = 0;
}

// With the battery on: the ECAM control panel puts the integral lighting out without it.
class IntegralLightingPanels : public module_test::ModuleTest {};

TEST_F(IntegralLightingPanels, ExactlyTheListedBackgroundsFollowTheSwitchAndRedrawOnce) {
    var(var::battery_master) = 1;
    shared(state::integ_light) = 0;
    // A first pass with the switch off settles the backgrounds, so that the later differences come
    // from the switch alone.
    update_all();
    mark_all_on_screen();

    // Flags are stored by position in Linkage, and the second walk has to count n the same way.
    // There is room for 64 gauges.
    uint32_t before[64] = {};
    size_t n = 0;
    for (GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g) before[n++] = (*(*g)->elements_list)->image_flags;

    shared(state::integ_light) = 1;
    update_all();
    n = 0;
    for (GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g, ++n) {
        const uint32_t flags = (*(*g)->elements_list)->image_flags;
        if (kLitBackgrounds.count((*g)->gauge_name) != 0) {
            EXPECT_NE(flags & kImageBright, 0u) << (*g)->gauge_name;
            EXPECT_EQ(flags & kImageOnScreen, 0u) << (*g)->gauge_name << " redraw";
        } else {
            // The whole flag word is compared, so an unlisted gauge may not change any bit, redraw
            // included.
            EXPECT_EQ(flags, before[n]) << (*g)->gauge_name << " is not lit by the switch";
        }
    }

    // Unchanged switch: the host's on-screen bit stays, nothing is forced to redraw.
    mark_all_on_screen();
    update_all();
    update_all();
    for (GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g)
        EXPECT_NE((*(*g)->elements_list)->image_flags & kImageOnScreen, 0u) << (*g)->gauge_name;

    shared(state::integ_light) = 0;
    update_all();
    for (GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g)
        if (kLitBackgrounds.count((*g)->gauge_name) != 0) {
            EXPECT_EQ((*(*g)->elements_list)->image_flags & kImageBright, 0u) << (*g)->gauge_name;
        }
}

TEST(GaugeInstances, TwoPlacementsOfOneGaugeShareTheirState) {
    GaugeHeader* fcu = nullptr;
    for (GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g)
        if (std::strcmp((*g)->gauge_name, "FCU") == 0) fcu = *g;
    // The search leaves fcu null when no gauge has that name, and the copies below dereference it.
    ASSERT_NE(fcu, nullptr);
    // Two header copies, as two placements on a panel would have. Lighting set through one has to
    // be seen through the other, and cleared the opposite way round.
    GaugeHeader left = *fcu;
    GaugeHeader right = *fcu;
    ASSERT_EQ(instance_root(&left), instance_root(&right));

    shared(state::integ_light) = 1;
    left.gauge_callback(&left, panel::kPreUpdate, 0);
    EXPECT_NE(instance_root(&right)->image_flags & kImageBright, 0u);
    shared(state::integ_light) = 0;
    right.gauge_callback(&right, panel::kPreUpdate, 0);
    EXPECT_EQ(instance_root(&left)->image_flags & kImageBright, 0u);
}

}  // namespace
