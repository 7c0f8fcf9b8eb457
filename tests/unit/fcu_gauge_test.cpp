// The FCU gauge driven through its header: element table, hot spots, clicks and windows.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;
using orva::panel::Cursor;
using orva::panel::ElementKind;

constexpr uint32_t kLeft = 0x20000000;
// The left button bit together with one more bit; the up and down areas of the knobs and the
// vertical speed control use it.
constexpr uint32_t kRepeat = 0x20200000;
// The left, middle and right bits combined. The knob centres take all three, and the click's own
// flag then tells a pull from other presses.
constexpr uint32_t kAny = 0xE0000000;
constexpr uint32_t kRight = 0x80000000;
constexpr uint32_t kMiddle = 0x40000000;

TEST(FcuGauge, ElementsInDrawingOrder) {
    struct Want {
        int32_t x, y;
        ElementKind kind;
        int32_t bitmap, pictures;
    };
    // Order matters: elements are drawn in list order, so later ones lie over earlier ones. Some
    // bitmaps occur more than once on purpose, such as 6704 for the three marks at y 18. For
    // strings the -1 and 0 are fillers that are not checked.
    const Want want[] = {
        {248, 38, ElementKind::icon, 6864, 2}, {154, 52, ElementKind::icon, 6720, 2},
        {197, 52, ElementKind::icon, 6752, 2}, {175, 76, ElementKind::icon, 6784, 2},
        {78, 5, ElementKind::icon, 6672, 2},   {74, 76, ElementKind::icon, 6736, 2},
        {332, 76, ElementKind::icon, 6768, 2}, {110, 76, ElementKind::icon, 6800, 2},
        {112, 18, ElementKind::icon, 6704, 2}, {42, 18, ElementKind::icon, 6704, 2},
        {284, 18, ElementKind::icon, 6704, 2}, {9, 5, ElementKind::icon, 6688, 2},
        {80, 11, ElementKind::string, -1, 0},  {10, 11, ElementKind::string, -1, 0},
        {232, 11, ElementKind::string, -1, 0}, {314, 11, ElementKind::string, -1, 0},
        {256, 5, ElementKind::icon, 6816, 1},  {169, 15, ElementKind::icon, 6832, 2},
        {74, 43, ElementKind::icon, 6880, 8},  {21, 44, ElementKind::icon, 6896, 2},
        {255, 45, ElementKind::icon, 6912, 2}, {332, 39, ElementKind::icon, 6896, 2},
    };
    panel::GaugeHeader* g = gauge("FCU");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->size_x_mm, 379u);
    panel::ElementHeader* root = *g->elements_list;
    EXPECT_EQ(root->element_type, ElementKind::static_image);
    EXPECT_EQ(root->resource_id, 6656);
    const std::vector<panel::ElementHeader*> children = root_children(g);
    // Stops here on a mismatch, as the loop indexes the expected table by the number of elements
    // found.
    ASSERT_EQ(children.size(), std::size(want));
    for (size_t i = 0; i < children.size(); ++i) {
        const panel::ElementHeader* e = children[i];
        EXPECT_EQ(e->position.x, want[i].x) << i;
        EXPECT_EQ(e->position.y, want[i].y) << i;
        EXPECT_EQ(e->element_type, want[i].kind) << i;
        EXPECT_EQ(e->next_element, nullptr) << i;  // all direct children of the background
        if (want[i].kind == ElementKind::icon) {
            // The element kind decides which record the header belongs to, so the cast is made
            // only in the branch for that kind.
            const auto* icon = reinterpret_cast<const panel::ElementIcon*>(e);
            EXPECT_EQ(e->resource_id, want[i].bitmap) << i;
            EXPECT_EQ(icon->num_icons, want[i].pictures) << i;
            EXPECT_TRUE(icon->update_cb != nullptr) << i;
        } else {
            const auto* s = reinterpret_cast<const panel::ElementString*>(e);
            EXPECT_STREQ(s->font_name, "Quartz") << i;
            EXPECT_EQ(s->font_weight, 700) << i;
            EXPECT_EQ(s->fg_color, rgb(255, 135, 50)) << i;
            EXPECT_EQ(s->bg_color, rgb(95, 25, 20)) << i;
            EXPECT_EQ(s->hilite_color, rgb(90, 90, 90)) << i;
            EXPECT_EQ(s->draw_text_flags, kDtLeft | kDtVCenter | kDtSingleLine) << i;
            // The altitude and vertical speed windows hold five characters, such as 05000 or
            // -0700; speed and heading hold three. Both widths come to 10 pixels a character.
            const bool wide = e->position.x == 232 || e->position.x == 314;
            EXPECT_EQ(s->img_size.x, wide ? 50 : 30) << i;
            EXPECT_EQ(s->img_size.y, 16) << i;
            EXPECT_EQ(s->max_string_length, wide ? 5 : 3) << i;
        }
    }
}

