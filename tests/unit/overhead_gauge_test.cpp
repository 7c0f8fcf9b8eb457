// The overhead panels, the thrust quadrant and the protections through their gauge headers:
// element tables, hot spots, clicks, lights and what the callbacks send.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;
using orva::panel::Cursor;
using orva::panel::ElementKind;

// Compared with the whole mouse_flags word, so a hot spot that also takes another kind of click
// fails the check.
constexpr uint32_t kLeft = 0x20000000;
constexpr uint32_t kBright = panel::kImageBright;
constexpr uint32_t kOnScreen = panel::kImageOnScreen;

// For a string the last two fields are only fillers (-1 and 0), because the loop leaves the
// element before comparing them. For a slider or a moving image the bitmap is compared but
// pictures is not.
struct WantElement {
    int32_t x, y;
    ElementKind kind;
    int32_t bitmap, pictures;  // icons (pictures), sliders and moving images (bitmap)
};
// The box is compared with relative_box and may differ from the icon it belongs to: the ADIRS spot
// starts at 133, 281 while its icon stands at 134, 282.
struct WantSpot {
    int32_t x, y, w, h;
    Cursor cursor;
};
// Both lists are matched by position in the gauge's own tables, so a row added, dropped or moved
// in the gauge must be changed at the same place here. A tooltip of 0 means that the parent
// rectangle must carry help id 0.
struct WantGauge {
    const char* name;
    uint32_t width_mm;
    int32_t root_bitmap, tooltip;
    std::vector<WantElement> elements;  // drawing order, all children of the background
    std::vector<WantSpot> spots;        // every one a handler on a left single click
};

// The table is a function-local static: it is built on the first call, and later calls return a
// reference to the same rows.
const std::vector<WantGauge>& gauges() {
    using K = ElementKind;
    // Empty lists are checked too. For Fire and Alpha-Floor the background must have no children,
    // and the end marker must follow the parent rectangle directly. In Heat the three icons with a
    // single picture have no hot spot, which is why it has seven elements but four spots.
    static const std::vector<WantGauge> table = {
        {"Engine Starters", 158, 8144, 43877,
         {{67, 18, K::icon, 10753, 3}, {10, 0, K::icon, 8160, 2}, {116, 0, K::icon, 8176, 2}},
         {{54, 15, 25, 31, Cursor::down}, {79, 15, 25, 31, Cursor::up}, {10, 0, 32, 46, Cursor::hand},
          {116, 0, 32, 46, Cursor::hand}}},
        {"AC Elec", 409, 7776, 0,
         {{203, 25, K::icon, 7824, 2}, {250, 25, K::icon, 7824, 2}, {110, 93, K::icon, 7824, 2},
          {352, 93, K::icon, 7824, 2}, {161, 26, K::string, -1, 0}, {280, 26, K::string, -1, 0}},
         {{203, 25, 16, 16, Cursor::hand}, {250, 25, 16, 16, Cursor::hand}, {110, 93, 16, 16, Cursor::hand},
          {352, 93, 16, 16, Cursor::hand}}},
        {"Fuel Hyd", 443, 7792, 0,
         {{74, 158, K::icon, 7840, 4}, {104, 158, K::icon, 7840, 4}, {369, 158, K::icon, 7840, 4},
          {399, 158, K::icon, 7840, 4}, {215, 158, K::icon, 7840, 4}, {285, 158, K::icon, 7840, 4},
          {250, 123, K::icon, 7856, 2}},
         {{74, 158, 16, 16, Cursor::hand}, {104, 158, 16, 16, Cursor::hand}, {369, 158, 16, 16, Cursor::hand},
          {399, 158, 16, 16, Cursor::hand}, {215, 158, 16, 16, Cursor::hand}, {285, 158, 16, 16, Cursor::hand},
          {250, 123, 16, 16, Cursor::hand}}},
        {"Heat", 365, 7760, 0,
         {{11, 24, K::icon, 7824, 2}, {69, 24, K::icon, 7824, 2}, {98, 24, K::icon, 7824, 2},
          {134, 24, K::icon, 7824, 2}, {184, 24, K::icon, 7824, 1}, {235, 24, K::icon, 7824, 1},
          {332, 24, K::icon, 7824, 1}},
         {{11, 24, 16, 16, Cursor::hand}, {69, 24, 16, 16, Cursor::hand}, {98, 24, 16, 16, Cursor::hand},
          {134, 24, 16, 16, Cursor::hand}}},
        {"Fire", 516, 7808, 0, {}, {}},
        {"ADIRS", 264, 7872, 0,
         {{31, 14, K::string, -1, 0}, {129, 14, K::string, -1, 0}, {134, 282, K::icon, 7840, 2}},
         {{133, 281, 16, 16, Cursor::hand}}},
        {"Throttle", 196, 9216, 43886,
         {{58, 88, K::slider, 9232, 0}, {104, 88, K::slider, 9248, 0}, {26, 14, K::moving_image, 9264, 0},
          {154, 14, K::moving_image, 9280, 0}, {0, 0, K::moving_image, 9296, 0}, {178, 0, K::moving_image, 9312, 0}},
         {}},
        {"Alpha-Floor", 10, 8960, 0, {}, {}},
    };
    return table;
}

