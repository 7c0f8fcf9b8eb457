// Autoflight supervision decisions: managed speed, flight phases, autoland, disconnect messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "guidance/autoflight.h"
#include "guidance/fcu_logic.h"

namespace {

using namespace orva;
using namespace orva::guidance;

// Checks the autoflight decisions without a gauge or a simulator, by calling the functions with
// plain inputs. The first tests call managed_speed_for and next_flight_phase directly with tables
// of cases. The autoland and managed output tests run autoflight_step through step(), which turns
// the resulting actions into a short text, while the modes and latches in a Supervision carry over
// from call to call. Actions do not feed back into the inputs, so a test changes the inputs itself
// to show that a key took effect. Since the latches hold the history, the order of the calls is
// part of each test.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Flap detent thresholds 1000 apart. Flap position 0 stays below the 1000 entry, so the rules for
// phase and altitude apply.
constexpr double kNoFlaps[6] = {0, 1000, 2000, 3000, 4000, 5000};

// Compact trace of one call: "Kap_master_toggle" for a key, "Kap_airspeed_set=250" with a value,
// "Schime" for a sound.
std::string trace(const Actions& a) {
    // An overflowed action list would make the text incomplete, so any trace of one fails the
    // test.
    EXPECT_FALSE(a.overflowed);
    // Indexed by the sound id, so the order must match the sound numbering; a new sound needs its
    // entry at the same place.
    static const char* names[] = {"click", "press", "pull", "flap", "cavalry", "clicker", "sign",
                                  "chime", "notch", "beep", "beep3", "traffic", "retard"};
    std::string out;
    for (int i = 0; i < a.count; ++i) {
        const Action& x = a.items[i];
        if (!out.empty()) out += ' ';
        char buf[64];
        if (x.kind == Action::Kind::key) {
            const KeyName* k = find_key(x.id);
            // A value of 0 is left out of the text, so a key sent with 0 looks like a key without
            // a value. An id unknown to find_key shows as "?" and fails the comparison.
            std::snprintf(buf, sizeof buf, x.value != 0 ? "K%s=%d" : "K%s", k != nullptr ? k->name : "?", x.value);
        }
        else if (x.kind == Action::Kind::sound)
            std::snprintf(buf, sizeof buf, "S%s", names[x.id]);
        else
            std::snprintf(buf, sizeof buf, "W%s=%d", x.text, x.value);
        out += buf;
    }
    return out;
}

// Climb gives 240 below 10000 ft and then V up to 280; cruise takes the greater of V and 280 from
// 10000 ft. Descent gives 240 below 12000 ft, 260 up to 14000 ft and then V up to 280. A result
// above vmax becomes 0.95 x vmax: in cruise 280 exceeds 270, giving 256.5, while the 262 of climb
// stays.
TEST(ManagedSpeed, TargetByPhaseAndAltitude) {
    struct Case {
        int32_t phase;
        double altitude;
        double v;
        double vmax;
        double want;
    };
    const Case cases[] = {
        {0, 0, 0, 350, 0},
        {1, 9999, 250, 350, 240},
        {1, 10000, 300, 350, 280},
        {1, 10000, 250, 350, 250},
        {2, 9999, 250, 350, 240},
        {2, 10000, 250, 350, 280},  // the greater in cruise
        {2, 10000, 300, 350, 300},
        {3, 11999, 250, 350, 240},
        {3, 12000, 250, 350, 260},
        {3, 13999, 250, 350, 260},
        {3, 14000, 250, 350, 250},
        {3, 14000, 300, 350, 280},
        // FL 350 with V below 280: V in climb and descent, 280 in cruise...
        {1, 35000, 262, 350, 262},
        {2, 35000, 262, 350, 280},
        {3, 35000, 262, 350, 262},
        // ...then capped at 0.95 x vmax above vmax.
        {1, 35000, 262, 270, 262},
        {2, 35000, 262, 270, 256.5},
        {3, 35000, 262, 260, 247},
        // Without a PFD vmax is 0: every positive target becomes 0.
        {1, 5000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // 123 is the previous target. No case expects it, so a result of 123 would mean that a
        // known phase fell through to the old value.
        EXPECT_DOUBLE_EQ(managed_speed_for(c.phase, c.altitude, c.v, 123, c.vmax, 0, kNoFlaps), c.want)
            << "phase " << c.phase << " at " << c.altitude;
    }
}

// A threshold counts as reached when the position equals it: 999 is still clean, 1000 gives 220.
// The last speed, 150, holds for every position from 5000 up.
TEST(ManagedSpeed, FlapsOverrideInEveryPhaseWithoutTheVmaxCap) {
    struct Case {
        double flap;
        double want;
    };
    // A want of -1 stands for the same result as with flap position 0.
    const Case cases[] = {{999, -1}, {1000, 220}, {2000, 200}, {3000, 180}, {4000, 165}, {5000, 150}, {16384, 150}};
    for (int32_t phase = 0; phase <= 3; ++phase) {
        for (const Case& c : cases) {
            // vmax is 0, which would cap any positive target to 0. The flap speeds come out
            // unchanged, which proves that they bypass the cap.
            const double clean = managed_speed_for(phase, 35000, 262, 77, 0, 0, kNoFlaps);
            const double got = managed_speed_for(phase, 35000, 262, 77, 0, c.flap, kNoFlaps);
            EXPECT_DOUBLE_EQ(got, c.want < 0 ? clean : c.want) << "phase " << phase << " flap " << c.flap;
        }
    }
    // With no flap table (no E/WD) every position counts as the last detent.
    const double zeros[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(managed_speed_for(1, 5000, 0, 0, 300, 0, zeros), 150);
}

TEST(ManagedSpeed, UnknownPhaseKeepsThePreviousTargetAndNothingBecomesNonFinite) {
    EXPECT_DOUBLE_EQ(managed_speed_for(7, 20000, 262, 233, 350, 0, kNoFlaps), 233);
    // 233 is above the vmax of 200, so the result is 0.95 x 200 = 190.
    EXPECT_DOUBLE_EQ(managed_speed_for(7, 20000, 262, 233, 200, 0, kNoFlaps), 190);  // still capped
    // A NaN V gives no usable climb speed, so the previous target is kept; with that NaN too, the
    // next check still demands a finite number.
    EXPECT_DOUBLE_EQ(managed_speed_for(1, 35000, kNaN, 233, 350, 0, kNoFlaps), 233);
    EXPECT_TRUE(std::isfinite(managed_speed_for(1, 35000, kNaN, kNaN, kNaN, kNaN, kNoFlaps)));
    EXPECT_TRUE(std::isfinite(managed_speed_for(2, kNaN, 1e308, 0, std::numeric_limits<double>::infinity(), 0,
                                                kNoFlaps)));
}

// Phases are 0 ground, 1 climb, 2 cruise and 3 descent. Ground contact wins over everything, and
// the chime marks the two steps into cruise and into descent. Descent does not turn back into
// cruise when a higher altitude is selected, and an unknown phase such as 9 stays as it is.
TEST(FlightPhase, Transitions) {
    struct Case {
        int32_t phase, ground, status, cruise;
        double altitude, ap_altitude;
        int32_t want;
        bool chime;
    };
    const Case cases[] = {
        {2, 1, 1, 35000, 35000, 35000, 0, false},  // on the ground: always ground
        {0, 0, 0, 0, 50, 5000, 1, false},          // airborne: climb at once
        {1, 0, 1, 35000, 34600, 35000, 2, true},   // within 500 ft of cruise
        {1, 0, 1, 35000, 34500, 35000, 1, false},  // exactly 500 ft: not yet
        {1, 0, 0, 35000, 35000, 35000, 1, false},  // no cruise altitude: stays in climb
        {2, 0, 1, 35000, 35000, 35000, 2, false},
        {2, 0, 1, 35000, 35000, 20000, 3, true},  // selected altitude below cruise
        {3, 0, 1, 35000, 20000, 36000, 3, false},
        {9, 0, 1, 35000, 20000, 36000, 9, false},
    };
    for (const Case& c : cases) {
        // Starts at the opposite of the expected value, so the function has to write the flag on
        // every call, also when it is false.
        bool chime = !c.chime;
        EXPECT_EQ(next_flight_phase(c.phase, c.ground, c.status, c.cruise, c.altitude, c.ap_altitude, chime), c.want)
            << c.phase << " " << c.altitude;
        EXPECT_EQ(chime, c.chime) << c.phase << " " << c.altitude;
    }
}

// An ILS approach with AP1, AP2, A/THR and autobrake, above the decision height.
FcuInputs approach(double radio_height_ft) {
    // AP2 is not an input but a mode, so each test that wants an autoland must set ap2_engaged in
    // its Supervision.
    FcuInputs in;
    in.ap_master = 1;
    in.glide_slope_hold = in.approach_hold = 1;
    in.autobrake = 2;
    in.autothrottle = 1;
    in.radio_height_m = radio_height_ft / kFeetPerMetre;
    in.decision_height = 200 / kFeetPerMetre;
    in.nav1_signal = in.glide_slope_received = in.localizer_received = 1;
    // Barometric altitude runs 500 ft above the radio height, so the two cannot be mixed up
    // unnoticed.
    in.altitude = 500 + radio_height_ft;
    in.ap_altitude = 3000;
    in.vmax_speed = 350;
    for (int i = 0; i < 6; ++i) in.flap_detents[i] = kNoFlaps[i];
    return in;
}

// The shared modes and the supervision's latches of one flight.
struct Supervision {
    AutoflightModes m;
    AutoflightLatches l;
};

std::string step(const FcuInputs& in, Supervision& st) {
    // A fresh action list for each call, so the trace shows what this call sent and nothing
    // earlier.
    Actions a;
    autoflight_step(in, st.m, st.l, a);
    return trace(a);
}

// Follows one approach through all its stages; each step depends on the latches left by the one
// before, so steps cannot be reordered or dropped.
TEST(Autoland, ChimeFlareRolloutAndStop) {
    Supervision st;
    st.m.flight_phase = 3;
    st.m.ap2_engaged = 1;
    EXPECT_EQ(step(approach(300), st), "");  // above the decision height
    EXPECT_EQ(st.m.autoland_active, 0);
    EXPECT_EQ(step(approach(150), st), "Schime");
    EXPECT_EQ(st.m.autoland_active, 1);
    EXPECT_EQ(step(approach(100), st), "");  // once only

    // Flare: autothrust off with the clicker once, throttle idle on every call.
    EXPECT_EQ(step(approach(25), st), "Kautothrottle_arm_toggle Sclicker Kthrottle_cut");
    FcuInputs flare = approach(20);
    flare.autothrottle = 0;  // the disconnect took effect
    EXPECT_EQ(step(flare, st), "Kthrottle_cut");
    EXPECT_EQ(step(flare, st), "Kthrottle_cut");

    // Touchdown and rollout.
    FcuInputs ground = approach(0);
    ground.autothrottle = 0;
    ground.on_ground = 1;
    // 130 knots converted to the unit of the input. The brake event changes from fast to slow
    // somewhere between this speed and the 59 knots below.
    ground.longitudinal_speed = 130 / kKnotsPerSpeedUnit;
    EXPECT_EQ(step(ground, st), "Krollout_brakes_fast");
    EXPECT_EQ(st.m.flight_phase, 0);
    ground.longitudinal_speed = 59 / kKnotsPerSpeedUnit;
    EXPECT_EQ(step(ground, st), "Krollout_brakes_slow");
    ground.longitudinal_speed = 2.5;
    // The stop comes in one call: the slow brake event is still sent first, then the autopilot is
    // released, the throttle cut and the rollout ended.
    EXPECT_EQ(step(ground, st), "Krollout_brakes_slow Kap_master_toggle Kthrottle_cut Krollout_stop");
    EXPECT_EQ(st.m.autoland_active, 0);
    EXPECT_EQ(st.m.ap2_engaged, 0);
    ground.ap_master = 0;
    EXPECT_EQ(step(ground, st), "");
}

// At 60 ft the aircraft is above the flare height, so the throttle is no longer cut although
// autoland stays active. Back at 25 ft the autothrust is armed again, and flare_done is what
// prevents a second toggle and clicker.
TEST(Autoland, GoAroundStopsThrottleIdleAndTheFlareLatchStays) {
    Supervision st;
    st.m.ap2_engaged = 1;
    st.m.flight_phase = 3;
    step(approach(150), st);
    EXPECT_EQ(step(approach(25), st), "Kautothrottle_arm_toggle Sclicker Kthrottle_cut");
    FcuInputs go_around = approach(60);
    go_around.autothrottle = 1;  // re-armed for the go-around
    EXPECT_EQ(step(go_around, st), "");
    EXPECT_EQ(st.m.autoland_active, 1);
    EXPECT_EQ(st.l.flare_done, 1);
    EXPECT_EQ(step(approach(25), st), "Kthrottle_cut");  // no second disconnect or clicker
}

// Losing a condition in flight ends autoland and also clears autoland_armed. At 130 ft all inputs
// are good again, but the cleared latch blocks it until ground contact sets it once more.
TEST(Autoland, AfterDroppingOutInFlightNoSecondChimeBeforeTouchdown) {
    Supervision st;
    st.m.ap2_engaged = 1;
    st.m.flight_phase = 3;
    EXPECT_EQ(step(approach(150), st), "Schime");
    FcuInputs lost = approach(140);
    lost.localizer_received = 0;
    EXPECT_EQ(step(lost, st), "");
    EXPECT_EQ(st.m.autoland_active, 0);
    EXPECT_EQ(st.l.autoland_armed, 0);
    EXPECT_EQ(step(approach(130), st), "");  // condition back, but disarmed
    EXPECT_EQ(st.m.autoland_active, 0);

    FcuInputs ground = approach(0);
    ground.on_ground = 1;
    step(ground, st);
    EXPECT_EQ(st.l.autoland_armed, 1);
}

// Starts from a set of inputs that passes and breaks one condition per round, so a failure names
// the condition that is no longer checked. The first check also shows that a new AutoflightLatches
// starts armed.
TEST(Autoland, NeedsEveryCondition) {
    Supervision st;
    st.m.ap2_engaged = 1;
    EXPECT_TRUE(autoland_condition(approach(150), st.m, st.l));
    FcuInputs low = approach(20);
    low.autothrottle = 0;
    EXPECT_TRUE(autoland_condition(low, st.m, st.l));  // below 30 ft the autothrottle may be off
    // The bound must match the number of cases. A round without a case would leave the inputs
    // passing and fail, while a case beyond the bound would not run.
    for (int i = 0; i < 11; ++i) {
        FcuInputs in = approach(150);
        Supervision s = st;
        switch (i) {
            case 0: in.ap_master = 0; break;
            case 1: in.autobrake = 1; break;
            case 2: in.glide_slope_hold = 0; break;
            case 3: in.approach_hold = 0; break;
            case 4: in.nav1_signal = 0; break;
            case 5: in.glide_slope_received = 0; break;
            case 6: in.localizer_received = 0; break;
            // Equal to the decision height is not enough; the radio height must be below it.
            case 7: in.radio_height_m = in.decision_height; break;
            case 8: in.autothrottle = 0; break;
            case 9: s.l.autoland_armed = 0; break;
            case 10: s.m.ap2_engaged = 0; break;
        }
        EXPECT_FALSE(autoland_condition(in, s.m, s.l)) << "condition " << i;
    }
}

// With the autopilot off there is no autoland, so the callout replaces the automatic throttle cut.
// It has no latch: it repeats on each call with the lever at 40 percent and ends at 5.
TEST(Autoland, RetardCalloutInAManualLandingOnEveryCall) {
    Supervision st;
    FcuInputs in = approach(20);
    in.ap_master = 0;
    in.thrust_lever_percent = 40;
    in.landing_checklist_active = 1;
    EXPECT_EQ(step(in, st), "Sretard");
    EXPECT_EQ(step(in, st), "Sretard");
    in.thrust_lever_percent = 5;
    EXPECT_EQ(step(in, st), "");
}

TEST(ManagedOutputs, SpeedIsSentOnlyWhenTheTargetChanges) {
    Supervision st;
    st.m.speed_managed = 1;
    st.m.flight_phase = 1;
    FcuInputs in;
    in.altitude = 5000;
    in.vmax_speed = 350;
    for (int i = 0; i < 6; ++i) in.flap_detents[i] = kNoFlaps[i];
    EXPECT_EQ(step(in, st), "Kap_airspeed_set=240");
    EXPECT_EQ(step(in, st), "");
    EXPECT_EQ(step(in, st), "");
    // 1500 is past the 1000 detent, so the target drops from 240 to 220 and is sent once.
    in.flap_position = 1500;
    EXPECT_EQ(step(in, st), "Kap_airspeed_set=220");
    EXPECT_EQ(step(in, st), "");
}

// A new cruise altitude is sent once, like a new speed. When it is gone the hold is toggled off
// and altitude_managed cleared, which is why the following call is silent and the beep does not
// repeat.
TEST(ManagedOutputs, AltitudeFollowsTheCruiseAltitudeOrIsGivenBackWithABeep) {
    Supervision st;
    st.m.altitude_managed = 1;
    st.m.flight_phase = 1;
    FcuInputs in;
    in.altitude = 5000;
    in.altitude_hold = 1;
    in.cruise_alt_status = 1;
    in.cruise_alt_value = 33000;
    EXPECT_EQ(step(in, st), "Kap_altitude_set=33000");
    EXPECT_EQ(step(in, st), "");
    in.cruise_alt_value = 31000;
    EXPECT_EQ(step(in, st), "Kap_altitude_set=31000");

    // Without a cruise altitude: beep3, managed altitude off, and no 0 ft altitude sent.
    in.cruise_alt_status = 0;
    in.cruise_alt_value = 0;
    EXPECT_EQ(step(in, st), "Sbeep3 Kap_altitude_hold_toggle");
    EXPECT_EQ(st.m.altitude_managed, 0);
    EXPECT_EQ(step(in, st), "");
}

TEST(DisconnectMessages, APOffOnlyAfterAnEngagementInFlight) {
    // Passed by reference and kept between the calls: an engagement in flight sets it and posting
    // the message uses it up. Each expectation below therefore depends on the ones before it.
    int32_t armed = 0;
    // Engaged and released on the ground: nothing to post.
    EXPECT_EQ(ap1_lamp_decision(1, 1, 0, 0, armed).memo, SideMemo::clear);
    EXPECT_EQ(ap1_lamp_decision(0, 1, 0, 0, armed).memo, SideMemo::keep);
    EXPECT_EQ(ap1_lamp_decision(0, 0, 0, 0, armed).memo, SideMemo::keep);
    // Engaged in flight, then off: posted once, with managed altitude given back.
    EXPECT_EQ(ap1_lamp_decision(1, 0, 1, 1, armed).memo, SideMemo::keep);  // AUTOLAND owns the slot
    // The call before returned keep because of autoland but still armed the latch; otherwise
    // nothing would be posted here.
    const LampDecision off = ap1_lamp_decision(0, 0, 0, 1, armed);
    EXPECT_EQ(off.memo, SideMemo::post);
    EXPECT_TRUE(off.disengage_managed);
    EXPECT_EQ(ap1_lamp_decision(0, 0, 0, 1, armed).memo, SideMemo::keep);

    // The autothrust lamp has its own latch and takes no ground flag. Off without an earlier
    // engagement posts nothing; on, then off, posts once and gives managed speed back.
    int32_t athr = 0;
    EXPECT_EQ(athr_lamp_decision(0, 1, athr).memo, SideMemo::keep);
    EXPECT_EQ(athr_lamp_decision(1, 1, athr).memo, SideMemo::clear);
    const LampDecision athr_off = athr_lamp_decision(0, 1, athr);
    EXPECT_EQ(athr_off.memo, SideMemo::post);
    EXPECT_TRUE(athr_off.disengage_managed);
    EXPECT_EQ(athr_lamp_decision(0, 1, athr).memo, SideMemo::keep);
}

}  // namespace
