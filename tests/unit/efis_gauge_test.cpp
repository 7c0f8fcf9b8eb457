// MCP, Baro and FD driven through their headers.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "guidance/efis.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;
using orva::panel::Cursor;
using orva::panel::ElementKind;

TEST(EfisGauges, McpElementsAndHotSpots) {
    panel::GaugeHeader* g = gauge("MCP");
    EXPECT_EQ((*g->elements_list)->resource_id, 10496);
    const std::vector<panel::ElementHeader*> c = root_children(g);
    // Each row is x, y, resource and number of pictures. Five pictures match the modes 0 to 4, six
    // the range indices 1 to 6, two an on/off button and three a needle selector.
    const int32_t xy[][4] = {{28, 49, 10752, 5},  {101, 49, 10752, 6}, {7, 7, 10784, 2},
                             {34, 7, 10800, 2},   {61, 7, 10816, 2},   {88, 7, 10832, 2},
                             {115, 7, 10848, 2},  {26, 83, 10864, 3},  {99, 83, 10864, 3}};
    // Fatal, because the loop indexes both lists with the same i.
    ASSERT_EQ(c.size(), std::size(xy));
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i]->position.x, xy[i][0]);
        EXPECT_EQ(c[i]->position.y, xy[i][1]);
        EXPECT_EQ(c[i]->resource_id, xy[i][2]);
        // The cast relies on the root's children all being icons whose structure begins with the
        // common header.
        EXPECT_EQ(reinterpret_cast<panel::ElementIcon*>(c[i])->num_icons, xy[i][3]);
    }
    int children = 0;
    // The rectangles carry no count; the list ends at its end_of_list entry.
    for (const panel::MouseRect* r = g->mouse_rect; r->rect_type != panel::MouseRectKind::end_of_list; ++r) {
        if (r->rect_type != panel::MouseRectKind::child) continue;
        ++children;
        EXPECT_EQ(r->mouse_flags, 0x20000000u);
        EXPECT_TRUE(r->mouse_function != nullptr);
    }
    EXPECT_EQ(children, 13);
}

TEST(EfisGauges, BaroIsAChainWithThePointerLast) {
    panel::GaugeHeader* g = gauge("Baro");
    panel::ElementHeader* e = *g->elements_list;
    const ElementKind kinds[] = {ElementKind::static_image, ElementKind::string, ElementKind::icon,
                                 ElementKind::needle};
    for (ElementKind k : kinds) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->element_type, k);
        // Follows the first successor only. A null list ends the chain, and the check after the
        // loop shows that nothing hangs behind the needle.
        e = e->next_element != nullptr ? e->next_element[0] : nullptr;
    }
    EXPECT_EQ(e, nullptr);
    const auto* pointer = reinterpret_cast<panel::ElementNeedle*>(element_at(g, 30, 52, ElementKind::needle));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->header.resource_id, 4128);
    EXPECT_EQ(pointer->source_var.id, 75);
    EXPECT_TRUE(pointer->update_cb != nullptr) << "the setting through a callback that keeps it a number";
    // Fatal, since the next two lines read both table points.
    ASSERT_EQ(pointer->nonlinearity_table_size, 2u);
    EXPECT_EQ(pointer->nonlinearity_table[0].value, 948.0);
    EXPECT_EQ(pointer->nonlinearity_table[1].pt.x, 43);
    const auto* window = reinterpret_cast<panel::ElementString*>(element_at(g, 4, 5, ElementKind::string));
    EXPECT_EQ(window->max_string_length, 5);
    EXPECT_STREQ(window->font_name, "Quartz");
    // Masked, so the window may carry other text flags as well.
    EXPECT_EQ(window->draw_text_flags & kDtCenter, kDtCenter);
}

class EfisClicks : public ModuleTest {
  protected:
    std::string blink_pattern(int calls) {
        std::string p;
        for (int i = 0; i < calls; ++i) {
            // Reading the text refreshes the window and advances its blink count by one, so it has
            // to come before the flag is read, and once per character of the pattern.
            text("Baro", 4, 5);
            const bool hidden =
                (element_at(gauge("Baro"), 4, 5, ElementKind::string)->image_flags & panel::kImageHidden) != 0;
            p += hidden ? '_' : '#';
        }
        return p;
    }
};