// Reads the static tables only: no callback is run, they are just checked for presence. The ASSERT
// lines guard the pointer and index steps after them, and a failing one ends the whole test, so
// the gauges further down the table are then not checked.
TEST(OverheadGauges, ElementsHotSpotsAndHeaders) {
    for (const WantGauge& w : gauges()) {
        SCOPED_TRACE(w.name);
        panel::GaugeHeader* g = gauge(w.name);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->size_x_mm, w.width_mm);
        // elements_list points to a pointer, so one dereference yields the background element that
        // the children hang from.
        panel::ElementHeader* root = *g->elements_list;
        EXPECT_EQ(root->element_type, ElementKind::static_image);
        EXPECT_EQ(root->resource_id, w.root_bitmap);
        EXPECT_EQ(root->image_flags, panel::kImageTransparent);
        const std::vector<panel::ElementHeader*> children = root_children(g);
        // The sizes must agree before the loop, since the index taken from children is also used
        // on w.elements.
        ASSERT_EQ(children.size(), w.elements.size());
        for (size_t i = 0; i < children.size(); ++i) {
            const panel::ElementHeader* e = children[i];
            const WantElement& want = w.elements[i];
            EXPECT_EQ(e->position.x, want.x) << i;
            EXPECT_EQ(e->position.y, want.y) << i;
            // Asserted, not just expected, because the kind decides which struct the element is
            // cast to below. Reading an icon as a string would look at unrelated memory.
            ASSERT_EQ(e->element_type, want.kind) << i;
            // The children are leaves: nothing further may be chained to them, or it would be
            // drawn without appearing in the table.
            EXPECT_EQ(e->next_element, nullptr) << i;
            if (want.kind == ElementKind::string) {
                const auto* s = reinterpret_cast<const panel::ElementString*>(e);
                EXPECT_STREQ(s->font_name, "Quartz") << i;
                EXPECT_EQ(s->font_weight, 400) << i;
                EXPECT_EQ(s->draw_text_flags, 0x25u) << i;
                EXPECT_EQ(s->fg_color, rgb(255, 135, 50)) << i;
                EXPECT_EQ(s->bg_color, rgb(0, 0, 0)) << i;
                EXPECT_TRUE(s->update_cb != nullptr) << i;
                // A text window has no bitmap to compare, so the checks on resource_id and
                // pictures are skipped.
                continue;
            }
            EXPECT_EQ(e->resource_id, want.bitmap) << i;
            if (want.kind == ElementKind::icon) {
                const auto* icon = reinterpret_cast<const panel::ElementIcon*>(e);
                EXPECT_EQ(icon->num_icons, want.pictures) << i;
                EXPECT_TRUE(icon->update_cb != nullptr) << i;
            }
        }
        const panel::MouseRect* r = g->mouse_rect;
        EXPECT_EQ(r->rect_type, panel::MouseRectKind::parent);
        EXPECT_EQ(r->help_id, w.tooltip);
        // The first rectangle is the parent that carries the tooltip; the clickable children start
        // after it.
        ++r;
        for (const WantSpot& s : w.spots) {
            // Stops the walk when the gauge has fewer spots than expected. Without it, r would
            // step past the end marker and read beyond the table.
            ASSERT_EQ(r->rect_type, panel::MouseRectKind::child);
            EXPECT_EQ(r->relative_box.x, s.x);
            EXPECT_EQ(r->relative_box.y, s.y);
            EXPECT_EQ(r->relative_box.size_x, s.w);
            EXPECT_EQ(r->relative_box.size_y, s.h);
            EXPECT_EQ(r->cursor, s.cursor);
            EXPECT_EQ(r->mouse_flags, kLeft);
            // No key event is attached to the rectangle itself, so whatever a click sends has to
            // come from mouse_function.
            EXPECT_EQ(r->event_id, 0u);
            EXPECT_TRUE(r->mouse_function != nullptr);
            ++r;
        }
        // Reached after exactly as many children as the table lists, so an extra hot spot in the
        // gauge shows up here.
        EXPECT_EQ(r->rect_type, panel::MouseRectKind::end_of_parent);
    }
}

