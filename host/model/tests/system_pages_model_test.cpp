// What the model gives the system display's pages beyond the engines and the electrics: the
// wheel brakes' pressure, the control surfaces, the hydraulic reservoirs and the outside air;
// each stays as a scenario sets it.
#include <gtest/gtest.h>

#include <cmath>

#include "host/model/aircraft_model.h"

using orva::host::AircraftModel;
using orva::host::SimState;
namespace key = orva::key;
namespace var = orva::var;

namespace {

constexpr double kDt = 1.0 / 18.0;

nlohmann::json on_the_runway() {
    return nlohmann::json::parse(R"({
      "runway": {"ident": "RW09", "lat": 47.0, "lon": 8.0, "elevation_ft": 1300, "heading_true": 90, "length_m": 3000},
      "on_ground": true, "engines_running": true
    })");
}

// Puts the runway scenario's aircraft in the air west of the field. 31300 ft is 30000 ft above the
// field's 1300 ft, and the 30 in the air temperature check rests on that difference.
nlohmann::json climbing() {
    nlohmann::json j = on_the_runway();
    j["on_ground"] = false;
    j["position"] = {{"lat", 47.0}, {"lon", 7.7}, {"alt_ft", 31300}, {"heading_true", 90}};
    j["ias"] = 280;
    j["gear_down"] = false;
    j["flaps"] = 0;
    return j;
}

void run(AircraftModel& m, double seconds) {
    // Rounds to whole steps, since seconds / kDt can land just under an integer: 0.5 s is 9 steps
    // and 10 s is 180.
    for (int i = 0; i < std::lround(seconds / kDt); ++i) m.step(kDt);
}

}  // namespace

TEST(WheelBrakesModel, RolloutBrakingAndTheAutobrakePressTheBrakes) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = on_the_runway();
    j["ias"] = 100;
    m.configure(j);
    m.step(kDt);
    EXPECT_EQ(s.number(var::left_brake), 0.0);
    m.apply_key(key::rollout_brakes_fast, 0);
    m.step(kDt);
    EXPECT_NEAR(s.number(var::left_brake), 3.0 / 6.0 * 32767, 1e-6);
    EXPECT_EQ(s.number(var::right_brake), s.number(var::left_brake));
    const double ias = s.number(var::indicated_airspeed);
    run(m, 0.5);
    // Half a second is 9 steps; at 3 kt/s that takes off about 1.5 kt, so a fall of more than 1 kt
    // is within reach only if the brakes really act.
    EXPECT_LT(s.number(var::indicated_airspeed), ias - 1.0) << "the brakes slow the aircraft";
    run(m, 1.0);
    EXPECT_EQ(s.number(var::left_brake), 0.0) << "a second after the command";

    // After a touchdown with the levers at idle: MED brakes 3 kt/s.
    m.apply_key(key::autobrake_inc, 0);
    m.apply_key(key::autobrake_inc, 0);
    m.step(kDt);
    EXPECT_EQ(s.integer(var::autobrake), 3);
    EXPECT_NEAR(s.number(var::left_brake), 3.0 / 6.0 * 32767, 1e-6);
}

TEST(WheelBrakesModel, PedalsAScenarioSetsStay) {
    SimState s;
    AircraftModel m(s);
    m.configure(on_the_runway());
    m.step(kDt);
    s.set_number(var::left_brake, 32767);
    // 36 steps with no brake command: the model must neither release the left pedal nor copy its
    // value to the right one.
    run(m, 2);
    EXPECT_EQ(s.number(var::left_brake), 32767.0);
    EXPECT_EQ(s.number(var::right_brake), 0.0);
}

TEST(ControlSurfacesModel, TheAileronsRollAndTheElevatorPulls) {
    SimState s;
    AircraftModel m(s);
    m.configure(climbing());
    m.step(kDt);
    EXPECT_EQ(s.number(var::aileron), 0.0);
    EXPECT_EQ(s.number(var::elevator), 0.0);
    // Roll right under the protections' command: the ailerons go right; pull into a climb.
    m.apply_key(key::aileron_right, 0);
    // 1000 ft/min in the variable's unit of 1/256 m/s: 1000 / 60 / 3.2808 is 5.08 m/s, stored as
    // about 1300.5.
    s.set_number(var::vertical_speed, 1000 / 60.0 / 3.2808 * 256);
    m.step(kDt);
    EXPECT_GT(s.number(var::aileron), 0.0);
    EXPECT_LE(s.number(var::aileron), 0.35);
    EXPECT_GT(s.number(var::elevator), 0.0);
    EXPECT_LE(s.number(var::elevator), 0.45);
    run(m, 1);
    EXPECT_EQ(s.number(var::aileron), 0.0) << "steady bank, no roll";

    m.apply_key(key::rudder_trim_right, 0);
    m.step(kDt);
    EXPECT_NEAR(s.number(var::rudder), 0.005, 1e-12);
}

TEST(HydraulicsModel, ReservoirsGiveTheirFluidToThePressurisedSystems) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = on_the_runway();
    j["engines_running"] = false;
    m.configure(j);
    run(m, 1);
    EXPECT_NEAR(s.number(var::green_hydraulic_reservoir), 0.8, 1e-12);
    // The same model is configured again, now with the engines running. The wider tolerance of
    // 0.001 leaves room for a level still nearing 0.7 after 10 s.
    m.configure(on_the_runway());
    run(m, 10);
    EXPECT_NEAR(s.number(var::green_hydraulic_reservoir), 0.7, 0.001);
    EXPECT_NEAR(s.number(var::blue_hydraulic_reservoir), 0.7, 0.001);
    s.set_number(var::blue_hydraulic_reservoir, 0.1);  // a leak
    run(m, 1);
    // Exact equality: even with the engines running, the model must not draw a level set from
    // outside back toward 0.7.
    EXPECT_EQ(s.number(var::blue_hydraulic_reservoir), 0.1);
}

TEST(AirDataModel, OutsideAirCoolsWithAltitudeAndTheTotalAirWarmsWithMach) {
    SimState s;
    AircraftModel m(s);
    m.configure(on_the_runway());
    EXPECT_NEAR(s.number(var::static_air_temperature), 13.0, 1e-9) << "the field's temperature";
    // The total air temperature is stored in 1/256 degree; with no airspeed there is no ram rise,
    // so it equals the outside air.
    EXPECT_NEAR(s.number(var::total_air_temperature) / 256.0, 13.0, 0.01) << "standing still";

    SimState c;
    AircraftModel cruise(c);
    cruise.configure(climbing());
    cruise.step(kDt);
    // 13 degrees less 1.98 for each of 30 thousand feet gives -46.4.
    EXPECT_NEAR(c.number(var::static_air_temperature), 13.0 - 1.98 * 30, 0.1);
    const double mach = c.number(var::mach) / 20480.0;
    // At low speed the ram rise would be too small to prove the formula. At Mach 0.75 and -46.4
    // degrees, 226.75 K times 1.1125 is about 252.3 K, or -20.9 degrees.
    ASSERT_GT(mach, 0.6);
    const double sat = c.number(var::static_air_temperature);
    EXPECT_NEAR(c.number(var::total_air_temperature) / 256.0, (sat + 273.15) * (1 + 0.2 * mach * mach) - 273.15, 1e-6);

    c.set_number(var::static_air_temperature, -70);  // a scenario's own
    cruise.step(kDt);
    EXPECT_EQ(c.number(var::static_air_temperature), -70.0);
}
