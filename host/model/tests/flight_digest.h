// A fixed flight through the model (take-off roll, climb under the autopilot, a turn, an ILS
// approach) folded into one 64-bit digest of the raw bits of the flight values, second by second.
// The Linux test and the Windows check under wine compare it with the same constant: both builds
// fly the same bits.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/model/aircraft_model.h"

namespace orva::host::testing {

// Recomputed with `host_model_tests --gtest_filter=*Digest*` whenever the model changes.
inline constexpr uint64_t kFlightDigest = 0x2b65c2e5e8feb70cull;

inline uint64_t flight_digest() {
    SimState s;
    AircraftModel m(s);
    m.configure(nlohmann::json::parse(R"({
      "runway": {"ident": "RW09", "lat": 47.0, "lon": 8.0, "elevation_ft": 1300, "heading_true": 90,
                 "length_m": 3000, "ils": {"ident": "ITST", "frequency_mhz": 109.50, "course": 88}},
      "on_ground": true, "engines_running": true, "flaps": 1, "magvar": 2.0,
      "wind": {"direction": 120, "speed": 15},
      "flight_plan": [{"ident": "A", "lat": 47.0, "lon": 8.0}, {"ident": "B", "lat": 47.2, "lon": 8.3}]
    })"));
    uint64_t h = 1469598103934665603ull;
    auto fold = [&h](double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) {
            h ^= (bits >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    const panel::Token tokens[] = {71, 72, 74, 81, 61, 65, 80, 624, 625, 567, 638, 304, 305, 329, 332, 849, 850, 835};
    const double dt = 1.0 / 18.0;
    for (int frame = 0; frame < 18 * 400; ++frame) {
        const int t = frame / 18;
        if (frame == 0) {
            s.set_number(var::engine1_throttle, 1.0);
            s.set_number(var::engine2_throttle, 1.0);
        }
        if (frame == 18 * 60) {
            m.apply_key(key::gear_toggle, 0);  // gear up
            m.apply_key(key::ap_master_toggle, 0);  // autopilot
            m.apply_key(key::ap_altitude_set, 6000);
            m.apply_key(key::ap_vertical_speed_inc, 0);
            for (int i = 0; i < 15; ++i) m.apply_key(key::ap_vertical_speed_inc, 0);
            m.apply_key(key::ap_altitude_hold_toggle, 0);
            m.apply_key(key::ap_heading_set, 40);
            m.apply_key(key::ap_heading_hold_on, 0);
            m.apply_key(key::ap_airspeed_set, 220);
            m.apply_key(key::autothrottle_arm_toggle, 0);
            m.apply_key(key::ap_airspeed_hold_toggle, 0);
            m.apply_key(key::flaps_up_step, 0);
        }
        if (frame == 18 * 200) {
            m.apply_key(key::ap_heading_set, 250);
            m.apply_key(key::ap_altitude_set, 3000);
            m.apply_key(key::gps_drives_nav_toggle, 0);
        }
        m.step(dt);
        if (frame % 18 == 17) {
            for (panel::Token tok : tokens) fold(s.number(tok));
            fold(static_cast<double>(t));
        }
    }
    return h;
}

}  // namespace orva::host::testing