// Adds lookups by position to the module fixture. Position and kind together pick an element, so a
// moved element has to be moved in these tests as well.
class OverheadGauge : public ModuleTest {
  protected:
    panel::ElementHeader* element(const char* name, int32_t x, int32_t y, ElementKind kind) {
        return element_at(gauge(name), x, y, kind);
    }
    // Marks the icon as already drawn, runs its update through icon_value and returns the flags
    // that are left. A cleared kOnScreen means that the callback asked for a redraw. The bright
    // bit is not reset here, so it carries over from one call to the next: kBright alone reads as
    // bright and redrawn, both bits as bright and left alone.
    uint32_t flags_after_refresh(const char* name, int32_t x, int32_t y) {
        panel::ElementHeader* e = element(name, x, y, ElementKind::icon);
        e->image_flags |= kOnScreen;
        icon_value(name, x, y);
        return e->image_flags;
    }
};

// Follows one start sequence from click to NORM with the real service callback. The clicks use
// gauge coordinates: 90, 30 lies in the spot at x 79 to 103 (up), 60, 30 in the one at x 54 to 78
// (down).
TEST_F(OverheadGauge, AutomaticStartOfBothEnginesThroughThePanel) {
    EXPECT_EQ(icon_value("Engine Starters", 67, 18), 1) << "NORM";
    service("Engine Starters", panel::kPreUpdate);
    EXPECT_TRUE(sim_.keys.empty()) << "idle";
    EXPECT_EQ(click("Engine Starters", 90, 30), 1);  // up: IGN START
    EXPECT_EQ(icon_value("Engine Starters", 67, 18), 2);
    EXPECT_EQ(state::engine_start_sequence, 1);
    // The starter on every call, whatever the service code.
    for (int32_t code : {panel::kPreUpdate, panel::kPreDraw, panel::kPreUpdate}) service("Engine Starters", code);
    // Three service calls give three starter events, because engine 1's N2 has not yet passed the
    // limit that ends its cranking.
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::engine1_starter, key::engine1_starter, key::engine1_starter}));
    sim_.keys.clear();
    // 22 is just above the 21 % limit, so a single call leaves engine 1, announces the next engine
    // and already cranks engine 2.
    var(var::engine1_n2) = 22;
    service("Engine Starters", panel::kPreUpdate);
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::engine_start_next, key::engine2_starter}));
    EXPECT_EQ(state::engine_start_sequence, 2);
    sim_.keys.clear();
    var(var::engine2_n2) = 22;
    service("Engine Starters", panel::kPreDraw);
    EXPECT_TRUE(sim_.keys.empty());
    EXPECT_EQ(state::engine_start_sequence, 0);
    EXPECT_EQ(icon_value("Engine Starters", 67, 18), 1) << "back at NORM";
    EXPECT_EQ(click("Engine Starters", 60, 30), 1);  // down: CRANK
    EXPECT_EQ(icon_value("Engine Starters", 67, 18), 0);
    // The selector stops at its lowest position instead of wrapping round to the other end.
    click("Engine Starters", 60, 30);
    EXPECT_EQ(icon_value("Engine Starters", 67, 18), 0) << "stays at CRANK";
}