TEST_F(EfisClicks, ModeAndRangeLimitsWriteTheUnchangedValue) {
    use_settings_file();
    // Mode 4 is the last one, so the click on the right half has nowhere to go. It still answers 1
    // and writes the setting.
    shared(state::nd_mode) = 4;
    EXPECT_EQ(click("MCP", 50, 50), 1);
    EXPECT_EQ(state::nd_mode, 4);
    EXPECT_EQ(setting("NDmode"), 4);
    shared(state::nd_range_index) = 6;
    // Index and miles are set as a pair, 6 and 320, as the panel itself would derive them.
    shared(state::nd_range_nm) = 320;
    EXPECT_EQ(click("MCP", 120, 50), 1);
    EXPECT_EQ(state::nd_range_index, 6);
    EXPECT_EQ(setting("NDrange"), 6);

    click("MCP", 20, 50);  // mode back to ARC
    EXPECT_EQ(state::nd_mode, 3);
    EXPECT_EQ(state::nd_display_kind, 1);
    EXPECT_EQ(setting("NDmode"), 3);
    EXPECT_EQ(icon_value("MCP", 28, 49), 3);
    // The range index starts at 1 and the pictures at 0, so index 6 shows picture 5; the mode
    // needs no such shift.
    EXPECT_EQ(icon_value("MCP", 101, 49), 5);
}

TEST_F(EfisClicks, OnlyAGrowingRangeAsksForANewSearch) {
    shared(state::navdata_refresh_request) = 0;
    nd_range_down();  // 40 -> 20
    EXPECT_EQ(state::nd_range_nm, 20);
    EXPECT_EQ(state::navdata_refresh_request, 0);
    nd_range_up();  // 20 -> 40
    EXPECT_EQ(state::nd_range_nm, 40);
    // Growth is measured against the range derived last, here 20, and not against the largest one
    // seen.
    EXPECT_EQ(state::navdata_refresh_request, 1);
    EXPECT_TRUE(sim_.keys.empty());  // the panel sends nothing to the simulator
}

TEST_F(EfisClicks, TheFirstDerivedRangeAlwaysAsksForASearch) {
    // Nothing derived yet (module load): whatever range comes first counts as grown, even the
    // smallest and even when it equals the value nd_range_nm starts with.
    for (int32_t index : {1, 3}) {
        // Needed in each pass, or the range of the previous index would be the one to compare
        // with.
        efis_forget_derived_range();
        shared(state::nd_range_index) = index;
        shared(state::navdata_refresh_request) = 0;
        efis_update_range();
        EXPECT_EQ(state::navdata_refresh_request, 1) << index;
        // Reset so that the check after the second update sees only what that update asked for.
        shared(state::navdata_refresh_request) = 0;
        efis_update_range();  // the same range again: no growth
        EXPECT_EQ(state::navdata_refresh_request, 0) << index;
    }
    // Without any load the first click derives from nothing too: down from 40 to 20 asks.
    efis_forget_derived_range();
    shared(state::nd_range_index) = 3;
    shared(state::navdata_refresh_request) = 0;
    nd_range_down();
    EXPECT_EQ(state::nd_range_nm, 20);
    // The same step from 40 to 20 asks for nothing in the test above, where a range had already
    // been derived.
    EXPECT_EQ(state::navdata_refresh_request, 1);
}

TEST_F(EfisClicks, NeedleSelectorPassesThroughOff) {
    use_settings_file();
    shared(state::nav1_selector) = 1;  // ADF
    // The pictures follow the knob's positions, ADF, OFF, VOR, while the stored values are 1, 0,
    // 2. ADF is therefore value 1 but picture 0.
    EXPECT_EQ(icon_value("MCP", 26, 83), 0);
    click("MCP", 45, 85);
    EXPECT_EQ(state::nav1_selector, 0);
    EXPECT_EQ(icon_value("MCP", 26, 83), 1);
    EXPECT_EQ(setting("NAV1"), 0);
    click("MCP", 45, 85);
    EXPECT_EQ(state::nav1_selector, 2);
    EXPECT_EQ(setting("NAV1"), 2);
    click("MCP", 45, 85);  // VOR stays, still written
    EXPECT_EQ(state::nav1_selector, 2);
    click("MCP", 95, 85);  // NAV2 left: VOR -> OFF
    EXPECT_EQ(state::nav2_selector, 0);
    EXPECT_EQ(setting("NAV2"), 0);
}

TEST_F(EfisClicks, OverlayButtonsAnswerZeroAndPersist) {
    use_settings_file();
    const int32_t xs[] = {10, 37, 64, 91, 118};
    const char* keys[] = {"CSTR", "WPT", "VOR", "NDB", "ARPT"};
    // Pointers, so that the loop reads each flag after its click and not a copy taken before.
    const int32_t* flags[] = {&state::efis_cstr, &state::efis_wpt, &state::efis_vord, &state::efis_ndb, &state::efis_arpt};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(click("MCP", xs[i], 10), 0) << keys[i];
        EXPECT_EQ(*flags[i], 1) << keys[i];
        EXPECT_EQ(setting(keys[i]), 1) << keys[i];
        // The click lands 3 to the right of the button's left edge, so subtracting 3 gives the
        // element's x: 37 becomes 34.
        EXPECT_EQ(icon_value("MCP", xs[i] - 3, 7), 1) << keys[i];
    }
    click("MCP", 10, 10);
    EXPECT_EQ(setting("CSTR"), 0);
}

