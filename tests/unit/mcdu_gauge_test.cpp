// The MCDU through its gauge header: the screen's lines and colours, the keys, the page cycle
// (builds every 0.2 s of simulator time, INOP for a second), the flight-plan, menu and aids pages
// and the auto-tune step, with a flight plan set as the ND leaves it.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fms/mcdu.h"
#include "fms/navdata_database.h"
#include "tests/navdb/navdb_files.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;

// Colours have blue in the high byte and red in the low one, so kRed ends in FF.
constexpr uint32_t kGreen = 0x40FF40, kBlue = 0xD17812, kRed = 0x1E1EFF, kWhite = 0xFFFFFF;
constexpr double kFrame = 1.0 / 16.0;  // exact in binary: elapsed times come out whole
// The degree sign as a single byte, the way the screen lines hold it; the cast is needed because
// char may be signed.
const char kDeg = static_cast<char>(0xB0);

struct Waypoint {
    const char* ident;
    double lat, lon;
    double leg_nm;  // to the next one (the last: the total)
    int32_t course;
};

// Keys by where they are on the MCDU's face.
enum class Key { prog, init, prev_page, up, flight_plan, data, next_page, down, menu };

// Runs the MCDU gauge on a clock of its own. Tests press keys by clicking, let frames pass so that
// a page is built, and then read the screen lines or the shared state.
class McduTest : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // The MCDU's page, selection and timers as well as the open database outlive a test, so
        // both are cleared before and after each one.
        mcdu::mcdu_reset();
        navdata::close_database();
        set_time(now_);
    }
    void TearDown() override {
        navdata::close_database();
        mcdu::mcdu_reset();
        ModuleTest::TearDown();
    }

    // Frames as the host runs them: update, then draw.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves on before the services run, so both calls of a frame see the same
            // time.
            now_ += kFrame;
            set_time(now_);
            service("MCDU", panel::kPreUpdate);
            service("MCDU", panel::kPreDraw);
        }
    }
    // Rounds to the nearest whole frame: 1.2 s is 19.2 and runs 19 frames, 1.1 s is 17.6 and runs
    // 18.
    void seconds(double s) { frames(static_cast<int>(s * 16.0 + 0.5)); }
    // A build every 4 frames (0.25 s) while time runs: exactly one in any 4 frames.
    void build() { frames(4); }

    // Lines count from 1 and lie 29 pixels apart, each label 13 pixels above its data line.
    std::string data(int line) { return text("MCDU", 35, 25 + 29 * (line - 1)); }
    std::string label(int line) { return text("MCDU", 35, 12 + 29 * (line - 1)); }
    uint32_t colour(int line) {
        data(line);  // the callback sets the colour
        auto* e = reinterpret_cast<panel::ElementString*>(
            element_at(gauge("MCDU"), 35, 25 + 29 * (line - 1), panel::ElementKind::string));
        return e->fg_color;
    }
    // Clicks the line key beside line n, on the left or the right edge, 5 pixels below the top of
    // its row.
    void left(int n) { click("MCDU", 10, kRowY[n - 1] + 5); }
    void right(int n) { click("MCDU", 230, kRowY[n - 1] + 5); }
    void press(Key k) {
        static const int32_t at[][2] = {{60, 195}, {96, 195}, {130, 195}, {170, 195}, {25, 220},
                                        {96, 220}, {130, 220}, {170, 220}, {200, 220}};
        click("MCDU", at[static_cast<int>(k)][0], at[static_cast<int>(k)][1]);
    }

    void plan(const std::vector<Waypoint>& w) {
        // Fills the shared table directly and then sets the count and the valid flag. An empty
        // list makes the plan invalid without touching old entries.
        auto& table = shared(state::flight_plan);
        for (size_t i = 0; i < w.size(); ++i) {
            std::memset(&table[i], 0, sizeof table[i]);
            // Copies at most the size of the field, so an ident that fills it has no terminating
            // zero. The test of long idents needs exactly that.
            std::memcpy(table[i].ident, w[i].ident, std::min(std::strlen(w[i].ident), sizeof table[i].ident));
            table[i].latitude = w[i].lat;
            table[i].longitude = w[i].lon;
            table[i].leg_distance_nm = w[i].leg_nm;
            table[i].leg_course_deg = w[i].course;
        }
        shared(state::flight_plan_count) = static_cast<int32_t>(w.size());
        shared(state::flight_plan_valid) = w.empty() ? 0 : 1;
    }
    // n waypoints WP0 .. WPn-1, legs of 10 NM on 090, the total last.
    void plan_of(int n) {
        std::vector<Waypoint> w;
        // Waypoint holds only a pointer, so the names need storage that lasts until plan() has
        // copied them. At most 20 waypoints fit.
        static char names[20][8];
        for (int i = 0; i < n; ++i) {
            std::snprintf(names[i], sizeof names[i], "WP%d", i);
            // The last entry carries the sum of the legs and no course: for seven waypoints 6 x 10
            // = 60 NM.
            w.push_back({names[i], 47.0, 8.0 + 0.1 * i, i < n - 1 ? 10.0 : 10.0 * (n - 1), i < n - 1 ? 90 : 0});
        }
        plan(w);
    }
    void aircraft_at(double lat, double lon) {
        // Converts degrees to the simulator's own units, where the full circle is 40007000 in
        // latitude and 2 to the power of 48 in longitude.
        var(var::latitude) = lat / 360.0 * 40007000.0;
        var(var::longitude) = lon / 360.0 * 281474976710656.0;
    }

    static constexpr int32_t kRowY[6] = {27, 55, 84, 113, 142, 170};
    double now_ = 100.0;
};

// ---- the face: screen lines and keys -------------------------------------------------------------------

