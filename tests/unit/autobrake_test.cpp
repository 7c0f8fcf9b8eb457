// Autobrake arming, the disarm after a lift-off with RTO and after the landing roll, the DECEL
// lights, and the gear indications; the ECAM side memo through the Landing Gear gauge.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ecam/ecam_messages.h"
#include "pedestal/autobrake.h"
#include "tests/unit/action_steps.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using namespace orva::pedestal;
using namespace action_steps;

// The first three values are the on-ground flag, the selector level and the speed along the
// ground.
GearSim ground(int32_t level) { return {1, level, 0, 0, 0}; }
GearSim air(int32_t level) { return {0, level, 400, 0, 0}; }

// One event moves the selector by one level, so a jump of n levels is n equal events.
std::vector<Step> steps_up(int n) { return std::vector<Step>(n, K(key::autobrake_inc)); }
std::vector<Step> steps_down(int n) { return std::vector<Step>(n, K(key::autobrake_dec)); }
// The click of the button comes after the selector steps, and expect_steps compares the order.
std::vector<Step> then_press(std::vector<Step> s) {
    s.push_back(S(kSoundButtonPress));
    return s;
}

TEST(Autobrake, RtoOnTheGroundGoesOffOnceAfterLiftOff) {
    Autobrake a;
    AutobrakeOut max;
    autobrake_key(a, AutobrakeKey::max, ground(kLevelOff), max);
    expect_steps(max.actions, then_press(steps_down(1)), "MAX on the ground: RTO");
    EXPECT_STREQ(max.memo, "AUTOBK RTO");
    EXPECT_FALSE(max.memo_timed);
    // Stays 0 for a key pressed on the ground; this is what later keeps the end of a roll from
    // disarming.
    EXPECT_EQ(a.airborne_armed, 0);
    AutobrakeOut still_on_ground;
    EXPECT_EQ(autobrake_on_light(a, AutobrakeKey::max, ground(kLevelRto), still_on_ground), 1);
    EXPECT_EQ(still_on_ground.actions.count, 0);

    // Lift-off: the simulator shows the new level only after the frame, so the level still reads
    // RTO at every later check of this frame; one step is sent, and MAX is not armed in the air.
    AutobrakeOut lift_off;
    // The level passed in is still RTO, so the step up to OFF can't be held back by the level. It
    // must be the cleared arming in the Autobrake object that stops a second one.
    autobrake_after_liftoff(a, air(kLevelRto), lift_off);
    // No button sound here, unlike the disarm at the end of a roll.
    expect_steps(lift_off.actions, steps_up(1), "lift-off");
    EXPECT_STREQ(lift_off.memo, "AUTOBK OFF");
    EXPECT_TRUE(lift_off.memo_timed);
    // Checks both functions that could send the step again: a repeat would move the selector past
    // OFF to LOW.
    for (int call = 0; call < 3; ++call) {
        AutobrakeOut again;
        autobrake_after_liftoff(a, air(kLevelRto), again);
        EXPECT_EQ(autobrake_on_light(a, AutobrakeKey::max, air(kLevelRto), again), 0);
        EXPECT_EQ(again.actions.count, 0);
        EXPECT_EQ(again.memo, nullptr);
    }
    EXPECT_EQ(a.armed_max, 0);
}

// Arming in the air sets airborne_armed, and only with it set does the DECEL light check disarm at
// the end of the roll. The check is therefore more than a query: it can change the state and add
// actions.
TEST(Autobrake, ArmedInTheAirDisarmsAtTheEndOfTheRoll) {
    Autobrake a;
    AutobrakeOut lo;
    autobrake_key(a, AutobrakeKey::lo, air(kLevelOff), lo);
    expect_steps(lo.actions, then_press(steps_up(1)), "LO in the air");
    EXPECT_STREQ(lo.memo, "AUTOBK LOW");
    EXPECT_EQ(a.airborne_armed, 1);
    // Rolling, braking: DECEL on; still rolling at 3 ft/s: armed.
    GearSim roll{1, kLevelLow, 120, 8000, 30};
    // Shared by the calls up to the MED check, so an action added by an earlier one would still be
    // there when the count is read.
    AutobrakeOut none;
    EXPECT_EQ(autobrake_decel_light(a, AutobrakeKey::lo, roll, none), 1);
    // The limit itself still counts as rolling: 3.0 keeps the brake armed, 2.9 ends the roll.
    roll.ground_velocity_along = 3.0;
    EXPECT_EQ(autobrake_decel_light(a, AutobrakeKey::lo, roll, none), 1);
    EXPECT_EQ(none.actions.count, 0);
    EXPECT_EQ(autobrake_decel_light(a, AutobrakeKey::med, roll, none), 0);  // MED is not armed
    // Below 3 ft/s: this key's action disarms it.
    GearSim stopped{1, kLevelLow, 2.9, 0, 0.5};
    AutobrakeOut stop;
    // The call that disarms already returns the light as off.
    EXPECT_EQ(autobrake_decel_light(a, AutobrakeKey::lo, stopped, stop), 0);
    expect_steps(stop.actions, then_press(steps_down(1)), "end of the roll");
    EXPECT_STREQ(stop.memo, "AUTOBK OFF");
    EXPECT_EQ(a.armed_lo, 0);
    EXPECT_EQ(a.airborne_armed, 0);
}

