// The autoflight supervision through the FCU gauge callback and its two lamp elements.
#include <string>
#include <vector>

#include "tests/unit/fcu_test_host.h"

namespace {

using namespace guidance_test;

class AutoflightGauge : public GuidanceTest {
  protected:
    void frame() {
        service("FCU", panel::kPreUpdate);
        icon_value("FCU", 154, 52);  // AP1 lamp
        icon_value("FCU", 175, 76);  // A/THR lamp
        service("FCU", panel::kPreDraw);
        var(604) += 1.0 / 18;
    }
    std::string slot(int i) const { return state::ewd_message_slots.text[i]; }
};

TEST_F(AutoflightGauge, StartTimeIsTheFirstUpdate) {
    var(604) = 12.5;
    service("FCU", panel::kPreDraw);
    EXPECT_EQ(state::fcu_start_time, 0.0);
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(state::fcu_start_time, 12.5);
    var(604) = 20;
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(state::fcu_start_time, 12.5);
}

TEST_F(AutoflightGauge, ManagedSpeedIsSentOnlyOnChangeOverManyCalls) {
    state::speed_managed = 1;
    state::vmax_speed = 350;
    const double detents[6] = {0, 1000, 2000, 3000, 4000, 5000};
    for (int i = 0; i < 6; ++i) state::flap_detent_thresholds[i] = detents[i];
    var(74) = 5000;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(state::flight_phase, 1);
    ASSERT_EQ(sim_.keys.size(), 1u);
    EXPECT_EQ(sim_.keys[0], std::make_pair(0x101f5u, 240));
    var(329) = 2500;
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_EQ(sim_.keys.size(), 2u);
    EXPECT_EQ(sim_.keys[1], std::make_pair(0x101f5u, 200));
}

TEST_F(AutoflightGauge, NoApOffWithoutAnEngagementInFlight) {
    var(604) = 100;
    var(60) = 1;
    var(103) = 1;
    frame();
    var(103) = 0;
    frame();
    EXPECT_EQ(slot(0), "");

    var(60) = 0;
    var(103) = 1;
    frame();
    var(103) = 0;
    const double off_time = var(604);
    frame();
    EXPECT_EQ(slot(0), "A/P OFF");
    EXPECT_EQ(state::ewd_message_slots.clear_at_request[0], off_time);
    var(103) = 1;
    frame();
    EXPECT_EQ(slot(0), "");  // engaged again: the message goes
}

TEST_F(AutoflightGauge, AthrOffPostsAndGivesBackManagedSpeed) {
    var(604) = 50;
    var(60) = 0;
    state::flight_phase = 1;
    state::speed_managed = 1;
    var(123) = 1;
    var(115) = 1;
    frame();
    EXPECT_EQ(slot(1), "");
    sim_.keys.clear();
    var(123) = 0;
    frame();
    EXPECT_EQ(slot(1), "A/THR OFF");
    EXPECT_GT(state::ewd_message_slots.clear_at_request[1], 0.0);
    EXPECT_EQ(state::speed_managed, 0);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{0x10163});
}

TEST_F(AutoflightGauge, ManagedAltitudeWithoutCruiseAltitudeIsUndoneWithoutSendingZeroFeet) {
    var(60) = 0;
    state::flight_phase = 1;
    var(103) = 1;
    var(108) = 0;
    click("FCU", 260, 50, 0x80000000);  // pull: managed altitude
    EXPECT_EQ(state::altitude_managed, 1);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{0x10107});
    var(108) = 1;  // the simulator took the hold
    sim_.keys.clear();
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(state::altitude_managed, 0);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{0x10107});
    for (const auto& k : sim_.keys) EXPECT_NE(k.first, 0x1024cu);
}

TEST_F(AutoflightGauge, ManagedAgainReturnsToTheCruiseAltitude) {
    var(60) = 0;
    var(103) = 1;
    var(108) = 1;
    state::flight_phase = 1;
    state::cruise_alt_status = 1;
    state::cruise_alt_value = 35000;
    click("FCU", 260, 50, 0x80000000);
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(sim_.keys.back(), std::make_pair(0x1024cu, 35000));

    click("FCU", 260, 50, 0x20000000);  // push: selected altitude, nothing sent
    var(109) = 20000;
    click("FCU", 260, 50, 0x80000000);  // pull again
    sim_.keys.clear();
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{0x1024c});
    service("FCU", panel::kPreUpdate);
    EXPECT_EQ(sim_.keys.size(), 1u);
}

// An autoland through the gauge: every key event the supervision sends, in order.
TEST_F(AutoflightGauge, ScriptedAutolandSendsTheExpectedKeyEvents) {
    state::flight_phase = 3;
    state::vmax_speed = 350;
    var(604) = 1000;
    var(60) = 0;
    var(103) = 1;
    var(123) = 1;
    var(743) = 2;
    var(111) = var(112) = 1;
    var(858) = var(852) = var(851) = 1;
    var(615) = 200 / 3.2808;
    var(74) = 1500;
    var(109) = 3000;
    var(614) = 1000 / 3.2808;
    frame();
    click("FCU", 205, 60);  // AP2
    EXPECT_EQ(state::ap2_engaged, 1);
    frame();
    EXPECT_EQ(state::autoland_active, 0);
    var(614) = 150 / 3.2808;
    frame();
    EXPECT_EQ(state::autoland_active, 1);
    EXPECT_TRUE(sim_.keys.empty());

    var(614) = 25 / 3.2808;
    frame();
    var(123) = 0;  // the disconnect took effect
    frame();
    frame();
    var(614) = 0;
    var(60) = 1;
    var(551) = 120 / 0.5926355;
    frame();
    var(551) = 40 / 0.5926355;
    frame();
    var(551) = 2;
    frame();
    var(103) = 0;
    frame();
    // Two supervision calls per frame (update and draw): throttle idle on each flare call.
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{0x10144, 0x10044, 0x10044, 0x10044, 0x10044, 0x10044, 0x10044,
                                                0x10051, 0x10051, 0x102b1, 0x102b1, 0x102b1, 0x1002c, 0x10044,
                                                0x100aa}));
    EXPECT_EQ(state::autoland_active, 0);
    EXPECT_EQ(state::ap2_engaged, 0);
    EXPECT_EQ(state::flight_phase, 0);
    // The flare's autothrust disconnect posts A/THR OFF; the autopilot was released on the ground.
    EXPECT_EQ(slot(1), "A/THR OFF");
}

}  // namespace