TEST(McduFace, TwelveScreenLinesAndTwentyOneKeys) {
    panel::GaugeHeader* g = gauge("MCDU");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->size_x_mm, 249u);
    EXPECT_EQ((*g->elements_list)->resource_id, 9472);
    const std::vector<panel::ElementHeader*> lines = root_children(g);
    ASSERT_EQ(lines.size(), 12u);
    for (int k = 0; k < 6; ++k) {
        for (int data = 0; data < 2; ++data) {
            SCOPED_TRACE(std::to_string(k) + (data ? " data" : " label"));
            // The children come in pairs, label before data, from the top line down.
            const auto* e = reinterpret_cast<const panel::ElementString*>(lines[2 * k + data]);
            ASSERT_EQ(e->header.element_type, panel::ElementKind::string);
            EXPECT_EQ(e->header.position.x, 35);
            EXPECT_EQ(e->header.position.y, (data ? 25 : 12) + 29 * k);
            EXPECT_EQ(e->img_size.x, 180);
            EXPECT_EQ(e->img_size.y, data ? 16 : 12);
            // The 18 characters of a data line are the limit behind the cut texts expected further
            // down.
            EXPECT_EQ(e->max_string_length, data ? 18 : 30);
            EXPECT_EQ(e->font_weight, data ? 700 : 400);
            EXPECT_STREQ(e->font_name, "Lucida Console");
            EXPECT_EQ(e->draw_text_flags, kDtCenter | kDtVCenter | kDtSingleLine);
            EXPECT_EQ(e->bg_color, 0u);
        }
    }
    int keys = 0;
    for (const panel::MouseRect* r = g->mouse_rect; r->rect_type != panel::MouseRectKind::end_of_list; ++r) {
        if (r->rect_type != panel::MouseRectKind::child) continue;
        ++keys;
        EXPECT_EQ(r->cursor, panel::Cursor::hand);
        EXPECT_EQ(r->mouse_flags, panel::kMouseLeftSingle);
        EXPECT_NE(r->mouse_function, nullptr);
    }
    // Twelve line keys and the nine page keys of Key.
    EXPECT_EQ(keys, 21);
    // CLR, RAD NAV and DIR have no hot spot.
    for (const auto& at : {std::pair{60, 220}, std::pair{200, 195}, std::pair{25, 195}}) EXPECT_EQ(hot_spot_at(g, at.first, at.second), nullptr);
}

// ---- the page cycle ---------------------------------------------------------------------------------

TEST_F(McduTest, NothingBeforeTheFirstDrawThenTheMenu) {
    for (int line = 1; line <= 6; ++line) {
        EXPECT_EQ(data(line), "") << line;
        EXPECT_EQ(label(line), "") << line;
    }
    left(1);  // no table yet: a key does nothing
    // Page 1 is the menu. Had the key been served, its first line would have led to page 2.
    EXPECT_EQ(state::mcdu_page, 1);
    // The first frame builds at once; only later builds wait for the 0.2 s.
    frames(1);
    EXPECT_EQ(label(1), "     MCDU MENU");
    EXPECT_EQ(data(1), "< FMGC");
    EXPECT_EQ(data(2), "< AIDS");
    EXPECT_EQ(data(3), "< CONFIG");
    EXPECT_EQ(colour(1), kGreen);
    // -1 marks a row that stands for no waypoint.
    EXPECT_EQ(state::mcdu_row_waypoint[0], -1);
    EXPECT_EQ(state::mcdu_row_waypoint[5], -1);
}

TEST_F(McduTest, AKeyWithoutFunctionShowsInopForOneSecondOfSimulatorTime) {
    frames(1);
    right(3);
    // Page 0 is INOP. The key switches to it at once, but its text appears, and its second starts,
    // with the next draw.
    EXPECT_EQ(state::mcdu_page, 0);
    frames(1);
    EXPECT_EQ(data(1), "  INOP");
    // Time standing: INOP stays, and nothing is built.
    for (int i = 0; i < 40; ++i) {
        service("MCDU", panel::kPreUpdate);
        service("MCDU", panel::kPreDraw);
    }
    EXPECT_EQ(data(1), "  INOP");
    // With the frame that drew INOP as the start, 15 frames are 0.9375 s and the sixteenth makes
    // exactly 1 s, which is enough.
    frames(15);  // 0.94 s since INOP was first drawn
    EXPECT_EQ(state::mcdu_page, 0);
    frames(1);
    EXPECT_EQ(state::mcdu_page, 1);
    EXPECT_EQ(data(1), "< FMGC");
}

TEST_F(McduTest, APageKeyOnInopEndsItAtOnceAndTheNextInopReturnsThere) {
    frames(1);
    // INOP is entered from the menu here, so a stale return page would show as 1 at the end.
    right(2);
    frames(1);
    press(Key::data);
    frames(1);
    EXPECT_EQ(state::mcdu_page, 6);
    EXPECT_EQ(data(1), "< AIRPORTS");
    left(1);  // DATA INDEX has no line functions
    // 19 frames: the first draws INOP and the other 18 cover 1.125 s, enough to come back to DATA
    // INDEX.
    seconds(1.2);
    EXPECT_EQ(state::mcdu_page, 6);
}

TEST_F(McduTest, PagesAreBuiltOnlyAsSimulatorTimeAdvances) {
    frames(1);  // the first build 0.25 s from here
    press(Key::prog);
    // Changing pages does not build the new one, so its lines are empty until the cycle is due.
    right(6);  // WIND
    var(var::wind_direction) = 90;
    var(var::wind_speed) = 20;
    var(var::heading) = 90;
    frames(1);
    EXPECT_EQ(data(1), "");  // shown as last built: never yet
    // Draws without time passing must not count towards the cycle.
    for (int i = 0; i < 20; ++i) service("MCDU", panel::kPreDraw);
    EXPECT_EQ(data(1), "");
    // Three frames are 0.1875 s, still short of 0.2; the fourth reaches 0.25 and builds.
    frames(2);
    EXPECT_EQ(data(1), "");
    frames(1);
    EXPECT_EQ(data(1), std::string(" 090") + kDeg + "      20 KTS");
    // Wind from straight ahead: all 20 kt are headwind, shown with a plus sign, and the crosswind
    // line reads 0.
    EXPECT_EQ(data(2), " +20 KTS");
    EXPECT_EQ(data(3), "  0 KTS");
    EXPECT_EQ(data(6), "< BACK");
    EXPECT_EQ(colour(6), kWhite);
    var(var::wind_direction) = 0;  // from the left at 20 kt: a pure crosswind
    build();
    EXPECT_EQ(data(2), " +0 KTS");
    EXPECT_EQ(data(3), "  20 KTS");
    left(6);
    EXPECT_EQ(state::mcdu_page, 5);
}