// The counterpart of the case above: speed 0 and MED armed, but pressed on the ground, so nothing
// is sent.
TEST(Autobrake, ArmedOnTheGroundStaysArmedAtTheEndOfARoll) {
    Autobrake a;
    AutobrakeOut med;
    autobrake_key(a, AutobrakeKey::med, ground(kLevelOff), med);
    AutobrakeOut stop;
    autobrake_decel_light(a, AutobrakeKey::med, GearSim{1, kLevelMed, 0, 0, 0}, stop);
    EXPECT_EQ(stop.actions.count, 0);
    EXPECT_EQ(a.armed_med, 1);
}

TEST(Autobrake, KeysStepTheSelectorToTheirLevel) {
    struct Case {
        const char* what;
        std::vector<AutobrakeKey> before;  // pressed first, each from the level it left
        AutobrakeKey key;
        GearSim s;
        std::vector<Step> want;
        const char* memo;
        int32_t lo, med, max;
    };
    // The steps follow from the order RTO, OFF, LOW, MED, one level without a key, MAX. From OFF,
    // MAX is 4 up; from MAX, LOW is 3 down. A level of 1000000 counts as MAX and gives the same 3
    // down, and -7 counts as RTO, from which MED is 3 up.
    const Case cases[] = {
        {"LO twice: off again", {AutobrakeKey::lo}, AutobrakeKey::lo, ground(kLevelLow), then_press(steps_down(1)),
         "AUTOBK OFF", 0, 0, 0},
        {"MED while LO is armed", {AutobrakeKey::lo}, AutobrakeKey::med, ground(kLevelLow), then_press(steps_up(1)),
         "AUTOBK MED", 0, 1, 0},
        {"MAX in the air", {}, AutobrakeKey::max, air(kLevelOff), then_press(steps_up(4)), "AUTOBK MAX", 0, 0, 1},
        {"LO while MAX is armed", {AutobrakeKey::max}, AutobrakeKey::lo, air(kLevelMax), then_press(steps_down(3)),
         "AUTOBK LOW", 1, 0, 0},
        // A level read far out of range counts as the nearest one.
        {"LO from a wild level", {}, AutobrakeKey::lo, ground(1000000), then_press(steps_down(3)), "AUTOBK LOW", 1, 0, 0},
        {"MED from below RTO", {}, AutobrakeKey::med, ground(-7), then_press(steps_up(3)), "AUTOBK MED", 0, 1, 0},
    };
    for (const Case& c : cases) {
        Autobrake a;
        for (AutobrakeKey k : c.before) {
            AutobrakeOut ignored;
            // The earlier keys serve only to set what is armed. They get the same level as the key
            // under test, and their actions are dropped.
            autobrake_key(a, k, c.s, ignored);
        }
        AutobrakeOut out;
        autobrake_key(a, c.key, c.s, out);
        expect_steps(out.actions, c.want, c.what);
        EXPECT_STREQ(out.memo, c.memo) << c.what;
        // Only the OFF memo is timed; the text of an armed level stays until it is replaced.
        EXPECT_EQ(out.memo_timed, std::strcmp(c.memo, "AUTOBK OFF") == 0) << c.what;
        AutobrakeOut light;
        // Reading both lights as well as the tested key's own shows that arming one level disarms
        // the other.
        EXPECT_EQ(autobrake_on_light(a, AutobrakeKey::lo, c.s, light), c.lo) << c.what;
        EXPECT_EQ(autobrake_on_light(a, AutobrakeKey::med, c.s, light), c.med) << c.what;
        EXPECT_EQ(a.armed_max, c.max) << c.what;
    }
}

TEST(GearIndications, RedInTransitGreenDownAndLocked) {
    // Red is off only at exactly 0 and 16383, and green starts at 16383. At 16384 both are
    // therefore on, and 16382 is still in transit.
    const double positions[] = {0, 1, 8000, 16382, 16383, 16384};
    const int32_t red[] = {0, 1, 1, 1, 0, 1};
    const int32_t green[] = {0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gear_in_transit(positions[i]), red[i]) << positions[i];
        EXPECT_EQ(gear_down_locked(positions[i]), green[i]) << positions[i];
    }
}

