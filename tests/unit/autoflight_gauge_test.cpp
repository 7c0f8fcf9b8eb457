// The autoflight supervision through the FCU gauge callback and its two lamp elements.
#include <string>
#include <vector>

#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;

// Drives the autoflight supervision through the FCU gauge as a running panel would: an update
// call, the two lamp elements, then a draw call. The tests set simulator variables and shared
// state, run such frames, and compare the key events recorded in sim_.keys and the texts in the
// message slots. The supervision runs in both service calls and the lamps between them post and
// clear the messages, so the order inside a frame matters. A recorded key changes no simulator
// variable unless sim_.on_key does it, so most tests set the resulting variable by hand.
class AutoflightGauge : public ModuleTest {
  protected:
    void frame() {
        service("FCU", panel::kPreUpdate);
        icon_value("FCU", 154, 52);  // AP1 lamp
        icon_value("FCU", 175, 76);  // A/THR lamp
        service("FCU", panel::kPreDraw);
        // Time moves on after the draw call, so everything in one frame sees the same simulation
        // time.
        var(var::simulation_time) += 1.0 / 18;
    }
    std::string slot(int i) const { return state::ewd_message_slots.text[i]; }
};

// The draw call comes first to show that it leaves the start time at 0; the first update latches
// 12.5, and the later update at 20 must not overwrite it.
TEST_F(AutoflightGauge, StartTimeIsTheFirstUpdate) {
    var(var::simulation_time) = 12.5;
    service("FCU", panel::kPreDraw);
    EXPECT_EQ(state::fcu_start_time, 0.0);
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(state::fcu_start_time, 12.5);
    var(var::simulation_time) = 20;
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(state::fcu_start_time, 12.5);
}

// Five frames make ten supervision calls, yet one key event is expected per target. At 5000 ft in
// climb the target is 240; flaps at 2500 lie past the 2000 detent but short of 3000, which gives
// 200.
TEST_F(AutoflightGauge, ManagedSpeedIsSentOnlyOnChangeOverManyCalls) {
    shared(state::speed_managed) = 1;
    shared(state::vmax_speed) = 350;
    const double detents[6] = {0, 1000, 2000, 3000, 4000, 5000};
    for (int i = 0; i < 6; ++i) shared(state::flap_detent_thresholds)[i] = detents[i];
    var(var::indicated_altitude) = 5000;
    for (int i = 0; i < 5; ++i) frame();
    // No phase was set, so this also proves that the supervision moved to climb by itself.
    EXPECT_EQ(state::flight_phase, 1);
    ASSERT_EQ(sim_.keys.size(), 1u);
    EXPECT_EQ(sim_.keys[0], std::make_pair(key::ap_airspeed_set, 240));
    var(var::flaps_position) = 2500;
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_EQ(sim_.keys.size(), 2u);
    EXPECT_EQ(sim_.keys[1], std::make_pair(key::ap_airspeed_set, 200));
}

// The disconnect message needs an earlier engagement in flight. The first half engages and
// releases on the ground and expects an empty slot; the second repeats it airborne.
TEST_F(AutoflightGauge, NoApOffWithoutAnEngagementInFlight) {
    var(var::simulation_time) = 100;
    var(var::on_ground) = 1;
    var(var::ap_master) = 1;
    frame();
    var(var::ap_master) = 0;
    frame();
    EXPECT_EQ(slot(0), "");

    var(var::on_ground) = 0;
    var(var::ap_master) = 1;
    frame();
    var(var::ap_master) = 0;
    // Read before frame() advances the clock, so it equals the time the lamp sees when it posts
    // the message.
    const double off_time = var(var::simulation_time);
    frame();
    EXPECT_EQ(slot(0), "A/P OFF");
    EXPECT_EQ(state::ewd_message_slots.clear_at_request[0], off_time);
    var(var::ap_master) = 1;
    frame();
    EXPECT_EQ(slot(0), "");  // engaged again: the message goes
}

TEST_F(AutoflightGauge, AthrOffPostsAndGivesBackManagedSpeed) {
    // The simulator acts on a key event at once: what the lamp sends shows on the elements after
    // it in the same refresh.
    sim_.on_key = [this](uint32_t id, int32_t) {
        if (id == key::ap_airspeed_hold_toggle) var(var::ap_airspeed_hold) = var(var::ap_airspeed_hold) != 0 ? 0 : 1;
    };
    var(var::simulation_time) = 50;
    var(var::on_ground) = 0;
    shared(state::flight_phase) = 1;
    shared(state::speed_managed) = 1;
    var(var::autothrottle_armed) = 1;
    var(var::ap_airspeed_hold) = 1;
    frame();
    EXPECT_EQ(slot(1), "");
    // Drops whatever the engaged frame sent, so the final check sees the keys of the disconnect
    // alone.
    sim_.keys.clear();
    var(var::autothrottle_armed) = 0;
    // The frame is written out by hand here, because the values must be checked between the lamp
    // and the draw call. The lamp sends the hold toggle, on_key flips the hold from 1 to 0, and
    // the speed dot evaluated next must already show it.
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(icon_value("FCU", 175, 76), 0);  // A/THR lamp: off, the managed speed given back
    EXPECT_EQ(var(var::ap_airspeed_hold), 0);
    EXPECT_EQ(icon_value("FCU", 42, 18), 0);  // speed dot: no managed speed, no hold, at once
    service("FCU", panel::kPreDraw);
    EXPECT_EQ(slot(1), "A/THR OFF");
    EXPECT_GT(state::ewd_message_slots.clear_at_request[1], 0.0);
    EXPECT_EQ(state::speed_managed, 0);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::ap_airspeed_hold_toggle});
}

