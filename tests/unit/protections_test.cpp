// Alpha-Floor decisions (alpha floor, bank angle protection, the stall thrust command, the smoke
// rule) and the thrust quadrant's lever rule.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "guidance/protections.h"
#include "guidance/thrust_levers.h"
#include "tests/unit/action_trace.h"

namespace {

using namespace orva;
using namespace orva::guidance;
using module_test::trace;

// Ordered comparisons with NaN are false, so an input without a usable number must end in no
// command, or in the off state.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// In flight, wings level, clean, fast: nothing holds.
ProtectionInputs cruising(double now = 100.0) {
    // Fields not set here keep the defaults of ProtectionInputs. A test then changes just the ones
    // its rule looks at.
    ProtectionInputs in;
    in.now = now;
    in.airspeed = 250;
    return in;
}

// Runs one update and returns its actions as text. The caller owns st, so repeated calls with the
// same st act as successive updates, while out starts empty and shows this update alone.
std::string update(const ProtectionInputs& in, ProtectionState& st) {
    Actions out;
    protections_step(in, st, out);
    return trace(out);
}

TEST(BankAngleProtection, AlertsPast33DegreesEitherWayAndRollsBackUnlessHeld) {
    struct Case {
        double bank;
        int32_t stick;
        const char* first;  // the first update in the condition
        const char* next;   // the ones after it
    };
    // Bank runs round the full circle: 326 is 34 degrees to the other side and 327 is exactly 33,
    // which does not alert yet. Far over, at 68 or 292 (360 - 68), a centring command follows the
    // roll command. A deflected stick of either sign, even -5, suppresses the roll command but not
    // that centring.
    const Case cases[] = {
        {33.0, 0, "", ""},
        {180.0, 0, "", ""},  // exactly 180: neither side
        {34.0, 0, "sound:cavalry memo+BANK ANGLE aileron_left", "aileron_left"},
        {34.0, 1200, "sound:cavalry memo+BANK ANGLE", ""},  // the pilot's roll axis deflected
        {326.0, 0, "sound:cavalry memo+BANK ANGLE aileron_right", "aileron_right"},
        {327.0, 0, "", ""},
        {68.0, 0, "sound:cavalry memo+BANK ANGLE aileron_left aileron_centre", "aileron_left aileron_centre"},
        {292.0, 0, "sound:cavalry memo+BANK ANGLE aileron_right aileron_centre", "aileron_right aileron_centre"},
        {179.9, -5, "sound:cavalry memo+BANK ANGLE aileron_centre", "aileron_centre"},
        {180.1, 0, "sound:cavalry memo+BANK ANGLE aileron_right aileron_centre", "aileron_right aileron_centre"},
    };
    for (const Case& c : cases) {
        // A new state for each case makes the first update the start of the condition. The second,
        // with the same inputs, shows that sound and memo come once while the aileron commands
        // repeat.
        ProtectionState st;
        ProtectionInputs in = cruising();
        in.bank_360 = c.bank;
        in.aileron_axis_input = c.stick;
        EXPECT_EQ(update(in, st), c.first) << c.bank << " " << c.stick;
        EXPECT_EQ(update(in, st), c.next) << c.bank << " " << c.stick;
    }
}

TEST(BankAngleProtection, EndingRemovesTheMemoAndCentresTheAilerons) {
    ProtectionState st;
    ProtectionInputs in = cruising();
    in.bank_360 = 40;
    // Only brings the state into the alert; its actions are covered by the test above.
    update(in, st);
    in.bank_360 = 20;
    EXPECT_EQ(update(in, st), "memo-BANK ANGLE aileron_centre");
    EXPECT_EQ(update(in, st), "");
    // Ending with the stick held: the memo goes, the ailerons are the pilot's.
    in.bank_360 = 320;
    // 320 is 40 degrees to the other side, so the alert starts again before 350 ends it.
    update(in, st);
    in.bank_360 = 350;
    in.aileron_axis_input = 300;
    EXPECT_EQ(update(in, st), "memo-BANK ANGLE");
}

TEST(AlphaFloor, FullThrustInTheLandingConfigurationWithBurstsEvery1_5Seconds) {
    ProtectionState st;
    ProtectionInputs in = cruising(200.0);
    in.airspeed = 120;
    in.flap_position = 16384;
    // A burst is four increases in one update, on top of the throttle_full sent each time.
    const std::string burst = "throttle_increase throttle_increase throttle_increase throttle_increase";
    EXPECT_EQ(update(in, st), "sound:cavalry memo+ALPHA FLOOR throttle_full " + burst);
    // The first burst was at 200.0, so at 201.49 only 1.49 s have passed and none is due. At 201.5
    // the full interval is reached, and that is enough.
    for (double t : {200.1, 201.0, 201.49}) {
        in.now = t;
        EXPECT_EQ(update(in, st), "throttle_full") << t;
    }
    in.now = 201.5;
    EXPECT_EQ(update(in, st), "throttle_full " + burst);
    // A reloaded flight that put time back: the next burst comes 1.5 s after the new time.
    in.now = 50.0;
    // The last burst was at 201.5. Going by the difference alone, -151.5 s here, there would be no
    // burst until the clock reached 203 again.
    EXPECT_EQ(update(in, st), "throttle_full");
    in.now = 51.5;
    EXPECT_EQ(update(in, st), "throttle_full " + burst);
    // Speed back: the memo goes.
    in.airspeed = 125;
    EXPECT_EQ(update(in, st), "memo-ALPHA FLOOR");
    EXPECT_EQ(st.alpha_floor_active, 0);
}

TEST(AlphaFloor, NeverWithoutFullFlapsOrOnTheGround) {
    struct Case {
        double flaps;
        int32_t on_ground;
        double airspeed;
    };
    // Each row fails one condition: flaps one unit short of 16384, flaps well short or up at very
    // low speeds, on the ground, a speed of exactly 125, and a speed that is no number.
    const Case cases[] = {{16383, 0, 60}, {12000, 0, 100}, {0, 0, 0}, {16384, 1, 120}, {16384, 0, 125}, {16384, 0, kNaN}};
    for (const Case& c : cases) {
        ProtectionState st;
        ProtectionInputs in = cruising();
        in.flap_position = c.flaps;
        in.on_ground = c.on_ground;
        in.airspeed = c.airspeed;
        EXPECT_EQ(update(in, st), "") << c.flaps << " " << c.on_ground << " " << c.airspeed;
    }
}

TEST(StallThrust, CommandedOnEveryUpdateInFlightOnly) {
    ProtectionState st;
    ProtectionInputs in = cruising();
    in.stall_warning = 1;
    EXPECT_EQ(update(in, st), "throttle_full");
    // Unlike the bank alert there is no first-time action: the command repeats for as long as the
    // warning lasts.
    EXPECT_EQ(update(in, st), "throttle_full");
    in.on_ground = 1;
    EXPECT_EQ(update(in, st), "") << "a stall warning on the ground commands no thrust";
}

TEST(SmokeRule, OnAtTheDetentAbove150KnotsOffOtherwiseOnlyOnChange) {
    struct Case {
        int32_t smoke;
        double airspeed, flaps, detent;
        const char* actions;
    };
    // The first value is the smoke's present state, and an action appears only if the rule wants
    // the other one. 150 knots is not above the limit, and 7999 is one short of the detent. A
    // detent of 0 is met by flaps at 0, so smoke comes on there. A NaN speed counts as not fast
    // enough and turns it off.
    const Case cases[] = {
        {0, 151, 8000, 8000, "smoke_on"}, {1, 151, 8000, 8000, ""},       {0, 150, 8000, 8000, ""},
        {1, 150, 8000, 8000, "smoke_off"}, {1, 200, 7999, 8000, "smoke_off"}, {0, 200, 0, 0, "smoke_on"},
        {1, kNaN, 9000, 8000, "smoke_off"},
    };
    for (const Case& c : cases) {
        Actions out;
        smoke_rule(c.smoke, c.airspeed, c.flaps, c.detent, out);
        EXPECT_EQ(trace(out), c.actions) << c.smoke << " " << c.airspeed << " " << c.flaps;
    }
}

TEST(ThrustLevers, ReverseScaleFromTheParameterText) {
    struct Case {
        const char* text;
        double scale;
    };
    // The number at the start counts and text after it is ignored. Null, empty or non-numeric text
    // gives 1.0, and so does anything not finite: 1e999 is beyond the range of a double.
    const Case cases[] = {{"0.5", 0.5},   {" 0.25", 0.25}, {"0.75 extra", 0.75}, {nullptr, 1.0}, {"", 1.0},
                          {"abc", 1.0},   {"nan", 1.0},    {"inf", 1.0},         {"1e999", 1.0}, {"2", 2.0}};
    for (const Case& c : cases) EXPECT_EQ(reverse_scale_from_parameters(c.text), c.scale) << (c.text ? c.text : "null");
}

TEST(ThrustLevers, LeverRule) {
    struct Case {
        int32_t autothrottle;
        int32_t percent;
        double throttle, scale, drawn;
    };
    // Without autothrust a forward throttle is drawn as it is and the percent is ignored; only
    // reverse is scaled, -1.0 * 0.5 = -0.5. With autothrust the percent decides, 40 / 100 = 0.4.
    // In the last row the product is about -2.1e309, beyond a double's range, and like NaN it is
    // drawn as 0.
    const Case cases[] = {
        {0, 0, 0.8, 1.0, 0.8},  {0, 0, -1.0, 0.5, -0.5}, {0, 0, -0.4, 1.0, -0.4}, {0, 90, 0.0, 0.5, 0.0},
        {1, 40, 0.95, 1.0, 0.4},  // under autothrust the pilot's lever, not the simulator's throttle
        {1, 0, -1.0, 0.5, 0.0},   {0, 0, kNaN, 1.0, 0.0},
        // A scale from the panel that takes a far reverse beyond every number: no lever.
        {0, 0, -1e300, 2147483647.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lever_position(c.autothrottle, c.percent, c.throttle, c.scale), c.drawn)
            << c.autothrottle << " " << c.throttle;
}

}  // namespace