// A simulator time that is not a number builds nothing; once it is a time again the build cycle
// and INOP's second run from there instead of stalling.
TEST_F(McduTest, ATimeThatIsNotANumberBuildsNothingAndStallsNoTimer) {
    frames(1);
    press(Key::prog);
    right(6);  // WIND
    var(var::wind_direction) = 90;
    var(var::wind_speed) = 20;
    var(var::heading) = 90;
    build();
    EXPECT_EQ(data(2), " +20 KTS");
    // The new wind is the probe: as long as +20 is shown, no build has taken place.
    var(var::wind_speed) = 30;
    set_time(std::numeric_limits<double>::quiet_NaN());
    for (int i = 0; i < 8; ++i) {
        service("MCDU", panel::kPreUpdate);
        service("MCDU", panel::kPreDraw);
    }
    EXPECT_EQ(data(2), " +20 KTS");
    // The first of the five frames restarts the cycle at a valid time, and the build falls 0.25 s
    // later within the other four.
    frames(5);  // time again: a build 0.2 s after its first value
    EXPECT_EQ(data(2), " +30 KTS");

    right(1);  // WIND's R1 has no function
    frames(1);
    EXPECT_EQ(state::mcdu_page, 0);
    set_time(std::numeric_limits<double>::quiet_NaN());
    service("MCDU", panel::kPreDraw);
    EXPECT_EQ(state::mcdu_page, 0);
    // 18 frames: the first gives INOP a new start time and the next 17 cover 1.0625 s, after which
    // it returns to WIND, page 3.
    seconds(1.1);
    EXPECT_EQ(state::mcdu_page, 3);
}

TEST_F(McduTest, PageKeys) {
    frames(1);
    struct Case {
        int32_t from;
        Key key;
        int32_t to;
    };
    // PROG and STATUS, pages 5 and 11, form a pair for the previous and next page keys, which stop
    // at its ends. On pages without further pages or rows, these keys and the arrows change
    // nothing.
    const Case cases[] = {
        {1, Key::prog, 5},      {1, Key::init, 2},      {1, Key::flight_plan, 4}, {1, Key::data, 6},
        {4, Key::menu, 1},      {5, Key::next_page, 11}, {11, Key::prev_page, 5}, {11, Key::next_page, 11},
        {5, Key::prev_page, 5}, {1, Key::next_page, 1},  {2, Key::up, 2},         {1, Key::down, 1},
    };
    for (const Case& c : cases) {
        // Sets the page directly, so that each case is independent of the one before it.
        shared(state::mcdu_page) = c.from;
        press(c.key);
        EXPECT_EQ(state::mcdu_page, c.to) << c.from << " key " << static_cast<int>(c.key);
    }
    // MCDU MENU's own keys.
    shared(state::mcdu_page) = 1;
    // The three lines lead to INIT, AIDS and NAVAID DISPLAY.
    left(1);
    EXPECT_EQ(state::mcdu_page, 2);
    shared(state::mcdu_page) = 1;
    left(2);
    EXPECT_EQ(state::mcdu_page, 8);
    shared(state::mcdu_page) = 1;
    left(3);
    EXPECT_EQ(state::mcdu_page, 7);
}

// ---- F-PLN ---------------------------------------------------------------------------------------

TEST_F(McduTest, FlightPlanOfSevenWaypointsOnTwoSubPages) {
    plan_of(7);
    frames(1);
    press(Key::flight_plan);
    build();
    // The first label line holds the sub-page and the headings. A leg's course and length stand in
    // the label between its two waypoints, so label 2 belongs to WP0 to WP1.
    EXPECT_EQ(label(1), "  1/2                   ALT");
    EXPECT_EQ(data(1), "<   WP0      SEL >");
    EXPECT_EQ(data(6), "<   WP5      SEL >");
    EXPECT_EQ(label(2), std::string("  090") + kDeg + "       10.0 NM");
    EXPECT_EQ(label(6), std::string("  090") + kDeg + "       10.0 NM");  // five leg lines
    press(Key::next_page);
    build();
    EXPECT_EQ(label(1), "  2/2                   ALT");
    // The second sub-page repeats the last waypoint of the first, which keeps the leg from WP5 to
    // WP6 between its two ends.
    EXPECT_EQ(data(1), "<   WP5      SEL >");
    EXPECT_EQ(data(2), "<   WP6      SEL >");
    EXPECT_EQ(label(2), std::string("  090") + kDeg + "       10.0 NM");
    // The total takes the label line after the last waypoint.
    EXPECT_EQ(label(3), "  TOTAL      60.0 NM");
    for (int line = 3; line <= 6; ++line) EXPECT_EQ(data(line), "") << line;
    for (int line = 4; line <= 6; ++line) EXPECT_EQ(label(line), "") << line;
    // The rows map to positions in the whole plan, not in the sub-page, and rows past its end to
    // -1.
    EXPECT_EQ(state::mcdu_row_waypoint[0], 5);
    EXPECT_EQ(state::mcdu_row_waypoint[1], 6);
    EXPECT_EQ(state::mcdu_row_waypoint[2], -1);
}

TEST_F(McduTest, FlightPlanOfSixWaypointsHasItsTotalOnTheSecondSubPage) {
    plan_of(6);
    frames(1);
    press(Key::flight_plan);
    build();
    // Six waypoints fill the six rows and leave no label line for the total, so a second sub-page
    // is needed for it.
    EXPECT_EQ(label(1), "  1/2                   ALT");
    EXPECT_EQ(data(6), "<   WP5      SEL >");
    EXPECT_EQ(label(6), std::string("  090") + kDeg + "       10.0 NM");
    press(Key::next_page);
    build();
    EXPECT_EQ(data(1), "<   WP5      SEL >");
    EXPECT_EQ(label(2), "  TOTAL      50.0 NM");
    EXPECT_EQ(data(2), "");
}

TEST_F(McduTest, NextPagePressedTooOftenStepsBackOneSubPagePerBuild) {
    plan_of(3);
    frames(1);
    press(Key::flight_plan);
    build();
    // The key does not check how many sub-pages there are; the builds have to bring the number
    // back.
    for (int i = 0; i < 5; ++i) press(Key::next_page);
    EXPECT_EQ(state::mcdu_list_page, 5);
    // A probe: as long as 090 is shown, a build has only stepped the sub-page back and left the
    // lines as they were.
    shared(state::flight_plan)[0].leg_course_deg = 123;  // would show at the next real build
    for (int expected = 4; expected >= 0; --expected) {
        build();
        EXPECT_EQ(state::mcdu_list_page, expected);
        EXPECT_EQ(label(2), std::string("  090") + kDeg + "       10.0 NM");
    }
    // Five builds were used up in going from 5 to 0. The sixth finds a valid sub-page and writes
    // the lines anew.
    build();
    EXPECT_EQ(label(2), std::string("  123") + kDeg + "       10.0 NM");
    EXPECT_EQ(label(1), "  1/1                   ALT");
}