TEST(FcuGauge, HotSpots) {
    struct Want {
        int32_t x, y, w, h;
        Cursor cursor;
        uint32_t flags;
        uint32_t key;  // 0: a handler
    };
    // Neighbouring areas touch without overlapping: the altitude knob's down area covers x 240 to
    // 254, its centre 255 to 267 and its up area starts at 268. Moving or widening one would make
    // clicks land in another.
    const Want want[] = {
        {154, 52, 26, 21, Cursor::hand, kLeft, 0},       {197, 52, 26, 21, Cursor::hand, kLeft, 0},
        {175, 76, 26, 21, Cursor::hand, kLeft, 0},       {74, 76, 26, 16, Cursor::hand, kLeft, key::ap_loc_hold},
        {110, 76, 26, 16, Cursor::hand, kLeft, key::ap_wing_leveler_toggle}, {332, 76, 26, 16, Cursor::hand, kLeft, key::ap_approach_hold},
        {338, 45, 13, 13, Cursor::hand, kLeft, key::ap_level_off}, {182, 38, 13, 13, Cursor::hand, kLeft, 0},
        {2, 38, 13, 13, Cursor::hand, kLeft, 0},         {240, 30, 19, 8, Cursor::hand, kLeft, 0},
        {268, 30, 16, 8, Cursor::hand, kLeft, 0},        {40, 40, 12, 33, Cursor::up, kRepeat, 0},
        {15, 40, 12, 33, Cursor::down, kRepeat, 0},      {93, 40, 15, 33, Cursor::up, kRepeat, 0},
        {66, 40, 15, 33, Cursor::down, kRepeat, 0},      {268, 38, 15, 32, Cursor::up, kRepeat, 0},
        {240, 38, 15, 32, Cursor::down, kRepeat, 0},     {328, 31, 30, 14, Cursor::up, kRepeat, 0},
        {328, 53, 30, 14, Cursor::down, kRepeat, 0},     {27, 50, 13, 13, Cursor::hand, kAny, 0},
        {81, 50, 13, 13, Cursor::hand, kAny, 0},         {255, 45, 13, 13, Cursor::hand, kAny, 0},
    };
    // The table is a flat run of records: a parent, its children, then an end marker.
    const panel::MouseRect* r = gauge("FCU")->mouse_rect;
    ASSERT_EQ(r->rect_type, panel::MouseRectKind::parent);
    EXPECT_EQ(r->cursor, Cursor::none);
    ++r;
    for (const Want& w : want) {
        // Has to stop the test, because going on past the end marker would read beyond the table.
        ASSERT_EQ(r->rect_type, panel::MouseRectKind::child);
        EXPECT_EQ(r->relative_box.x, w.x);
        EXPECT_EQ(r->relative_box.y, w.y);
        EXPECT_EQ(r->relative_box.size_x, w.w) << w.x << "," << w.y;
        EXPECT_EQ(r->relative_box.size_y, w.h) << w.x << "," << w.y;
        EXPECT_EQ(r->cursor, w.cursor) << w.x << "," << w.y;
        EXPECT_EQ(r->mouse_flags, w.flags) << w.x << "," << w.y;
        EXPECT_EQ(r->event_id, w.key) << w.x << "," << w.y;
        // A spot has either a key of its own or a handler, not both and not neither.
        EXPECT_EQ(r->mouse_function == nullptr, w.key != 0) << w.x << "," << w.y;
        ++r;
    }
    EXPECT_EQ(r->rect_type, panel::MouseRectKind::end_of_parent);
}

class FcuClicks : public ModuleTest {};

TEST_F(FcuClicks, Ap1OnTheGroundDoesNothingButSound) {
    var(var::on_ground) = 1;
    // The click counts as handled even though no key follows, so the return value alone does not
    // tell whether anything happened.
    EXPECT_EQ(click("FCU", 160, 60), 1);
    EXPECT_TRUE(sim_.keys.empty());
    var(var::on_ground) = 0;
    click("FCU", 160, 60);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::ap_master_toggle});
}