// A press sends the opposite of what the variable shows: 0.5 and 2 both count as on and give the
// off event, 0 gives the on event. The picture uses the same rule, so a value of 2 cannot index
// past the two pictures.
TEST_F(OverheadGauge, MasterSwitchesByValueAboveZero) {
    var(var::engine1_master) = 0.5;
    var(var::engine2_master) = 0;
    EXPECT_EQ(icon_value("Engine Starters", 10, 0), 1) << "0.5 is on";
    EXPECT_EQ(icon_value("Engine Starters", 116, 0), 0);
    var(var::engine2_master) = 2;
    EXPECT_EQ(icon_value("Engine Starters", 116, 0), 1) << "no third picture";
    click("Engine Starters", 20, 20);
    click("Engine Starters", 130, 20);
    var(var::engine2_master) = 0;
    // The last pixel inside engine 2's spot: 116 + 32 - 1 = 147 across and 0 + 46 - 1 = 45 down.
    click("Engine Starters", 147, 45);
    EXPECT_EQ(key_ids(),
              (std::vector<uint32_t>{key::engine1_master_off, key::engine2_master_off, key::engine2_master_on}));
}

// Runs each light dark and then lit, with the integral lighting off and on. The expected flags are
// the same in both passes, which shows that these icons do not depend on integ_light.
TEST_F(OverheadGauge, PushbuttonLightsStayBrightWhateverTheIntegralLighting) {
    struct Light {
        const char* gauge;
        int32_t x, y;
        panel::Token token;  // 0: the legend never lights
    };
    const Light lights[] = {
        {"AC Elec", 203, 25, var::battery_master}, {"AC Elec", 250, 25, var::battery_master},
        {"AC Elec", 110, 93, var::generator1},     {"AC Elec", 352, 93, var::generator2},
        {"Heat", 11, 24, var::wing_anti_ice},      {"Heat", 69, 24, var::engine1_anti_ice},
        {"Heat", 98, 24, var::engine2_anti_ice},   {"Heat", 134, 24, var::probe_heat},
        {"Heat", 184, 24, 0},                      {"Heat", 235, 24, 0},
        {"Heat", 332, 24, 0},                      {"Fuel Hyd", 74, 158, 0},
    };
    for (int32_t integ : {0, 1}) {
        shared(state::integ_light) = integ;
        for (const Light& l : lights) {
            SCOPED_TRACE(std::string(l.gauge) + " " + std::to_string(l.x) + " integ " + std::to_string(integ));
            // The variable is still 1 from an earlier round: the second lighting pass comes after
            // a lit one, and both battery pushbuttons read battery_master.
            if (l.token != 0) var(l.token) = 0;
            // Keeps the left pump light dark: selector 1 feeds from the left tank, and a quantity
            // of 1000 is far above the low-level limit.
            var(var::fuel_selector) = 1;
            var(var::left_fuel_quantity) = 1000;
            // Dark: bright, not forced to redraw.
            EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), kBright | kOnScreen);
            if (l.token == 0) continue;
            var(l.token) = 1;
            EXPECT_EQ(icon_value(l.gauge, l.x, l.y), 1);
            // Lit: bright and redrawn on every refresh.
            EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), kBright);
            // A second refresh with nothing changed must clear kOnScreen again, so the redraw is
            // not tied to the moment when the legend comes on.
            EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), kBright);
        }
    }
}