TEST_F(McduTest, RowSelectionWithTheRightKeysAndTheArrows) {
    plan_of(7);
    frames(1);
    press(Key::flight_plan);
    press(Key::up);  // nothing selected: nothing happens
    EXPECT_EQ(state::mcdu_selection, -1);
    // With nothing selected the down arrow starts at the first row, while the up arrow has no
    // effect.
    press(Key::down);
    EXPECT_EQ(state::mcdu_selection, 0);
    right(2);
    // The selection counts rows from 0, so the second right key gives 1.
    EXPECT_EQ(state::mcdu_selection, 1);
    build();
    EXPECT_EQ(data(2), "<   WP1*     SEL >");
    EXPECT_EQ(colour(2), kBlue);
    EXPECT_EQ(colour(1), kGreen);
    // Tells which waypoint of the plan is selected. On the first sub-page row and waypoint number
    // are the same.
    EXPECT_EQ(state::fpln_selected_waypoint, 1);
    right(2);  // the same key again clears it
    EXPECT_EQ(state::mcdu_selection, -1);
    right(6);
    // From the last row the down arrow has nowhere to go, so three presses leave the selection at
    // 5.
    for (int i = 0; i < 3; ++i) press(Key::down);
    EXPECT_EQ(state::mcdu_selection, 5);
    press(Key::up);
    EXPECT_EQ(state::mcdu_selection, 4);
    build();
    press(Key::next_page);  // another sub-page clears the selection
    build();
    EXPECT_EQ(state::mcdu_selection, -1);
    // Clearing the row selection leaves the last selected waypoint as it was.
    EXPECT_EQ(state::fpln_selected_waypoint, 4);
}

TEST_F(McduTest, WaypointInfoOpensTheAirportOrTheNavaidPage) {
    plan_of(4);
    frames(1);
    press(Key::flight_plan);
    build();
    // Selects a row first, to show that opening an info page drops the selection.
    right(3);
    left(1);  // departure
    // Page 10 is AIRPORT INFO and page 9 NAVAID INFO. The first and the last waypoint of the plan
    // open the airport page, those between them the navaid page.
    EXPECT_EQ(state::mcdu_page, 10);
    EXPECT_EQ(state::mcdu_info_waypoint, 0);
    EXPECT_EQ(state::mcdu_selection, -1);
    press(Key::flight_plan);
    build();
    left(2);
    EXPECT_EQ(state::mcdu_page, 9);
    build();
    EXPECT_EQ(label(1), "  NAVAID INFO");
    EXPECT_EQ(data(1), " WP1");
    press(Key::flight_plan);
    build();
    left(4);  // destination
    EXPECT_EQ(state::mcdu_page, 10);
    EXPECT_EQ(state::mcdu_info_waypoint, 3);
    press(Key::flight_plan);
    build();
    left(5);  // an empty row
    // A row without a waypoint is ignored here; the page does not change to INOP.
    EXPECT_EQ(state::mcdu_page, 4);
    plan_of(2);
    build();
    left(2);  // with two waypoints the second is the destination
    EXPECT_EQ(state::mcdu_page, 10);
}

TEST_F(McduTest, NoFlightPlanInRedAndLongIdentsBoundedToTheLine) {
    frames(1);
    press(Key::flight_plan);
    build();
    EXPECT_EQ(data(1), "NO FLT PLAN");
    EXPECT_EQ(colour(1), kRed);
    press(Key::prog);
    build();
    EXPECT_EQ(data(1), "NO FLT PLAN");
    // Idents of 15 and 16 characters: the first still fits with its terminating zero, the second
    // fills the field without one.
    plan({{"ABCDEFGHIJKLMNO", 47, 8, 5, 10}, {"PQRSTUVWXYZABCDE", 47, 8.1, 5, 0}});
    press(Key::flight_plan);
    build();
    EXPECT_EQ(colour(1), kGreen);
    // 19 characters kept of each data line; the element shows its 18.
    EXPECT_EQ(data(1), "<ABCDEFGHIJKLMNO  ");
    EXPECT_EQ(data(2), "<PQRSTUVWXYZABCD  ");  // an unterminated ident: its 15 first
    press(Key::init);
    build();
    EXPECT_EQ(data(1), "ABCDEFGHIJKLMNO/PQ");  // no blanks left before them, cut at the line's end
}

// ---- PROG -----------------------------------------------------------------------------------------

class McduProgress : public McduTest {
  protected:
    void SetUp() override {
        McduTest::SetUp();
        // The legs of 20, 30, 40, 50 and 60 NM add up to the 200 in the last entry, which is a
        // total and must not be counted as a leg.
        plan({{"DEP", 47.0, 8.0, 20.0, 90},
              {"ALPHA", 47.0, 8.4, 30.0, 90},
              {"BRAVO", 47.0, 9.0, 40.0, 90},
              {"CHARL", 47.0, 9.8, 50.0, 90},
              {"DELTA", 47.0, 10.8, 60.0, 90},
              {"ARR", 47.0, 12.0, 200.0, 0}});
        // ALPHA is the active waypoint, so DEP is the last one passed and the remaining distance
        // starts with the 10 NM to ALPHA.
        text_var(var::gps_waypoint_ident) = "ALPHA";
        var(var::gps_waypoint_distance) = 18520.0;  // 10 NM
        // Knots to metres per second and then to feet per second, the unit in which the variable
        // is read.
        var(var::ground_velocity_along) = 290.0 * 1852.0 / 3600.0 * 3.2808;  // 290 kt
        shared(state::active_waypoint_eta_minutes) = 14 * 60 + 2;
        shared(state::time_of_day_minutes) = 14 * 60;
        frames(1);
        press(Key::prog);
        build();
    }
};

