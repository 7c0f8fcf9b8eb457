// The model's engine start, electrics, fuel feed and hydraulics, from a cold and dark aircraft:
// what the overhead panels' key events do to the simulator state.
#include <gtest/gtest.h>

#include <cmath>

#include "host/model/aircraft_model.h"

using orva::host::AircraftModel;
using orva::host::SimState;
namespace key = orva::key;
namespace var = orva::var;

namespace {

constexpr double kDt = 1.0 / 18.0;

// Parked, nothing running, no power but the ground power unit when asked for.
nlohmann::json cold_and_dark(bool external_power) {
    nlohmann::json j = nlohmann::json::parse(R"({
      "runway": {"ident": "RW09", "lat": 47.0, "lon": 8.0, "elevation_ft": 1300, "heading_true": 90, "length_m": 3000},
      "on_ground": true, "engines_running": false, "battery": false, "parking_brake": true
    })");
    j["external_power"] = external_power;
    return j;
}

// Steps while the start sequence would hold the starter of `engine` (0 or 1) open.
void crank(AircraftModel& m, int engine, double seconds) {
    for (int i = 0; i < std::lround(seconds / kDt); ++i) {
        m.apply_key(engine == 0 ? key::engine1_starter : key::engine2_starter, 0);
        m.step(kDt);
    }
}

void run(AircraftModel& m, double seconds) {
    for (int i = 0; i < std::lround(seconds / kDt); ++i) m.step(kDt);
}

}  // namespace

TEST(EngineStartModel, ColdAndDarkToIdleOnBatteryPower) {
    SimState s;
    AircraftModel m(s);
    m.configure(cold_and_dark(false));
    EXPECT_EQ(s.number(var::battery_master), 0.0);
    EXPECT_EQ(s.number(var::main_bus_voltage), 0.0);
    EXPECT_EQ(s.number(var::battery1_voltage), 25.5) << "at rest";
    EXPECT_EQ(s.number(var::hydraulics_available), 0.0);
    EXPECT_EQ(s.number(var::green_hydraulic_pressure), 0.0);

    // No power: the start valve does not open.
    crank(m, 0, 5);
    EXPECT_EQ(s.number(var::engine1_n2), 0.0);

    m.apply_key(key::battery_master_toggle, 0);
    run(m, 20);
    EXPECT_NEAR(s.number(var::battery1_voltage), 25.0, 0.05) << "carrying the buses";
    EXPECT_EQ(s.number(var::battery_load), -35.0);
    EXPECT_NEAR(s.number(var::main_bus_voltage), 25.0, 0.05);

    // The starter alone cranks the core; without the master nothing lights.
    crank(m, 0, 8);
    const double cranked = s.number(var::engine1_n2);
    EXPECT_GT(cranked, 15.0);
    EXPECT_LT(cranked, 20.0);
    EXPECT_LT(s.number(var::engine1_n1), 5.0);
    EXPECT_EQ(s.number(var::engine1_fuel_flow), 0.0);

    // Master on: light-off, fuel flows, EGT peaks on the way and N2 reaches idle in about 25 s.
    m.apply_key(key::engine1_master_on, 0);
    crank(m, 0, 2);
    EXPECT_GT(s.number(var::engine1_fuel_flow), 300.0);
    double egt_peak = 0, seconds_to_idle = 0;
    for (int i = 0; i < 18 * 60; ++i) {
        m.step(kDt);
        egt_peak = std::max(egt_peak, s.number(var::engine1_egt));
        if (seconds_to_idle == 0 && s.number(var::engine1_n2) >= 61.5) seconds_to_idle = (i + 1) * kDt;
    }
    EXPECT_GT(seconds_to_idle, 18.0);
    EXPECT_LT(seconds_to_idle, 35.0);
    EXPECT_NEAR(s.number(var::engine1_n1), 20.5, 0.3);
    const double idle_egt = s.number(var::engine1_egt);
    EXPECT_GT(egt_peak, idle_egt + 100.0) << "an EGT peak during the start";
    EXPECT_EQ(s.number(var::engine2_n2), 0.0) << "engine 2 not started";

    // Generator 1 on line: AC charges the batteries, both hydraulic systems pressurise.
    EXPECT_EQ(s.number(var::generator1_voltage), 28.0);
    EXPECT_EQ(s.number(var::generator2_voltage), 0.0);
    EXPECT_EQ(s.number(var::main_bus_voltage), 28.0);
    EXPECT_EQ(s.number(var::battery_load), 5.0);
    EXPECT_NEAR(s.number(var::battery1_voltage), 28.0, 0.05);
    EXPECT_NEAR(s.number(var::green_hydraulic_pressure), 3000.0, 1.0);
    EXPECT_NEAR(s.number(var::blue_hydraulic_pressure), 3000.0, 1.0);
    EXPECT_EQ(s.number(var::hydraulics_available), 1.0);

    // Master off: the engine shuts down and spools down, its generator drops off line.
    m.apply_key(key::engine1_master_off, 0);
    run(m, 30);
    EXPECT_LT(s.number(var::engine1_n2), 5.0);
    EXPECT_EQ(s.number(var::engine1_fuel_flow), 0.0);
    EXPECT_EQ(s.number(var::generator1_voltage), 0.0);
    EXPECT_EQ(s.number(var::hydraulics_available), 0.0);
}

