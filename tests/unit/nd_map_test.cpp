// The ND's vector map and its flight-plan table, drawn on a posix surface and read back from its
// call log and the shared table.
#include <gtest/gtest.h>

#include <limits>

#include "tests/unit/nd_fixture.h"

namespace {

using namespace nd_test;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGreen = rgb(64, 255, 64);
constexpr uint32_t kYellow = rgb(255, 255, 0);
constexpr uint32_t kMagenta = rgb(255, 0, 255);
constexpr uint32_t kAmber = rgb(255, 135, 50);
constexpr uint32_t kGrey = rgb(120, 120, 120);

class NdMap : public NdTest {};

// 20 NM north of the aircraft at 47N 8E.
constexpr Waypoint kHere{"HERE", 47.0, 8.0};
constexpr Waypoint kNorth20{"NTH20", 47.0 + 20.0 / 60.0, 8.0};

TEST_F(NdMap, ScreenPositionFollowsTheSurfaceTheDisplayKindAndTheHeading) {
    struct Case {
        int32_t mode, width, height;
        double heading, nm;
        int32_t x, y;
    } cases[] = {
        {2, 200, 209, 0, 20, 100, 70},    // rose, 79 / 40 = 1.975 px per NM
        {3, 200, 209, 0, 20, 100, 109},   // arc, 139 / 40 = 3.475 px per NM
        {2, 200, 209, 90, 20, 61, 109},   // heading east: north lies to the left
        {2, 400, 418, 0, 30, 200, 100},   // twice the design size: 158 / 40 px per NM about 200,218
        {4, 200, 209, 90, 20, 100, 70},   // plan: north up about the selected waypoint (here entry 0)
    };
    for (const Case& c : cases) {
        use_surface(c.width, c.height);
        mode(c.mode);
        aircraft(47.0, 8.0, c.heading, 10000.0);
        plan({kHere, {"NORTH", 47.0 + c.nm / 60.0, 8.0}});
        draw();
        ASSERT_EQ(state::flight_plan_count, 2);
        EXPECT_EQ(state::flight_plan[1].screen_x, c.x) << "mode " << c.mode << " " << c.width << " heading " << c.heading;
        EXPECT_EQ(state::flight_plan[1].screen_y, c.y) << "mode " << c.mode << " " << c.width << " heading " << c.heading;
    }
}

TEST_F(NdMap, FlightPlanTableHoldsLegsAndTheTotal) {
    plan({{"EQ0", 0.0, 0.0}, {"EQ1", 0.0, 1.0}, {"EQ2", 0.0, 2.0}});
    draw();
    ASSERT_EQ(state::flight_plan_count, 3);
    EXPECT_EQ(state::flight_plan_valid, 1);
    EXPECT_STREQ(state::flight_plan[1].ident, "EQ1");
    EXPECT_NEAR(state::flight_plan[1].longitude, 1.0, 1e-6);
    EXPECT_NEAR(state::flight_plan[0].leg_distance_nm, 60.0, 1e-6);
    EXPECT_EQ(state::flight_plan[0].leg_course_deg, 90);  // east, clockwise from true north
    EXPECT_NEAR(state::flight_plan[1].leg_distance_nm, 60.0, 1e-6);
    EXPECT_NEAR(state::flight_plan[2].leg_distance_nm, 120.0, 1e-6);  // the last entry: the total
    EXPECT_EQ(state::flight_plan[2].leg_course_deg, 0);

    plan({});  // the plan removed
    draw();
    EXPECT_EQ(state::flight_plan_count, 0);
    EXPECT_EQ(state::flight_plan_valid, 0);
    EXPECT_EQ(state::flight_plan[0].leg_distance_nm, 0.0);
}

TEST_F(NdMap, GpsRecordsAreReadOnlyAsFarAsTheyGo) {
    // 150 announced, 100 in the array: only the first 100 are read (ASan checks the rest).
    std::vector<Waypoint> many(100, kNorth20);
    plan(many);
    sim_.gps.lWpCounts = 150;
    draw();
    EXPECT_EQ(state::flight_plan_count, 100);

    // An ident that fills its record to the end is taken whole and terminated.
    plan({kHere, kNorth20});
    std::memcpy(records_[1].szName, "ABCDEFGH", 8);
    records_[0].dwSize = 60;  // not a waypoint record: its entry keeps what it held
    draw();
    EXPECT_STREQ(state::flight_plan[1].ident, "ABCDEFGH");
    EXPECT_STREQ(state::flight_plan[0].ident, "NTH20");

    // No array: the entries stay, the count follows the block.
    sim_.gps.pWpData = nullptr;
    sim_.gps.lWpCounts = 3;
    draw();
    EXPECT_EQ(state::flight_plan_count, 3);
    EXPECT_STREQ(state::flight_plan[1].ident, "ABCDEFGH");
}

TEST_F(NdMap, GpsBlockIsLookedUpUntilFoundThenKept) {
    plan({kHere, kNorth20});
    sim_.publish_gps = false;
    draw();
    EXPECT_EQ(state::flight_plan_count, 0);  // not published yet: the table as it was
    sim_.publish_gps = true;
    draw();
    EXPECT_EQ(state::flight_plan_count, 2);
    sim_.publish_gps = false;  // kept once found
    plan({kHere, kNorth20, kHere});
    sim_.publish_gps = false;
    draw();
    EXPECT_EQ(state::flight_plan_count, 3);

    sim_.gps.dwSize = sizeof(panel::GpsInfo) - 4;  // smaller than the simulator's: not used
    sim_.gps.lWpCounts = 1;
    draw();
    EXPECT_EQ(state::flight_plan_count, 3);
}

TEST_F(NdMap, PlanIsNorthUpAboutTheSelectedWaypointWithoutTrafficOrNavaids) {
    mode(4);
    shared(state::efis_cstr) = 0;
    shared(state::efis_vord) = 1;
    aircraft(47.0, 8.0, 90.0, 10000.0);
    plan({kHere, {"MID", 47.5, 8.0}, {"END", 47.5 + 20.0 / 60.0, 8.0}});
    navaid(NavaidKind::vor, "VVV", "113.60", 47.1, 8.1);
    traffic(7, 47.05f, 8.0f, 10500.0f);
    shared(state::fpln_selected_waypoint) = 1;
    draw();
    EXPECT_EQ(state::flight_plan[1].screen_x, 100);
    EXPECT_EQ(state::flight_plan[1].screen_y, 109);
    EXPECT_EQ(state::flight_plan[2].screen_x, 100);
    EXPECT_EQ(state::flight_plan[2].screen_y, 70);
    EXPECT_TRUE(calls(DrawOp::ellipse).size() == 1);  // the destination's circle, no VOR
    const std::vector<std::string> expected = {"HERE", "MID", "END"};
    EXPECT_EQ(texts(), expected);  // the plan without CSTR; no traffic label, no navaid label
    EXPECT_EQ(state::traffic_alert, 1);  // the alert is kept in plan as well

    // A selection the plan no longer has centres on entry 0.
    shared(state::fpln_selected_waypoint) = 3;
    draw();
    EXPECT_EQ(state::flight_plan[0].screen_x, 100);
    EXPECT_EQ(state::flight_plan[0].screen_y, 109);
}

TEST_F(NdMap, FlightPlanShowsInNavAndArcWithConstraintsAndAlwaysInPlan) {
    plan({kHere, kNorth20});
    text_var(var::gps_waypoint_ident) = "NTH20  ";
    struct Case {
        int32_t mode, cstr;
        bool shown;
    } cases[] = {{0, 1, false}, {1, 1, false}, {2, 0, false}, {2, 1, true}, {3, 1, true}, {4, 0, true}};
    for (const Case& c : cases) {
        mode(c.mode);
        shared(state::efis_cstr) = c.cstr;
        draw();
        EXPECT_EQ(text_call("NTH20") != nullptr, c.shown) << "mode " << c.mode << " cstr " << c.cstr;
        EXPECT_EQ(state::flight_plan_count, 2);  // the table is filled in every mode
    }
    mode(2);
    shared(state::efis_cstr) = 1;
    var(var::gps_drives_nav) = 0;
    draw();
    const std::vector<DrawCall> lines = calls(DrawOp::line_to);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pen_colour, kYellow);  // the leg, first of the plan's lines
    EXPECT_EQ(text_call("NTH20")->text_colour, kWhite);  // the active waypoint
    EXPECT_EQ(text_call("HERE")->text_colour, kGreen);
    EXPECT_EQ(calls(DrawOp::rectangle).back().pen_colour, kMagenta);  // the departure's square
    var(var::gps_drives_nav) = 1;
    draw();
    EXPECT_EQ(calls(DrawOp::line_to)[0].pen_colour, kGreen);
}

