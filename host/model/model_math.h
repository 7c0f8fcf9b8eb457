// Units, small arithmetic and scenario-value readers shared by the model's systems.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "host/model/det_math.h"
#include "host/model/sim_state.h"
#include "module/sim_names.h"

namespace orva::host::model {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDeg = kPi / 180.0;
inline constexpr double kFeetPerMetre = 3.2808;
inline constexpr double kMetresPerLatDegree = 40007000.0 / 360.0;
inline constexpr double kMetresPerLonDegreeEquator = 40075016.0 / 360.0;
inline constexpr double kTwo48 = 281474976710656.0;
inline constexpr double kKnotsPerFps = 0.5926355;
inline constexpr double kMpsPerKnot = 0.514444;
// Six flap positions in equal handle steps; position k is k x 16384 / 5 in one division, which a
// lever that looks for its detents by exact value relies on.
inline constexpr int kFlapPositions = 6;
inline constexpr double flap_handle(double position) { return position * 16384.0 / (kFlapPositions - 1); }
inline constexpr double kGearDown = 16383.0;
inline constexpr double kParkingSet = 32767.0;
inline constexpr double kPoundsPerGallon = 6.7;
inline constexpr double kLevelFull = 8388607.0;

inline double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline double wrap360(double deg) {
    double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

inline double wrap180(double deg) { return wrap360(deg + 180.0) - 180.0; }

// First-order lag over a fixed step (implicit Euler: no exp, the same bits on every build).
inline double lag(double value, double target, double tau, double dt) {
    return value + (target - value) * (dt / (tau + dt));
}

inline double toward(double value, double target, double rate, double dt) {
    const double step = rate * dt;
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

inline double toggle(double v) { return v != 0.0 ? 0.0 : 1.0; }

// A token a system derives on every step, unless the scenario set it: once the token holds
// another value than the one written last, the scenario's value stands for the rest of the run
// (a failure it sets, say).
class Derived {
  public:
    Derived(const SimState& s, panel::Token token) : token_(token), last_(s.number(token)) {}
    void write(SimState& s, double value) {
        if (!held_ && s.number(token_) != last_) held_ = true;
        if (held_) return;
        s.set_number(token_, value);
        last_ = s.number(token_);
    }
    double last() const { return last_; }

  private:
    panel::Token token_;
    double last_;
    bool held_ = false;
};

struct Local {
    double north_m, east_m;
};

inline Local local_offset(double lat0, double lon0, double lat, double lon) {
    return {(lat - lat0) * kMetresPerLatDegree, wrap180(lon - lon0) * kMetresPerLonDegreeEquator * det::cos(lat0 * kDeg)};
}

inline double distance_m(double lat0, double lon0, double lat, double lon) {
    const Local d = local_offset(lat0, lon0, lat, lon);
    return det::hypot(d.north_m, d.east_m);
}

inline double bearing_deg(double lat0, double lon0, double lat, double lon) {
    const Local d = local_offset(lat0, lon0, lat, lon);
    if (d.north_m == 0 && d.east_m == 0) return 0;
    return wrap360(det::atan2(d.east_m, d.north_m) / kDeg);
}

inline double lat_units(double deg) { return deg * kMetresPerLatDegree; }
inline double lon_units(double deg) { return wrap180(deg) / 360.0 * kTwo48; }
inline double lat_degrees(double units) { return units / kMetresPerLatDegree; }
inline double lon_degrees(double units) { return units * 360.0 / kTwo48; }

// Drag as a deceleration in knots per second: clean about 0.75 kt/s at 250 kt, landing flaps and
// gear about 1.8 kt/s at 140 kt (a lift-to-drag ratio near 8).
inline double drag_kts(const SimState& s, double ias) {
    const double flaps = s.number(var::flaps_position) / 16384.0, gear = s.number(var::nose_gear) / kGearDown,
                 spoil = s.number(var::left_spoiler) / 16384.0;
    return 1.2e-5 * ias * ias * (1.0 + 5.0 * flaps + 1.5 * gear + 2.0 * spoil);
}

// The angle of attack that carries the weight at this speed: 2.5 degrees clean at 250 kt, less
// with flaps out, more as the speed falls (as in the flare).
inline double angle_of_attack(const SimState& s, double ias) {
    const double flaps = s.number(var::flaps_position) / 16384.0;
    const double v = std::max(ias, 100.0);
    return std::min(12.0, 2.5 * (250.0 / v) * (250.0 / v) * (1.0 - 0.35 * flaps));
}

// The flight path angle, degrees, of a vertical speed at a true airspeed.
inline double path_angle(double vs_fpm, double tas_kt) {
    return det::atan2(vs_fpm / 60.0 / kFeetPerMetre, std::max(tas_kt, 60.0) * kMpsPerKnot) / kPi * 180.0;
}

inline double tas_for(double ias, double alt_ft) { return ias * (1.0 + alt_ft / 1000.0 * 0.02); }

// The speed of sound, knots, falling with the temperature up to the tropopause.
inline double sound_speed_kt(double alt_ft) {
    return 661.5 * std::sqrt(std::max(0.2, 1.0 - 6.8756e-6 * std::min(alt_ft, 36089.0)));
}

// Scenario values: a key that is missing or of another type gives the fallback.
inline double num(const nlohmann::json& j, const char* key, double fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<double>() : fallback;
}

inline std::string str(const nlohmann::json& j, const char* key, const std::string& fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

inline bool flag(const nlohmann::json& j, const char* key, bool fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    return fallback;
}

}  // namespace orva::host::model