TEST(EngineStartModel, ExternalPowerFeedsTheBusesWithTheBatteryOff) {
    SimState s;
    AircraftModel m(s);
    m.configure(cold_and_dark(true));
    EXPECT_EQ(s.number(var::main_bus_voltage), 28.0);
    EXPECT_EQ(s.number(var::battery_load), 0.0);
    EXPECT_EQ(s.number(var::battery1_voltage), 25.5) << "battery off: not charged";
    m.apply_key(key::engine2_master_on, 0);
    crank(m, 1, 10);
    EXPECT_GT(s.number(var::engine2_fuel_flow), 0.0) << "started on ground power";
}

TEST(EngineStartModel, NoLightOffWithoutFuelAtTheEngine) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = cold_and_dark(true);
    j["tokens"] = {{"fuel_selector", 0}};
    m.configure(j);
    m.apply_key(key::engine1_master_on, 0);
    crank(m, 0, 20);
    EXPECT_EQ(s.number(var::engine1_fuel_flow), 0.0);
    EXPECT_LT(s.number(var::engine1_n1), 7.0);
    // Pumps on (all tanks): it lights on the next crank.
    m.apply_key(key::fuel_selector_set, 1);
    crank(m, 0, 2);
    EXPECT_GT(s.number(var::engine1_fuel_flow), 0.0);
}

TEST(FuelFeedModel, TheSelectorChoosesTheTanksEachEngineBurns) {
    struct Case {
        int32_t code;
        bool crossfeed;
        bool centre, left, right;  // tanks that lose fuel
        bool runs;                 // the engines keep running
    };
    const Case cases[] = {
        {1, false, true, false, false, true},   // centre first
        {16, false, false, true, true, true},   // each engine its own side
        {2, false, false, true, false, true},   // left side feeds both
        {14, true, false, true, false, true},
        {3, false, false, false, true, true},
        {15, true, false, false, true, true},
        {6, false, true, false, false, true},
        {0, false, false, false, false, false},  // feed shut: flame-out
    };
    for (const Case& c : cases) {
        SimState s;
        AircraftModel m(s);
        nlohmann::json j = cold_and_dark(false);
        j["engines_running"] = true;
        j["fuel_kg"] = {{"left", 4000}, {"right", 4000}, {"centre", 2000}};
        j["tokens"] = {{"fuel_selector", c.code}, {"crossfeed", c.crossfeed ? 1 : 0}};
        m.configure(j);
        const double centre = s.number(var::centre_fuel_quantity), left = s.number(var::left_fuel_quantity),
                     right = s.number(var::right_fuel_quantity);
        run(m, 60);
        EXPECT_EQ(s.number(var::centre_fuel_quantity) < centre, c.centre) << c.code;
        EXPECT_EQ(s.number(var::left_fuel_quantity) < left, c.left) << c.code;
        EXPECT_EQ(s.number(var::right_fuel_quantity) < right, c.right) << c.code;
        EXPECT_EQ(s.number(var::engine1_n2) > 55 && s.number(var::engine2_n2) > 55, c.runs) << c.code;
    }
}

TEST(FuelFeedModel, CrossfeedOpensWithEitherSideFeedingAndTogglesShut) {
    SimState s;
    AircraftModel m(s);
    m.configure(cold_and_dark(false));
    for (uint32_t open : {key::crossfeed_left_feeds, key::crossfeed_right_feeds}) {
        m.apply_key(open, 0);
        EXPECT_EQ(s.number(var::crossfeed), 1.0);
        m.apply_key(key::crossfeed_toggle, 0);
        EXPECT_EQ(s.number(var::crossfeed), 0.0);
    }
    // Left side dry, crossfeed open: engine 2 goes on from the right, engine 1 too.
    nlohmann::json j = cold_and_dark(false);
    j["engines_running"] = true;
    j["fuel_kg"] = {{"left", 0}, {"right", 4000}, {"centre", 0}};
    j["tokens"] = {{"fuel_selector", 16}, {"crossfeed", 1}};
    SimState s2;
    AircraftModel m2(s2);
    m2.configure(j);
    run(m2, 30);
    EXPECT_GT(s2.number(var::engine1_n2), 55.0);
    EXPECT_GT(s2.number(var::engine2_n2), 55.0);
}

TEST(ElectricsModel, ValuesAScenarioSetsStayAsItSetThem) {
    SimState s;
    AircraftModel m(s);
    nlohmann::json j = cold_and_dark(false);
    j["engines_running"] = true;
    j["battery"] = true;
    j["tokens"] = {{"hydraulics_available", 0}, {"battery2_voltage", 21.5}};
    m.configure(j);
    run(m, 5);
    EXPECT_EQ(s.number(var::hydraulics_available), 0.0) << "a hydraulic failure";
    EXPECT_EQ(s.number(var::battery2_voltage), 21.5);
    EXPECT_NEAR(s.number(var::battery1_voltage), 28.0, 0.05) << "the other battery charges";
    s.set_number(var::main_bus_voltage, 0.0);  // set during the run
    run(m, 1);
    EXPECT_EQ(s.number(var::main_bus_voltage), 0.0);
}