TEST_F(NdMap, TrafficNearAndTheAlertOnlyInFlight) {
    // 4 NM north, 900 ft above: near, amber label "+9".
    traffic(11, static_cast<float>(47.0 + 4.0 / 60.0), 8.0f, 10900.0f);
    var(var::on_ground) = 1;
    draw();
    ASSERT_NE(text_call("+9"), nullptr);
    EXPECT_EQ(text_call("+9")->text_colour, kAmber);
    EXPECT_EQ(text_call("+9")->pen_colour, kWhite);
    EXPECT_EQ(state::traffic_alert, 0);
    var(var::on_ground) = 0;
    draw();
    EXPECT_EQ(state::traffic_alert, 1);

    struct Case {
        double nm;
        float above_ft;
        uint32_t colour;
        int32_t alert;
        const char* label;
    } cases[] = {
        {7.0, 900.0f, kAmber, 0, "+9"},    // near but beyond 5 NM
        {4.0, 1100.0f, kGrey, 0, "+11"},   // above the 1000 ft band
        {4.0, -950.0f, kAmber, 1, "-9"},   // below, inside the band
        {12.0, 0.0f, kGrey, 0, "+0"},      // far
    };
    for (const Case& c : cases) {
        shared(state::traffic_slot_count) = 0;
        traffic(12, static_cast<float>(47.0 + c.nm / 60.0), 8.0f, 10000.0f + c.above_ft);
        draw();
        ASSERT_NE(text_call(c.label), nullptr) << c.label;
        EXPECT_EQ(text_call(c.label)->text_colour, c.colour) << c.label;
        EXPECT_EQ(state::traffic_alert, c.alert) << c.label;
    }
}