// Reads the third message slot, where the gauge puts the autobrake memo. The stamp is the time a
// timed memo was requested, or 0 for one that stays.
class LandingGearGauge : public module_test::ModuleTest {
  protected:
    std::string memo() { return state::ewd_message_slots.text[2]; }
    double stamp() { return state::ewd_message_slots.clear_at_request[2]; }
};

TEST_F(LandingGearGauge, RtoShowsOnTheEcamAndAutobkOffGoesTenSecondsAfterLiftOff) {
    var(var::on_ground) = 1;
    var(var::autobrake) = kLevelOff;
    set_time(100.0);
    click("Landing Gear", 50, 62);  // MAX
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::autobrake_dec});
    EXPECT_EQ(memo(), "AUTOBK RTO");
    EXPECT_EQ(stamp(), 0.0);
    var(var::autobrake) = kLevelRto;
    service("Landing Gear", panel::kPreUpdate);  // the frame after the click
    EXPECT_EQ(icon_value("Landing Gear", 47, 65), 1);
    // Lift-off: the callback runs on every call; the level follows only after the frame.
    var(var::on_ground) = 0;
    set_time(140.0);
    // Both callbacks and the light reading below run while the level still reads RTO, yet the key
    // list gains a single autobrake_inc.
    service("Landing Gear", panel::kPreUpdate);
    service("Landing Gear", panel::kPreDraw);
    EXPECT_EQ(icon_value("Landing Gear", 47, 65), 0);
    // The list holds the events of the whole test, so the step from the click comes first.
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::autobrake_dec, key::autobrake_inc}));
    EXPECT_EQ(memo(), "AUTOBK OFF");
    EXPECT_EQ(stamp(), 140.0);
    // The memo was stamped at 140.0, so 9.9 s later it stays and at exactly 10 s it goes. The call
    // that returns true also empties the slot.
    EXPECT_FALSE(ewd_message_auto_clear(2, 149.9));
    EXPECT_TRUE(ewd_message_auto_clear(2, 150.0));
    EXPECT_EQ(memo(), "");
    // Armed again in the air: the text stays.
    var(var::autobrake) = kLevelOff;
    click("Landing Gear", 12, 62);  // LO
    EXPECT_EQ(memo(), "AUTOBK LOW");
    // The new memo must reset the stamp, or the time of the old OFF memo could clear it.
    EXPECT_EQ(stamp(), 0.0);
}

TEST_F(LandingGearGauge, ASpeedBeyondEveryFlightDoesNotEndTheRoll) {
    var(var::on_ground) = 0;
    var(var::autobrake) = kLevelOff;
    set_time(100.0);
    click("Landing Gear", 12, 62);  // LO in the air: disarmed at the end of the roll
    var(var::autobrake) = kLevelLow;
    var(var::on_ground) = 1;
    var(var::ground_velocity_along) = 120.0;
    service("Landing Gear", panel::kPreUpdate);
    EXPECT_EQ(icon_value("Landing Gear", 9, 65), 1);
    const double inf = std::numeric_limits<double>::infinity();
    // A bare comparison with 3 ft/s would take -inf, -1e300 and -1e6 for a stop; +inf and NaN
    // cover the other ways a reading can be out of range.
    for (double garbage : {-inf, inf, std::numeric_limits<double>::quiet_NaN(), -1e300, -1e6}) {
        var(var::ground_velocity_along) = garbage;
        service("Landing Gear", panel::kPreUpdate);
        icon_value("Landing Gear", 9, 59);  // the DECEL light, which disarms at a stop
        EXPECT_EQ(icon_value("Landing Gear", 9, 65), 1) << garbage << " taken for a stop";
    }
    // Only the step from arming: none of the five readings sent a step down.
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::autobrake_inc});
    // A believable low speed still disarms, which proves that the loop above did exercise a
    // working check.
    var(var::ground_velocity_along) = 1.0;  // stopped
    service("Landing Gear", panel::kPreUpdate);
    icon_value("Landing Gear", 9, 59);
    EXPECT_EQ(memo(), "AUTOBK OFF");
}

TEST_F(LandingGearGauge, GearIndicationsFollowEachLeg) {
    // Each leg has a different state, down, in transit and up, so legs swapped in the gauge would
    // show.
    var(var::left_gear) = 16383;
    var(var::nose_gear) = 8000;
    var(var::right_gear) = 0;
    service("Landing Gear", panel::kPreUpdate);
    const int32_t red[] = {0, 1, 0};
    const int32_t green[] = {1, 0, 0};
    const int32_t xs[] = {12, 29, 46};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(icon_value("Landing Gear", xs[i], 23), red[i]) << i;
        // Each green light sits one pixel right of and six below the red one of its leg.
        EXPECT_EQ(icon_value("Landing Gear", xs[i] + 1, 29), green[i]) << i;
    }
}

}  // namespace