TEST_F(FcuClicks, AltitudeKnobWhileManagedOnlyTurnsThePicture) {
    shared(state::altitude_managed) = 1;
    var(var::ap_altitude) = 12000;
    // Only the change of picture matters here, so the test compares with the picture before the
    // click and does not depend on where the knob starts.
    const double before = icon_value("FCU", 255, 45);
    EXPECT_EQ(click("FCU", 275, 50, kRepeat), 1);
    EXPECT_TRUE(sim_.keys.empty());
    EXPECT_NE(icon_value("FCU", 255, 45), before);
    EXPECT_EQ(text("FCU", 232, 11), "-----");
}

TEST_F(FcuClicks, AltitudeKnobStepsByTheThousand) {
    // Mode 1 selects steps of 1000. The step is added to the altitude as it stands, so 12345
    // becomes 13345 and is not rounded to a full thousand.
    shared(state::alt_increment_mode) = 1;
    var(var::ap_altitude) = 12345;
    click("FCU", 275, 50, kRepeat);
    ASSERT_EQ(sim_.keys.size(), 1u);
    EXPECT_EQ(sim_.keys[0], std::make_pair(key::ap_altitude_set, 13345));
    click("FCU", 245, 50, kRepeat);
    // The first click only recorded a key and left the altitude variable at 12345, so this step
    // counts from there: 12345 - 1000 = 11345.
    EXPECT_EQ(sim_.keys[1], std::make_pair(key::ap_altitude_set, 11345));
}

TEST_F(FcuClicks, WindowsShowTheSimulatorValues) {
    var(var::ap_airspeed) = 95;
    var(var::ap_mach) = 0.8;
    var(var::ap_vertical_speed) = -700;
    var(var::ap_altitude) = 5000;
    var(var::ap_heading) = 7;
    service("FCU", panel::kPreUpdate);  // the windows show what the update read
    EXPECT_EQ(text("FCU", 10, 11), "095");
    EXPECT_EQ(text("FCU", 80, 11), "007");
    EXPECT_EQ(text("FCU", 232, 11), "05000");
    EXPECT_EQ(text("FCU", 314, 11), "-0700");
    var(var::ap_vertical_speed) = 1500;
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(text("FCU", 314, 11), "+1500");
    shared(state::spd_mach_mode) = 1;
    // Needs no new update, since the Mach number was already read along with the speed. The text
    // has no leading zero, which lets it fit three characters.
    EXPECT_EQ(text("FCU", 10, 11), ".80");
    // Managed speed takes precedence over the choice between speed and Mach.
    shared(state::speed_managed) = 1;
    EXPECT_EQ(text("FCU", 10, 11), "---");

    // Values beyond what the windows can hold stay inside their characters.
    var(var::ap_vertical_speed) = -12000;
    var(var::ap_altitude) = 123456;
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(text("FCU", 314, 11), "-9999");
    EXPECT_EQ(text("FCU", 232, 11), "99999");
}

// The windows hand the simulator their value: a number, whatever the autopilot's values are.
TEST_F(FcuClicks, WindowsHandOnFiniteValuesOfValuesThatAreNone) {
    // The product in the last entry overflows to negative infinity.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300 * 1e300}) {
        for (panel::Token t : {var::ap_airspeed, var::ap_mach, var::ap_heading, var::vor1_course, var::ap_altitude,
                               var::ap_vertical_speed})
            var(t) = bad;
        // Both modes are tried because each shows a different source: Mach instead of speed, and
        // the VOR course instead of the heading.
        for (int32_t other : {0, 1}) {
            shared(state::spd_mach_mode) = other;
            shared(state::hdg_trk_mode) = other;
            service("FCU", panel::kPreUpdate);
            for (int32_t x : {10, 80, 232, 314})
                EXPECT_TRUE(std::isfinite(element_value("FCU", x, 11, ElementKind::string))) << x << " of " << bad;
        }
    }
}

TEST_F(FcuClicks, TrkFpaWindowShowsTheCourseWhileHeadingIsManaged) {
    shared(state::heading_managed) = 1;
    var(var::ap_heading) = 250;
    var(var::vor1_course) = 87;
    EXPECT_EQ(text("FCU", 80, 11), "---");
    // The click lands in the switch area at 182, 38. Afterwards the window shows the course
    // although the heading is still managed, so dashes belong to the heading display only.
    click("FCU", 188, 44);  // HDG-V/S / TRK-FPA
    EXPECT_EQ(state::hdg_trk_mode, 1);
    EXPECT_EQ(text("FCU", 80, 11), "087");
    EXPECT_EQ(icon_value("FCU", 78, 5), 1);  // COURSE label
    click("FCU", 100, 50, kRepeat);          // heading knob now turns the course
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::vor1_course_inc});
}