TEST_F(McduProgress, LastToNextAndDestinationWithDistancesAndEtas) {
    EXPECT_EQ(label(1), "  LAST                   1/2");
    EXPECT_EQ(data(1), "<   DEP");
    // The active waypoint takes the simulator's own arrival time; the rows after it add flying
    // time to that.
    EXPECT_EQ(data(2), "< ALPHA      14:02");
    EXPECT_EQ(label(2), "  TO              10.0 NM");
    // The legs beyond the active waypoint at 290 kt: 30 NM is 6.2 minutes, 70 NM 14.5.
    EXPECT_EQ(data(3), "< BRAVO      14:08");
    EXPECT_EQ(label(3), "  NEXT            40.0 NM");
    // Minutes are cut: 14:02 is 842, and 842 + 14.5 = 856.5 gives 856, which is 14:16.
    EXPECT_EQ(data(4), "< CHARL      14:16");
    EXPECT_EQ(label(4), "  NEXT            80.0 NM");
    EXPECT_EQ(label(5), "------------------------------");
    EXPECT_EQ(data(5), "<   ARR      14:39");  // 180 NM beyond ALPHA: 37.2 minutes
    // 10 NM to ALPHA and the legs of 30, 40, 50 and 60.
    EXPECT_EQ(label(6), "  DESTINATION    190.0 NM");
    EXPECT_EQ(data(6), "< DIRECT    WIND >");
    // The fifth row is always the destination, entry 5 here, so DELTA has no row. The sixth row
    // holds page keys and no waypoint.
    const int32_t rows[6] = {0, 1, 2, 3, 5, -1};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(state::mcdu_row_waypoint[r], rows[r]) << r;
    left(3);
    EXPECT_EQ(state::mcdu_page, 9);
    EXPECT_EQ(state::mcdu_info_waypoint, 2);
}

TEST_F(McduProgress, NearTheEndTheRowsPastThePlanAreCleared) {
    // With the destination active it stands both in the row of the active waypoint and in the
    // destination row, with the same time because no leg lies between.
    text_var(var::gps_waypoint_ident) = "ARR";
    build();
    EXPECT_EQ(data(1), "< DELTA");
    EXPECT_EQ(data(2), "<   ARR      14:02");
    EXPECT_EQ(data(3), "");
    EXPECT_EQ(label(3), "");
    EXPECT_EQ(data(4), "");
    EXPECT_EQ(label(4), "");
    EXPECT_EQ(data(5), "<   ARR      14:02");
    EXPECT_EQ(label(6), "  DESTINATION     10.0 NM");
    // A cleared row has to lose its waypoint as well, or its key would open the info page of one
    // no longer shown.
    EXPECT_EQ(state::mcdu_row_waypoint[2], -1);
}

TEST_F(McduProgress, StandsWhileTheActiveWaypointIsTheFirstOrUnknown) {
    for (const char* active : {"DEP", "NOPE"}) {
        text_var(var::gps_waypoint_ident) = active;
        // A probe: the new time of 15:00 would show at once if the page were built again.
        shared(state::active_waypoint_eta_minutes) = 15 * 60;
        build();
        EXPECT_EQ(data(2), "< ALPHA      14:02") << active;
    }
}

TEST_F(McduProgress, SlowOrStoppedEveryEtaIsItsBaseTime) {
    // At about 2 kt the 30 NM to BRAVO would take over 15 hours. No flying time is added at such a
    // speed, so each row shows the arrival time of the active waypoint.
    var(var::ground_velocity_along) = 1.0 * 3.2808;  // 1 m/s
    build();
    EXPECT_EQ(data(3), "< BRAVO      14:02");
    EXPECT_EQ(data(5), "<   ARR      14:02");
}

TEST_F(McduProgress, DirectModeToTheDestinationAcrossMidnight) {
    use_settings_file();
    // The DIRECT key switches the mode over and stores it, both in the shared state and in the
    // settings file.
    left(6);
    EXPECT_EQ(state::direct_mode, 1);
    EXPECT_EQ(setting("DirectMode"), 1);
    // Same longitude, 147 minutes of latitude further south, so the great-circle distance is 147
    // NM.
    aircraft_at(47.0 - 147.0 / 60.0, 12.0);  // 147 NM south of ARR: 30.4 minutes
    shared(state::time_of_day_minutes) = 1439;
    build();
    for (int line = 1; line <= 4; ++line) EXPECT_EQ(data(line), "") << line;
    EXPECT_EQ(label(1), "                         1/2  ");
    // 1469 minutes less a day of 1440 leaves 29.
    EXPECT_EQ(data(5), "<   ARR      00:29");  // 1439 + 30 minutes
    EXPECT_EQ(label(6), "  DESTINATION    147.0 NM");
    // Only the destination row keeps its waypoint in this mode.
    EXPECT_EQ(state::mcdu_row_waypoint[4], 5);
    EXPECT_EQ(state::mcdu_row_waypoint[0], -1);
    left(6);
    EXPECT_EQ(state::direct_mode, 0);
    EXPECT_EQ(setting("DirectMode"), 0);
}

// ---- INIT and STATUS --------------------------------------------------------------------------------

TEST_F(McduTest, InitShowsTheRouteEndsThePositionAndTheCruiseLevel) {
    use_settings_file();
    frames(1);
    press(Key::init);
    // The autopilot's altitude is offered as the cruise level, in hundreds of feet: 35000 reads
    // 350.
    var(var::ap_altitude) = 35000;
    aircraft_at(-33.946, -118.4);
    build();
    EXPECT_EQ(data(1), "         ----/----");
    EXPECT_EQ(data(2), "--- ---        ---");
    EXPECT_EQ(data(3), "");  // no FSUIPC: no flight number
    EXPECT_EQ(data(4), "S33.9460  W118.400");  // 19 characters, the element shows 18
    EXPECT_EQ(data(5), "50");
    EXPECT_EQ(data(6), "350");
    EXPECT_EQ(colour(6), kGreen);
    EXPECT_EQ(label(6), " CRZ FL");
    // The key stores the altitude offered at this moment, as a status and a value.
    left(6);
    EXPECT_EQ(state::cruise_alt_status, 1);
    EXPECT_EQ(state::cruise_alt_value, 35000);
    EXPECT_EQ(setting("CruiseAltStatus"), 1);
    EXPECT_EQ(setting("CruiseAltValue"), 35000);
    // A later change of the autopilot's altitude must not alter the stored level. The star and the
    // blue colour mark it as stored.
    var(var::ap_altitude) = 12000;
    plan_of(3);
    build();
    EXPECT_EQ(data(6), "350*");
    EXPECT_EQ(colour(6), kBlue);
    EXPECT_EQ(data(1), "          WP0/ WP2");
    press(Key::prog);
    press(Key::next_page);
    build();
    EXPECT_EQ(label(1), "  STATUS                 2/2");
    EXPECT_EQ(data(1), "    GROUND");
    // OK now stands for the loaded plan, and in the next line for the stored cruise altitude.
    EXPECT_EQ(data(2), "OK");
    EXPECT_EQ(data(3), "OK           FL350");
    press(Key::init);
    // Pressed again, the key takes the stored level back and sets the value to 0.
    left(6);
    EXPECT_EQ(state::cruise_alt_status, 0);
    EXPECT_EQ(state::cruise_alt_value, 0);
    EXPECT_EQ(setting("CruiseAltValue"), 0);
}