// Pulling the knob turns managed altitude on without checking for a cruise altitude; the next
// update finds none and takes it back. The hold is toggled twice in all, once by the click and
// once by the update.
TEST_F(AutoflightGauge, ManagedAltitudeWithoutCruiseAltitudeIsUndoneWithoutSendingZeroFeet) {
    var(var::on_ground) = 0;
    shared(state::flight_phase) = 1;
    var(var::ap_master) = 1;
    var(var::ap_altitude_hold) = 0;
    click("FCU", 260, 50, 0x80000000);  // pull: managed altitude
    EXPECT_EQ(state::altitude_managed, 1);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::ap_altitude_hold_toggle});
    var(var::ap_altitude_hold) = 1;  // the simulator took the hold
    sim_.keys.clear();
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(state::altitude_managed, 0);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::ap_altitude_hold_toggle});
    for (const auto& k : sim_.keys) EXPECT_NE(k.first, key::ap_altitude_set);
}

// Re-engaging must send the cruise altitude again although 35000 was already sent and has not
// changed, since the pilot selected 20000 in between. A latch that outlived the push would leave
// the aircraft at 20000.
TEST_F(AutoflightGauge, ManagedAgainReturnsToTheCruiseAltitude) {
    var(var::on_ground) = 0;
    var(var::ap_master) = 1;
    var(var::ap_altitude_hold) = 1;
    shared(state::flight_phase) = 1;
    shared(state::cruise_alt_status) = 1;
    shared(state::cruise_alt_value) = 35000;
    click("FCU", 260, 50, 0x80000000);
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(sim_.keys.back(), std::make_pair(key::ap_altitude_set, 35000));

    click("FCU", 260, 50, 0x20000000);  // push: selected altitude, nothing sent
    var(var::ap_altitude) = 20000;
    click("FCU", 260, 50, 0x80000000);  // pull again
    // Clearing after the click leaves the updates as the source of what is counted: the first
    // sends the altitude, the second must add nothing.
    sim_.keys.clear();
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::ap_altitude_set});
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(sim_.keys.size(), 1u);
}

// An autoland through the gauge: every key event the supervision sends, in order.
TEST_F(AutoflightGauge, ScriptedAutolandSendsTheExpectedKeyEvents) {
    shared(state::flight_phase) = 3;
    shared(state::vmax_speed) = 350;
    var(var::simulation_time) = 1000;
    var(var::on_ground) = 0;
    var(var::ap_master) = 1;
    var(var::autothrottle_armed) = 1;
    var(var::autobrake) = 2;
    var(var::ap_glide_slope_hold) = var(var::ap_localizer_hold) = 1;
    var(var::nav1_signal) = var(var::glide_slope_received) = var(var::localizer_received) = 1;
    // Heights go in as metres, so the feet used in this script are divided by 3.2808; the decision
    // height here is 200 ft.
    var(var::decision_height) = 200 / 3.2808;
    var(var::indicated_altitude) = 1500;
    var(var::ap_altitude) = 3000;
    var(var::radio_height) = 1000 / 3.2808;
    frame();
    click("FCU", 205, 60);  // AP2
    EXPECT_EQ(state::ap2_engaged, 1);
    frame();
    EXPECT_EQ(state::autoland_active, 0);
    // 150 ft is below the 200 ft decision height, so autoland becomes active. That step sends no
    // key event, and neither did the AP2 click.
    var(var::radio_height) = 150 / 3.2808;
    frame();
    EXPECT_EQ(state::autoland_active, 1);
    EXPECT_TRUE(sim_.keys.empty());

    // The first call at 25 ft sends the autothrust toggle and a throttle cut, the draw call just a
    // cut. With the two frames that follow this makes one toggle and six cuts.
    var(var::radio_height) = 25 / 3.2808;
    frame();
    var(var::autothrottle_armed) = 0;  // the disconnect took effect
    frame();
    frame();
    var(var::radio_height) = 0;
    var(var::on_ground) = 1;
    // Knots are divided by 0.5926355 to get the variable's unit, so 120 knots is about 202.5. That
    // speed selects the fast brake event, 40 knots the slow one.
    var(var::ground_velocity_along) = 120 / 0.5926355;
    frame();
    var(var::ground_velocity_along) = 40 / 0.5926355;
    frame();
    // 2 is in the variable's own unit, a little over 1 knot, and counts as stopped. The update
    // call sends the slow brakes, the autopilot toggle, the throttle cut and the stop event and
    // ends autoland, so the draw call adds nothing.
    var(var::ground_velocity_along) = 2;
    frame();
    var(var::ap_master) = 0;
    frame();
    // Two supervision calls per frame (update and draw): throttle idle on each flare call.
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::autothrottle_arm_toggle, key::throttle_cut, key::throttle_cut, key::throttle_cut, key::throttle_cut, key::throttle_cut, key::throttle_cut,
                                                key::rollout_brakes_fast, key::rollout_brakes_fast, key::rollout_brakes_slow, key::rollout_brakes_slow, key::rollout_brakes_slow, key::ap_master_toggle, key::throttle_cut,
                                                key::rollout_stop}));
    EXPECT_EQ(state::autoland_active, 0);
    EXPECT_EQ(state::ap2_engaged, 0);
    EXPECT_EQ(state::flight_phase, 0);
    // The flare's autothrust disconnect posts A/THR OFF; the autopilot was released on the ground.
    EXPECT_EQ(slot(1), "A/THR OFF");
}

}  // namespace