TEST_F(OverheadGauge, CrossfeedAndElacFacesFollowTheLightingTheirLegendsDoNot) {
    struct Light {
        const char* gauge;
        int32_t x, y;
    };
    // The crossfeed OPEN legend, the ELAC OFF legend.
    auto lit = [this](const Light& l, bool on) {
        // The x position tells the two lights apart, as only the crossfeed icon stands at 250. The
        // ELAC value is inverted because its legend reads OFF: it lights when elac_engaged is 0.
        if (l.x == 250)
            var(var::crossfeed) = on ? 1 : 0;
        else
            shared(state::elac_engaged) = on ? 0 : 1;
    };
    const Light lights[] = {{"Fuel Hyd", 250, 123}, {"ADIRS", 134, 282}};
    for (const Light& l : lights) {
        SCOPED_TRACE(l.gauge);
        lit(l, false);
        shared(state::integ_light) = 0;
        // Dark legend and lighting off: the bright bit is clear and nothing asks for a redraw.
        EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), kOnScreen);
        shared(state::integ_light) = 1;
        EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), kBright) << "turns bright once";
        // The redraw was needed only for the change. With the lighting still on, the next refresh
        // leaves the picture alone.
        EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), kBright | kOnScreen);
        shared(state::integ_light) = 0;
        lit(l, true);
        EXPECT_EQ(icon_value(l.gauge, l.x, l.y), 1);
        EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), kBright) << "lit: bright, redrawn";
        EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), kBright);
        lit(l, false);
        // The bright bit is still set from the lit steps, so the callback has to clear it and ask
        // for one redraw to make the change visible.
        EXPECT_EQ(flags_after_refresh(l.gauge, l.x, l.y) & (kBright | kOnScreen), 0u) << "dark again, lighting off";
    }
}

// The key events are not cleared between clicks, so the indices run through the whole story. The
// simulated selector does not follow the events either: the test writes fuel_selector by hand
// wherever a light or the crossfeed has to see the new position. Pump pictures add 1 for OFF and 2
// for LO.
TEST_F(OverheadGauge, FuelPanelDrivesTheSelectorAndShowsWhatFeeds) {
    var(var::fuel_selector) = 1;
    var(var::left_fuel_quantity) = var(var::right_fuel_quantity) = 1000;
    var(var::centre_fuel_quantity) = 100;
    EXPECT_EQ(icon_value("Fuel Hyd", 74, 158), 0);
    EXPECT_EQ(icon_value("Fuel Hyd", 285, 158), 2) << "centre LO";
    click("Fuel Hyd", 220, 160);  // CTR 1
    ASSERT_EQ(sim_.keys.size(), 1u);
    EXPECT_EQ(sim_.keys[0], std::make_pair(key::fuel_selector_set, 16));
    var(var::fuel_selector) = 16;
    EXPECT_EQ(icon_value("Fuel Hyd", 215, 158), 3) << "centre OFF and LO";
    click("Fuel Hyd", 290, 165);  // CTR 2: the same pumps
    EXPECT_EQ(sim_.keys[1], std::make_pair(key::fuel_selector_set, 1));
    // Right pumps off, then the crossfeed opened from the left and shut again.
    click("Fuel Hyd", 400, 160);
    // With the right pumps off only the left side feeds, so the selector goes to 2 and the centre
    // drops out as well.
    EXPECT_EQ(sim_.keys[2], std::make_pair(key::fuel_selector_set, 2));
    var(var::fuel_selector) = 2;
    click("Fuel Hyd", 255, 130);
    EXPECT_EQ(sim_.keys[3].first, key::crossfeed_left_feeds);
    // Opening sends two events in this order: the crossfeed command for the feeding side, then
    // selector 14 in place of 2.
    EXPECT_EQ(sim_.keys[4], std::make_pair(key::fuel_selector_set, 14));
    var(var::fuel_selector) = 14;
    var(var::crossfeed) = 1;
    EXPECT_EQ(icon_value("Fuel Hyd", 250, 123), 1) << "OPEN";
    EXPECT_EQ(icon_value("Fuel Hyd", 74, 158), 0) << "left pumps feed both engines";
    EXPECT_EQ(icon_value("Fuel Hyd", 369, 158), 1);
    click("Fuel Hyd", 255, 130);
    EXPECT_EQ(sim_.keys[5].first, key::crossfeed_toggle);
    // Closing leads from 14 back to 2, the position from before the crossfeed was opened.
    EXPECT_EQ(sim_.keys[6], std::make_pair(key::fuel_selector_set, 2));
    // Three pump clicks with one event each and two crossfeed clicks with two each: 3 + 4 = 7, so
    // no click sent anything extra.
    EXPECT_EQ(sim_.keys.size(), 7u);
}

