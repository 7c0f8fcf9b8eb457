// The model's answers to the pedestal's key events: flap handle positions, audio selections,
// autobrake and RTO braking, and the clock's setting keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/model/aircraft_model.h"

namespace {

using orva::host::AircraftModel;
using orva::host::SimState;
namespace var = orva::var;
namespace key = orva::key;

void run(AircraftModel& m, double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 18)); ++i) m.step(1.0 / 18.0);
}

TEST(PedestalSystems, FlapHandleSitsOnItsPositions) {
    SimState s;
    AircraftModel m(s);
    m.configure(nlohmann::json{{"flaps", 0}});
    for (int i = 0; i < 3; ++i) m.apply_key(key::flaps_down_step, 0);
    EXPECT_EQ(s.number(var::flaps_handle), 3 * 16384.0 / 5);  // one division, as a lever expects
    EXPECT_NE(s.number(var::flaps_handle), 3 * (16384.0 / 5));
    s.set_number(var::flaps_handle, 6000.0);  // set from outside between two positions
    m.apply_key(key::flaps_up_step, 0);
    EXPECT_EQ(s.number(var::flaps_handle), 16384.0 / 5);
    for (int i = 0; i < 3; ++i) m.apply_key(key::flaps_up_step, 0);
    EXPECT_EQ(s.number(var::flaps_handle), 0.0);
}

TEST(PedestalSystems, ComAudioSelectionsAndMarkers) {
    SimState s;
    AircraftModel m(s);
    m.apply_key(key::both_com_audio_set, 1);
    EXPECT_EQ(s.number(var::both_com_audio), 1.0);
    m.apply_key(key::com2_audio_select, 0);
    m.apply_key(key::both_com_audio_set, 0);
    EXPECT_EQ(s.number(var::com1_audio), 0.0);
    EXPECT_EQ(s.number(var::com2_audio), 1.0);
    EXPECT_EQ(s.number(var::both_com_audio), 0.0);
    m.apply_key(key::com1_audio_select, 0);
    EXPECT_EQ(s.number(var::com1_audio), 1.0);
    EXPECT_EQ(s.number(var::com2_audio), 0.0);
    m.apply_key(key::marker_audio_set, 1);
    EXPECT_EQ(s.number(var::marker_audio), 1.0);
    m.apply_key(key::marker_audio_set, 0);
    EXPECT_EQ(s.number(var::marker_audio), 0.0);
}

// On the runway at 120 kt with the thrust levers at idle.
nlohmann::json rolling(int autobrake) {
    return nlohmann::json::parse(R"({"on_ground": true, "engines_running": true, "thrust_lever": 0, "ias": 120,
        "runway": {"lat": 47.0, "lon": 8.0, "elevation_ft": 1300, "heading_true": 90, "length_m": 4000},
        "tokens": {"autobrake": )" + std::to_string(autobrake) + "}}");
}

TEST(PedestalSystems, AutobrakeBrakesHarderByLevelAndLetsGoWhenDisarmed) {
    double stop_seconds[3];
    const int levels[] = {2, 3, 5};
    for (int i = 0; i < 3; ++i) {
        SimState s;
        AircraftModel m(s);
        m.configure(rolling(levels[i]));
        run(m, 1.0);
        EXPECT_GT(s.number(var::left_brake), 4000.0) << levels[i];  // DECEL shows
        int t = 1;
        while (s.number(var::ground_speed) > 0.0 && t < 200) {
            run(m, 1.0);
            ++t;
        }
        stop_seconds[i] = t;
        EXPECT_GT(s.number(var::left_brake), 0.0) << "held at the stop while armed";
        for (int step = levels[i]; step > 1; --step) m.apply_key(key::autobrake_dec, 0);
        run(m, 1.0);
        EXPECT_EQ(s.number(var::left_brake), 0.0) << "let go when disarmed";
        EXPECT_EQ(s.number(var::right_brake), 0.0);
    }
    EXPECT_GT(stop_seconds[0], stop_seconds[1]);
    EXPECT_GT(stop_seconds[1], stop_seconds[2]);
    // OFF: no braking; RTO above 72 kt: the most.
    SimState off;
    AircraftModel m_off(off);
    m_off.configure(rolling(1));
    run(m_off, 1.0);
    EXPECT_EQ(off.number(var::left_brake), 0.0);
    SimState rto;
    AircraftModel m_rto(rto);
    m_rto.configure(rolling(0));
    run(m_rto, 1.0);
    EXPECT_EQ(rto.number(var::left_brake), 32767.0);
}

TEST(PedestalSystems, ClockSettingKeysAndTheDate) {
    SimState s;
    AircraftModel m(s);
    m.configure(nlohmann::json::parse(R"({"time": {"hour": 23, "minute": 59, "day": 31, "month": 12}})"));
    EXPECT_DOUBLE_EQ(s.number(var::clock_second_value), 31.12);
    m.apply_key(key::clock_left_key, 0);  // the hour wraps alone
    EXPECT_EQ(s.number(var::local_hour), 0.0);
    EXPECT_EQ(s.number(var::local_minute), 59.0);
    m.apply_key(key::clock_right_key, 0);  // so does the minute
    EXPECT_EQ(s.number(var::local_hour), 0.0);
    EXPECT_EQ(s.number(var::local_minute), 0.0);
    EXPECT_DOUBLE_EQ(s.number(var::clock_second_value), 31.12);
    m.apply_key(key::clock_left_key_second_mode, 0);  // day
    EXPECT_DOUBLE_EQ(s.number(var::clock_second_value), 1.12);
    m.apply_key(key::clock_right_key_second_mode, 0);  // month
    EXPECT_DOUBLE_EQ(s.number(var::clock_second_value), 1.01);
    for (int i = 0; i < 30; ++i) m.apply_key(key::clock_left_key_second_mode, 0);
    EXPECT_DOUBLE_EQ(s.number(var::clock_second_value), 31.01);
    m.apply_key(key::clock_right_key_second_mode, 0);  // no 31 February
    EXPECT_DOUBLE_EQ(s.number(var::clock_second_value), 28.02);
    s.set_time(86400.0 * 2 + 10);  // two days on
    m.step(1.0);
    EXPECT_DOUBLE_EQ(s.number(var::clock_second_value), 2.03);
}

// A simulator time that is no number, endless or millions of years on still gives a date of the
// calendar (the days are counted in whole years before they become an integer).
TEST(PedestalSystems, TheDateOfATimeFarOnOrNone) {
    for (double t : {9.3e18, 1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), -5.0}) {
        SimState s;
        AircraftModel m(s);
        m.configure(nlohmann::json::parse(R"({"time": {"hour": 10, "minute": 0, "day": 1, "month": 1}})"));
        s.set_time(t);
        m.apply_key(key::clock_left_key, 0);
        const double date = s.number(var::clock_second_value);
        EXPECT_GE(date, 1.01) << t;
        EXPECT_LE(date, 31.12) << t;
    }
}

}  // namespace
