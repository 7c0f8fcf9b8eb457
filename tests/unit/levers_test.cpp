// Speed brake lever and ground spoilers, flap lever detents, rudder trim window, knob and reset.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pedestal/lever_logic.h"
#include "tests/unit/action_steps.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using namespace orva::pedestal;
using namespace action_steps;
using module_test::shared;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Moves the lever the way the simulator answers its events, and returns the handle values sent.
struct SpeedBrake {
    SpeedBrakeSim s;
    std::vector<std::string> moves;
    // Plays the actions back into s the way the simulator would answer them, so that each press
    // starts from the state the last one left. The sequences tested below depend on this feedback.
    void move(bool up) {
        Actions out;
        (up ? speed_brake_up : speed_brake_down)(s, out);
        std::string m;
        for (int i = 0; i < out.count; ++i) {
            const Action& a = out.items[i];
            if (a.kind == Action::Kind::sound) {
                m += " sound";
                EXPECT_EQ(a.id, static_cast<uint32_t>(kSoundFlapSet));
            } else if (a.id == key::speed_brake_set) {
                m += std::to_string(a.value);
                // A set handle value also drops the arming, so arming has to come as an event of
                // its own after the handle is at 0.
                s.handle = a.value;
                s.armed = 0;
            } else {
                // Any event other than the two tested for is written down as "disarm", so a wrong
                // id shows up as a wrong word in moves.
                m += a.id == key::spoilers_arm ? "arm" : "disarm";
                s.armed = a.id == key::spoilers_arm ? 1 : 0;
            }
        }
        // A press without actions is recorded too, which keeps one entry in moves for each call.
        moves.push_back(m.empty() ? "nothing" : m);
    }
};

TEST(SpeedBrake, LeverSequencesOutToFullAndBackToArmed) {
    SpeedBrake b;
    // From RET the first step goes to 8283 and the next ones add 2700 each: 10983, 13683, 16383.
    // The fifth press finds the lever at its end and sends neither event nor sound.
    for (int i = 0; i < 5; ++i) b.move(false);
    EXPECT_EQ(b.moves, (std::vector<std::string>{"8283 sound", "10983 sound", "13683 sound", "16383 sound", "nothing"}));
    b.moves.clear();
    // Starting from 10983 the way back passes 8283 and 0. A press at 0 arms, and a further one
    // sends the arm event again although s.armed is already 1.
    b.s.handle = 10983;
    for (int i = 0; i < 4; ++i) b.move(true);
    EXPECT_EQ(b.moves, (std::vector<std::string>{"8283 sound", "0 sound", "arm sound", "arm sound"}));
    EXPECT_EQ(speed_brake_lever_drawn(b.s), kSpeedBrakeArmedDrawn);
    b.moves.clear();
    b.move(false);  // armed: disarmed, the handle stays at RET
    EXPECT_EQ(b.moves, (std::vector<std::string>{"disarm sound"}));
    EXPECT_EQ(speed_brake_lever_drawn(b.s), 0.0);
    // Values the lever would step past its ends stop there.
    b.moves.clear();
    // 1000 less a step would be negative and 15000 + 2700 = 17700 lies beyond the end, so the
    // results are 0 and 16383. A handle that is not a number counts as 0.
    b.s.handle = 1000;
    b.move(true);
    b.s.handle = 15000;
    b.move(false);
    b.s.handle = kNaN;
    b.move(true);
    EXPECT_EQ(b.moves, (std::vector<std::string>{"0 sound", "16383 sound", "0 sound"}));
    EXPECT_EQ(speed_brake_lever_drawn({kNaN, 0}), 0.0);
}

