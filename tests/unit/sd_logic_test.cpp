// The system display's page choice, its overrides and timers, and the texts of its pages, as
// values in and values out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ecam/ewd_logic.h"
#include "ecam/sd_logic.h"

namespace {

using namespace orva::ecam;
using orva::rgb;

// Feet per second in one knot, about 1.687. The inputs take speed in ft/s, so 60 kt goes in as
// about 101.2.
constexpr double kFpsPerKnot = 1.0 / 0.5926355;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

SdInputs parked() {
    SdInputs in;
    in.on_ground = 1;
    in.gear[0] = in.gear[1] = in.gear[2] = 16383;
    return in;
}

SdInputs taxiing(double knots) {
    SdInputs in = parked();
    in.engine_running[0] = in.engine_running[1] = 1;
    in.along_fps = knots * kFpsPerKnot;
    return in;
}

// Built on taxiing and so on parked, which leaves the gear at 16383 in flight. That position does
// not count as in transit, so these inputs give code 5 or 6 depending on the flaps alone.
SdInputs flying(double flaps) {
    SdInputs in = taxiing(250);
    in.on_ground = 0;
    in.flap_position = flaps;
    return in;
}

TEST(SdPageChoice, ReasonCodesInPriorityOrder) {
    struct Case {
        const char* what;
        SdInputs in;
        int32_t code, page;
    };
    // Takes the inputs by value and returns the changed copy, so a case states just its difference
    // from a base state and cannot affect another case.
    auto with = [](SdInputs in, auto change) {
        change(in);
        return in;
    };
    // A higher code is not a higher priority: 2 wins over 12, and 7 over 8. Limits are tried from
    // both sides, with 59 kt giving 3 and 60.5 kt giving 4, and flap position 1 counting as in and
    // 3277 as out.
    const Case cases[] = {
        {"parked, engines off", parked(), 1, kSdDoor},
        {"start sequence", with(parked(), [](SdInputs& i) { i.engine_start_sequence = 1; }), 2, kSdEng},
        {"taxi below 60 kt", taxiing(59), 3, kSdWheel},
        {"take-off roll", taxiing(60.5), 4, kSdFctl},
        {"airborne, flaps out", flying(3277), 5, kSdFctl},
        {"airborne, flaps in", flying(1), 6, kSdCruise},
        {"a door open", with(taxiing(0), [](SdInputs& i) { i.door[2] = 0.1; }), 7, kSdDoor},
        {"gear in transit", with(flying(0), [](SdInputs& i) { i.gear[1] = 8000; }), 8, kSdWheel},
        {"fuel on board low", with(flying(0), [](SdInputs& i) { i.requests.fuel_on_board = 1; }), 9, kSdFuel},
        {"tank low", with(flying(0), [](SdInputs& i) { i.requests.tank_fuel = 1; }), 9, kSdFuel},
        {"electrical", with(flying(0), [](SdInputs& i) { i.requests.electrical = 1; }), 10, kSdElec},
        {"oil", with(flying(0), [](SdInputs& i) { i.requests.oil = 1; }), 11, kSdEng},
        {"hydraulic", with(flying(0), [](SdInputs& i) { i.requests.hydraulic = 1; }), 12, kSdHyd},
        {"engine off", with(flying(0), [](SdInputs& i) { i.requests.engine_off = 1; }), 13, kSdEng},
        // Priority: the start before a hydraulic request, a request before a door, a door before the gear.
        {"start and hydraulic",
         with(parked(), [](SdInputs& i) { i.engine_start_sequence = 2, i.requests.hydraulic = 1; }), 2, kSdEng},
        {"hydraulic and engine off",
         with(flying(0), [](SdInputs& i) { i.requests.hydraulic = 1, i.requests.engine_off = 1; }), 12, kSdHyd},
        {"request and door", with(parked(), [](SdInputs& i) { i.requests.oil = 1, i.door[0] = 1; }), 11, kSdEng},
        {"door and gear", with(flying(0), [](SdInputs& i) { i.door[0] = 1, i.gear[0] = 100; }), 7, kSdDoor},
        // Acknowledged requests and the vacuum request choose nothing.
        {"acknowledged", with(flying(0), [](SdInputs& i) { i.requests.hydraulic = 2, i.requests.vacuum = 1; }), 6,
         kSdCruise},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sd_reason_code(c.in), c.code) << c.what;
        EXPECT_EQ(sd_page_for_reason(c.code), c.page) << c.what;
    }
    // 0 and 14 lie just outside the codes 1 to 13 and must give no page.
    EXPECT_EQ(sd_page_for_reason(0), kSdNoPage);
    EXPECT_EQ(sd_page_for_reason(14), kSdNoPage);
}