// On the ground in phase 0 both the right and the middle button are accepted on the speed knob,
// yet neither changes the mode or sends a key.
TEST_F(FcuClicks, SpeedPullOnTheGroundChangesNothing) {
    var(var::on_ground) = 1;
    shared(state::flight_phase) = 0;
    EXPECT_EQ(click("FCU", 33, 56, kRight), 1);
    EXPECT_EQ(click("FCU", 33, 56, kMiddle), 1);
    EXPECT_EQ(state::speed_managed, 0);
    EXPECT_TRUE(sim_.keys.empty());
}

TEST_F(FcuClicks, SpeedPullInFlightEngagesManagedSpeed) {
    shared(state::flight_phase) = 1;
    // The target the knob has to hand to the autopilot; it comes back as the value of the last key
    // sent.
    shared(state::managed_speed_target) = 250;
    EXPECT_EQ(click("FCU", 33, 56, kRight), 1);
    EXPECT_EQ(state::speed_managed, 1);
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::autothrottle_arm_toggle, key::ap_airspeed_hold_toggle, key::ap_airspeed_set}));
    EXPECT_EQ(sim_.keys.back().second, 250);
    EXPECT_EQ(icon_value("FCU", 42, 18), 1);
}

TEST_F(FcuClicks, HundredSideWhileOnHundredWritesNothing) {
    use_settings_file();
    EXPECT_EQ(click("FCU", 245, 33), 1);
    // Still the value that stands for an unwritten setting. Choosing the side already in use
    // therefore leaves the file alone, which a written 0 would not show.
    EXPECT_EQ(setting("AltiVar"), -12345);
    EXPECT_EQ(click("FCU", 272, 33), 1);
    EXPECT_EQ(state::alt_increment_mode, 1);
    EXPECT_EQ(setting("AltiVar"), 1);
    EXPECT_EQ(icon_value("FCU", 248, 38), 1);
    // Now the side really changes, so the 0 is written.
    click("FCU", 245, 33);
    EXPECT_EQ(setting("AltiVar"), 0);
}

TEST_F(FcuClicks, HeadingPullWritesHeadingManaged) {
    use_settings_file();
    shared(state::flight_phase) = 2;
    var(var::ap_master) = 1;
    // The right button on the knob's centre. With the autopilot on, managed heading hands
    // navigation to the GPS and then turns on the navigation hold, in that order.
    click("FCU", 85, 55, kRight);
    EXPECT_EQ(state::heading_managed, 1);
    EXPECT_EQ(setting("HeadingManaged"), 1);
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::gps_drives_nav_toggle, key::ap_nav_hold_on}));
    EXPECT_EQ(text("FCU", 80, 11), "---");
    EXPECT_EQ(icon_value("FCU", 112, 18), 1);
}

// These four areas carry their key in the table and have no handler, so the keys arrive exactly in
// the order of the clicks.
TEST_F(FcuClicks, DirectKeySpotsNeedNoModuleCode) {
    click("FCU", 80, 80);
    click("FCU", 115, 80);
    click("FCU", 340, 80);
    click("FCU", 340, 47);
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::ap_loc_hold, key::ap_wing_leveler_toggle, key::ap_approach_hold, key::ap_level_off}));
}

TEST_F(FcuClicks, LampsFollowTheSimulatorAndTheIntegralLighting) {
    var(var::ap_localizer_hold) = 1;
    var(var::ap_wing_leveler) = 0;
    var(var::ap_glide_slope_hold) = 1;
    // The lamps show what the last update read, so without this call they would miss the values
    // just set.
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(icon_value("FCU", 74, 76), 1);
    EXPECT_EQ(icon_value("FCU", 110, 76), 0);
    EXPECT_EQ(icon_value("FCU", 332, 76), 1);
    shared(state::integ_light) = 1;
    // The value is not needed. Refreshing the element is what sets or clears its bright flag, and
    // the same goes for the window text below.
    icon_value("FCU", 256, 5);
    EXPECT_NE(element_at(gauge("FCU"), 256, 5, ElementKind::icon)->image_flags & panel::kImageBright, 0u);
    text("FCU", 314, 11);
    EXPECT_NE(element_at(gauge("FCU"), 314, 11, ElementKind::string)->image_flags & panel::kImageBright, 0u);
    // Switches the lighting off and refreshes both elements once more, so that their bright flags
    // are not left set on the gauge's records.
    shared(state::integ_light) = 0;
    icon_value("FCU", 256, 5);
    text("FCU", 314, 11);
}

}  // namespace