// FROM/TO as the screen shows it (18 characters): idents longer than four letters take blanks
// from the front instead of losing the destination's last letters.
TEST_F(McduTest, InitRouteEndsStayWholeOnTheScreen) {
    struct Case {
        const char *from, *to, *shown;
    };
    // Each expected text is 18 characters long with the destination at the right edge: 9 blanks
    // and 4 + 1 + 4, or 7 blanks and 5 + 1 + 5.
    const Case cases[] = {
        {"ZZAA", "ZZBB", "         ZZAA/ZZBB"},
        {"ZZA", "ZZBB", "          ZZA/ZZBB"},
        {"ZZAAX", "ZZAA", "        ZZAAX/ZZAA"},
        {"ZZAAX", "ZZBBX", "       ZZAAX/ZZBBX"},
    };
    frames(1);
    press(Key::init);
    for (const Case& c : cases) {
        plan({{c.from, 47.0, 8.0, 10.0, 90}, {c.to, 47.0, 8.2, 10.0, 0}});
        build();
        EXPECT_EQ(data(1), c.shown) << c.from << "/" << c.to;
    }
}

TEST_F(McduTest, StatusByFlightPhase) {
    frames(1);
    shared(state::mcdu_page) = 11;
    struct Case {
        int32_t phase, cruise_status, cruise_value, plan;
        double speed;
        const char *line1, *label2, *line2, *label3, *line3;
        uint32_t colour2, colour3;
    };
    // Speeds are cut to whole knots, 250.7 to 250. Red marks what is missing, and in descent the
    // third line is blank, which also proves that the text of the cruise row before it is cleared.
    const Case cases[] = {
        {0, 0, 0, 0, 0, "    GROUND", "  FLT PLAN", "NOT LOADED", "  CRZ ALT", "NOT DEFINED", kRed, kRed},
        {1, 1, 31000, 1, 250.7, "    CLIMB", "  TARGET SPD", " 250 KTS", "  TARGET ALT", " FL310", kGreen, kGreen},
        {1, 0, 0, 1, 250.7, "    CLIMB", "  TARGET SPD", " 250 KTS", "  TARGET ALT", " NOT DEFINED", kGreen, kRed},
        {2, 1, 37000, 1, 271.9, "    CRUISE", "  CRZ SPD", "271 KTS", "  CRZ ALT", "FL370", kGreen, kGreen},
        {3, 1, 37000, 1, 300, "    DESCENT", "  TARGET SPD", " 300 KTS", "", "", kGreen, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line1);
        // Speed and phase come from the autoflight state, the cruise level from the INIT page's
        // values. All of them are set for each row, so nothing carries over.
        shared(state::autoflight).flight_phase = c.phase;
        shared(state::autoflight).managed_speed_target = c.speed;
        shared(state::cruise_alt_status) = c.cruise_status;
        shared(state::cruise_alt_value) = c.cruise_value;
        shared(state::flight_plan_valid) = c.plan;
        build();
        EXPECT_EQ(data(1), c.line1);
        EXPECT_EQ(label(2), c.label2);
        EXPECT_EQ(data(2), c.line2);
        EXPECT_EQ(label(3), c.label3);
        EXPECT_EQ(data(3), c.line3);
        EXPECT_EQ(colour(2), c.colour2);
        EXPECT_EQ(colour(3), c.colour3);
    }
    // Cruise at Mach 0.80: the managed speed is the IAS of M.80 (IAS 280 kt at M.78 now).
    shared(state::autoflight).flight_phase = 2;
    var(var::indicated_airspeed) = 280;
    // The variable counts 65536 for Mach 3.2.
    var(var::mach) = 0.78 * 65536.0 / 3.2;
    // At constant altitude the Mach number is taken as proportional to the indicated speed: 280 x
    // 0.80 / 0.78 = 287.2 kt is recognised as Mach 0.80.
    shared(state::autoflight).managed_speed_target = 280 * 0.80 / 0.78;
    build();
    EXPECT_EQ(data(2), "M0.80");
    shared(state::autoflight).flight_phase = 7;  // no such phase: the page stands
    build();
    EXPECT_EQ(data(1), "    CRUISE");
}

// ---- menu, NAVAID DISPLAY and AIDS ----------------------------------------------------------------

TEST_F(McduTest, NavaidDisplayAndAidsSwitchesAreStored) {
    use_settings_file();
    frames(1);
    left(3);  // < CONFIG
    build();
    EXPECT_EQ(label(1), "  NAVAID DISPLAY");
    // A star and the blue colour mark a switch that is on; both start that way.
    EXPECT_EQ(data(1), "< NAME*");
    EXPECT_EQ(colour(1), kBlue);
    EXPECT_EQ(data(2), "< FREQUENCY*");
    left(1);
    left(2);
    build();
    EXPECT_EQ(data(1), "< NAME");
    EXPECT_EQ(colour(1), kGreen);
    EXPECT_EQ(data(2), "< FREQUENCY");
    EXPECT_EQ(state::navaid_names_on, 0);
    // The file is checked besides the shared state, because each press has to store the new value
    // at once.
    EXPECT_EQ(setting("NavaidNames"), 0);
    EXPECT_EQ(setting("NavaidFreqs"), 0);
    press(Key::menu);
    left(2);  // < AIDS
    build();
    EXPECT_EQ(data(1), "< AUTO TUNE");
    left(1);
    build();
    EXPECT_EQ(data(1), "< AUTO TUNE*");
    EXPECT_EQ(colour(1), kBlue);
    EXPECT_EQ(state::auto_tune, 1);
    EXPECT_EQ(setting("AutoTune"), 1);
    right(1);
    // The AIDS page gives its right key no function, so the press ends on INOP.
    EXPECT_EQ(state::mcdu_page, 0);
}

// ---- AIRPORT INFO and the auto-tune step --------------------------------------------------------------