// Carries the selection and the memory from one update to the next, since the choice depends on
// the previous reason and on running timers. The tests imitate a page key by writing to sel
// between updates.
struct Choice {
    SdSelection sel;
    SdChoiceMemory mem;
    double now = 100;
    int32_t update(SdInputs in, double dt = 1.0 / 18.0) {
        // The clock moves before the choice is made, so now is afterwards the time that the choice
        // saw, and a timer started from it counts from that update.
        now += dt;
        in.now = now;
        sd_choose_page(in, sel, mem);
        return sel.page;
    }
};

TEST(SdPageChoice, FromTheGateToCruise) {
    Choice c;
    EXPECT_EQ(c.sel.page, kSdNoPage);
    EXPECT_EQ(c.update(parked()), kSdDoor);
    SdInputs start = parked();
    start.engine_start_sequence = 1;
    EXPECT_EQ(c.update(start), kSdEng);
    EXPECT_EQ(c.update(taxiing(15)), kSdWheel);
    EXPECT_EQ(c.update(taxiing(120)), kSdFctl);
    // The reason moves from 4 to 5 here, but both lead to the same page.
    EXPECT_EQ(c.update(flying(6554)), kSdFctl);
    EXPECT_EQ(c.update(flying(0)), kSdCruise);
    EXPECT_EQ(c.sel.auto_phase, 6);
}

TEST(SdPageChoice, APageChosenByHandStaysUntilTheReasonChanges) {
    Choice c;
    c.update(flying(0));
    c.sel.page = kSdElec;  // the ELEC key, no request pending
    // The reason stays 6 through these updates. The choice acts on a change of reason and not on
    // the reason itself, so the page is not pulled back to cruise.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(c.update(flying(0)), kSdElec);
    EXPECT_EQ(c.update(flying(6554)), kSdFctl);
}

TEST(SdPageChoice, AKeyThatAcknowledgedARequestKeepsItsPageThroughTheNextChange) {
    Choice c;
    SdInputs in = flying(0);
    in.requests.hydraulic = 1;
    EXPECT_EQ(c.update(in), kSdHyd);
    // The pilot presses FUEL: the request is acknowledged and the override set.
    c.sel.page = kSdFuel;
    c.sel.manual_override = 1;
    in.requests.hydraulic = 2;
    EXPECT_EQ(c.update(in), kSdFuel);  // 12 -> 6: left alone
    // The override covers one change of reason and is used up by it.
    EXPECT_EQ(c.sel.manual_override, 0);
    // The stored reason is now 6, so this update sees no change and keeps the page without help
    // from the override.
    EXPECT_EQ(c.update(in), kSdFuel);
    EXPECT_EQ(c.update(flying(3277)), kSdFctl);  // the next change takes over again
}

TEST(SdPageChoice, AllStepsOnePageASecondUntilTheReasonChanges) {
    Choice c;
    c.update(flying(0));
    ASSERT_EQ(c.sel.page, kSdCruise);
    c.sel.all_cycling = 1;
    std::string seen;
    // 161 updates of 1/16 s are just over ten seconds, enough for ten steps: from 9 to 1, on up to
    // 9, and round to 1 again.
    for (int frame = 0; frame < 16 * 10 + 1; ++frame) {
        const int32_t before = c.sel.page;
        if (c.update(flying(0), 0.0625) != before) seen += std::to_string(c.sel.page);
    }
    EXPECT_EQ(seen, "1234567891");
    EXPECT_EQ(c.update(flying(3277)), kSdFctl);
    EXPECT_EQ(c.sel.all_cycling, 0);
}

TEST(SdPageChoice, AllSurvivesTimeGoingBack) {
    Choice c;
    c.update(flying(0));
    c.sel.all_cycling = 1;
    c.update(flying(0), 0.5);
    // The last step now lies about 90 s in the future, and a plain time difference would hold the
    // cycle until the clock caught up. Instead the second is counted afresh from the new time: no
    // step at 10.5, one at 11.5.
    c.now = 10;  // a flight reloaded earlier in the day
    const int32_t page = c.sel.page;
    c.update(flying(0), 0.5);
    EXPECT_EQ(c.sel.page, page);
    c.update(flying(0), 1.0);
    // Pages run from 1 to 9, and the remainder wraps the last one: 9 % 9 + 1 = 1.
    EXPECT_EQ(c.sel.page, page % 9 + 1);
}

