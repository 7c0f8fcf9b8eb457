// Overhead panel decisions: the engine start sequence, the fuel pump and crossfeed pushbuttons,
// the pump lights and the ADIRS position window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "overhead/adirs_logic.h"
#include "overhead/engine_start_logic.h"
#include "overhead/fuel_logic.h"
#include "tests/unit/action_trace.h"

namespace {

using namespace orva;
using namespace orva::overhead;
using module_test::trace;

// Comparisons with NaN are false, so it shows which branch a threshold test falls into when there
// is no valid value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each call gets a fresh Actions, so the text holds just what that step asked for, in order. The
// panel is passed by reference and carries selector and sequence on to the next step.
std::string step(const EngineStartSim& s, EngineStartPanel& p) {
    Actions out;
    start_sequence_step(s, p, out);
    return trace(out);
}

// One panel and one set of engine values are carried through the whole test, so every step depends
// on those before it. The N2 limit is exclusive: 21.0 still cranks, while 21.5 and 21.01 count as
// lit.
TEST(EngineStartSequence, StartsEngineOneThenTwoAndReturnsToNorm) {
    EngineStartPanel p;
    Actions up;
    mode_selector_up(p, up);
    EXPECT_EQ(trace(up), "sound:click");
    EXPECT_EQ(p.selector, kModeIgnStart);
    EXPECT_EQ(p.sequence, kSequenceEngine1);

    // Engine 1 cranks: its starter on every call until N2 passes 21 %.
    EngineStartSim s;
    for (double n2 : {0.0, 10.0, 21.0}) {
        s.n2[0] = n2;
        EXPECT_EQ(step(s, p), "engine1_starter") << n2;
        EXPECT_EQ(step(s, p), "engine1_starter") << "every call, also within a frame";
    }
    // Lit: the sequence goes on to engine 2 at once, which cranks in the same call.
    s.n2[0] = 21.5;
    EXPECT_EQ(step(s, p), "engine_start_next engine2_starter");
    EXPECT_EQ(p.sequence, kSequenceEngine2);
    EXPECT_EQ(step(s, p), "engine2_starter") << "the next-engine event once";
    s.n2[1] = 21.01;
    EXPECT_EQ(step(s, p), "") << "engine 2 lit: silently back to NORM";
    EXPECT_EQ(p.sequence, kSequenceIdle);
    EXPECT_EQ(p.selector, kModeNorm);
    EXPECT_EQ(step(s, p), "") << "idle: nothing";
}

// N1 has its own limit, and this one is inclusive: 60.0 counts as running, 59.9 does not. With
// both engines at 60 one call runs through both stages, so neither starter is sent. The chime
// marks this ending; the one reached through N2 above is silent.
TEST(EngineStartSequence, EnginesAlreadyRunningEndItAtOnceWithTheChime) {
    EngineStartPanel p{kModeIgnStart, kSequenceEngine1};
    EngineStartSim s;
    s.n1[0] = 60.0;  // N1 alone counts, whatever N2 says
    s.n1[1] = 60.0;
    EXPECT_EQ(step(s, p), "engine_start_next sound:chime");
    EXPECT_EQ(p.sequence, kSequenceIdle);
    EXPECT_EQ(p.selector, kModeNorm);
    // 59.9 % N1 and 21 % N2 on engine 2: not yet.
    p = {kModeIgnStart, kSequenceEngine2};
    s.n1[1] = 59.9;
    s.n2[1] = 21.0;
    EXPECT_EQ(step(s, p), "engine2_starter");
}

TEST(EngineStartSelector, ClicksAtTheEndsAndDuringASequence) {
    struct Case {
        EngineStartPanel before;
        bool up;
        EngineStartPanel after;
        const char* actions;
    };
    // The click sound goes with a selector that really moves, so the rows where it stays put are
    // silent, even the one that starts a new sequence. Moving down leaves the sequence number as
    // it was.
    const Case cases[] = {
        {{kModeCrank, 0}, false, {kModeCrank, 0}, ""},                // down at CRANK: nothing, no sound
        {{kModeNorm, 0}, false, {kModeCrank, 0}, "sound:click"},
        {{kModeCrank, 0}, true, {kModeNorm, 0}, "sound:click"},       // CRANK has no effect of its own
        {{kModeIgnStart, 1}, true, {kModeIgnStart, 1}, ""},           // up while running: nothing
        {{kModeIgnStart, 2}, true, {kModeIgnStart, 2}, ""},
        {{kModeIgnStart, 0}, true, {kModeIgnStart, 1}, ""},           // idle at IGN START: a new sequence, silently
        {{kModeIgnStart, 1}, false, {kModeNorm, 1}, "sound:click"},   // turning away does not stop it
    };
    for (const Case& c : cases) {
        EngineStartPanel p = c.before;
        Actions out;
        if (c.up)
            mode_selector_up(p, out);
        else
            mode_selector_down(p, out);
        EXPECT_EQ(p.selector, c.after.selector) << c.before.selector << " " << c.up;
        EXPECT_EQ(p.sequence, c.after.sequence) << c.before.selector << " " << c.up;
        EXPECT_EQ(trace(out), c.actions) << c.before.selector << " " << c.up;
    }
}

// Only a value above zero counts as on. Minus 1 and NaN fail that comparison, so they show picture
// 0 and a press sends the on event.
TEST(EngineMasterSwitch, ToggleByValueAboveZeroAndPicture) {
    struct Case {
        int engine;
        double master;
        const char* actions;
        int32_t picture;
    };
    const Case cases[] = {
        {0, 0.0, "engine1_master_on sound:click", 0},  {0, 1.0, "engine1_master_off sound:click", 1},
        {0, 0.5, "engine1_master_off sound:click", 1}, {1, 2.0, "engine2_master_off sound:click", 1},
        {1, -1.0, "engine2_master_on sound:click", 0}, {1, kNaN, "engine2_master_on sound:click", 0},
    };
    for (const Case& c : cases) {
        Actions out;
        master_switch_press(c.engine, c.master, out);
        EXPECT_EQ(trace(out), c.actions) << c.engine << " " << c.master;
        EXPECT_EQ(master_switch_picture(c.master), c.picture) << c.master;
    }
}

// ---- fuel -------------------------------------------------------------------------------------
TEST(FuelPumps, PushbuttonsDriveTheTankSelector) {
    // The rows of one array are successive presses on the same pumps, so each result depends on
    // the rows above it. centre_after is the centre pumps' own state, which a press on a wing
    // button can change as well.
    struct Press {
        FuelTank tank;
        const char* actions;
        int32_t centre_after;
    };
    // From the initial state, all pumps on.
    const Press centre_twice[] = {
        {FuelTank::centre, "fuel_selector_set=16 sound:press", 0},
        {FuelTank::centre, "fuel_selector_set=1 sound:press", 1},
    };
    // Traced: left off leaves the right side (3), right off too leaves only the centre (6), left
    // on again gives the left side (2). With both wings on, the selector goes to 16 and not 1,
    // because the centre was taken off in the step before and has to be pressed on by itself.
    const Press wings_off_and_on[] = {
        {FuelTank::left, "fuel_selector_set=3 sound:press", 0},   // one wing off takes the centre off
        {FuelTank::right, "fuel_selector_set=6 sound:press", 1},  // both off: the centre feeds
        {FuelTank::left, "fuel_selector_set=2 sound:press", 0},
        {FuelTank::right, "fuel_selector_set=16 sound:press", 0},  // both on, centre still off
        {FuelTank::centre, "fuel_selector_set=1 sound:press", 1},
    };
    // Spans let arrays of two and five rows share one loop.
    for (const auto& presses : {std::span<const Press>(centre_twice), std::span<const Press>(wings_off_and_on)}) {
        // New pumps for each array, so both start with everything on.
        FuelPumps pumps;
        for (const Press& p : presses) {
            Actions out;
            pump_pushbutton(p.tank, pumps, out);
            EXPECT_EQ(trace(out), p.actions);
            EXPECT_EQ(pumps.centre, p.centre_after) << p.actions;
        }
    }
}

TEST(FuelPumps, CrossfeedOpensWithTheFeedingSideAndRestoresIt) {
    struct Case {
        int32_t selector;
        int32_t open;
        const char* actions;
    };
    // Opening acts only when a single side feeds: 2 becomes 14 and 3 becomes 15. With 1 or 16 both
    // wings feed, so the press gives just the sound. Closing always sends the toggle, and adds a
    // selector event only for a one-sided position.
    const Case cases[] = {
        {2, 0, "crossfeed_left_feeds fuel_selector_set=14 sound:press"},
        {3, 0, "crossfeed_right_feeds fuel_selector_set=15 sound:press"},
        {1, 0, "sound:press"},
        {16, 0, "sound:press"},
        {1, 1, "crossfeed_toggle sound:press"},
        {2, 1, "crossfeed_toggle fuel_selector_set=2 sound:press"},
        {3, 1, "crossfeed_toggle fuel_selector_set=3 sound:press"},
        // Closing what this pushbutton opened puts the selector back on the side that fed.
        {14, 1, "crossfeed_toggle fuel_selector_set=2 sound:press"},
        {15, 1, "crossfeed_toggle fuel_selector_set=3 sound:press"},
    };
    for (const Case& c : cases) {
        Actions out;
        crossfeed_pushbutton(c.selector, c.open, out);
        EXPECT_EQ(trace(out), c.actions) << c.selector << " " << c.open;
    }
}

TEST(FuelPumps, LightsShowOffWhereTheSelectorDoesNotFeedAndLowLevel) {
    struct Case {
        int32_t selector;
        int32_t left, centre, right;  // pictures at full tanks
    };
    // A tank's light shows OFF (1) unless the selector position feeds from it: 6 feeds from the
    // centre only, 14 from the left, 15 from the right. The last two rows are positions that feed
    // from no tank, so all three lights show OFF.
    const Case cases[] = {
        {1, 0, 0, 0},  {16, 0, 1, 0}, {2, 0, 1, 1},  {3, 1, 1, 0},  {6, 1, 0, 1},
        {14, 0, 1, 1}, {15, 1, 1, 0}, {0, 1, 1, 1},  {99, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pump_picture(FuelTank::left, c.selector, 1000), c.left) << c.selector;
        EXPECT_EQ(pump_picture(FuelTank::centre, c.selector, 1000), c.centre) << c.selector;
        EXPECT_EQ(pump_picture(FuelTank::right, c.selector, 1000), c.right) << c.selector;
    }
    // The limit is exclusive: 226.7 is low, 226.8 is not. LO adds 2 to the picture, so the empty
    // centre tank with selector 16 shows 1 + 2 = 3.
    EXPECT_EQ(pump_picture(FuelTank::left, 1, 226.7), 2) << "LO";
    EXPECT_EQ(pump_picture(FuelTank::left, 1, 226.8), 0);
    EXPECT_EQ(pump_picture(FuelTank::centre, 16, 0), 3) << "OFF and LO";
    EXPECT_EQ(pump_picture(FuelTank::right, 1, kNaN), 0) << "no quantity: no LO";
}

// ---- ADIRS ------------------------------------------------------------------------------------
TEST(AdirsWindow, PositionTextsFitTheWindow) {
    // Units per degree. The cases are written in degrees and multiplied by these to get the raw
    // values that the functions take.
    const double lat_unit = 40007000.0 / 360.0, lon_unit = 281474976710656.0 / 360.0;
    struct Case {
        bool latitude;
        double degrees;
        const char* text;
    };
    // Exactly zero reads S or W, since only positive values give N or E. Latitude stops at 90,
    // while longitude wraps: 190 - 360 = -170, shown as 170 W. From 100 degrees on one decimal is
    // dropped to keep the width, and this is decided after rounding: 99.999996 becomes 100.0000,
    // while 99.999994 stays 99.99999.
    const Case cases[] = {
        {true, 0.0, " 0.00000 S"},      {true, -33.5, "33.50000 S"},     {true, 47.0, "47.00000 N"},
        {true, 89.999999, "90.00000 N"}, {true, 95.0, "90.00000 N"},      {true, kNaN, " 0.00000 S"},
        {false, 0.0, " 0.00000 W"},     {false, 8.04, " 8.04000 E"},     {false, -99.999994, "99.99999 W"},
        {false, 99.999996, "100.0000 E"}, {false, -123.45, "123.4500 W"}, {false, 180.0, "180.0000 E"},
        {false, 190.0, "170.0000 W"},   {false, 1e300, " 0.00000 W"},
    };
    for (const Case& c : cases) {
        const PositionText t = c.latitude ? latitude_text(c.degrees * lat_unit) : longitude_text(c.degrees * lon_unit);
        EXPECT_STREQ(t.text, c.text) << c.degrees;
        // Seven digits, the point, a blank and the letter make 10 characters, the most the window
        // text may have.
        EXPECT_LE(std::strlen(t.text), 10u) << c.degrees;
    }
}

}  // namespace
