// The ECAM warning engine, values in: the memo list, the side memo, the master requests, the
// checklists, the page requests and the flap sequence.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ecam/ecam_messages.h"
#include "ecam/ewd_logic.h"
#include "ecam/warning_engine.h"
#include "module/shared_state.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using namespace orva::ecam;
using module_test::shared;

// Drives one evaluation of the warning engine at a time and checks what it leaves in the shared
// state. A test edits the inputs `in`, calls step(), then reads the memo list, the master lights,
// the page requests, the checklist mode or the actions in `out`. The engine's memory between
// evaluations is `st`, so the order of steps inside a test matters, and time passes when a test
// moves in.now. kStep is the spacing of six evenly spaced flap handle settings: 16384 / 5 =
// 3276.8, so setting 2 is at 6553.6.
constexpr double kStep = 16384.0 / 5.0;

// Fixture whose starting point is an aircraft with nothing to report but the locked gear. Each
// test then disturbs a few inputs, so whatever else appears comes from that disturbance.
class WarningEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        // SetUp clears everything itself because tests also call it in mid-test to return to the
        // quiet aircraft.
        reset();
        in = WarningInputs{};
        st = WarningState{};
        // An airliner lined up: engines at idle, gear down, flaps 1+F, fuel in the tanks.
        in.now = 100;
        in.on_ground = 1;
        // Idle has to stay above the engine-off range: the tests get ENGINE 1 OFF at 9.9 and lose
        // it at 10.
        in.n1[0] = in.n1[1] = 20.5;
        for (double& g : in.gear) g = 16383;
        // Small margins are the bad ones: 24000 and 20000 both bring STALL WARNING in the tests
        // below, so the quiet aircraft needs a large value here.
        in.stall_margin = 32767;
        // The sense is inverted against the failure inputs: 0 is the failure here, as the
        // HYDRAULICS case shows.
        in.hydraulics = 1;
        in.tank[0] = in.tank[1] = 1630;
        in.tank[2] = 400;
        in.generator[0] = in.generator[1] = 1;
        in.flap_position = in.flap_handle = 2 * kStep;
        in.flap_position_count = 6;
        const FlapDetents d = flap_detents_from_parameters(nullptr);
        // One assignment fills the inputs and the shared state with the same thresholds, so the
        // two cannot disagree whichever one is read.
        for (int i = 0; i < 6; ++i) in.flap_detents[i] = shared(state::flap_detent_thresholds[i]) = d.thresholds[i];
        shared(state::flap_position_count) = 6;
        // The previous handle position must equal the present one, or the first step would see a
        // lever movement and could send a flap key.
        st.flap_previous = in.flap_handle;
    }
    void TearDown() override { reset(); }
    // Clears the shared state and the object behind warning_state(). The `st` handed to the engine
    // by step() is a separate object, which SetUp renews.
    static void reset() {
        module_test::reset_shared_state();
        warning_state() = {};
    }
    void step() {
        // Emptied before each evaluation, so out.count and out.items describe the latest step and
        // not a running total.
        out = Actions{};
        warning_engine_step(in, st, out);
    }
    // The texts of the list, in order.
    static std::vector<std::string> list() {
        std::vector<std::string> v;
        // Entries are skipped by in_use, not by an empty text, so free places in the array do not
        // show up as blank strings.
        for (const EcamMemoEntry& e : state::ecam_memo_list.entries)
            if (e.in_use != 0) v.emplace_back(e.text);
        return v;
    }
    // Compares whole texts. "GEAR DOWN" is therefore not found when just "GEAR DOWN LOCKED" is
    // posted, which the gear test relies on.
    static bool listed(const std::string& text) {
        for (const std::string& t : list())
            if (t == text) return true;
        return false;
    }
    // Gives -1 for a text that is not posted, which cannot be confused with level 0, a real level
    // used by SEAT BELT and others.
    static int level_of(const std::string& text) {
        for (const EcamMemoEntry& e : state::ecam_memo_list.entries)
            if (e.in_use != 0 && text == e.text) return e.level;
        return -1;
    }
    // Puts the whole fuel load in the third tank, at 3.04 kg per unit of quantity. The added 1e-9
    // keeps the product from rounding to just under a limit: 1000 kg must still count as 1000,
    // since 999 already gives another text.
    void fuel_kg(double kg) {
        in.tank[0] = in.tank[1] = 0;
        in.tank[2] = kg / 3.04 + 1e-9;
    }

    WarningInputs in;
    WarningState st;
    Actions out;
};