TEST(SdPageChoice, TemporaryFctlForFiveSecondsAfterTheLastMove) {
    Choice c;
    c.update(flying(0));
    sd_start_temporary_fctl(c.now, c.sel, c.mem);
    EXPECT_EQ(c.update(flying(0), 3.0), kSdFctl);
    sd_start_temporary_fctl(c.now, c.sel, c.mem);  // moved again: five more seconds
    // This is 7.9 s after the first start, so the page would be gone if the second start had not
    // begun the five seconds again. The next update makes 5.1 s and ends it.
    EXPECT_EQ(c.update(flying(0), 4.9), kSdFctl);
    EXPECT_EQ(c.update(flying(0), 0.2), kSdCruise);
    EXPECT_EQ(c.sel.temporary_fctl, 0);
}

TEST(SdPageChoice, TemporaryFctlSurvivesTimeGoingBack) {
    Choice c;
    c.update(flying(0));
    sd_start_temporary_fctl(c.now, c.sel, c.mem);
    c.now = 5;  // before the start
    // The clock reads 6, before the start at about 100, so the five seconds are counted again from
    // 6. At 10 four have passed; at 11 exactly five have, which already ends the page.
    EXPECT_EQ(c.update(flying(0), 1.0), kSdFctl);
    EXPECT_EQ(c.update(flying(0), 4.0), kSdFctl);
    EXPECT_EQ(c.update(flying(0), 1.0), kSdCruise);
}

TEST(SdPageChoice, ClearedReasonIsAFirstChoiceAgain) {
    Choice c;
    c.update(flying(0));
    c.sel.page = kSdDoor;
    c.sel.auto_phase = 0;  // CLR
    // No reason has code 0, so the unchanged reason 6 counts as new and cruise replaces the door
    // page.
    EXPECT_EQ(c.update(flying(0)), kSdCruise);
}

TEST(SdChangeWatch, TheFirstReadingIsNoChangeAndNaNNone) {
    ChangeWatch w;
    EXPECT_FALSE(w.changed(0.3));
    EXPECT_FALSE(w.changed(0.3));
    EXPECT_TRUE(w.changed(0.4));
    // NaN is neither reported nor stored: the 0.4 that follows is still compared with the earlier
    // 0.4 and is no change.
    EXPECT_FALSE(w.changed(kNaN));
    EXPECT_FALSE(w.changed(0.4));
}

TEST(SdReadouts, CabinFiguresStayNumbersWhateverTheAltitudeAndClimbRate) {
    const double up[3] = {0, 0, 0};
    const double down[3] = {1, 1, 1};
    // Values this near the top of the double range can overflow to infinity when scaled or added.
    // NaN compares false with every number, so a simple range check can let it through.
    for (const double v : {-1.7e308, -1e300, 1e300, 1.7e308, -std::numeric_limits<double>::infinity(), kNaN}) {
        EXPECT_TRUE(std::isfinite(cabin_altitude(v, up))) << v;
        EXPECT_TRUE(std::isfinite(cabin_altitude(v, down))) << v;
        EXPECT_TRUE(std::isfinite(cabin_vertical_speed(v))) << v;
    }
}