TEST_F(OverheadGauge, ElectricAndHeatPushbuttonsSendTheirToggles) {
    // Only the first pair names its type; the bare braces after it are converted to that type.
    for (auto [x, y] : {std::pair{203, 25}, {250, 25}, {110, 93}, {352, 93}}) click("AC Elec", x + 8, y + 8);
    // x + 15 and 39 (24 + 15) hit the last pixel of each 16 by 16 spot.
    for (int32_t x : {11, 69, 98, 134}) click("Heat", x + 15, 39);
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::battery_master_toggle, key::battery_master_toggle,
                                                key::generator1_toggle, key::generator2_toggle,
                                                key::wing_anti_ice_toggle, key::engine1_anti_ice_toggle,
                                                key::engine2_anti_ice_toggle, key::probe_heat_toggle}));
    for (const auto& k : sim_.keys) EXPECT_EQ(k.second, 0);
}

TEST_F(OverheadGauge, BatteryVoltageWindows) {
    struct Case {
        double volts;
        const char* text;
    };
    const Case cases[] = {{28.0, "28.0"}, {25.46, "25.5"}, {0.0, " 0.0"}, {-3.2, "-3.2"}, {150.0, "99.9"},
                          {std::nan(""), " 0.0"}};
    for (const Case& c : cases) {
        var(var::battery1_voltage) = c.volts;
        var(var::battery2_voltage) = c.volts;
        EXPECT_EQ(text("AC Elec", 161, 26), c.text) << c.volts;
        EXPECT_EQ(text("AC Elec", 280, 26), c.text) << c.volts;
    }
}

TEST_F(OverheadGauge, AdirsPositionWindowAndElacPushbutton) {
    // The variables are not in degrees: a full circle is 40007000 units for latitude and 2 to the
    // power 48 for longitude, so degrees are scaled by that over 360.
    var(var::latitude) = -33.5 * 40007000.0 / 360.0;
    var(var::longitude) = 151.2 * 281474976710656.0 / 360.0;
    EXPECT_EQ(text("ADIRS", 31, 14), "33.50000 S");
    EXPECT_EQ(text("ADIRS", 129, 14), "151.2000 E");
    EXPECT_EQ(icon_value("ADIRS", 134, 282), 0);
    EXPECT_EQ(click("ADIRS", 140, 290), 1);
    // The click changes only the module's own state, which the legend then shows inverted: 0 gives
    // the OFF picture.
    EXPECT_EQ(state::elac_engaged, 0);
    EXPECT_EQ(icon_value("ADIRS", 134, 282), 1) << "OFF";
    click("ADIRS", 140, 290);
    EXPECT_EQ(state::elac_engaged, 1);
    EXPECT_TRUE(sim_.keys.empty()) << "no key event";
}

