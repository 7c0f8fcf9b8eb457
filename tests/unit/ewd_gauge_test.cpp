// The E/WD and E/WD for VC through their headers: install with a parameter text, the callback on
// every call, the elements' texts, colours, pictures and hidden flags.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ecam/ecam_messages.h"
#include "ecam/ewd_logic.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;

// Fixture for the engine display's tests. The tests drive the real gauge records through their
// callbacks and read the results from the elements or from the shared state. An element's text,
// colour and hidden flag are what its last refresh left, so a test that changes a variable has to
// run a frame or refresh the element before it looks.
class EwdGauge : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // Both engines at idle on the runway, gear down, fuel in the tanks, FSUIPC absent.
        var(var::simulation_time) = 100;
        var(var::on_ground) = 1;
        for (panel::Token t : {var::engine1_n1, var::engine2_n1}) var(t) = 20.5;
        for (panel::Token t : {var::engine1_n2, var::engine2_n2}) var(t) = 62;
        // The temperature is in degrees Rankine: 1302 / 1.8 - 273.15 gives about 450 C on the
        // display.
        for (panel::Token t : {var::engine1_egt, var::engine2_egt}) var(t) = 1302;
        for (panel::Token t : {var::engine1_fuel_flow, var::engine2_fuel_flow}) var(t) = 650;
        for (panel::Token t : {var::nose_gear, var::left_gear, var::right_gear}) var(t) = 16383;
        var(var::stall_margin) = 32767;
        var(var::hydraulics_available) = 1;
        // Fuel is in gallons, turned into kilograms at 3.04 each. These tanks hold 3660 gallons,
        // about 11126 kg, well above the 3000 kg where the readout turns green.
        var(var::right_fuel_quantity) = var(var::left_fuel_quantity) = 1630;
        var(var::centre_fuel_quantity) = 400;
        var(var::generator1) = var(var::generator2) = 1;
    }
    // Works on a copy of the gauge header, so the parameter text is set for this call alone and
    // the gauge's own header keeps its value. The element pointers in the copy still lead to the
    // gauge's own elements. Pre-install has to come before post-install.
    void install(const char* gauge_name, const char* parameters) {
        panel::GaugeHeader instance;
        std::memcpy(&instance, gauge(gauge_name), sizeof instance);
        instance.parameters = parameters;
        instance.gauge_callback(&instance, panel::kPreInstall, 0);
        instance.gauge_callback(&instance, panel::kPostInstall, 0);
    }
    // One frame as the host runs it: update, the elements, draw.
    void frame(const char* gauge_name = "E/WD") { gauge_frame(gauge_name); }
    panel::ElementHeader* at(int32_t x, int32_t y, panel::ElementKind kind, const char* g = "E/WD") {
        panel::ElementHeader* e = element_at(gauge(g), x, y, kind);
        EXPECT_NE(e, nullptr) << x << "," << y;
        return e;
    }
    // Refreshes the element first, because its update is what writes the text. The refresh also
    // sets the colour and whatever shared state the element computes.
    std::string shown(int32_t x, int32_t y, const char* g = "E/WD") {
        refresh_element(at(x, y, panel::ElementKind::string, g));
        return element_text(at(x, y, panel::ElementKind::string, g));
    }
    // Reads the colour without a refresh, so call shown() or frame() first; otherwise this is the
    // colour of an earlier value.
    uint32_t colour(int32_t x, int32_t y, const char* g = "E/WD") {
        return reinterpret_cast<panel::ElementString*>(at(x, y, panel::ElementKind::string, g))->fg_color;
    }
};

TEST_F(EwdGauge, ElementListOfBothGauges) {
    for (const char* name : {"E/WD", "E/WD for VC"}) {
        const auto children = root_children(gauge(name));
        // Has to stop the test on a mismatch, since the fixed indexes below reach up to 37.
        ASSERT_EQ(children.size(), 38u) << name;
        EXPECT_EQ(children.front()->element_type, panel::ElementKind::icon);
        EXPECT_EQ(children.front()->resource_id, 9792);
        EXPECT_EQ(children[6]->element_type, panel::ElementKind::needle);
        EXPECT_EQ(children[37]->resource_id, 10240);
        auto* n1 = reinterpret_cast<panel::ElementNeedle*>(children[6]);
        EXPECT_EQ(n1->max_degrees_per_tick, 3);
        EXPECT_EQ(n1->nonlinearity_table_size, 3u);
        EXPECT_EQ(n1->header.image_flags, 0x87u);
        auto* memo = reinterpret_cast<panel::ElementString*>(children[19]);
        EXPECT_STREQ(memo->font_name, "Lucida Console");
        EXPECT_EQ(memo->draw_text_flags, 0x25u);
        EXPECT_EQ(memo->max_string_length, 17);
    }
    // Compares addresses, not contents. With separate records, a text or hidden flag changed in
    // one gauge cannot show up in the other.
    EXPECT_NE(root_children(gauge("E/WD"))[0], root_children(gauge("E/WD for VC"))[0]) << "each gauge its own records";
}