TEST(SdReadouts, TextsAndColoursWithinTheirFields) {
    const double down[3] = {16383, 16383, 16383}, up[3] = {0, 0, 0};
    struct Case {
        Readout r;
        const char* text;
        uint32_t colour;
    };
    // Whole-number figures are cut, not rounded: 2999.7 gives 2999 and -56.5 gives -56. Figures
    // too large for their field stop at its largest text, such as 99.9 or 9999, so no text
    // outgrows its element. The fuel on board is red at 608 kg, amber at 1824 and green at 11126.
    const Case cases[] = {
        {oil_quantity_readout(oil_quantity(13107)), "16.0", kGreen},
        {oil_quantity_readout(1e9), "99.9", kGreen},
        {oil_pressure_readout(oil_pressure(24000)), "060", kGreen},
        {oil_pressure_readout(1e12), "9999", kGreen},
        {vibration_readout(0.8), "0.80", kGreen},
        {vibration_readout(kNaN), "0.00", kGreen},
        {cruise_oil_readout(16.9), "16", kGreen},
        {fuel_used_readout(0, 1234.9, true), " 1234", kGreen},
        {fuel_used_readout(1, 1234.9, true), "1234", kGreen},
        {fuel_used_readout(1, 12, false), " XX ", kAmber},
        {cabin_altitude_readout(cabin_altitude(33000, up)), "8000", kGreen},
        {cabin_altitude_readout(cabin_altitude(20000, down)), "9999", kGreen},
        {cabin_vertical_speed_readout(cabin_vertical_speed(1950)), "+0472", kGreen},
        {cabin_vertical_speed_readout(-1e9), "-9999", kGreen},
        {electric_readout(28), "28.0", kGreen},
        {electric_readout(0), " XX ", kAmber},
        {electric_readout(-350), "-9.9", kGreen},
        {hydraulic_pressure_readout(2999.7), "2999", kGreen},
        {tank_readout(1600, tank_kg(1600, 8388607)), "4864", kYellow},
        {tank_readout(230, tank_kg(230, 500000)), "0041", kRed},
        {tank_readout(0, tank_kg(0, 8388607)), "XXXX", kAmber},
        {fuel_on_board_sd_readout(fuel_on_board_kg(1630, 1630, 400)), "11126", kGreen},
        {fuel_on_board_sd_readout(fuel_on_board_kg(300, 300, 0)), "01824", kAmber},
        {fuel_on_board_sd_readout(fuel_on_board_kg(100, 100, 0)), "00608", kRed},
        {fuel_on_board_sd_readout(fuel_on_board_kg(0, 1e300, 0)), "99999", kGreen},
        {ground_speed_readout(15 * kFpsPerKnot + 0.01, true), "015", kGreen},
        {ground_speed_readout(31 * kFpsPerKnot + 0.01, true), "031", kAmber},
        {ground_speed_readout(500, false), "---", kWhite},
        {brake_temperature_readout(16383.5, 0), "115", kGreen},
        {brake_temperature_readout(16383.5, 32767), "---", kGreen},
        {brake_temperature_readout(1e30, 0), "999", kGreen},
        {pitch_trim_readout(pitch_trim_units(0.02)), "1.0UP", kGreen},
        {pitch_trim_readout(pitch_trim_units(-0.01)), "0.5DN", kGreen},
        {pitch_trim_readout(pitch_trim_units(0.2)), "9.9UP", kGreen},  // "10.0UP" would not fit
        {pitch_trim_readout(pitch_trim_units(-1)), "9.9DN", kGreen},
        {pitch_trim_readout(kNaN), "0.0UP", kGreen},
        {temperature_readout(3840 / 256.0), "+15", rgb(0, 255, 0)},
        {temperature_readout(-56.5), "-56", rgb(0, 255, 0)},
        {temperature_readout(-3000), "-99", rgb(0, 255, 0)},
        {clock_readout(7), "07", rgb(0, 255, 0)},
        {weight_readout(zero_fuel_weight_kg(132000 * 256)), " 59875", rgb(0, 255, 0)},
        {weight_readout(gross_weight_kg(132000 * 256, 11126)), " 71001", rgb(0, 255, 0)},
        {weight_readout(1e12), "999999", rgb(0, 255, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.r.text.text, c.text);
        EXPECT_EQ(c.r.colour, c.colour) << c.text;
    }
}

TEST(SdReadouts, TankKilograms) {
    // 1600 * 3.04 = 4864 for a full tank. Below, 230 * 500000 / 8388607 * 3.04 is about 41.7, cut
    // to 41.
    EXPECT_EQ(tank_kg(1600, 8388607), 4864);
    EXPECT_EQ(tank_kg(230, 500000), 41);
    EXPECT_EQ(tank_kg(kNaN, 8388607), 0);
    EXPECT_FALSE(tank_present(0));
    // A capacity that is not a number counts as no tank, like a capacity of 0, for which the
    // readout shows XXXX.
    EXPECT_FALSE(tank_present(kNaN));
    EXPECT_TRUE(tank_present(230));
}

TEST(SdPictures, GearAndBrakes) {
    // Sevenths of the travel: doors closed, moving, open, leg in transit, legs down.
    const int32_t door[7] = {0, 1, 2, 2, 2, 1, 0}, leg[7] = {0, 0, 0, 1, 2, 2, 2};
    // A step is 2730 wide, and the added 1 lands just inside it: k = 3 gives 8191, where the doors
    // are open and the leg is in transit.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(gear_door_picture(k * 2730 + 1), door[k]) << k;
        EXPECT_EQ(gear_leg_picture(k * 2730 + 1), leg[k]) << k;
    }
    // 16383 / 2730 is just over 6, the last step. Larger values are held at 6 and negative ones at
    // 0, so the step stays within the seven pictures tabled above.
    EXPECT_EQ(gear_step(16383), 6);
    EXPECT_EQ(gear_step(1e12), 6);
    EXPECT_EQ(gear_step(-5), 0);
    // The brake counts as on from somewhere between 327 and 328, so a small remaining pedal
    // reading does not show as braking.
    EXPECT_FALSE(brake_on(327));
    EXPECT_TRUE(brake_on(328));
    // The slider runs opposite to the surface and is limited: 0.3 becomes -0.3, while -2 becomes 2
    // and is held at 0.45. NaN gives the centre.
    EXPECT_DOUBLE_EQ(surface_slider(0.3), -0.3);
    EXPECT_DOUBLE_EQ(surface_slider(-2), 0.45);
    EXPECT_DOUBLE_EQ(surface_slider(kNaN), 0.0);
}

}  // namespace
