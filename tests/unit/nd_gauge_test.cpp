// The three navigation displays through their headers: element trees, what each mode shows, the
// data fields and the values of the pointers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/unit/nd_fixture.h"

namespace {

using namespace nd_test;
using module_test::gauge;
using module_test::root_children;
using panel::ElementHeader;
using panel::ElementKind;

// One refresh of an element as the host does it; the text for strings, the value otherwise.
struct Refreshed {
    // Stays 0 for strings' neighbours without a callback, so a 0 alone does not prove that a
    // callback ran.
    double value = 0;
    std::string text;
    bool hidden = false;
};

// Runs the one callback that fits the element's type and then reads the hidden flag. The flag
// comes last because the callbacks are what show or hide an element for the current mode.
Refreshed refresh(ElementHeader* e) {
    Refreshed r;
    switch (e->element_type) {
        case ElementKind::icon: {
            auto* i = reinterpret_cast<panel::ElementIcon*>(e);
            if (i->update_cb) r.value = i->update_cb(i);
            break;
        }
        case ElementKind::needle: {
            auto* n = reinterpret_cast<panel::ElementNeedle*>(e);
            if (n->update_cb) r.value = n->update_cb(n);
            break;
        }
        case ElementKind::slider: {
            auto* s = reinterpret_cast<panel::ElementSlider*>(e);
            if (s->update_y_cb) r.value = s->update_y_cb(s);
            break;
        }
        case ElementKind::sprite: {
            auto* s = reinterpret_cast<panel::ElementSprite*>(e);
            if (s->update_0_cb) r.value = s->update_0_cb(s);
            break;
        }
        case ElementKind::string: {
            auto* s = reinterpret_cast<panel::ElementString*>(e);
            char buffer[64];
            // The filler makes a missing terminator visible: the text would run on into X
            // characters instead of ending at a zero that happened to be there.
            std::memset(buffer, 'X', sizeof buffer);
            s->string = buffer;
            r.value = s->update_cb(s);
            // The buffer lives only in this block, so the element must not keep its address.
            s->string = nullptr;
            r.text.assign(buffer, strnlen(buffer, sizeof buffer));
            // The text has to fit the length the element declares, not just this roomier buffer.
            EXPECT_LE(r.text.size(), s->max_string_length);
            break;
        }
        // Static images have no value to fetch; only their hidden flag is reported.
        default: break;
    }
    r.hidden = (e->image_flags & panel::kImageHidden) != 0;
    return r;
}

// Every element of a display refreshed once, by its place in the drawing order (0 the root).
std::vector<Refreshed> refresh_all(const char* name) {
    // The first entry is a blank stand for the root, which is not refreshed. It keeps the indices
    // equal to the places in the enum below.
    std::vector<Refreshed> out(1);
    for (ElementHeader* e : root_children(gauge(name))) out.push_back(refresh(e));
    return out;
}

// Places in the drawing order of ND and ND for VC.
enum Place {
    // Counting starts at 1 because 0 is the root, so place k is children[k - 1] in a list from
    // root_children but entry k in refresh_all. The order must match the element tree;
    // kElementCount comes out as 52, root included.
    kMapSurface = 1, kGsScale, kGsDiamond, kPlanCompass, kArcCard, kArcRanges, kRoseCard, kRoseRanges, kAdfArc,
    kAdfRose, kVor1Arc, kVor2Arc, kVor2Rose, kVor1Rose, kDeviationBar, kCoursePointer, kArcTargetMagenta,
    kArcTargetCyan, kArcTrack, kRoseTargetMagenta, kRoseTargetCyan, kRoseTrack, kGsLabel, kGroundSpeed, kTasLabel,
    kTas, kWindDirection, kSlash, kWindSpeed, kWptIdent, kWptBearing, kWptDistance, kWptEta, kVorReceiver,
    kVorFrequency, kVorCourse, kVorIdent, kIlsIdent, kIlsCourse, kChrono, kLeftSource, kLeftStation, kLeftDistance,
    kRightSource, kRightStation, kRightDistance, kLeftSymbol, kRightSymbol, kWindArrow, kArcFrame, kRoseFrame,
    kElementCount
};

class NdGauge : public NdTest {};

// A plain TEST without the fixture, since it only reads the element trees and refreshes or draws
// nothing.
TEST(NdLayout, FullDisplaysHoldFiftyTwoElementsInDrawingOrder) {
    // Indexed by place, root first: 23 numbers reach from 0 to kRoseTrack (22). The strings that
    // follow, 23 to 46, are checked by type instead.
    const int32_t bitmaps[] = {5120, 5121, 4816, 4848, 5520, 5280, 5440, 5152, 5456, 5376, 5360, 5392, 5408, 5248,
                               5504, 5232, 5216, 5296, 5312, 5328, 5168, 5344, 5184};
    for (const char* name : {"ND", "ND for VC"}) {
        panel::GaugeHeader* g = gauge(name);
        ASSERT_NE(g, nullptr);
        const std::vector<ElementHeader*> children = root_children(g);
        // An ASSERT, because the indexing below would run past the end of a shorter list.
        ASSERT_EQ(children.size() + 1, static_cast<size_t>(kElementCount)) << name;
        EXPECT_EQ((*g->elements_list)->resource_id, 5120);
        for (size_t i = 1; i < std::size(bitmaps); ++i) EXPECT_EQ(children[i - 1]->resource_id, bitmaps[i]) << name << " " << i;
        const ElementHeader* surface = children[kMapSurface - 1];
        EXPECT_EQ(surface->element_type, ElementKind::static_image);
        EXPECT_EQ(surface->image_flags, 0x26u);
        for (int i = kGsLabel; i <= kRightDistance; ++i) EXPECT_EQ(children[i - 1]->element_type, ElementKind::string) << i;
        EXPECT_EQ(children[kWindArrow - 1]->resource_id, 5200);
        EXPECT_EQ(children[kArcFrame - 1]->resource_id, 5264);
        EXPECT_EQ(children[kRoseFrame - 1]->resource_id, 5136);
        // A self-lit display: nothing dims at night.
        for (ElementHeader* e : children) EXPECT_NE(e->image_flags & panel::kImageBright, 0u) << name;
    }
    const std::vector<ElementHeader*> fake = root_children(gauge("ND Fake"));
    // Root included, as above, so the list itself holds 15 elements and fake[2] is the third one
    // after the root.
    ASSERT_EQ(fake.size() + 1, 16u);
    EXPECT_EQ(fake[2]->resource_id, 5472);
    // Unlike the full displays, this one draws no map and is expected to have no gauge callback at
    // all.
    EXPECT_EQ(module_test::field<panel::GaugeCallback>(&gauge("ND Fake")->gauge_callback), nullptr);
}

TEST_F(NdGauge, EachModeShowsItsPicture) {
    // The signals and the wind are all present, so in the loop below the mode alone decides what
    // is visible.
    var(var::nav1_signal) = 1;
    var(var::glide_slope_received) = 1;
    var(var::wind_speed) = 10;
    // With ADF on the first selector and VOR on the second, kVor1Arc and kVor1Rose stay hidden in
    // all five modes, while the ADF and VOR2 pointers appear.
    shared(state::nav1_selector) = 1;  // ADF
    shared(state::nav2_selector) = 2;  // VOR
    // Shown in modes 0 ROSE LS .. 4 PLAN (heading hold off, in flight, GPS not driving NAV1).
    const std::map<int, std::string> shown = {
        {kPlanCompass, "....#"},   {kArcCard, "...#."},      {kArcRanges, "...#."},     {kRoseCard, "###.."},
        {kRoseRanges, "###.#"},    {kAdfArc, "...#."},       {kAdfRose, "###.."},       {kVor1Arc, "....."},
        {kVor2Arc, "...#."},       {kVor2Rose, "###.."},     {kVor1Rose, "....."},      {kDeviationBar, "#...."},
        {kCoursePointer, "#...."}, {kArcTargetMagenta, "...#."}, {kArcTargetCyan, "....."}, {kArcTrack, "...#."},
        {kRoseTargetMagenta, "###.."}, {kRoseTargetCyan, "....."}, {kRoseTrack, "###.."}, {kWptIdent, "..##."},
        {kWptEta, "..##."},        {kVorReceiver, ".#..."},  {kVorIdent, ".#..."},      {kIlsIdent, "#...."},
        {kIlsCourse, "#...."},     {kArcFrame, "...#."},     {kRoseFrame, "###.."},     {kGsScale, "#####"},
        {kChrono, "#####"},        {kLeftSymbol, "#####"},   {kWindArrow, "#####"},
    };
    for (int m = 0; m <= 4; ++m) {
        // The mode has to be set before the refresh, which works out visibility anew. Each string
        // is then read at position m: "###.#" for kRoseRanges means hidden in mode 3 only.
        mode(m);
        const std::vector<Refreshed> nd = refresh_all("ND");
        for (const auto& [place, modes] : shown)
            EXPECT_EQ(!nd[place].hidden, modes[m] == '#') << "element " << place << " in mode " << m;
    }
    // The course pointer in ROSE VOR follows the GPS when it drives NAV1; the cyan targets follow
    // heading hold; the track marks hide on the ground.
    mode(1);
    // All three changes act on the same refresh, since they concern different elements: in the
    // table above the course pointer was hidden in mode 1, the magenta target visible and the cyan
    // one hidden.
    var(var::gps_drives_nav) = 1;
    var(var::ap_heading_hold) = 1;
    var(var::on_ground) = 1;
    const std::vector<Refreshed> nd = refresh_all("ND");
    EXPECT_FALSE(nd[kCoursePointer].hidden);
    EXPECT_FALSE(nd[kRoseTargetCyan].hidden);
    EXPECT_TRUE(nd[kRoseTargetMagenta].hidden);
    EXPECT_TRUE(nd[kRoseTrack].hidden);
    var(var::wind_speed) = 0;
    // The glide slope is still marked as received, so it is the missing NAV1 signal that hides the
    // scale.
    var(var::nav1_signal) = 0;
    EXPECT_TRUE(refresh_all("ND")[kWindArrow].hidden);
    EXPECT_TRUE(refresh_all("ND")[kGsScale].hidden);
}

TEST_F(NdGauge, PointerValues) {
    // ROSE LS is enough for the arc values too: a hidden element still computes its value.
    mode(0);
    var(var::heading) = 80;
    var(var::ap_heading) = 100;
    var(var::nav1_course) = 95;
    var(var::vor1_relative_bearing) = 30;
    var(var::glide_slope_deviation) = 0.5;
    var(var::nav1_signal) = 1;
    var(var::glide_slope_received) = 1;
    shared(state::drift_angle) = 4.0;
    std::vector<Refreshed> nd = refresh_all("ND");
    EXPECT_DOUBLE_EQ(nd[kRoseCard].value, -80);
    // Rose pointers are turned by their angle less the heading less a quarter turn: 100 - 80 - 90
    // = -70 for the heading target and 95 - 80 - 90 = -75 for the course.
    EXPECT_DOUBLE_EQ(nd[kRoseTargetMagenta].value, 100 - 80 - 90);
    EXPECT_DOUBLE_EQ(nd[kCoursePointer].value, 95 - 80 - 90);
    EXPECT_DOUBLE_EQ(nd[kDeviationBar].value, 95 - 80 - 90);
    // The bearing is already relative to the nose, so the heading is not taken off again: 30 - 90
    // = -60. The drift angle below works the same way and gives -86.
    EXPECT_DOUBLE_EQ(nd[kVor1Rose].value, 30 - 90);
    EXPECT_DOUBLE_EQ(nd[kRoseTrack].value, 4 - 90);
    EXPECT_DOUBLE_EQ(nd[kGsDiamond].value, 0.5);
    // The arc elements turn the other way and without the quarter turn: the card has 80 where the
    // rose card has -80, and the target 80 - 100 = -20.
    EXPECT_DOUBLE_EQ(nd[kArcCard].value, 80);
    EXPECT_DOUBLE_EQ(nd[kArcTargetMagenta].value, 80 - 100);
    var(var::nav1_to_from) = -1;  // FROM: the bar turns round, the pointer does not
    nd = refresh_all("ND");
    // The half turn takes the bar from -75 to 105.
    EXPECT_DOUBLE_EQ(nd[kDeviationBar].value, 95 + 180 - 80 - 90);
    EXPECT_DOUBLE_EQ(nd[kCoursePointer].value, 95 - 80 - 90);
    var(var::gps_drives_nav) = 1;  // the GPS track instead
    // The desired track is in radians, so pi becomes 180 degrees and both values come to 10. NAV1
    // still reads FROM here, yet the bar is not turned round: that half turn belongs to the NAV1
    // course only.
    var(var::gps_desired_track) = M_PI;
    nd = refresh_all("ND");
    EXPECT_NEAR(nd[kCoursePointer].value, 180 - 80 - 90, 1e-9);
    EXPECT_NEAR(nd[kDeviationBar].value, 180 - 80 - 90, 1e-9);
    // A heading that is not a number must not reach the host through any element, the hidden ones
    // included.
    var(var::heading) = std::numeric_limits<double>::quiet_NaN();
    for (const Refreshed& r : refresh_all("ND")) EXPECT_TRUE(std::isfinite(r.value));
}

TEST_F(NdGauge, DataFields) {
    // Feet per second to knots by 0.5926355. The extra 0.01 puts the result near 250.006, so
    // rounding in the division cannot leave it just under 250 and show 249.
    var(var::ground_velocity_along) = 250.0 / 0.5926355 + 0.01;
    var(var::wind_direction) = 90;
    var(var::wind_speed) = 20;
    var(var::heading) = 90;
    var(var::nav1_dme) = 12;
    var(var::nav2_dme) = 12;  // equal: station 2
    // Four BCD digits without the leading 1 of the frequency: 1130 reads as 111.30.
    var(var::nav2_active) = 0x1130;
    text_var(var::nav2_ident) = "AB";
    text_var(var::nav1_ident) = "AB";
    var(var::vor2_relative_bearing) = 45;
    mode(1);
    std::vector<Refreshed> nd = refresh_all("ND");
    EXPECT_EQ(nd[kGsLabel].text, "GS");
    EXPECT_EQ(nd[kGroundSpeed].text, "250");
    // The wind of 20 blows from 090 straight onto a heading of 090, so the true airspeed is the
    // ground speed plus 20.
    EXPECT_EQ(nd[kTas].text, "270");
    EXPECT_EQ(nd[kWindDirection].text + nd[kSlash].text + nd[kWindSpeed].text, "090/020");
    EXPECT_EQ(nd[kVorReceiver].text, "VOR2");
    EXPECT_EQ(nd[kVorFrequency].text, "111.30");
    EXPECT_EQ(nd[kVorCourse].text, "CRS 045");
    // The padding is part of the text: this ident is set right in three characters and the right
    // station in six, while the left station has none.
    EXPECT_EQ(nd[kVorIdent].text, " AB");
    EXPECT_EQ(nd[kRightStation].text, "    AB");
    EXPECT_EQ(nd[kLeftStation].text, "AB");
    EXPECT_EQ(nd[kRightDistance].text, "12.0NM");
    EXPECT_EQ(nd[kLeftSymbol].value, 0);
    EXPECT_EQ(nd[kRightSymbol].value, 1);
    mode(0);
    text_var(var::nav1_ils_ident) = "IORV";
    var(var::nav1_course) = 88;
    var(var::nav1_signal) = 1;
    nd = refresh_all("ND");
    // The prefix and the ident run together without a space.
    EXPECT_EQ(nd[kIlsIdent].text, "ILSIORV");
    EXPECT_EQ(nd[kIlsCourse].text, "CRS 088");
    EXPECT_FALSE(nd[kIlsCourse].hidden);
    var(var::nav1_signal) = 0;
    // The text needs the signal as well as the mode: ROSE LS is still selected here.
    EXPECT_TRUE(refresh_all("ND")[kIlsCourse].hidden);
}

TEST_F(NdGauge, EtaIsTheNdsAndTheVcShowsWhatItLastComputed) {
    mode(2);
    var(var::local_hour) = 23;
    var(var::local_minute) = 50;
    // In metres, against a ground speed of 100 m/s given in feet per second: 1201 s, a little over
    // 20 minutes. The odd 100 m keeps the result clear of the whole minute.
    var(var::gps_waypoint_distance) = 120100;
    var(var::ground_velocity_along) = 100 * 3.2808;
    // A panel with only the VC display: 00:00, and nothing written.
    std::vector<Refreshed> vc = refresh_all("ND for VC");
    EXPECT_EQ(vc[kWptEta].text, "00:00");
    // Both shared times must still be 0, which shows that the VC display only reads them.
    EXPECT_EQ(state::active_waypoint_eta_minutes, 0);
    EXPECT_EQ(state::time_of_day_minutes, 0);
    // The ND computes both times on every refresh, hidden or not.
    mode(0);
    const std::vector<Refreshed> nd = refresh_all("ND");
    EXPECT_TRUE(nd[kWptEta].hidden);
    // Minutes since midnight: 23 * 60 + 50.
    EXPECT_EQ(state::time_of_day_minutes, 1430);
    // 1430 + 20, kept past 1440 without wrapping. The wrap comes only in the text, where 1450 -
    // 1440 = 10 reads 00:10.
    EXPECT_EQ(state::active_waypoint_eta_minutes, 1450);
    mode(3);
    EXPECT_EQ(refresh_all("ND")[kWptEta].text, "00:10");
    vc = refresh_all("ND for VC");
    EXPECT_EQ(vc[kWptEta].text, "00:10");
    EXPECT_FALSE(vc[kWptEta].hidden);
    // The VC's map surface is never drawn into.
    platform::posix::Surface* vc_surface = platform::posix::create_surface(200, 209, 64);
    // The element gets a real surface, so a draw would leave entries in its log; with a null
    // context an empty log would prove nothing.
    surface_of("ND for VC")->hdc = vc_surface;
    service("ND for VC", panel::kPreDraw);
    EXPECT_EQ(vc_surface->log_count, 0u);
    // Detached before it is destroyed, since the fixture's TearDown only looks after the ND's
    // surface.
    surface_of("ND for VC")->hdc = nullptr;
    platform::posix::destroy_surface(vc_surface);
}

TEST_F(NdGauge, EachFullDisplayKeepsItsOwnChronometer) {
    // Mode 1 runs, 2 is stopped and 0 is reset. The elapsed time is the clock less the start time:
    // 3599 s, the last second shown as minutes and seconds before the text changes to hours and
    // minutes.
    shared(state::chrono_mode) = 1;
    shared(state::chrono_start_time) = 100;
    set_time(100 + 3599);
    EXPECT_EQ(refresh_all("ND")[kChrono].text, "59'59");
    shared(state::chrono_mode) = 2;
    // The clock moves on to two hours while stopped. The ND was refreshed while running and holds
    // 3599; the VC display was not, so it has nothing to hold yet.
    set_time(100 + 7200);
    EXPECT_EQ(refresh_all("ND")[kChrono].text, "59'59");      // stopped: kept
    EXPECT_EQ(refresh_all("ND for VC")[kChrono].text, "02H00");  // its own copy was 0: taken once
    shared(state::chrono_mode) = 0;
    EXPECT_EQ(refresh_all("ND")[kChrono].text, "00'00");
}

TEST_F(NdGauge, FakeShowsTheFixedArcInPlanWithoutRangeLabels) {
    const std::vector<ElementHeader*> fake = root_children(gauge("ND Fake"));
    struct Case {
        int32_t mode;
        double compass;
        // Whether the range labels of the arc and of the rose are visible; in plan neither is.
        bool arc_labels, rose_labels;
    } cases[] = {{0, 0, false, true}, {3, 1, true, false}, {4, 1, false, false}};
    for (const Case& c : cases) {
        mode(c.mode);
        std::vector<Refreshed> r;
        // Filled without a blank entry for the root, so the indices here are one less than places
        // in the drawing order: 2 is the compass, 3 the arc labels, 4 the rose labels.
        for (ElementHeader* e : fake) r.push_back(refresh(e));
        // The value picks the compass picture: 0 for the rose and 1 for the arc, which plan shares
        // with mode 3.
        EXPECT_EQ(r[2].value, c.compass) << c.mode;
        EXPECT_EQ(!r[3].hidden, c.arc_labels) << c.mode;
        EXPECT_EQ(!r[4].hidden, c.rose_labels) << c.mode;
    }
    // The VC display hides its rose labels in plan, the ND shows them.
    mode(4);
    EXPECT_TRUE(refresh_all("ND for VC")[kRoseRanges].hidden);
    EXPECT_FALSE(refresh_all("ND")[kRoseRanges].hidden);
}

}  // namespace