TEST_F(EfisClicks, StdKnobIsSilentToTheSimulator) {
    use_settings_file();
    EXPECT_EQ(click("Baro", 50, 50, 0x20200000), 1);
    EXPECT_EQ(click("Baro", 5, 50, 0x20200000), 1);
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::altimeter_inc, key::altimeter_dec}));
    // Empties the log so that the check below covers only the clicks made with STD selected.
    sim_.keys.clear();
    click("Baro", 30, 50);  // STD
    EXPECT_EQ(state::baro_std, 1);
    EXPECT_EQ(setting("MainAltiStd"), 1);
    // The knob still answers 1 as it does on QNH, but no key event may follow.
    EXPECT_EQ(click("Baro", 50, 50, 0x20200000), 1);
    EXPECT_EQ(click("Baro", 5, 50, 0x20200000), 1);
    EXPECT_TRUE(sim_.keys.empty());

    // While STD is selected the window reads Std and holds the simulator on 1013.2 hPa.
    EXPECT_EQ(text("Baro", 4, 5), " Std ");
    EXPECT_EQ(text("Baro", 4, 5), " Std ");
    // Each of the two reads above sent one event, so the setting is renewed on each refresh of the
    // window and not just when STD is chosen.
    ASSERT_EQ(sim_.keys.size(), 2u);
    // The event takes sixteenths of a hectopascal: 1013.2 times 16 is 16211.2, cut to 16211.
    EXPECT_EQ(sim_.keys[0], std::make_pair(key::altimeter_set, 16211));
}

TEST_F(EfisClicks, UnitSelectorAndWindow) {
    use_settings_file();
    var(var::altimeter_hpa) = 1013.25;
    var(var::altimeter_inhg) = 29.92;
    EXPECT_EQ(text("Baro", 4, 5), " 1013");
    click("Baro", 40, 30);  // hPa while on hPa: nothing
    // The value setting() gives here for a key that was not written, so the click on the unit
    // already chosen saved nothing.
    EXPECT_EQ(setting("MainAltiMode"), -12345);
    click("Baro", 10, 30);  // inHg
    EXPECT_EQ(state::baro_unit, 1);
    EXPECT_EQ(setting("MainAltiMode"), 1);
    EXPECT_EQ(text("Baro", 4, 5), "29.92");
    EXPECT_EQ(icon_value("Baro", 15, 37), 1);
}

// The reference window and the knob's pointer hand the simulator numbers, whatever setting it
// has: the pointer rests on the standard setting.
TEST_F(EfisClicks, BaroHandsOnFiniteValuesOfASettingThatIsNone) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        var(var::altimeter_hpa) = bad;
        var(var::altimeter_inhg) = bad;
        // Both units are tried because the window takes its value from a different variable for
        // each.
        for (int32_t unit : {0, 1}) {
            shared(state::baro_unit) = unit;
            EXPECT_TRUE(std::isfinite(element_value("Baro", 4, 5, ElementKind::string))) << unit << " of " << bad;
        }
        EXPECT_EQ(element_value("Baro", 30, 52, ElementKind::needle), 1013.0);
    }
    var(var::altimeter_hpa) = 990.0;
    // The fallback to 1013 does not stick: the pointer follows the setting again as soon as it is
    // a number.
    EXPECT_EQ(element_value("Baro", 30, 52, ElementKind::needle), 990.0);
}

TEST_F(EfisClicks, WindowBlinksNineOfEighteenCallsAt18100FeetOnQnh) {
    var(var::indicated_altitude) = 5000;  // a reference that suits the altitude: steady, the blink phase restarts
    // This one steady call resets the blink count; without it a count left by earlier reads would
    // shift the pattern below.
    EXPECT_EQ(blink_pattern(1), "#");
    var(var::indicated_altitude) = 18100;
    const std::string cycle = "########_________#";
    EXPECT_EQ(blink_pattern(36), cycle + cycle);
    // Exactly 18000 feet counts as suiting the reference, so the window is steady.
    var(var::indicated_altitude) = 18000;
    EXPECT_EQ(blink_pattern(18), std::string(18, '#'));
}

TEST_F(EfisClicks, FdAndLsPushbuttons) {
    use_settings_file();
    EXPECT_EQ(click("FD", 10, 8), 1);
    EXPECT_EQ(state::fd_on, 1);
    EXPECT_EQ(setting("FD"), 1);
    // The two buttons share one gauge: FD has its icon at x 0 and LS at x 32, and each click
    // changes only its own state.
    EXPECT_EQ(icon_value("FD", 0, 0), 1);
    EXPECT_EQ(click("FD", 40, 8), 1);
    EXPECT_EQ(state::ls_on, 1);
    EXPECT_EQ(setting("LS"), 1);
    EXPECT_EQ(icon_value("FD", 32, 0), 1);
    click("FD", 10, 8);
    EXPECT_EQ(setting("FD"), 0);
}

}  // namespace