TEST_F(WarningEngine, QuietOnTheRunwayAndRepeatedCallsChangeNothing) {
    step();
    EXPECT_EQ(list(), std::vector<std::string>{"GEAR DOWN LOCKED"});
    EXPECT_EQ(state::master_warning_active, 0);
    EXPECT_EQ(state::master_caution_active, 0);
    EXPECT_EQ(state::engine1_running, 1);
    EXPECT_EQ(state::engine2_running, 1);
    EXPECT_EQ(out.count, 0) << "the flap handle did not move";
    in.fire[0] = 1;
    step();
    // A copy of the list after one evaluation with the fire. Comparing all its bytes after two
    // more steps also catches a duplicate entry or a change in an unused place, which a comparison
    // of texts could miss.
    const EcamMemoList once = state::ecam_memo_list;
    step();
    step();
    EXPECT_EQ(std::memcmp(&once, &state::ecam_memo_list, sizeof once), 0);
}

// One condition on a quiet aircraft: its text and level, and what it asks of the master lights.
TEST_F(WarningEngine, EachConditionPostsItsTextAndRequest) {
    // Level and master request are independent columns: ELEC FAILURE and OIL PRESSURE have level 3
    // yet light nothing in these conditions, while VACUUM at the same level does once along_speed
    // is 10.
    const struct Case {
        const char* text;
        int level;
        bool warning, caution;
        std::function<void(WarningInputs&)> set;
    } cases[] = {
        {"TRAFFIC", 3, true, false, [](WarningInputs& i) { i.traffic_alert = 1; }},
        {"HIGH AIRSPEED", 1, false, false, [](WarningInputs& i) {
             // The gear is raised as well, because at 260 with the gear down the engine posts GEAR
             // DOWN, as a later test shows.
             i.on_ground = 0, i.airspeed = 260, i.altitude = 9000, i.flap_position = 0;
             for (double& g : i.gear) g = 0;
         }},
        {"RELEASE BRAKES", 3, true, false, [](WarningInputs& i) { i.pushback_state = 0, i.parking_brake = 32767; }},
        {"SPOILERS ARMED", 0, false, false, [](WarningInputs& i) { i.spoilers_armed = 1; }},
        {"ENGINE 2 FIRE", 3, true, false, [](WarningInputs& i) { i.fire[1] = 1; }},
        {"HIGH GROUND SPEED", 1, false, false, [](WarningInputs& i) { i.ground_speed = 20, i.along_speed = 65; }},
        {"DOOR", 3, true, false, [](WarningInputs& i) { i.door[2] = 0.2; }},
        {"MAX TIRES SPEED", 3, true, false, [](WarningInputs& i) { i.ground_speed = 101; }},
        {"STALL WARNING", 2, false, true, [](WarningInputs& i) { i.stall_margin = 24000; }},
        {"OVERSPEED", 3, true, false, [](WarningInputs& i) { i.overspeed_warning = 1; }},
        {"SEAT BELT", 0, false, false, [](WarningInputs& i) { i.seat_belt_sign = 1; }},
        {"NO SMOKING", 0, false, false, [](WarningInputs& i) { i.no_smoking_sign = 1; }},
        {"ELEC FAILURE", 3, false, false, [](WarningInputs& i) { i.electrical_failure = 1; }},  // on the ground
        {"VACUUM", 3, true, false, [](WarningInputs& i) { i.vacuum_failure = 1, i.along_speed = 10; }},
        {"OIL PRESSURE", 3, false, false, [](WarningInputs& i) { i.oil_pressure_failure = 1; }},  // standing
        {"HYDRAULICS", 3, true, false, [](WarningInputs& i) { i.hydraulics = 0, i.along_speed = 10; }},
        {"ELAC DISC", 2, false, false, [](WarningInputs& i) { i.elac_engaged = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset();
        // Each case starts from fresh inputs and fresh engine memory, so a text or light from the
        // case before cannot satisfy this one.
        SetUp();
        c.set(in);
        step();
        EXPECT_EQ(level_of(c.text), c.level);
        EXPECT_EQ(state::master_warning_active, c.warning ? 1 : 0);
        EXPECT_EQ(state::master_caution_active, c.caution ? 1 : 0);
        // The condition gone: the text goes, once.
        SetUp();
        step();
        EXPECT_FALSE(listed(c.text));
    }
}

TEST_F(WarningEngine, FuelFallingFromCautionToWarning) {
    // The rows run in order on one engine state, with fuel going down. The limits are exclusive:
    // 1000 kg is still the caution, 999 kg is the warning, and there the caution text and its
    // light are gone, so the two fuel texts do not stand together.
    const struct {
        double kg;
        std::vector<std::string> fuel_texts;
        bool warning, caution;
    } steps[] = {
        {3500, {}, false, false},
        {2999, {"UNSUFFICENT FUEL"}, false, true},
        {1000, {"UNSUFFICENT FUEL"}, false, true},
        {999, {"LOW FUEL"}, true, false},
        {900, {"LOW FUEL"}, true, false},
    };
    for (const auto& s : steps) {
        fuel_kg(s.kg);
        step();
        std::vector<std::string> fuel;
        for (const std::string& t : list())
            if (t.find("FUEL") != std::string::npos) fuel.push_back(t);
        EXPECT_EQ(fuel, s.fuel_texts) << s.kg;
        EXPECT_EQ(state::master_warning_active, s.warning ? 1 : 0) << s.kg;
        EXPECT_EQ(state::master_caution_active, s.caution ? 1 : 0) << s.kg;
    }
    EXPECT_EQ(level_of("LOW FUEL"), 3);
    fuel_kg(3500);
    step();
    step();
    EXPECT_FALSE(listed("LOW FUEL"));
    EXPECT_FALSE(listed("UNSUFFICENT FUEL"));
}

TEST_F(WarningEngine, EngineOffStaysUntilTheEngineSpoolsUp) {
    in.along_speed = 15;  // taxiing
    // Just under 10 the engine counts as off for the memo while engine1_running is still 1. The
    // two use different limits: the running flag has dropped by 0.5.
    in.n1[0] = 9.9;
    step();
    EXPECT_TRUE(listed("ENGINE 1 OFF"));
    EXPECT_EQ(state::master_warning_active, 1);
    EXPECT_EQ(state::sd_request_engine_off, 1);
    EXPECT_EQ(state::engine1_running, 1);
    // The value 2 has to survive the next step. Were the request raised again on each evaluation
    // while the text stands, it would be back at 1 and the acknowledgement lost.
    shared(state::sd_request_engine_off) = 2;  // acknowledged on the ECAM panel
    in.along_speed = 0;
    in.n1[0] = 0.5;
    step();
    EXPECT_TRUE(listed("ENGINE 1 OFF")) << "stopped: the text stays";
    EXPECT_EQ(state::master_warning_active, 0);
    EXPECT_EQ(state::sd_request_engine_off, 2);
    EXPECT_EQ(state::engine1_running, 0);
    // Exactly 10 is enough to remove the text, although the aircraft is still standing.
    in.n1[0] = 10;
    step();
    EXPECT_FALSE(listed("ENGINE 1 OFF"));
}

TEST_F(WarningEngine, TakeOffCheckListAndAWarningOverIt) {
    banner_tick(1);
    banner_tick(10);  // the start-up banner is over
    // Speeds here are in metres per second: 31 / 0.5144 is about 60.3 kt, just over 60 kt.
    in.ground_speed = 31;
    in.along_speed = 100;
    in.throttle[0] = in.throttle[1] = 0.81;
    step();
    EXPECT_EQ(state::ecam_takeoff_state, 1);
    EXPECT_EQ(state::ewd_checklist_mode, 1);
    EXPECT_STREQ(memo_line(0).text.text, "TO CHECKLIST");
    // The fire takes the first line but leaves the checklist mode at 1. That is why the checklist
    // can come back by itself when the fire ends.
    in.fire[0] = 1;
    step();
    EXPECT_EQ(state::ewd_checklist_mode, 1);
    EXPECT_STREQ(memo_line(0).text.text, "ENGINE 1 FIRE");
    EXPECT_EQ(memo_line(0).colour, kRed);
    in.fire[0] = 0;
    step();
    EXPECT_STREQ(memo_line(0).text.text, "TO CHECKLIST") << "the checklist returns";
    EXPECT_EQ(memo_line(0).colour, kWhite);
    in.on_ground = 0;
    in.radio_height = 10.5;
    step();
    EXPECT_EQ(state::ewd_checklist_mode, 0);
    EXPECT_EQ(state::ecam_takeoff_state, 0);
}

TEST_F(WarningEngine, LandingCheckListEndsOnTheGroundOrOnAGoAround) {
    // Sets up a descent at low throttle and proves the landing checklist is on. A failed ASSERT
    // leaves the lambda and not the test, so the lines after the call still run.
    auto final_approach = [this] {
        in.on_ground = 0;
        in.radio_height = 300;
        in.vertical_speed = -3;
        in.throttle[0] = in.throttle[1] = 0.4;
        step();
        ASSERT_EQ(state::ewd_checklist_mode, 2);
        ASSERT_EQ(state::landing_checklist_active, 1);
    };
    final_approach();
    in.on_ground = 1, in.radio_height = 0, in.vertical_speed = 0;
    in.ground_speed = 50 * 0.5144;
    step();
    EXPECT_EQ(state::ewd_checklist_mode, 0) << "landed, below 60 kt";
    EXPECT_EQ(state::landing_checklist_active, 0);

    const struct {
        double lever1, lever2;
        // Only the first lever decides, and it must be above 0.80: 0.805 on lever 1 ends the
        // checklist, while 0.805 on lever 2 or exactly 0.80 on both leaves mode 2.
        int32_t mode;
    } go_arounds[] = {{0.805, 0.80, 0}, {0.80, 0.805, 2}, {0.80, 0.80, 2}};
    for (const auto& g : go_arounds) {
        final_approach();
        in.vertical_speed = 2;
        in.throttle[0] = g.lever1, in.throttle[1] = g.lever2;
        step();
        EXPECT_EQ(state::ewd_checklist_mode, g.mode) << g.lever1 << " " << g.lever2;
        // Two of the rounds end with mode 2 still set. Zeroing it makes the next final_approach()
        // prove that the mode is raised anew.
        shared(state::ewd_checklist_mode) = 0;
    }
}

TEST_F(WarningEngine, ConfigCautionASecondAfterTheMemo) {
    in.ground_speed = 31;
    in.throttle[0] = 0.9;
    // The measured flap position is moved, not the handle, so the flap sequence sees no lever
    // movement.
    in.flap_position = 0;  // flaps up on the take-off roll
    step();
    EXPECT_EQ(level_of("CONFIG"), 2);
    EXPECT_EQ(state::master_caution_active, 0);
    // The memo came at 100. At 100.9 the caution is still held back, and at 101 it lights.
    in.now += 0.9;
    step();
    EXPECT_EQ(state::master_caution_active, 0);
    in.now += 0.1;
    step();
    EXPECT_EQ(state::master_caution_active, 1);
    in.now += 5;
    step();
    EXPECT_EQ(state::master_caution_active, 1) << "and from then on";
    in.flap_position = 2 * kStep;
    step();
    EXPECT_FALSE(listed("CONFIG"));
}

TEST_F(WarningEngine, StallReplacesStallWarningAndGearDownHidesTheLockedMemo) {
    in.on_ground = 0;
    in.stall_margin = 20000;
    step();
    EXPECT_TRUE(listed("STALL WARNING"));
    // The margin stays at 20000, so its caution remains lit beside the new warning even though the
    // STALL text has replaced STALL WARNING.
    in.stall_warning = 1;
    step();
    EXPECT_TRUE(listed("STALL"));
    EXPECT_FALSE(listed("STALL WARNING"));
    EXPECT_EQ(state::master_warning_active, 1);
    EXPECT_EQ(state::master_caution_active, 1);

    in.airspeed = 260;
    step();
    EXPECT_TRUE(listed("GEAR DOWN"));
    EXPECT_FALSE(listed("GEAR DOWN LOCKED"));
    in.airspeed = 240;
    step();
    EXPECT_TRUE(listed("GEAR DOWN LOCKED"));
    EXPECT_FALSE(listed("GEAR DOWN"));
}

TEST_F(WarningEngine, BatteryAfterTwentySecondsAndTheElectricalPage) {
    in.generator[0] = in.generator[1] = 0;
    step();
    // The delay counts from the step that first saw both generators out, at 100: nothing at 119.9,
    // the memo and the page request at 120.
    in.now += 19.9;
    step();
    EXPECT_FALSE(listed("BATTERY"));
    EXPECT_EQ(state::sd_request_electrical, 0);
    in.now += 0.1;
    step();
    EXPECT_EQ(level_of("BATTERY"), 2);
    EXPECT_EQ(state::master_caution_active, 0);
    EXPECT_EQ(state::sd_request_electrical, 1);
    // One generator is enough to end the condition and withdraw the page request.
    in.generator[0] = 1;
    step();
    EXPECT_FALSE(listed("BATTERY"));
    EXPECT_EQ(state::sd_request_electrical, 0);
}

TEST_F(WarningEngine, SideMemoTextsStayUntilTheirConditionEnds) {
    // Slot 0 already holds a text with a clearing time. AUTOLAND must replace both: the auto-clear
    // call at 200, long after 95, has to leave it alone.
    ewd_message_set("A/P OFF", 0, 95);  // posted 5 s ago, asking for auto-clear
    in.autoland_active = 1;
    in.parking_brake = 32767;
    in.spoiler[0] = in.spoiler[1] = 4000;
    step();
    EXPECT_STREQ(state::ewd_message_slots.text[0], "AUTOLAND");
    EXPECT_STREQ(state::ewd_message_slots.text[3], "SPEED BRK");
    EXPECT_STREQ(state::ewd_message_slots.text[4], "PRK BRK");
    EXPECT_FALSE(ewd_message_auto_clear(0, 200)) << "AUTOLAND is not cleared by time";
    EXPECT_STREQ(state::ewd_message_slots.text[0], "AUTOLAND");
    in.autoland_active = 0;
    in.parking_brake = 100;
    // One spoiler stays at 4000, so SPEED BRK needs more than a single surface extended.
    in.spoiler[1] = 3000;
    step();
    EXPECT_STREQ(state::ewd_message_slots.text[0], "");
    EXPECT_STREQ(state::ewd_message_slots.text[3], "");
    EXPECT_STREQ(state::ewd_message_slots.text[4], "");
    // Slot 0 is shared with other messages. With autoland still off, a step that emptied the slot
    // each time would wipe this new text.
    ewd_message_set("A/P OFF", 0);
    step();
    EXPECT_STREQ(state::ewd_message_slots.text[0], "A/P OFF") << "emptied once, not on every call";
}

TEST_F(WarningEngine, FlapSequenceOfSixSettings) {
    // Moves the lever, runs one evaluation and returns the keys it sent. The handle is then put
    // where the key would put it and a second step runs, so the engine takes in its own movement
    // before the next call. Keys from that second step are not returned.
    auto lever = [this](int position) {
        in.flap_handle = position * kStep;
        step();
        std::vector<uint32_t> keys;
        for (int i = 0; i < out.count; ++i) keys.push_back(out.items[i].id);
        // The model answers at once: the handle is where the key put it.
        for (uint32_t k : keys) {
            if (k == key::flaps_up) in.flap_handle = 0;
            if (k == key::flaps_1) in.flap_handle = kStep;
            if (k == key::flaps_2) in.flap_handle = 2 * kStep;
            if (k == key::flaps_3) in.flap_handle = 3 * kStep;
        }
        if (!keys.empty()) step();
        return keys;
    };
    using K = std::vector<uint32_t>;
    in.on_ground = 0;
    in.airspeed = 180;
    in.flap_handle = 0;
    // Matches the handle now at 0. SetUp left the previous position at setting 2, which would read
    // as a movement.
    st.flap_previous = 0;
    step();
    EXPECT_EQ(lever(1), K{key::flaps_2}) << "position 1 below 210 kt: the second setting";
    in.airspeed = 215;
    step();
    EXPECT_EQ(out.count, 1);
    EXPECT_EQ(out.items[0].id, key::flaps_1) << "retracts to the first above 210 kt";
    // Done by hand because this key came from a plain step(), not from lever(). The next step must
    // send nothing more.
    in.flap_handle = kStep;
    step();
    EXPECT_EQ(out.count, 0);
    in.airspeed = 180;
    EXPECT_EQ(lever(2), K{key::flaps_3}) << "the next position: the third setting";

    // Five settings: the sequence never runs.
    reset();
    SetUp();
    in.flap_position_count = 5;
    in.flap_handle = 0;
    st.flap_previous = 0;
    step();
    EXPECT_TRUE(lever(1).empty());
}

}  // namespace