TEST_F(OverheadGauge, ThrottleLeversReverseScaleAndAutothrust) {
    auto lever = [this](int32_t x) {
        auto* s = reinterpret_cast<panel::ElementSlider*>(element("Throttle", x, 88, ElementKind::slider));
        EXPECT_EQ(s->scale_y, -80.0);
        return s->update_y_cb(s);
    };
    // Install with the parameter text "0.5": full reverse is drawn half as far below idle.
    panel::GaugeHeader instance = *gauge("Throttle");
    instance.parameters = "0.5";
    instance.gauge_callback(&instance, panel::kPreInstall, 0);
    var(var::engine1_throttle) = -1.0;
    var(var::engine2_throttle) = 0.7;
    EXPECT_EQ(lever(58), -0.5);
    // The factor applies below idle only: -1.0 becomes -0.5, while 0.7 passes unchanged.
    EXPECT_EQ(lever(104), 0.7);
    // Autothrust armed: both levers show the pilot's lever, whatever the throttles do.
    var(var::autothrottle_armed) = 1;
    shared(state::thrust_lever_percent) = 35;
    EXPECT_EQ(lever(58), 0.35);
    EXPECT_EQ(lever(104), 0.35);
    // A panel without parameter text: the reverse drawn as it is.
    instance.parameters = nullptr;
    instance.gauge_callback(&instance, panel::kPreInstall, 0);
    // Has to be disarmed first, or the levers would go on showing 0.35 and hide the reverse value.
    var(var::autothrottle_armed) = 0;
    EXPECT_EQ(lever(58), -1.0);

    var(var::pitch_trim) = 0.1;
    // Returns the position together with its limits in nested pairs, so one comparison covers all
    // three numbers.
    auto wheel = [this](int32_t x, int32_t y) {
        auto* m = reinterpret_cast<panel::ElementMovingImage*>(element("Throttle", x, y, ElementKind::moving_image));
        return std::make_pair(m->update_y_cb(m), std::make_pair(m->min_y, m->max_y));
    };
    EXPECT_EQ(wheel(26, 14), std::make_pair(-5.0, std::make_pair(-13.1, 13.1)));
    EXPECT_EQ(wheel(154, 14), std::make_pair(-5.0, std::make_pair(-13.1, 13.1)));
    EXPECT_EQ(wheel(0, 0), std::make_pair(-8.0, std::make_pair(-21.0, 21.0)));
    EXPECT_EQ(wheel(178, 0), std::make_pair(-8.0, std::make_pair(-21.0, 21.0)));
}

TEST_F(OverheadGauge, AlphaFloorRunsWhileTheElacIsEngaged) {
    // An entry counts only while in_use is set, whatever text it holds.
    auto memo_shown = [](const char* text) {
        for (const EcamMemoEntry& m : state::ecam_memo_list.entries)
            if (m.in_use != 0 && std::string(m.text) == text) return true;
        return false;
    };
    var(var::simulation_time) = 10;
    var(var::indicated_airspeed) = 118;
    var(var::flaps_position) = 16384;
    var(var::bank_360) = 40;
    service("Alpha-Floor", panel::kPreDraw);
    EXPECT_TRUE(sim_.keys.empty()) << "the protections on the update service only";
    service("Alpha-Floor", panel::kPreUpdate);
    EXPECT_TRUE(memo_shown("ALPHA FLOOR"));
    EXPECT_TRUE(memo_shown("BANK ANGLE"));
    // Kept in a variable so that begin and end belong to the same vector.
    const std::vector<uint32_t> ids = key_ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), key::throttle_increase), 4);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), key::aileron_left), 1);

    // ELAC off: nothing runs and the memos stay until the protections run again.
    shared(state::elac_engaged) = 0;
    var(var::indicated_airspeed) = 200;
    var(var::bank_360) = 0;
    // The smoke rule runs even with the ELAC off. With the variable already in the state it asks
    // for, it sends nothing, and the empty key list below speaks for the protections alone.
    var(var::smoke_system) = 1;  // what the smoke rule asks for at 200 kt with no flap table
    sim_.keys.clear();
    service("Alpha-Floor", panel::kPreUpdate);
    EXPECT_TRUE(sim_.keys.empty());
    EXPECT_TRUE(memo_shown("ALPHA FLOOR"));
    shared(state::elac_engaged) = 1;
    service("Alpha-Floor", panel::kPreUpdate);
    // Speed and bank have been normal since the ELAC was switched off, but only this run of the
    // protections takes the memos down.
    EXPECT_FALSE(memo_shown("ALPHA FLOOR"));
    EXPECT_FALSE(memo_shown("BANK ANGLE"));

    // The smoke rule on every call, whatever the code and the ELAC: flaps at entry 2, fast.
    shared(state::elac_engaged) = 0;
    var(var::smoke_system) = 0;
    shared(state::flap_detent_thresholds)[2] = 6000;
    var(var::flaps_position) = 6000;
    var(var::indicated_airspeed) = 160;
    sim_.keys.clear();
    service("Alpha-Floor", panel::kPreDraw);
    // The whole list is compared, so this also shows that nothing but the smoke rule sent an
    // event.
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::smoke_on});
}

}  // namespace