// The arguments are on ground, armed, ground speed and take-off state. The speed has to be
// strictly above 30.86, and a speed that is not a number fails that comparison.
TEST(SpeedBrake, GroundSpoilersAtTouchdownOnly) {
    EXPECT_TRUE(ground_spoilers_due(1, 1, 31, 0));
    EXPECT_FALSE(ground_spoilers_due(1, 1, 30.86, 0));  // exactly the threshold: not yet
    EXPECT_FALSE(ground_spoilers_due(1, 1, 31, 1));     // the take-off roll
    EXPECT_FALSE(ground_spoilers_due(0, 1, 31, 0));
    EXPECT_FALSE(ground_spoilers_due(1, 0, 31, 0));
    EXPECT_FALSE(ground_spoilers_due(1, 2, 31, 0));  // "armed" is exactly 1
    EXPECT_FALSE(ground_spoilers_due(1, 1, kNaN, 0));
}

TEST(FlapLever, DrawnAtItsDetentWithSixFlapPositions) {
    struct Case {
        double handle;
        int32_t positions;
        double drawn;
    };
    // One flap step is 3276.8. Three times this rounded value differs in its last bits from the
    // literal 9830.4, and detents are matched exactly, so the sum is drawn as a travelling handle.
    const double step = 16384.0 / 5;
    const Case cases[] = {
        {3276.8, 6, 4096},     // 1
        {6553.6, 6, 4096},     // 1+F: the same detent
        {9830.4, 6, 8192},     // 2 (3 x 16384 / 5 in one division)
        {13107.2, 6, 12288},   // 3
        {0, 6, 0},             // 0
        {16384, 6, 16384},     // FULL
        {5000, 6, 5000},       // travelling
        {3 * step, 6, 3 * step},  // a sum of steps is not a position
        {3276.8, 5, 3276.8},   // other aircraft: the handle as it is
        {3276.8, 0, 3276.8},   // no E/WD yet: no flap count
        {kNaN, 6, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(flap_lever_drawn(c.handle, c.positions), c.drawn) << c.handle << " " << c.positions;
    // Keeps the table honest: if both values were equal, two of its rows would ask for different
    // results from the same input.
    EXPECT_NE(3 * step, 9830.4);
}

TEST(FlapLever, StepsStopAtTheEnds) {
    // Only the exact ends are silent. At 16383, one below FULL, a step down is still sent,
    // followed by its sound.
    Actions up0, down_full, up, down;
    flap_lever_up(0, up0);
    flap_lever_down(16384, down_full);
    flap_lever_up(3276.8, up);
    flap_lever_down(16383, down);
    expect_steps(up0, {}, "up at 0");
    expect_steps(down_full, {}, "down at FULL");
    expect_steps(up, {K(key::flaps_up_step), S(kSoundFlapSet)}, "up");
    expect_steps(down, {K(key::flaps_down_step), S(kSoundFlapSet)}, "down");
}

TEST(RudderTrim, WindowInTenthsOfADegree) {
    // Radians become tenths of a degree, cut and not rounded: 0.35 is 20.05 degrees or 200.5
    // tenths, shown as R200. Less than one tenth reads CTRD, and 10 radians, 5729 tenths, is held
    // at 999.
    const std::pair<double, std::string> cases[] = {
        {0.0262, "R015"}, {-0.0262, "L015"}, {0.0, "CTRD"},  {0.0001, "CTRD"},
        {-0.0001, "CTRD"}, {0.35, "R200"},   {10.0, "R999"}, {kNaN, "CTRD"},
    };
    for (const auto& [radians, text] : cases) EXPECT_EQ(std::string(rudder_trim_text(radians).c_str()), text) << radians;
}

// RESET against a simulator that trims `step` radians per event.
int reset_steps(double trim, double step, RudderTrimKnob& k) {
    Actions press;
    rudder_trim_reset_key(k, press);
    int steps = 0;
    // The bound ends the loop for a reset that never finishes, which is then returned as -1 and
    // cannot be mistaken for a step count.
    for (int update = 0; update < 1000 && k.reset_active != 0; ++update) {
        // Actions collects what each call adds, so every update needs an empty one or earlier
        // steps would be counted again.
        Actions out;
        rudder_trim_reset_step(k, trim, out);
        for (int i = 0; i < out.count; ++i) {
            trim += out.items[i].id == key::rudder_trim_right ? step : -step;
            ++steps;
        }
    }
    return k.reset_active == 0 ? steps : -1;
}

TEST(RudderTrim, ResetStepsToTheCentreAndStopsWhereAStepCrossesIt) {
    RudderTrimKnob k;
    // 0.0262 less five steps of 0.005 leaves 0.0012, which is 0.07 degrees and reads CTRD. After
    // four steps 0.0062 still reads R003.
    EXPECT_EQ(reset_steps(0.0262, 0.005, k), 5);   // R015 to CTRD, left steps
    EXPECT_EQ(reset_steps(-0.0262, 0.005, k), 5);  // right steps
    EXPECT_EQ(reset_steps(0.003, 0.005, k), 1);    // R001, one step over the centre: L001, done
    EXPECT_EQ(reset_steps(0.0, 0.005, k), 0);
    // A knob turn cancels a reset.
    Actions out;
    rudder_trim_reset_key(k, out);
    // The turn appends to the same list, so the expected steps begin with the sound of the RESET
    // key and show no centring step.
    rudder_trim_turn(k, 1, out);
    EXPECT_EQ(k.reset_active, 0);
    expect_steps(out, {S(kSoundButtonPress), K(key::rudder_trim_right), S(kSoundClick)}, "RESET then a turn");
}

TEST(RudderTrim, KnobSpringsBackAfterEighteenEvaluations) {
    RudderTrimKnob k;
    Actions out;
    rudder_trim_turn(k, -1, out);
    // Reading the image is itself the evaluation that counts down, so the loop measures the delay
    // in calls. The limit of 100 ends it if the knob never springs back.
    int turned = 0;
    while (rudder_trim_knob_image(k) == 0 && turned < 100) ++turned;
    EXPECT_EQ(turned, 18);
    EXPECT_EQ(rudder_trim_knob_image(k), 1);
}

class LeverGauges : public module_test::ModuleTest {};

TEST_F(LeverGauges, GroundSpoilersAreCommandedAtEveryCallWhileDue) {
    var(var::on_ground) = 1;
    var(var::spoilers_armed) = 1;
    var(var::ground_speed) = 31;
    service("Spoilers", panel::kPreUpdate);
    service("Spoilers", panel::kPreDraw);
    // Both services send the command, with no memory of having sent it, hence two equal events.
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::spoilers_extend, key::spoilers_extend}));
    var(var::ground_speed) = 30.86;
    service("Spoilers", panel::kPreUpdate);
    EXPECT_EQ(sim_.keys.size(), 2u);
    // Well above the threshold the take-off state alone has to hold the command back.
    shared(state::ecam_takeoff_state) = 1;
    var(var::ground_speed) = 60;
    service("Spoilers", panel::kPreUpdate);
    EXPECT_EQ(sim_.keys.size(), 2u);
}