TEST_F(EwdGauge, StoppedEngineShowsNotAvailable) {
    install("E/WD", nullptr);
    var(var::engine2_n1) = 0.5;
    var(var::engine2_n2) = 2;
    // Twenty frames make only 19 steps of fuel use, because the first update has no earlier time
    // to measure from.
    for (int i = 0; i < 20; ++i) frame();
    const double used = state::fuel_used_1;
    EXPECT_EQ(state::engine1_running, 1);
    EXPECT_EQ(state::engine2_running, 0);
    EXPECT_EQ(shown(22, 35), "020");
    // Engine 2's readouts sit to the right of engine 1's in the same rows, so each XXX here has a
    // live counterpart, such as 020 at x 22.
    EXPECT_EQ(shown(84, 35), "XXX");
    EXPECT_EQ(colour(84, 35), ecam::kAmber);
    EXPECT_EQ(shown(85, 95), "XXX");
    EXPECT_EQ(shown(84, 81), "XXX");
    EXPECT_EQ(shown(85, 113), " XX ");
    EXPECT_EQ(shown(11, 113), "0294");
    EXPECT_TRUE(element_hidden(at(94, 28, panel::ElementKind::needle)));
    EXPECT_FALSE(element_hidden(at(32, 28, panel::ElementKind::needle)));
    EXPECT_EQ(refresh_element(at(74, 8, panel::ElementKind::icon)), 0) << "engine 2 N1 face off";
    EXPECT_EQ(refresh_element(at(12, 54, panel::ElementKind::icon)), 2) << "engine 1 EGT face";
    EXPECT_EQ(state::fuel_used_2, 0.0);
    // Worked through: 650 lb/h * 0.4536 = 294.84 kg/h, and 19 frames of 1/18 s last 1.056 s, which
    // burns about 0.0865 kg.
    EXPECT_NEAR(used, 650 * 0.4536 * (19.0 / 18) / 3600, 1e-12) << "19 frame steps after the first update";
}

TEST_F(EwdGauge, ReadoutsAndFuelColours) {
    install("E/WD", nullptr);
    // One frame is needed so that the engines count as running; without it the speeds would read
    // XXX. The values set afterwards need no further frame, as these elements read the variables
    // when they are refreshed.
    frame();
    var(var::engine1_n1) = 100;
    var(var::engine2_n1) = 100.4;
    EXPECT_EQ(shown(22, 35), "100");
    EXPECT_EQ(colour(22, 35), ecam::kGreen);
    EXPECT_EQ(shown(84, 35), "100");
    // Both engines show the text 100, but the colour is chosen from the value before truncation,
    // so 100.4 is already amber.
    EXPECT_EQ(colour(84, 35), ecam::kAmber);
    const struct {
        double kg;
        uint32_t colour;
    } fuel[] = {{999, ecam::kRed}, {1000, ecam::kAmber}, {3000, ecam::kGreen}};
    for (const auto& f : fuel) {
        var(var::right_fuel_quantity) = var(var::left_fuel_quantity) = 0;
        // The tiny addition keeps the product from landing just under a whole number. Without it
        // 999 / 3.04 * 3.04 might come out as 998.999... and be truncated to 998.
        var(var::centre_fuel_quantity) = f.kg / 3.04 + 1e-9;
        // Called for its side effect: the refresh computes the total in kilograms and picks the
        // colour checked next.
        shown(166, 57);
        EXPECT_EQ(state::fuel_on_board_kg, f.kg);
        EXPECT_EQ(colour(166, 57), f.colour) << f.kg;
    }
}