TEST_F(NdMap, TrafficSlotsAreBoundedAndTargetsWithoutAPositionSkipped) {
    traffic(1, std::numeric_limits<float>::quiet_NaN(), 8.0f, 10500.0f);
    traffic(2, 47.01f, std::numeric_limits<float>::infinity(), 10500.0f);
    traffic(0, 47.01f, 8.0f, 10500.0f);  // an empty slot
    traffic(3, 47.02f, 8.0f, 10200.0f);
    draw();
    EXPECT_EQ(texts(), std::vector<std::string>{"+2"});
    // More slots announced than the table holds: 96 are read (ASan watches the end of the table).
    shared(state::traffic_slot_count) = 60000;
    draw();
    EXPECT_EQ(state::traffic_alert, 1);
}

TEST_F(NdMap, NavaidsByKindAndOverlay) {
    navaid(NavaidKind::vor, "VVV", "113.60", 47.1, 8.1);
    navaid(NavaidKind::ndb, "NN", "362", 47.1, 7.9);
    navaid(NavaidKind::apt, "LSZZ", "118.72", 46.9, 8.1);
    navaid(NavaidKind::intersection, "FIXXX", "", 46.9, 7.9);
    struct Case {
        int32_t vord, ndb, arpt, wpt;
        std::vector<std::string> texts;
        size_t ellipses;
    } cases[] = {
        {1, 1, 1, 1, {"VVV", "113.60", "NN", "362", "LSZZ", "118.72", "FIXXX"}, 2},
        {1, 0, 0, 0, {"VVV", "113.60"}, 1},
        {0, 1, 0, 0, {"NN", "362"}, 1},
        {0, 0, 1, 0, {"LSZZ", "118.72"}, 0},
        {0, 0, 0, 1, {"FIXXX"}, 0},
        {0, 0, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        shared(state::efis_vord) = c.vord;
        shared(state::efis_ndb) = c.ndb;
        shared(state::efis_arpt) = c.arpt;
        shared(state::efis_wpt) = c.wpt;
        draw();
        EXPECT_EQ(texts(), c.texts);
        EXPECT_EQ(calls(DrawOp::ellipse).size(), c.ellipses);
        for (const DrawCall& t : calls(DrawOp::draw_text)) {
            EXPECT_EQ(t.text_colour, kMagenta);
            EXPECT_STREQ(t.font_face, "Glass Gauge");
        }
    }
}

TEST_F(NdMap, OneIlsCourseLineOnTheTunedFrequency) {
    var(var::nav1_active) = 0x1030;  // 110.30
    var(var::heading) = 10.0;
    var(var::magnetic_variation) = 2.0;
    navaid(NavaidKind::ils, "IAAA", " 110.30  ", 47.1, 8.0, 102);  // padded as the database may hold it
    navaid(NavaidKind::ils, "IBBB", "110.30", 47.2, 8.0, 282);
    navaid(NavaidKind::ils, "ICCC", "110.35", 47.0, 8.1, 282);
    draw();
    std::vector<DrawCall> dotted;
    for (const DrawCall& l : calls(DrawOp::line_to))
        if (l.pen_style == 2) dotted.push_back(l);
    ASSERT_EQ(dotted.size(), 2u);  // both halves of one line through the first ILS
    // Course 102 less the true heading 12: 90, a line across the whole display.
    const nd::MapGeometry g = nd::map_geometry(200, 209, 0, 40);
    const int32_t x = g.cx;
    const int32_t y = dotted[0].b;
    EXPECT_EQ(dotted[0].a, x);
    EXPECT_EQ(dotted[0].c, x + 200);
    EXPECT_EQ(dotted[0].d, y);
    EXPECT_EQ(dotted[1].c, x - 200);
    EXPECT_EQ(dotted[0].pen_colour, kWhite);
    EXPECT_TRUE(texts().empty());  // an ILS has no symbol and no label
}

TEST_F(NdMap, DrawingObjectsAreMadeOnceAndTheContextIsLeftAsFound) {
    plan({kHere, kNorth20});
    navaid(NavaidKind::vor, "VVV", "113.60", 47.1, 8.1);
    shared(state::efis_vord) = 1;
    traffic(3, 47.02f, 8.0f, 10200.0f);
    const int32_t before = platform::posix_live_draw_objects();
    draw();
    const int32_t live = platform::posix_live_draw_objects();
    EXPECT_EQ(live, before + 7);  // five pens and two fonts
    surface_->no_pixels = 1;
    for (const int m : {0, 1, 2, 3, 4}) {  // 10^5 draws in every mode
        mode(m);
        for (int i = 0; i < 20000; ++i) service("ND", panel::kPreDraw);
    }
    EXPECT_EQ(platform::posix_live_draw_objects(), live);
    // What a fresh context holds is back in it, so post-install can delete the objects.
    EXPECT_EQ(surface_->pen, platform::stock_object(platform::StockObject::black_pen));
    EXPECT_EQ(surface_->brush, platform::stock_object(platform::StockObject::white_brush));
    platform::posix::clear_surface_log(surface_);
    platform::Rect r{0, 0, 50, 20};
    platform::draw_text(surface_, "X", -1, &r, 0);
    EXPECT_EQ(surface_->log[0].font_height, 16);  // the context's own font, not one of the ND's
    service("ND", panel::kPostInstall);
    EXPECT_EQ(platform::posix_live_draw_objects(), before);
    EXPECT_FALSE(nd::drawing_objects_exist());
    draw();  // made again at the next draw
    EXPECT_TRUE(nd::drawing_objects_exist());
}

TEST_F(NdMap, WithoutAContextNothingIsDrawnOrMade) {
    surface_of("ND")->hdc = nullptr;
    plan({kHere, kNorth20});
    surface_of("ND")->header.image_flags |= panel::kImageOnScreen;
    service("ND", panel::kPreDraw);
    EXPECT_FALSE(nd::drawing_objects_exist());
    EXPECT_EQ(state::flight_plan_count, 0);
    EXPECT_NE(surface_of("ND")->header.image_flags & panel::kImageOnScreen, 0u);
    surface_of("ND")->hdc = surface_;
    draw();
    EXPECT_EQ(surface_of("ND")->header.image_flags & panel::kImageOnScreen, 0u);  // the host shows the new picture
    // The draw begins with the whole surface cleared.
    const std::vector<DrawCall> boxes = calls(DrawOp::rectangle);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].a, 0);
    EXPECT_EQ(boxes[0].c, 200);
    EXPECT_EQ(boxes[0].d, 209);
    EXPECT_EQ(boxes[0].brush_colour, 0u);
}

}  // namespace