// ZZAA with three runway lines (six ends) and an ILS on 10L and on 28L; ZZBB with one runway
// whose heading is 2 degrees true.
class McduAirport : public McduTest {
  protected:
    void SetUp() override {
        McduTest::SetUp();
        using navdb_test::apt_line;
        using navdb_test::index_line;
        using navdb_test::vor_line;
        const std::string n = std::string("N47") + kDeg + "27'00.00'", e = std::string("E008") + kDeg + "33'00.00'";
        // The records are kept as text lines and written to disk below, so the tests go through
        // the real reading of the files.
        navdb_test::Files f;
        f.apt = {apt_line("ZZAA", "Zeta Alpha Intl", "10L/28R", "100/280", n, e, 1400, 11000, "118.72 "),
                 apt_line("ZZAA", "Zeta Alpha Intl", "10R/28L", "100/280", n, e, 1400, 8000, "118.72 "),
                 apt_line("ZZAA", "Zeta Alpha Intl", "16/34", "160/340", n, e, 1400, 6000, "118.72 "),
                 apt_line("ZZBB", "Zeta Bravo", "02/20", "2/182", n, e, 300, 5000, "000.00 "),
                 apt_line("ZZCC", "Zeta Charlie", "09/27", "90/270", n, e, 900, 7000, "121.875")};
        // Frequencies padded to the widest, a three-decimal one.
        f.vor = {vor_line("IZAA", "ZZAA 10L ILS", "ILS", "110.35 ", 100), vor_line("IZAB", "ZZAA 28L ILS", "ILS", "109.90 ", 280),
                 vor_line("ZAV", "Zeta VOR", "VOR", "113.60 ", 0), vor_line("IZCC", "ZZCC 09 ILS", "ILS", "108.125", 90)};
        f.idx = {index_line(8.50, 47.40, "VOR0"), index_line(8.55, 47.45, "APT0"), index_line(8.56, 47.46, "VOR1"),
                 index_line(8.57, 47.45, "VOR3"), index_line(8.60, 47.50, "VOR2")};
        // A database with a file of no data lines is unavailable, and its ILS search finds nothing.
        f.ndb = {"ZA   ; ZETA NDB            ; 396 "};
        f.fix = {"ZFIX ; ZFIX"};
        navdb_test::write_database(folder_ / "NavData", f);
        use_settings_file();
        // The database is opened by the draw service of the NavData gauge, so its files have to
        // exist by then.
        service("NavData", panel::kPreDraw);
        ASSERT_NE(navdata::database(), nullptr);
        // ZZBB is the departure and ZZAA the destination, with a waypoint between them that is not
        // an airport.
        plan({{"ZZBB", 47.0, 8.0, 30.0, 90}, {"MID", 47.2, 8.3, 20.0, 80}, {"ZZAA", 47.45, 8.55, 50.0, 0}});
        var(var::magnetic_variation) = 2.0;
        frames(1);
        // Leaves F-PLN built, so a test can open an airport straight away with a line key.
        press(Key::flight_plan);
        build();
    }
    // The first label line: the airport's name padded to 24 characters, then the sub-page.
    static std::string header(const char* page) { return "  Zeta" + std::string(19, ' ') + page; }
    // L3 of F-PLN: the destination on AIRPORT INFO.
    void destination() {
        // The line key finds its waypoint in the rows of the last build, so F-PLN has to be built
        // before the press. The second build fills the airport page.
        press(Key::flight_plan);
        build();
        left(3);
        build();
    }
};

TEST_F(McduAirport, RunwaysAndIlsOfTheDestinationOnTwoSubPages) {
    destination();
    // Each runway line gives two ends, one for each direction.
    EXPECT_EQ(state::airport_runway_count, 6);
    EXPECT_EQ(label(1), header("1/2"));
    EXPECT_EQ(data(1), " ZZAA");
    // The file's 118.72 is shown as 118.725, the channel with its third decimal.
    EXPECT_EQ(label(2), "  ATIS 118.725 - ELEV 1400 FT");
    EXPECT_EQ(data(2), "< RWY 10L     IZAA");
    // The magnetic heading comes first and the true one in brackets: 100 less a variation of 2 is
    // 098. The text stands in the label below its runway, with the ILS frequency last.
    EXPECT_EQ(label(3), std::string(" 098") + kDeg + "(100" + kDeg + ")  11000FT  110.35");
    // The ILS belongs to a single end, so 28R stays without one although 10L on the same runway
    // has it.
    EXPECT_EQ(data(3), "< RWY 28R     ");
    EXPECT_EQ(label(4), std::string(" 278") + kDeg + "(280" + kDeg + ")  11000FT  ");
    EXPECT_EQ(data(5), "< RWY 28L     IZAB");
    press(Key::next_page);
    build();
    EXPECT_EQ(label(1), header("2/2"));
    // The third runway line comes on the second sub-page; unlike in F-PLN, no entry is repeated
    // from the first.
    EXPECT_EQ(data(2), "< RWY 16      ");
    EXPECT_EQ(data(3), "< RWY 34      ");
    EXPECT_EQ(label(3), std::string(" 158") + kDeg + "(160" + kDeg + ")  6000FT   ");
    EXPECT_EQ(label(4), std::string(" 338") + kDeg + "(340" + kDeg + ")  6000FT   ");
    EXPECT_EQ(data(4), "");
    EXPECT_EQ(data(5), "");
    EXPECT_EQ(label(5), "");
    EXPECT_EQ(label(6), "");
    left(4);  // an empty row: INOP
    EXPECT_EQ(state::mcdu_page, 0);
}

TEST_F(McduAirport, AtisFormsAndTheMagneticHeadingBroughtIntoTheCircle) {
    var(var::magnetic_variation) = 5.0;
    left(1);  // the departure, ZZBB
    build();
    // A frequency of 000.00 in the file means that there is none.
    EXPECT_EQ(label(2), "  ATIS - N/A - ELEV 300 FT");
    // 2 less a variation of 5 is -3, brought into the circle as 357.
    EXPECT_EQ(label(3), std::string(" 357") + kDeg + "(002" + kDeg + ")  5000FT   ");
    EXPECT_EQ(label(1), header("1/1"));
    // A three-decimal ATIS as the database's 25-kHz channels: shown as it stands.
    plan({{"ZZCC", 47.0, 8.0, 30.0, 90}, {"ZZAA", 47.45, 8.55, 30.0, 0}});
    press(Key::flight_plan);
    build();
    left(1);
    build();
    EXPECT_EQ(label(2), "  ATIS 121.875 - ELEV 900 FT");
}

TEST_F(McduAirport, NotFoundKeepsSearchingOnTheFirstLine) {
    plan({{"NOWHERE", 47.0, 8.0, 30.0, 90}, {"ZZAA", 47.45, 8.55, 30.0, 0}});
    press(Key::flight_plan);
    build();
    left(1);
    build();
    EXPECT_EQ(data(1), " SEARCHING");
    // The first line goes on reading SEARCHING while the second gives the result, and the count of
    // 0 leaves the line keys without a runway.
    EXPECT_EQ(data(2), "NOT FOUND");
    EXPECT_EQ(state::airport_runway_count, 0);
    left(2);
    EXPECT_EQ(state::mcdu_page, 0);
}