TEST_F(EwdGauge, IdleDisconnectThroughTheElementOnce) {
    install("E/WD", nullptr);
    frame();
    var(var::autothrottle_armed) = 1;
    // Three percent is below the idle limit of 5, and with the autothrust armed that triggers the
    // disconnect.
    shared(state::thrust_lever_percent) = 3;
    for (int i = 0; i < 4; ++i) frame();
    // Four frames send one pair of keys, because the disconnect is latched after the first. The
    // clicker sound that goes with it is not a key and so is not in this list.
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::autothrottle_arm_toggle, key::throttle_cut}));
    shared(state::thrust_lever_percent) = 97;
    // With the autothrust off the mode follows the lever again: 97 is at least 95, which gives
    // TOGA, a limit of 101 and detent 5.
    var(var::autothrottle_armed) = 0;
    frame();
    EXPECT_EQ(shown(137, 26), "TOGA");
    EXPECT_EQ(shown(172, 26), "101%");
    EXPECT_EQ(state::thrust_lever_detent, 5);
    const auto children = root_children(gauge("E/WD"));
    EXPECT_DOUBLE_EQ(refresh_element(children[6]), 20.5) << "N1 needle";
    EXPECT_DOUBLE_EQ(refresh_element(children[10]), 97) << "thrust lever needle";
    EXPECT_TRUE(element_hidden(children[8])) << "autothrust command needle without the autothrust";
}

TEST_F(EwdGauge, ValuesThatAreNotNumbersGiveFiniteElementsAndBoundedTexts) {
    install("E/WD", nullptr);
    frame();
    // Engine 1 and the right tank get NaN, engine 2 and the left tank infinity. The two need
    // separate cover: NaN fails every ordered comparison, while infinity passes a lower limit and
    // is stopped only by an upper one.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (panel::Token t : {var::engine1_n1, var::engine1_n2, var::engine1_egt, var::engine1_fuel_flow,
                           var::engine1_throttle, var::engine1_reverser, var::flaps_position, var::flaps_handle,
                           var::right_fuel_quantity})
        var(t) = nan;
    for (panel::Token t : {var::engine2_n1, var::engine2_egt, var::engine2_fuel_flow, var::left_fuel_quantity})
        var(t) = inf;
    var(var::autothrottle_armed) = 1;
    // More than one frame, so that the fuel integration gets past its first update, which adds
    // nothing, and really meets the bad flows.
    for (int i = 0; i < 3; ++i) frame();
    for (panel::ElementHeader* e : root_children(gauge("E/WD"))) {
        const double v = refresh_element(e);
        EXPECT_TRUE(std::isfinite(v)) << "element at " << e->position.x << "," << e->position.y;
        if (e->element_type == panel::ElementKind::string) {
            EXPECT_LE(element_text(e).size(), reinterpret_cast<panel::ElementString*>(e)->max_string_length);
        }
    }
    // The totals are running sums. A single NaN added to them would stay for good, even after the
    // flow became normal again.
    EXPECT_TRUE(std::isfinite(state::fuel_used_1));
    EXPECT_TRUE(std::isfinite(state::fuel_used_2));
}