TEST_F(LeverGauges, FlapLeverSlidesToTheDetentTheE_WdCounts) {
    shared(state::flap_position_count) = 6;
    var(var::flaps_handle) = 6553.6;
    // The cast relies on the slider structure beginning with its element header, which is what
    // element_at returns.
    auto* lever = reinterpret_cast<panel::ElementSlider*>(
        module_test::element_at(module_test::gauge("Flaps"), 31, 20, panel::ElementKind::slider));
    EXPECT_EQ(lever->update_y_cb(lever), 4096.0);
    EXPECT_NEAR(4096.0 * lever->scale_y, 14.25, 0.01);  // pixels below 0
    // Without a flap count the lever is drawn at the raw handle value, but its click area still
    // sends a step.
    shared(state::flap_position_count) = 0;
    click("Flaps", 40, 20);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::flaps_up_step});
}

TEST_F(LeverGauges, RudderTrimResetRunsOnTheUpdateService) {
    var(var::rudder_trim) = 0.0262;
    EXPECT_EQ(text("Rudder Trim", 3, 3), "R015");
    click("Rudder Trim", 50, 44);  // RESET
    service("Rudder Trim", panel::kPreUpdate);
    service("Rudder Trim", panel::kPreDraw);  // one step per update only
    // The RESET click sends no trim event by itself. The trim stands right of centre, so the one
    // step is to the left.
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::rudder_trim_left});
}

}  // namespace
