/*
 * Sets up a simulated aircraft from JSON, drives it with key events, direct writes and fixed time
 * steps, and checks the values that come out. The model works on the SimState it is built with, so
 * what a test writes there between steps is input to the next step. Where a test uses configure(),
 * it comes before the test's own writes and the steps, because it lays down the starting values.
 * Further tests check how SimState hands values to a module, the digit arithmetic of the radios,
 * the GPS block's byte layout, and the deterministic maths against the standard library. A digest
 * of a whole flight is compared with a stored number to show that the model's results have not
 * shifted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "host/model/aircraft_model.h"
#include "host/model/radio_bcd.h"
#include "module/sim_names.h"

using orva::host::AircraftModel;
using orva::host::SimState;
using orva::host::TokenKind;
namespace key = orva::key;
namespace panel = orva::panel;
namespace radio = orva::host::radio;
namespace var = orva::var;

namespace {

// A runway pointing east with an ILS on 109.50, threshold at 47N 8E, 1300 ft.
nlohmann::json airport() {
    // No position is given. The take-off test then finds the aircraft on the runway's latitude of
    // 47 degrees.
    return nlohmann::json::parse(R"({
      "runway": {"ident": "RW09", "lat": 47.0, "lon": 8.0, "elevation_ft": 1300, "heading_true": 90,
                 "length_m": 3000, "ils": {"ident": "ITST", "frequency_mhz": 109.50, "course": 90}},
      "on_ground": true, "engines_running": true
    })");
}

// Built on airport(), so the runway and its ILS stay in place: 7.7E is 0.3 degrees, about 12.3 NM,
// west of the threshold. Gear and flaps are up. Callers may change the returned JSON before they
// configure with it.
nlohmann::json airborne(double alt_ft, double heading, double ias) {
    nlohmann::json j = airport();
    j["on_ground"] = false;
    j["position"] = {{"lat", 47.0}, {"lon", 7.7}, {"alt_ft", alt_ft}, {"heading_true", heading}};
    j["ias"] = ias;
    j["gear_down"] = false;
    j["flaps"] = 0;
    return j;
}

// Rounds to whole steps, so a quotient just below a whole number does not lose one: 4 s at 1/18 s
// are 72 steps. A time that is not a multiple of dt is flown only approximately.
void run(AircraftModel& m, double seconds, double dt = 1.0 / 18.0) {
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) m.step(dt);
}

}  // namespace

TEST(SimStateTest, FillsEachKindAsTheSimulatorDoes) {
    SimState s;
    s.set_number(var::indicated_airspeed, 251.75);
    panel::ModuleVar r{};
    // 61 is the number of indicated_airspeed. The literal checks that name and number belong
    // together, as 24 and 861 do further down.
    r.id = 61;
    s.fill(r);
    EXPECT_EQ(r.var_type, panel::kVarFloat64);
    EXPECT_EQ(r.var_value.n, 251.75);

    s.set_integer(var::nav1_active, 0x1095);
    panel::ModuleVar f{};
    f.id = 24;
    f.var_value.n = 3.5;  // whatever was there before
    s.fill(f);
    // 3.5 as a double is 0x400C000000000000. A fill that wrote the low word alone would leave
    // 0x400C000000001095 here.
    EXPECT_EQ(f.var_value.raw, 0x1095u) << "integer in the low word, high word zero";
    EXPECT_EQ(f.var_old.n, 3.5);
    EXPECT_EQ(s.kind(var::nav1_active), TokenKind::integer);

    s.set_text(var::nav1_ils_ident, "IABC");
    panel::ModuleVar t{};
    t.id = 861;
    s.fill(t);
    EXPECT_EQ(t.var_type, panel::kVarPVoid);
    EXPECT_STREQ(static_cast<const char*>(t.var_value.p), "IABC");

    s.set_number(var::indicated_airspeed, 140.0);
    // Filling the same record a second time moves its former value to var_old, so 251.75 is
    // expected there and 140 as the new value.
    s.fill(r);
    EXPECT_EQ(r.var_old.n, 251.75);
    EXPECT_EQ(r.var_value.n, 140.0);
}

TEST(SimStateTest, ServesWhatAHostileSimulatorHandsOutUntilCleared) {
    SimState s;
    s.set_text(var::nav1_ident, "WST");
    // Four characters without a closing zero. The test compares the pointer alone, because reading
    // it as a string would run past the array.
    const char unterminated[4] = {'A', 'B', 'C', 'D'};
    s.serve_text_pointer(var::nav1_ident, nullptr);
    s.serve_raw(var::nav1_active, panel::kVarVar32, 0x1234567800009999ull);  // digits beyond BCD, high word set
    panel::ModuleVar t{};
    t.id = var::nav1_ident;
    s.fill(t);
    EXPECT_EQ(t.var_type, panel::kVarPVoid);
    EXPECT_EQ(t.var_value.p, nullptr);
    s.serve_text_pointer(var::nav1_ident, unterminated);
    s.fill(t);
    EXPECT_EQ(t.var_value.p, static_cast<const void*>(unterminated));
    panel::ModuleVar f{};
    f.id = var::nav1_active;
    s.fill(f);
    EXPECT_EQ(f.var_type, panel::kVarVar32);
    EXPECT_EQ(f.var_value.raw, 0x1234567800009999ull);

    // The sane values come back in place: the addresses handed out stay good.
    SimState sane;
    sane.set_text(var::nav1_ident, "WST");
    sane.set_integer(var::nav1_active, 0x1090);
    const void* where = s.address(var::nav1_active);
    s.set_integer(var::nav1_active, 7);
    // Has to undo the served pointer and the raw value as well as the plain 7 set just before: the
    // text reads WST again and the integer 0x1090.
    s.assign_values(sane);
    s.fill(t);
    s.fill(f);
    EXPECT_STREQ(static_cast<const char*>(t.var_value.p), "WST");
    EXPECT_EQ(f.var_value.raw, 0x1090u);
    EXPECT_EQ(s.address(var::nav1_active), where);
}

TEST(SimStateTest, AddressesStayWithTheirTokens) {
    SimState s;
    // The address is taken before the token has a value. The later write must show through it,
    // since a module may keep the pointer from its first lookup.
    const void* a = s.address(61);
    s.set_number(var::indicated_airspeed, 123.5);
    for (panel::Token t = 1000; t < 1100; ++t) s.set_number(t, t);  // more entries do not move it
    EXPECT_EQ(s.address(61), a);
    EXPECT_EQ(*static_cast<const double*>(a), 123.5);
    s.set_integer(var::nav1_active, 0x1120);
    EXPECT_EQ(*static_cast<const int32_t*>(s.address(24)), 0x1120);
    // A token nobody has set still gets a place of its own and not a null pointer.
    EXPECT_NE(s.address(4242), nullptr);
}

TEST(SimStateTest, TimeAndUnknownTokens) {
    SimState s;
    s.advance_time(0.5);
    s.advance_time(0.25);
    EXPECT_DOUBLE_EQ(s.time_seconds(), 0.75);
    EXPECT_EQ(s.number(4711), 0.0);
    s.set_number(var::nav1_active, 110.0);  // an integer token set as a number keeps its kind
    EXPECT_EQ(s.kind(var::nav1_active), TokenKind::integer);
    EXPECT_EQ(s.integer(var::nav1_active), 110);
}

TEST(RadioTest, StepsWrapInTheirBands) {
    struct Case {
        // Frequencies are four BCD digits without the leading 1: 110.30 MHz is 0x1030. COM steps
        // are 25 kHz with the last digit dropped, so 118.000, 118.025 and 118.050 read 1800, 1802
        // and 1805.
        uint32_t (*fn)(uint32_t, int);
        uint32_t from;
        int dir;
        uint32_t to;
    } cases[] = {
        {radio::com_fraction, 0x1800, +1, 0x1802}, {radio::com_fraction, 0x1802, +1, 0x1805},
        {radio::com_fraction, 0x1897, +1, 0x1800}, {radio::com_fraction, 0x1800, -1, 0x1897},
        {radio::com_whole, 0x3690, +1, 0x1890},    {radio::com_whole, 0x1802, -1, 0x3602},
        {radio::nav_fraction, 0x1095, +1, 0x1000}, {radio::nav_whole, 0x1795, +1, 0x0895},
        {radio::nav_whole, 0x0810, -1, 0x1710},
    };
    // The wraps do not carry: 0x1897 goes to 0x1800 and not to 0x1900, and a whole-MHz step keeps
    // the fraction, as in 0x3690 to 0x1890.
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.from, c.dir), c.to) << std::hex << c.from << " " << c.dir;
    EXPECT_EQ(radio::nav_bcd_from_mhz(110.30), 0x1030u);
}

TEST(AircraftModelTest, RadiosTuneStandbyAndSwap) {
    SimState s;
    AircraftModel m(s);
    s.set_integer(var::nav1_active, 0x1090);
    s.set_integer(var::nav1_standby, 0x1100);
    m.apply_key(key::nav1_standby_fraction_inc, 0);  // NAV1 fine up on the standby
    EXPECT_EQ(s.integer(var::nav1_standby), 0x1105);
    m.apply_key(key::nav1_swap, 0);
    EXPECT_EQ(s.integer(var::nav1_active), 0x1105);
    EXPECT_EQ(s.integer(var::nav1_standby), 0x1090);
    m.apply_key(key::nav1_active_set, 0x1095);
    EXPECT_EQ(s.integer(var::nav1_active), 0x1095);
    m.apply_key(key::adf_set_thousands, 0x2345);  // ADF 1234.5 kHz
    // The event carries 234.5. The main value keeps 234, and the extension holds the thousand in
    // its high byte and the tenth in its low one, so 0x234 with 0x105 makes 1234.5 kHz.
    EXPECT_EQ(s.integer(var::adf_frequency), 0x234);
    EXPECT_EQ(s.integer(var::adf_frequency_ext), 0x105);
}

TEST(AircraftModelTest, GearTravelsOverSecondsAndStaysDownOnTheGround) {
    SimState s;
    AircraftModel m(s);
    m.configure(airborne(3000, 90, 200));
    m.apply_key(key::gear_toggle, 0);  // gear down
    run(m, 4.0);
    EXPECT_GT(s.number(var::nose_gear), 1000.0);
    EXPECT_LT(s.number(var::nose_gear), 16383.0) << "still in transit after 4 s";
    run(m, 5.0);
    EXPECT_EQ(s.number(var::nose_gear), 16383.0);
    EXPECT_EQ(s.number(var::right_gear), 16383.0);

    // The airborne gear finished its travel within 9 s, so 10 s on the ground would show a
    // retraction if the toggle had started one.
    SimState g;
    AircraftModel ground(g);
    ground.configure(airport());
    ground.apply_key(key::gear_toggle, 0);
    run(ground, 10.0);
    EXPECT_EQ(g.number(var::left_gear), 16383.0) << "no gear retraction on the ground";
}

TEST(AircraftModelTest, FlapsStepTheHandleAndTheSurfaceFollows) {
    SimState s;
    AircraftModel m(s);
    m.configure(airborne(3000, 90, 200));
    m.apply_key(key::flaps_down_step, 0);
    m.apply_key(key::flaps_down_step, 0);
    // The handle covers 0..16384 in five notches, so two steps make 6553.6. It jumps at the key,
    // while the surface has not moved because no step has run yet.
    EXPECT_DOUBLE_EQ(s.number(var::flaps_handle), 2 * 16384.0 / 5.0);
    EXPECT_EQ(s.number(var::flaps_position), 0.0);
    run(m, 3.0);
    EXPECT_GT(s.number(var::flaps_position), 0.0);
    EXPECT_LT(s.number(var::flaps_position), s.number(var::flaps_handle));
    run(m, 10.0);
    EXPECT_DOUBLE_EQ(s.number(var::flaps_position), s.number(var::flaps_handle));
    // Eight presses from notch 2 go well past the fifth and must stop there.
    for (int i = 0; i < 8; ++i) m.apply_key(key::flaps_down_step, 0);
    EXPECT_EQ(s.number(var::flaps_handle), 16384.0) << "limited at full";
    // Every notch exactly as the simulator reports it, on the way up and back down.
    const double notches[6] = {0, 3276.8, 6553.6, 9830.4, 13107.2, 16384};
    // Starts at 4, as the handle stands at notch 5. EXPECT_EQ allows no rounding error, so a value
    // reached by repeated subtraction would have to hit the notch exactly.
    for (int k = 4; k >= 0; --k) {
        m.apply_key(key::flaps_up_step, 0);
        EXPECT_EQ(s.number(var::flaps_handle), notches[k]) << k;
    }
    m.apply_key(key::flaps_up_step, 0);
    EXPECT_EQ(s.number(var::flaps_handle), 0.0);
    m.apply_key(key::flaps_3, 0);
    EXPECT_EQ(s.number(var::flaps_handle), 9830.4);
}

TEST(AircraftModelTest, FireBurnsUntilPutOut) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airborne(8000, 90, 250);
    // In nlohmann's JSON a braced number becomes the array [2], here the list of burning engines.
    j["engine_fire"] = {2};
    m.configure(j);
    EXPECT_EQ(s.number(var::engine1_fire), 0.0);
    EXPECT_EQ(s.number(var::engine2_fire), 1.0);
    s.set_number(var::engine1_fire, 1);  // a scenario lights one
    m.apply_key(key::engine1_master_off, 0);
    run(m, 12);
    EXPECT_EQ(s.number(var::engine1_fire), 1.0) << "the engine shut down still burns";
    EXPECT_LT(s.number(var::engine1_n1), 10.0);
    // Writing 0 puts the fire out, and the model must not light it again in the following second.
    // Engine 2 shows that the two fires are independent.
    s.set_number(var::engine1_fire, 0);
    run(m, 1);
    EXPECT_EQ(s.number(var::engine1_fire), 0.0);
    EXPECT_EQ(s.number(var::engine2_fire), 1.0);
}

TEST(AircraftModelTest, FailuresAndTheirIndications) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airport();
    // The braced name and value pairs become a JSON object. Vacuum is listed as false and must
    // come out as working, so being named is not enough to fail a system.
    j["failures"] = {{"oil_pressure", true}, {"hydraulics", true}, {"vacuum", false}};
    m.configure(j);
    run(m, 1);
    EXPECT_EQ(s.number(var::oil_pressure_failure), 1.0);
    EXPECT_EQ(s.number(var::engine1_oil_pressure), 0.0);
    EXPECT_EQ(s.number(var::hydraulics_available), 0.0);
    EXPECT_EQ(s.number(var::vacuum_failure), 0.0);
    EXPECT_EQ(s.number(var::electrical_failure), 0.0);
    // The failure is cleared by a plain write, and the indication follows in the steps after it:
    // the pressure is back within a second.
    s.set_number(var::oil_pressure_failure, 0);
    run(m, 1);
    EXPECT_GT(s.number(var::engine1_oil_pressure), 20000.0);
}

TEST(AircraftModelTest, PushbackMovesTheAircraftBackwards) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airport();
    j["parking_brake"] = true;
    m.configure(j);
    const double lat = s.number(var::latitude), lon = s.number(var::longitude);
    // State 0 pushes straight back, 1 swings the tail to the left and 3 means no pushback.
    m.set_pushback(0);
    run(m, 5);
    EXPECT_EQ(s.number(var::longitude), lon) << "the parking brake holds the aircraft";
    m.apply_key(key::parking_brake_toggle, 0);
    run(m, 10);
    // Heading east: pushed west at 3 kt for 10 s, about 15 m.
    const double west_m = AircraftModel::lon_degrees(lon - s.number(var::longitude)) * 111136.0 * std::cos(47.0 * 3.14159265 / 180);
    // 3 kt are 1.54 m/s, which makes 15.4 m in 10 s.
    EXPECT_NEAR(west_m, 3 * 0.514444 * 10, 1.0);
    EXPECT_NEAR(s.number(var::latitude), lat, 1e-3 * 40007000.0 / 360.0 / 111136.0);
    // The unit is such that a value times 0.5926355 gives knots: 3 kt backwards is about -5.06.
    EXPECT_LT(s.number(var::ground_velocity_along), -5.0);
    m.set_pushback(1);
    const double heading = s.number(var::true_heading);
    run(m, 10);
    // 30 degrees in 10 s is a turn of 3 degrees per second.
    EXPECT_NEAR(s.number(var::true_heading), heading + 30, 0.5) << "tail to the left: the nose swings right";
    m.set_pushback(3);
    run(m, 5);
    EXPECT_EQ(m.pushback_state(), 3);
    EXPECT_GE(s.number(var::ground_velocity_along), 0.0);
}

TEST(AircraftModelTest, FuelTotalsAScenarioSetsAreTakenOver) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airport();
    j["fuel_kg"] = {{"left", 3000}, {"right", 3000}, {"centre", 0}};
    m.configure(j);
    // One gallon weighs 3.04 kg here, so 3000 kg come to about 986.8 gallons.
    EXPECT_NEAR(s.number(var::left_fuel_quantity), 3000 / 3.04, 1e-9);
    // The write goes to the side's total and not to its tanks. The model has to notice it and
    // share it out among them, which the tank levels further down check.
    s.set_number(var::left_fuel_quantity, 100);  // a scenario drains the left side
    run(m, 1);
    EXPECT_NEAR(s.number(var::left_fuel_quantity), 100, 0.1) << "burnt a little from the new quantity";
    EXPECT_LT(s.number(var::left_fuel_quantity), 100);
    // A tank level is a fraction of full scale 8388607 (2^23 - 1); multiplied by the capacity it
    // gives gallons.
    const double outer = s.number(var::left_outer_tank_level) / 8388607.0 * s.number(var::left_outer_tank_capacity);
    EXPECT_NEAR(outer, 100, 0.1) << "the outer tank is filled first";
    EXPECT_EQ(s.number(var::left_main_tank_level), 0.0);
    EXPECT_NEAR(s.number(var::right_fuel_quantity), 3000 / 3.04, 1.0) << "the right side burns on as it was";
}

TEST(AircraftModelTest, AutopilotCapturesAltitudeAndHeading) {
    SimState s;
    AircraftModel m(s);
    m.configure(airborne(5000, 90, 250));
    s.set_number(var::autothrottle_armed, 1);
    s.set_number(var::ap_airspeed_hold, 1);
    s.set_number(var::ap_airspeed, 250);
    m.apply_key(key::ap_master_toggle, 0);  // AP master
    m.apply_key(key::ap_altitude_set, 7000);  // altitude
    m.apply_key(key::ap_altitude_hold_toggle, 0);  // altitude hold
    m.apply_key(key::ap_heading_set, 180);  // heading 180
    m.apply_key(key::ap_heading_hold_on, 0);  // heading hold
    run(m, 30.0);
    // After 30 s the climb must have gained 500 ft without having arrived, which rules out both a
    // dead autopilot and a jump to the selected altitude.
    EXPECT_GT(s.number(var::indicated_altitude), 5500.0);
    EXPECT_LT(s.number(var::indicated_altitude), 6990.0);
    run(m, 150.0);
    EXPECT_NEAR(s.number(var::indicated_altitude), 7000.0, 20.0);
    EXPECT_NEAR(s.number(var::vertical_speed), 0.0, 0.5 * 256.0 / 60.0);
    EXPECT_NEAR(s.number(var::heading), 180.0, 1.0);
    EXPECT_NEAR(s.number(var::bank), 0.0, 1.0);
    EXPECT_NEAR(s.number(var::indicated_airspeed), 250.0, 5.0) << "autothrust holds the speed";
}

TEST(AircraftModelTest, EnginesSpoolFromTheThrottleAndBurnFuel) {
    SimState s;
    AircraftModel m(s);
    m.configure(airport());
    s.set_number(var::parking_brake, 32767);  // held on the brakes
    // The three quantities are added up, so the result does not depend on which tank the engines
    // draw from first.
    const double fuel0 = s.number(var::right_fuel_quantity) + s.number(var::left_fuel_quantity) + s.number(var::centre_fuel_quantity);
    EXPECT_NEAR(s.number(var::engine1_n1), 20.5, 0.1);
    s.set_number(var::engine1_throttle, 1.0);
    run(m, 1.0);
    const double n1_after_1s = s.number(var::engine1_n1);
    EXPECT_GT(n1_after_1s, 30.0);
    // Together with the lower bound this asks for a gradual rise: about 20.5 at idle, between 30
    // and 80 after 1 s and above 98 after 16 s.
    EXPECT_LT(n1_after_1s, 80.0) << "spools, does not jump";
    EXPECT_NEAR(s.number(var::engine2_n1), 20.5, 0.5) << "engine 2 stays at idle";
    run(m, 15.0);
    EXPECT_GT(s.number(var::engine1_n1), 98.0);
    EXPECT_GT(s.number(var::engine1_n2), 95.0);
    EXPECT_GT(s.number(var::engine1_egt), s.number(var::engine2_egt));
    EXPECT_GT(s.number(var::engine1_fuel_flow), 7000.0);
    // At 6.7 lb per gallon, 8650 lb per hour for 16 s is about 38.4 lb. The 12 lb of tolerance
    // below covers the lower flow during the spool-up.
    const double burnt_gal = fuel0 - (s.number(var::right_fuel_quantity) + s.number(var::left_fuel_quantity) + s.number(var::centre_fuel_quantity));
    EXPECT_GT(burnt_gal, 0.0);
    // About 8000 + 650 pph for 16 s, give or take the spool-up.
    EXPECT_NEAR(burnt_gal * 6.7, (8000.0 + 650.0) * 16.0 / 3600.0, 12.0);
    EXPECT_EQ(s.number(var::indicated_airspeed), 0.0) << "parking brake holds";
}

TEST(AircraftModelTest, EngineStartsWithStarterAndMaster) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airport();
    j["engines_running"] = false;
    m.configure(j);
    EXPECT_EQ(s.number(var::engine1_n2), 0.0);
    // 20 s of cranking with the starter event before each step. N2 rises on the starter alone,
    // while N1 stays low as no fuel burns yet.
    for (int i = 0; i < 18 * 20; ++i) {
        m.apply_key(key::engine1_starter, 0);  // the start sequence sends the starter on every call
        m.step(1.0 / 18.0);
    }
    EXPECT_GT(s.number(var::engine1_n2), 21.0) << "cranks with the master off";
    EXPECT_LT(s.number(var::engine1_n1), 10.0);
    m.apply_key(key::engine1_master_on, 0);  // master 1 on: lights
    run(m, 20.0);
    EXPECT_GT(s.number(var::engine1_n1), 19.0);
    EXPECT_GT(s.number(var::engine1_n2), 55.0);
    m.apply_key(key::engine1_master_off, 0);
    run(m, 30.0);
    EXPECT_LT(s.number(var::engine1_n2), 10.0);
}

TEST(AircraftModelTest, IlsDeviationSignsAndZeroOnTheCentreline) {
    // Landing east: north of the centreline the course lies to the right (positive).
    // On the extended centreline 5 NM before the threshold, on the 3 degree path.
    const double d_m = 5 * 1852.0;
    // A degree of longitude shrinks with the cosine of the latitude, to about 75.9 km at 47N, so
    // 9260 m put the aircraft at about 7.878E.
    const double lon = 8.0 - d_m / (40075016.0 / 360.0 * std::cos(47.0 * M_PI / 180.0));
    // The glide path meets the ground 300 m beyond the threshold: 9560 m times tan 3 degrees is
    // 501 m or 1644 ft, so the path stands at about 2944 ft here.
    const double path_ft = 1300 + (d_m + 300.0) * std::tan(3.0 * M_PI / 180.0) * 3.2808;
    struct Case {
        // Offsets from that point and the signs they must give. 0.005 degrees of latitude is about
        // 556 m; a sign of 0 stands for a needle in the centre.
        double dlat, dalt;
        int loc_sign, gs_sign;
    } cases[] = {{0, 0, 0, 0}, {0.005, 0, +1, 0}, {-0.005, 0, -1, 0}, {0, 300, 0, +1}, {0, -300, 0, -1}};
    for (const Case& c : cases) {
        SimState s;
        AircraftModel m(s);
        nlohmann::json j = airborne(path_ft + c.dalt, 90, 140);
        j["position"]["lat"] = 47.0 + c.dlat;
        j["position"]["lon"] = lon;
        m.configure(j);
        // 0x0950 is 109.50 MHz, the frequency of the runway's ILS. Nothing is received until a
        // step has run with it tuned.
        s.set_integer(var::nav1_active, 0x0950);
        m.step(1.0 / 18.0);
        EXPECT_EQ(s.number(var::nav1_signal), 1.0);
        EXPECT_EQ(s.number(var::localizer_received), 1.0);
        EXPECT_EQ(s.number(var::glide_slope_received), 1.0);
        EXPECT_EQ(s.text(var::nav1_ils_ident), "ITST");
        EXPECT_NEAR(s.number(var::nav1_dme_distance), 5.0, 0.05);
        const double loc = s.number(var::nav1_course_deviation), gs = s.number(var::glide_slope_deviation);
        if (c.loc_sign == 0) EXPECT_NEAR(loc, 0.0, 0.01); else EXPECT_EQ(loc > 0 ? 1 : -1, c.loc_sign) << loc;
        if (c.gs_sign == 0) EXPECT_NEAR(gs, 0.0, 0.05); else EXPECT_EQ(gs > 0 ? 1 : -1, c.gs_sign) << gs;
    }
    // A fresh aircraft tuned to 111.30 MHz, which no station here uses: signal, deviation and
    // ident must read as nothing.
    SimState s;
    AircraftModel m(s);
    m.configure(airborne(3000, 90, 140));
    s.set_integer(var::nav1_active, 0x1130);  // another frequency: nothing received
    m.step(1.0 / 18.0);
    EXPECT_EQ(s.number(var::nav1_signal), 0.0);
    EXPECT_EQ(s.number(var::nav1_course_deviation), 0.0);
    EXPECT_EQ(s.text(var::nav1_ils_ident), "");
}

TEST(AircraftModelTest, PositionIntegratesAlongTheTrack) {
    SimState s;
    AircraftModel m(s);
    m.configure(airborne(10000, 0, 300));  // north, no wind
    const double lat0 = AircraftModel::lat_degrees(s.number(var::latitude));
    const double lon0 = AircraftModel::lon_degrees(s.number(var::longitude));
    double expected_m = 0;
    for (int i = 0; i < 60 * 18; ++i) {
        m.step(1.0 / 18.0);
        // Adds up the speed each step ended with. The model's movement has to agree with this sum
        // to within 1 m over the whole minute.
        expected_m += s.number(var::ground_speed) / 18.0;
    }
    const double moved_m = (AircraftModel::lat_degrees(s.number(var::latitude)) - lat0) * 40007000.0 / 360.0;
    const double tas_mps = s.number(var::ground_speed);
    EXPECT_NEAR(moved_m, expected_m, 1.0);
    EXPECT_NEAR(AircraftModel::lon_degrees(s.number(var::longitude)), lon0, 1e-9);
    // Two routes to knots: the token times 0.5926355, and metres per second divided by 0.514444.
    EXPECT_NEAR(s.number(var::ground_velocity_along) * 0.5926355, tas_mps / 0.514444, 0.5);
}

TEST(AircraftModelTest, ScenarioValuesAreTakenOver) {
    SimState s;
    AircraftModel m(s);
    m.configure(airborne(8000, 90, 250));
    // A step before the writes lets the model settle on its own altitude and speed, so the test
    // shows that values changed in mid-flight are adopted and not overwritten.
    m.step(0.1);
    s.set_number(var::indicated_altitude, 12000.0);  // a scenario sets the altitude
    s.set_number(var::indicated_airspeed, 180.0);
    m.step(0.1);
    EXPECT_NEAR(s.number(var::indicated_altitude), 12000.0, 5.0);
    EXPECT_NEAR(s.number(var::indicated_airspeed), 180.0, 2.0);
}

TEST(AircraftModelTest, DeterministicForTheSameInputs) {
    // Builds a new model on the given state, so the two flights share nothing but the inputs.
    auto fly = [](SimState& s) {
        AircraftModel m(s);
        m.configure(airborne(5000, 45, 220));
        m.apply_key(key::ap_master_toggle, 0);
        m.apply_key(key::ap_heading_set, 300);
        m.apply_key(key::ap_heading_hold_on, 0);
        run(m, 40.0);
    };
    SimState a, b;
    fly(a);
    fly(b);
    // Compared for equality without a tolerance: a difference in the last bit of one of these
    // values fails the test.
    for (panel::Token t : {var::latitude, var::longitude, var::altitude_m, var::heading, var::indicated_airspeed,
                           var::engine1_n1, var::left_fuel_quantity}) EXPECT_EQ(a.number(t), b.number(t)) << t;
}

TEST(GpsBlockTest, NoneWithoutAFlightPlan) {
    SimState s;
    AircraftModel m(s);
    m.configure(airport());
    EXPECT_EQ(m.gps_block(), nullptr);
}

TEST(GpsBlockTest, CarriesTheFlightPlanInTheDocumentedLayout) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airborne(5000, 90, 250);
    j["flight_plan"] = nlohmann::json::parse(R"([
        {"ident": "DEP", "lat": 47.0, "lon": 7.7},
        {"ident": "ALPHA", "lat": 47.1, "lon": 8.2, "alt_ft": 6000},
        {"ident": "LONGNAME12", "lat": -33.5, "lon": -70.25}])");
    m.configure(j);
    m.step(1.0 / 18.0);
    const panel::GpsInfo* g = m.gps_block();
    ASSERT_NE(g, nullptr);
    // Size and count are read at their byte offsets, 0 and 168, and not through the struct, so a
    // change in the struct's packing shows here.
    const auto* bytes = reinterpret_cast<const uint8_t*>(g);
    uint32_t size, count;
    std::memcpy(&size, bytes + 0, 4);
    std::memcpy(&count, bytes + 168, 4);
    EXPECT_GE(size, 176u);
    EXPECT_EQ(count, 3u);
    const uint32_t next = g->lNextWp;
    EXPECT_EQ(next, 1u);
    const panel::GpsWpInfo* records = g->pWpData;  // a copy: the packed field is not aligned for a reference
    ASSERT_NE(records, nullptr);
    // Decoded the way the navigation display reads them.
    auto fixed = [](const uint8_t* p) {
        // A 64-bit fixed-point number with 32 fractional bits. The lowest 16 bits are masked off
        // before the division by 2^32, so the model must not rely on them.
        int64_t v;
        std::memcpy(&v, p, 8);
        v &= ~int64_t{0xFFFF};
        return static_cast<double>(v) / 4294967296.0;
    };
    const auto* wp = reinterpret_cast<const uint8_t*>(records);
    const double expect[3][2] = {{47.0, 7.7}, {47.1, 8.2}, {-33.5, -70.25}};
    for (int i = 0; i < 3; ++i) {
        // Records are 64 bytes apart, with the size at 0, the latitude at 8, the longitude at 16
        // and the ident in the last 8 bytes from 56.
        const uint8_t* r = wp + 64 * i;
        uint32_t rsize;
        std::memcpy(&rsize, r, 4);
        EXPECT_EQ(rsize, 64u);
        // The latitude is stored in metres from the equator, 40007000 to the full circle, so 47
        // degrees are about 5223136. South is negative, which the third waypoint checks.
        EXPECT_NEAR(fixed(r + 8) * 360.0 / 40007000.0, expect[i][0], 1e-6);
        // For the longitude the full circle is 2^32 units: 7.7 degrees are about 91864578.
        EXPECT_NEAR(fixed(r + 16) * 360.0 / 4294967296.0, expect[i][1], 1e-6);
    }
    EXPECT_STREQ(reinterpret_cast<const char*>(wp + 56), "DEP");
    // Seven characters and the closing zero fill the 8 bytes, so a longer name is cut and does not
    // run into the next record.
    EXPECT_STREQ(reinterpret_cast<const char*>(wp + 64 * 2 + 56), "LONGNAM") << "bounded to 7 characters";
    EXPECT_EQ(s.text(var::gps_waypoint_ident), "ALPHA");
    // ALPHA lies 0.1 degrees north and 0.5 degrees east of the aircraft, about 40 km away.
    EXPECT_GT(s.number(var::gps_waypoint_distance), 30000.0);
    const double distance = g->dWpDistance;
    EXPECT_EQ(distance, s.number(var::gps_waypoint_distance));
}

#include "host/model/det_math.h"

TEST(DetMathTest, MatchesTheLibraryClosely) {
    namespace det = orva::host::det;
    // Covers a little more than three full turns either way, so reducing large angles is tested
    // too. The odd step avoids landing on round values alone.
    for (double x = -20.0; x <= 20.0; x += 0.0137) {
        EXPECT_NEAR(det::sin(x), std::sin(x), 1e-14) << x;
        EXPECT_NEAR(det::cos(x), std::cos(x), 1e-14) << x;
        EXPECT_NEAR(det::atan(x), std::atan(x), 1e-14) << x;
        // The second argument changes sign at x = 1.3, so the run passes through three quadrants:
        // x below 0, x from 0 to 1.3, and x above 1.3.
        EXPECT_NEAR(det::atan2(x, 1.3 - x), std::atan2(x, 1.3 - x), 1e-14) << x;
    }
    EXPECT_NEAR(det::tan(0.7), std::tan(0.7), 1e-14);
}

TEST(AircraftModelTest, CoupledApproachTracksTheIlsToTouchdown) {
    // 12 NM out, 1500 m left of the centreline, at 4000 ft: localizer and glide slope captured,
    // touchdown near the threshold on the centreline.
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airborne(4000, 90, 160);
    const double d_m = 12 * 1852.0;
    j["position"]["lon"] = 8.0 - d_m / (40075016.0 / 360.0 * std::cos(47.0 * M_PI / 180.0));
    // When landing east, north is to the left. 1500 m are about 0.0135 degrees of latitude.
    j["position"]["lat"] = 47.0 + 1500.0 / (40007000.0 / 360.0);
    j["gear_down"] = true;
    j["flaps"] = 5;
    m.configure(j);
    s.set_integer(var::nav1_active, 0x0950);
    s.set_number(var::autothrottle_armed, 1);
    s.set_number(var::ap_airspeed_hold, 1);
    s.set_number(var::ap_airspeed, 140);
    m.apply_key(key::ap_master_toggle, 0);
    m.apply_key(key::ap_approach_hold, 0);  // APPR: glide slope and localizer
    bool captured = false;
    // Ends at touchdown or after 600 s, so an aircraft that never lands fails the check below and
    // does not loop for ever.
    for (int i = 0; i < 18 * 600 && s.number(var::on_ground) == 0; ++i) {
        m.step(1.0 / 18.0);
        // Reception has to be asked for as well: without a signal the deviation reads 0, which
        // would pass for a captured localizer.
        if (s.number(var::localizer_received) != 0 && std::fabs(s.number(var::nav1_course_deviation)) < 0.05) captured = true;
    }
    EXPECT_TRUE(captured);
    ASSERT_EQ(s.number(var::on_ground), 1.0) << "touched down";
    const double lat = AircraftModel::lat_degrees(s.number(var::latitude)), lon = AircraftModel::lon_degrees(s.number(var::longitude));
    const double lateral_m = (lat - 47.0) * 40007000.0 / 360.0;
    const double along_m = (lon - 8.0) * 40075016.0 / 360.0 * std::cos(47.0 * M_PI / 180.0);
    EXPECT_NEAR(lateral_m, 0.0, 30.0);
    // The path aims 300 m beyond the threshold, so the window reaches from 200 m short of the
    // runway to 1200 m along it.
    EXPECT_GT(along_m, -200.0);
    EXPECT_LT(along_m, 1200.0);
    EXPECT_NEAR(s.number(var::indicated_airspeed), 140.0, 15.0);
}

// Every named token is served in the kind the names table gives it, and BCD values start as
// valid digits (octal for the transponder).
TEST(SimStateTest, TokensAreServedInTheirKind) {
    orva::host::SimState s;
    // Runs over the names table itself, so a token added there is covered without a change to this
    // test.
    for (const orva::VarName& row : orva::kVarNames) {
        panel::ModuleVar r{};
        r.id = row.token;
        s.fill(r);
        switch (row.kind) {
            case orva::VarKind::real:
            case orva::VarKind::flag: EXPECT_EQ(r.var_type, panel::kVarFloat64) << row.name; break;
            case orva::VarKind::integer: EXPECT_EQ(r.var_type, panel::kVarSint32) << row.name; break;
            case orva::VarKind::bcd: {
                EXPECT_EQ(r.var_type, panel::kVarVar32) << row.name;
                const uint32_t max_digit = row.token == orva::var::transponder_code ? 7 : 9;
                // Takes the four digits from the lowest upwards by shifting 4 bits at a time. A
                // hex digit from A to F, or an 8 or 9 in the transponder code, fails.
                for (int d = 0; d < 4; ++d) EXPECT_LE((r.var_value.d >> (4 * d)) & 0xF, max_digit) << row.name;
                break;
            }
            case orva::VarKind::text:
                EXPECT_EQ(r.var_type, panel::kVarPVoid) << row.name;
                EXPECT_STREQ(static_cast<const char*>(r.var_value.p), "") << row.name;
                break;
        }
    }
    // A token without a name reads as the number 0.
    EXPECT_EQ(s.kind(9999), TokenKind::number);
    EXPECT_EQ(s.number(9999), 0.0);
}

// Scenarios name a token or an event by its name or its number (the numbers here are the point).
TEST(SimStateTest, TokensAndEventsByNameOrNumber) {
    using orva::host::key_event_from_text;
    using orva::host::token_from_text;
    EXPECT_EQ(token_from_text("indicated_airspeed"), orva::var::indicated_airspeed);
    EXPECT_EQ(token_from_text("61"), orva::var::indicated_airspeed);
    // A number needs no name: it is taken as it stands.
    EXPECT_EQ(token_from_text("4000"), 4000);
    // 0 is the answer for failure, so the text "0" counts as bad as well. 65536 is one more than
    // 16 bits hold, and a number followed by letters is refused as a whole.
    for (const char* bad : {"", "0", "-3", "65536", "61x", "indicated airspeed", "var::indicated_airspeed"})
        EXPECT_EQ(token_from_text(bad), 0) << bad;
    uint32_t id = 0;
    EXPECT_TRUE(key_event_from_text("ap_approach_hold", &id));
    EXPECT_EQ(id, key::ap_approach_hold);
    EXPECT_TRUE(key_event_from_text("0x100bc", &id));
    EXPECT_EQ(id, key::ap_approach_hold);
    // 0x100000000 needs 33 bits and must fail, not be cut down to 0.
    for (const char* bad : {"", "approach", "0x1g", "0x100000000"}) EXPECT_FALSE(key_event_from_text(bad, &id)) << bad;
}

#include "host/model/tests/flight_digest.h"

TEST(DeterminismTest, FlightDigestIsTheSameOnBothBuilds) {
    const uint64_t d = orva::host::testing::flight_digest();
    EXPECT_EQ(d, orva::host::testing::kFlightDigest) << "digest 0x" << std::hex << d
                                                     << " (update kFlightDigest when the model changed on purpose)";
    // A second flight in the same process must give the same digest, so nothing may carry over
    // from the first.
    EXPECT_EQ(d, orva::host::testing::flight_digest());
}

TEST(AircraftModelTest, StationsOnTheReceivers) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airborne(8000, 90, 250);  // at 47N 7.7E heading east
    j["navaids"] = nlohmann::json::parse(R"([
        {"ident": "NTH", "kind": "vor", "frequency_mhz": 112.30, "lat": 47.5, "lon": 7.7},
        {"ident": "EST", "kind": "vor", "frequency_mhz": 114.05, "lat": 47.0, "lon": 8.4},
        {"ident": "NB", "kind": "ndb", "frequency_khz": 1234.5, "lat": 46.5, "lon": 7.7}])");
    m.configure(j);
    s.set_integer(var::nav2_active, 0x1230);  // NAV2 on NTH, due north: 90 degrees left
    s.set_integer(var::nav1_active, 0x1405);  // NAV1 on EST, ahead
    m.apply_key(key::adf_set_thousands, 0x2345);  // ADF 1234.5 kHz, due south: 90 degrees right
    m.step(1.0 / 18.0);
    // The station bears 0 degrees and the heading is 90, so the relative bearing is -90, given as
    // 270. For the ADF station in the south it is 180 - 90 = 90.
    EXPECT_NEAR(s.number(var::vor2_relative_bearing), 270.0, 0.5);
    // Half a degree of latitude is 30 minutes of arc, one nautical mile each.
    EXPECT_NEAR(s.number(var::nav2_dme), 0.5 * 60.0, 0.3);
    EXPECT_EQ(s.text(var::nav2_ident), "NTH");
    EXPECT_NEAR(s.number(var::adf_relative_bearing), 90.0, 0.5);
    EXPECT_EQ(s.text(var::adf_ident), "NB");
    EXPECT_EQ(s.number(var::nav1_signal), 1.0);
    EXPECT_NEAR(s.number(var::vor1_relative_bearing), 0.0, 0.5);
    EXPECT_EQ(s.text(var::nav1_ident), "EST");
    struct Case {
        // EST lies due east. Course 90 leads to it with a centred needle, and 270 is the same line
        // flown away from it, so the flag turns to -1. Ten degrees less than the centred course
        // gives +1 on the inbound side and -1 on the outbound side.
        double obs;
        int sign;  // course deviation
        int to;
    } cases[] = {{90, 0, 1}, {80, +1, 1}, {100, -1, 1}, {270, 0, -1}, {260, -1, -1}};
    for (const Case& c : cases) {
        s.set_number(var::vor1_course, c.obs);
        m.step(1.0 / 18.0);
        const double dev = s.number(var::nav1_course_deviation);
        if (c.sign == 0) EXPECT_NEAR(dev, 0.0, 0.02) << c.obs; else EXPECT_EQ(dev > 0 ? 1 : -1, c.sign) << c.obs << " " << dev;
        EXPECT_EQ(s.number(var::nav1_to_from), c.to) << c.obs;
    }
    // Tuned away from NTH: the bearing and the ident must go back to nothing and not keep the last
    // station.
    s.set_integer(var::nav2_active, 0x1100);
    m.step(1.0 / 18.0);
    EXPECT_EQ(s.number(var::vor2_relative_bearing), 0.0);
    EXPECT_EQ(s.text(var::nav2_ident), "");
}

TEST(GpsBlockTest, ManagedNavigationFliesThePlanAndSequencesItsWaypoints) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airborne(10000, 90, 250);  // at 47N 7.7E
    j["flight_plan"] = nlohmann::json::parse(R"([
        {"ident": "START", "lat": 47.0, "lon": 7.7},
        {"ident": "EAST", "lat": 47.0, "lon": 8.0},
        {"ident": "NORTH", "lat": 47.3, "lon": 8.0},
        {"ident": "END", "lat": 47.3, "lon": 7.6}])");
    m.configure(j);
    m.apply_key(key::ap_master_toggle, 0);
    m.apply_key(key::gps_drives_nav_toggle, 0);  // GPS drives NAV
    m.apply_key(key::ap_nav_hold_on, 0);  // NAV hold
    std::vector<std::string> seen;
    // EAST and NORTH have to be passed for END to become active, about 23 + 33 = 56 km. At 250 kt
    // 900 s cover more than 110 km.
    for (int i = 0; i < 18 * 900; ++i) {
        m.step(1.0 / 18.0);
        // Notes an ident only when it differs from the last one, so the list is the order in which
        // the waypoints became active.
        if (seen.empty() || seen.back() != s.text(var::gps_waypoint_ident)) seen.push_back(s.text(var::gps_waypoint_ident));
    }
    // START is missing because it is where the flight begins; the first active waypoint is index
    // 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"EAST", "NORTH", "END"}));
    // Index 3 is END, the last of the four. It stays active, as there is no further waypoint to go
    // on to.
    EXPECT_EQ(m.active_waypoint(), 3u);
    const panel::GpsInfo* g = m.gps_block();
    ASSERT_NE(g, nullptr);
    const uint32_t next = g->lNextWp;
    EXPECT_EQ(next, 3u);
}

TEST(AircraftModelTest, TakeOffRollLiftsOffAtTheRotationSpeed) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airport();
    j["flaps"] = 1;
    m.configure(j);
    EXPECT_EQ(s.number(var::on_ground), 1.0);
    s.set_number(var::engine1_throttle, 1.0);
    s.set_number(var::engine2_throttle, 1.0);
    // -1 means still on the ground. If the aircraft has not left it after 120 s the value stays,
    // and the lower bound of 25 s fails.
    double lift_off = -1;
    for (int i = 0; i < 18 * 120 && lift_off < 0; ++i) {
        m.step(1.0 / 18.0);
        if (s.number(var::on_ground) == 0) lift_off = s.time_seconds();
    }
    EXPECT_GT(lift_off, 25.0);
    EXPECT_LT(lift_off, 70.0);
    EXPECT_GE(s.number(var::indicated_airspeed), 145.0);
    run(m, 20.0);
    EXPECT_GT(s.number(var::indicated_altitude), 1300.0 + 400.0) << "climbing";
    EXPECT_GT(s.number(var::radio_height), 100.0);
    const double lat = AircraftModel::lat_degrees(s.number(var::latitude));
    // The runway points due east, so a roll and climb without drift keep the latitude to a
    // billionth of a degree.
    EXPECT_NEAR(lat, 47.0, 1e-9) << "straight down the runway";
}

// The attitude follows the flight: level on the ground, the nose up at rotation, the path plus
// the angle of attack in flight, the nose raised in the flare; the flight director shows what the
// engaged modes still ask for.
TEST(AircraftModelTest, PitchFollowsThePathAndTheDirectorTheModes) {
    using namespace orva;
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = airport();
    j["flaps"] = 1;
    m.configure(j);
    EXPECT_EQ(s.number(var::pitch), 0.0);
    s.set_number(var::engine1_throttle, 1.0);
    s.set_number(var::engine2_throttle, 1.0);
    double pitch_at_lift_off = -1;
    for (int i = 0; i < 18 * 120 && pitch_at_lift_off < 0; ++i) {
        m.step(1.0 / 18.0);
        // Read in the first step off the ground, so the nose must have come up during the roll.
        // Had it stayed level until lift-off, the check for 3 degrees would fail.
        if (s.number(var::on_ground) == 0) pitch_at_lift_off = s.number(var::pitch);
    }
    EXPECT_GT(pitch_at_lift_off, 3.0) << "rotated before lift-off";
    EXPECT_EQ(s.number(var::fd_pitch), 0.0);
    run(m, 15.0);
    EXPECT_GT(s.number(var::pitch), 8.0) << "climbing at 1500 ft/min";

    // Level at 250 kt clean: 2.5 degrees; the director asks for nothing.
    SimState c;
    AircraftModel cruise(c);
    cruise.configure(airborne(10000, 90, 250));
    run(cruise, 5.0);
    EXPECT_NEAR(c.number(var::pitch), 2.5, 0.05);
    EXPECT_EQ(c.number(var::fd_pitch), 0.0);
    EXPECT_EQ(c.number(var::fd_bank), 0.0);
    // A heading 40 degrees to the right and a climb selected, autopilot off: the bars stand
    // right of and above the centre; the attitude does not move by itself.
    c.set_number(var::ap_heading, 130);
    // The target is written first and the mode engaged after it, so the hold starts with 130
    // degrees and not with an older heading.
    cruise.apply_key(key::ap_heading_hold_on, 0);
    c.set_number(var::ap_altitude, 15000);
    c.set_number(var::ap_vertical_speed, 2000);
    cruise.apply_key(key::ap_altitude_hold_toggle, 0);
    run(cruise, 1.0);
    EXPECT_EQ(c.number(var::bank), 0.0);
    // The 40 degrees still to turn ask for a bank at its limit of 30. The sign is opposite to that
    // of the bank, which is positive to the right.
    EXPECT_EQ(c.number(var::fd_bank), -30.0) << "the roll bar (offset -value) full right";
    EXPECT_LT(c.number(var::fd_pitch), -5.0) << "pitch bar above the centre";
    // Flown by the autopilot the bars centre again once the turn and climb are established.
    cruise.apply_key(key::ap_master_toggle, 0);
    // 12 s are enough to roll in and pitch up but not to finish the turn, so the bank is still
    // above 20 while the bars are back near 0.
    run(cruise, 12.0);
    EXPECT_GT(c.number(var::bank), 20.0);
    EXPECT_NEAR(c.number(var::fd_bank), 0.0, 3.0);
    EXPECT_NEAR(c.number(var::fd_pitch), 0.0, 3.0);
    EXPECT_GT(c.number(var::pitch), 5.0);
}

TEST(AircraftModelTest, MaximumSpeedIsTheLowerOfVmoAndMmo) {
    using namespace orva;
    SimState s;
    AircraftModel m(s);
    m.configure(airborne(5000, 90, 250));
    // The token holds knots times 128: 350 kt are 44800.
    EXPECT_EQ(s.number(var::maximum_speed), 350.0 * 128.0);
    s.set_number(var::indicated_altitude, 35000);
    run(m, 1.0);
    const double vmax = s.number(var::maximum_speed) / 128.0;
    EXPECT_GT(vmax, 265.0);
    EXPECT_LT(vmax, 290.0);
    // At that speed the Mach number reads 0.82.
    s.set_number(var::indicated_airspeed, vmax);
    // One step is enough for the Mach number to follow the new speed, and leaves the speed little
    // time to drift from the value just set.
    run(m, 1.0 / 18.0);
    // Mach is scaled by 20480, so 0.82 reads about 16794.
    EXPECT_NEAR(s.number(var::mach) / 20480.0, 0.82, 0.005);
}