TEST_F(McduAirport, ChoosingARunwayHighlightsItAndNextPageClearsTheSelectionOnly) {
    destination();
    left(3);  // the second runway end of the sub-page
    // The selection is the screen row counted from 0, and row 0 is the airport itself.
    EXPECT_EQ(state::mcdu_selection, 2);
    build();
    EXPECT_EQ(data(3), "< RWY 28R*    ");
    EXPECT_EQ(colour(3), kBlue);
    EXPECT_EQ(colour(2), kGreen);
    left(4);  // 10R: the highlight moves at once
    build();
    EXPECT_EQ(data(4), "< RWY 10R*    ");
    // Only one end is highlighted at a time, so the star has left 28R.
    EXPECT_EQ(data(3), "< RWY 28R     ");
    press(Key::next_page);
    build();
    // The row selection goes with the sub-page, but the chosen runway is kept apart from it and
    // shows again on return.
    EXPECT_EQ(state::mcdu_selection, -1);
    press(Key::prev_page);
    build();
    EXPECT_EQ(data(4), "< RWY 10R*    ");  // entry 3 still remembered
    // Shown for another airport, the same entry number stays highlighted.
    press(Key::flight_plan);
    build();
    // Opens ZZBB, whose two ends do not reach the remembered entry, so its first row has no star.
    left(1);
    build();
    EXPECT_EQ(state::airport_runway_count, 2);
    EXPECT_EQ(data(2).find('*'), std::string::npos);
}

TEST_F(McduAirport, AutoTuneWithinFortyMilesOfTheDestination) {
    shared(state::auto_tune) = 1;
    // The frequency is coded as decimal digits without the leading 1: 0x1030 is 110.30, which
    // differs from the ILS and so calls for tuning.
    var(var::nav1_active) = 0x1030;
    aircraft_at(47.45 - 39.9 / 60.0, 8.55);  // 39.9 NM south of the destination
    build();
    // In range and switched on is not enough: tuning also needs a chosen runway.
    EXPECT_TRUE(sim_.keys.empty());  // no runway chosen ever: nothing sent
    destination();
    left(2);  // 10L with its ILS 110.35, course 100 true, 098 magnetic
    build();
    // Frequency first, then course. More events may follow, since the pair is repeated until the
    // receiver answers.
    ASSERT_GE(sim_.keys.size(), 2u);
    EXPECT_EQ(sim_.keys[0], std::make_pair(key::nav1_active_set, 0x1035));
    EXPECT_EQ(sim_.keys[1], std::make_pair(key::vor1_course_set, 98));
    // Again at every step until the receiver reports it, from any page.
    press(Key::menu);
    sim_.keys.clear();
    build();
    EXPECT_EQ(sim_.keys.size(), 2u);
    // As soon as the receiver reports the wanted frequency neither event is sent any more, the
    // course included.
    var(var::nav1_active) = 0x1035;
    sim_.keys.clear();
    build();
    EXPECT_TRUE(sim_.keys.empty());
    // A runway end without ILS stops the tuning; so does the distance.
    var(var::nav1_active) = 0x1030;
    destination();
    left(3);
    build();
    // Clears what was sent up to the build after the choice; the next build has to stay silent.
    sim_.keys.clear();
    build();
    EXPECT_TRUE(sim_.keys.empty());
    // Back to the end with an ILS, so that the distance of 40.5 NM is the only reason left for
    // sending nothing.
    left(2);
    build();
    aircraft_at(47.45 - 40.5 / 60.0, 8.55);
    sim_.keys.clear();
    build();
    EXPECT_TRUE(sim_.keys.empty());
}

TEST_F(McduAirport, TheTuneCourseIsBroughtIntoTheCircle) {
    shared(state::auto_tune) = 1;
    var(var::magnetic_variation) = -90.0;  // 280 + 90 = 370: sent as 010
    // Right over the destination, so the distance cannot hold the tuning back.
    aircraft_at(47.45, 8.55);
    destination();
    left(5);  // 28L with its ILS on 280
    build();
    ASSERT_EQ(sim_.keys.size(), 2u);
    // 109.90 coded as 0990, again without the leading 1.
    EXPECT_EQ(sim_.keys[0], std::make_pair(key::nav1_active_set, 0x0990));
    EXPECT_EQ(sim_.keys[1], std::make_pair(key::vor1_course_set, 10));
}

TEST_F(McduAirport, OnlyATwoDecimalFrequencyIsTuned) {
    shared(state::auto_tune) = 1;
    aircraft_at(47.45, 8.55);
    // ZZCC becomes the destination at the aircraft's own position, which leaves the form of the
    // frequency as the only obstacle.
    plan({{"ZZAA", 47.45, 8.55, 30.0, 90}, {"ZZCC", 47.45, 8.55, 30.0, 0}});
    press(Key::flight_plan);
    build();
    left(2);
    build();
    left(2);  // runway 09 with its ILS on 108.125
    build();
    // The runway is chosen and its ILS shown in full, but 108.125 has one digit more than the
    // event's four hold, so nothing is tuned.
    EXPECT_EQ(data(2), "< RWY 09*     IZCC");
    EXPECT_EQ(label(3), std::string(" 088") + kDeg + "(090" + kDeg + ")  7000FT   108.125");
    EXPECT_TRUE(sim_.keys.empty());
}

TEST_F(McduAirport, NoWaypointChosenShowsNoIdent) {
    // Sets the page directly, because the normal way there would also choose a waypoint.
    shared(state::mcdu_page) = 9;  // NAVAID INFO without a waypoint info key pressed
    build();
    EXPECT_EQ(data(1), "");
    // The number can outlive the plan it was taken from, so the page has to check it against the
    // count before it reads the table.
    shared(state::mcdu_info_waypoint) = 7;  // beyond the plan of three
    build();
    EXPECT_EQ(data(1), "");
}

TEST_F(McduAirport, WithoutTheDatabaseOpenTheAirportIsNotFound) {
    // This service to the NavData gauge closes the database, and the airport page has to cope with
    // there being none.
    service("NavData", panel::kPostInstall);
    destination();
    EXPECT_EQ(data(2), "NOT FOUND");
}

}  // namespace