TEST_F(EwdGauge, ReadingsBeyondEveryFlightNeitherStartNorEndTheLandingChecklist) {
    install("E/WD", nullptr);
    // Short final, clean, gear up: no checklist yet.
    var(var::on_ground) = 0;
    var(var::radio_height) = 200;
    var(var::vertical_speed) = -10;
    for (panel::Token t : {var::nose_gear, var::left_gear, var::right_gear, var::flaps_position}) var(t) = 0;
    frame();
    ASSERT_EQ(state::landing_checklist_active, 0);
    const double inf = std::numeric_limits<double>::infinity();
    // Each bad value gets two frames, one when it arrives and one when it goes back to 0. Both
    // changes could be mistaken for gear or flaps moving, and neither may start the checklist.
    for (panel::Token t : {var::flaps_position, var::nose_gear})
        for (double garbage : {inf, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
            var(t) = garbage;
            frame();
            var(t) = 0;
            frame();
            EXPECT_EQ(state::landing_checklist_active, 0) << t << " = " << garbage;
        }
    var(var::nose_gear) = 16383;  // the gear coming down
    frame();
    EXPECT_EQ(state::landing_checklist_active, 1);
    // Nor does garbage end it: a go-around climbing endlessly with the levers beyond their
    // travel, a landing at a speed that is no number.
    var(var::ground_speed) = 70;
    frame();
    var(var::vertical_speed) = inf;
    var(var::engine1_throttle) = var(var::engine2_throttle) = 1e300;
    frame();
    // The inputs are put back without a frame, so the check below still judges the frame with the
    // bad values.
    var(var::vertical_speed) = -10;
    var(var::engine1_throttle) = var(var::engine2_throttle) = 0;
    EXPECT_EQ(state::landing_checklist_active, 1) << "a go-around of garbage";
    var(var::on_ground) = 1;
    // Numerically this is far below 60, so a bare comparison would take it for a finished landing.
    var(var::ground_speed) = -1e300;
    frame();
    EXPECT_EQ(state::landing_checklist_active, 1) << "a landing of garbage";
    var(var::ground_speed) = 20;
    frame();
    EXPECT_EQ(state::landing_checklist_active, 0) << "landed below 60 kt";
}

TEST_F(EwdGauge, NoFsuipcIsNoPushback) {
    install("E/WD", nullptr);
    var(var::parking_brake) = 32767;
    // The draw comes last in a frame, so what its exchange does to the pushback state can reach
    // the warnings only in the second frame.
    for (int i = 0; i < 2; ++i) frame();  // each draw's exchange finds no FSUIPC window
    EXPECT_EQ(state::pushback_state, 3);
    EXPECT_EQ(state::master_warning_active, 0) << "no RELEASE BRAKES with the parking brake set";
    EXPECT_STREQ(state::ewd_message_slots.text[4], "PRK BRK");
    // State 3 means no pushback and 0 means one in progress. Together with the parking brake still
    // set, 0 is what raises the warning.
    shared(state::pushback_state) = 0;  // a pushback as FSUIPC would report it
    frame();
    EXPECT_EQ(state::master_warning_active, 1);
    EXPECT_STREQ(state::ecam_memo_list.entries[0].text, "RELEASE BRAKES");
}

TEST_F(EwdGauge, FlapTableBuiltOnceFromTheFirstInstall) {
    install("E/WD", "0-10-15-20-40");
    EXPECT_EQ(state::flap_position_count, 5);
    // A threshold is the setting's share of the last one, times 16384, less 5: 10 / 40 * 16384 - 5
    // = 4091.
    EXPECT_NEAR(state::flap_detent_thresholds[1], 4091, 0.01);
    install("E/WD", "0-1");
    EXPECT_EQ(state::flap_position_count, 5) << "a later install keeps the table";
    const auto children = root_children(gauge("E/WD"));
    panel::ElementHeader* legend = children[29];
    // Exactly on thresholds 2 and 3, which are both 15 / 40 * 16384 - 5 = 6139. Reaching a
    // threshold is enough and the higher index wins, hence picture 3; picture 4 would need 8187.
    var(var::flaps_position) = 6139;
    var(var::flaps_handle) = 16384.0 * 2 / 5;
    EXPECT_EQ(refresh_element(children[30]), 3) << "thresholds 2 and 3 are the same setting of five";
    EXPECT_EQ(refresh_element(children[31]), 2) << "handle at the second step";
    refresh_element(legend);
    EXPECT_FALSE(element_hidden(legend));
    var(var::flaps_position) = 0;
    refresh_element(legend);
    EXPECT_TRUE(element_hidden(legend)) << "legend hidden with the flaps up";
    frame();
    EXPECT_TRUE(sim_.keys.empty()) << "five settings: no flap sequence";
}

TEST_F(EwdGauge, SideMemoClearsTenSecondsAfterItsTime) {
    install("E/WD", nullptr);
    ewd_message_set("AUTOBK MED", 2, var(var::simulation_time));
    ewd_message_set("SPEED BRK", 3);
    frame();
    EXPECT_EQ(shown(138, 158), "AUTOBK MED");
    // At 1/18 s a frame, 180 frames are ten seconds on top of the frame already run.
    for (int i = 0; i < 18 * 10; ++i) frame();
    EXPECT_EQ(shown(138, 158), "");
    EXPECT_EQ(shown(138, 168), "SPEED BRK") << "a text posted without a time stays";
}

TEST_F(EwdGauge, BannerThenMemosAndTheVcCopyDoesNoWork) {
    install("E/WD", nullptr);
    frame();
    EXPECT_EQ(shown(10, 138), "- TALVIN GAUGE -");
    // The banner lasts about three seconds; 55 more frames take the display just past it.
    for (int i = 0; i < 18 * 3 + 1; ++i) frame();
    EXPECT_EQ(shown(10, 138), "GEAR DOWN LOCKED");
    EXPECT_EQ(shown(10, 138, "E/WD for VC"), "GEAR DOWN LOCKED") << "the VC copy shows the shared lists";

    // A false value on purpose. Engine 1's variables still describe a running engine, so if the VC
    // copy evaluated them, this would return to 1.
    shared(state::engine1_running) = 0;
    install("E/WD for VC", nullptr);
    service("E/WD for VC", panel::kPreUpdate);
    service("E/WD for VC", panel::kPreDraw);
    EXPECT_EQ(state::engine1_running, 0) << "only the E/WD runs the warning engine";
}

}  // namespace
