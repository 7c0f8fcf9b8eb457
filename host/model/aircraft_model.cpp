#include "host/model/aircraft_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/model/det_math.h"
#include "host/model/radio_bcd.h"
#include "module/numeric.h"

namespace orva::host {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;
constexpr double kFeetPerMetre = 3.2808;
constexpr double kMetresPerLatDegree = 40007000.0 / 360.0;
constexpr double kMetresPerLonDegreeEquator = 40075016.0 / 360.0;
constexpr double kTwo48 = 281474976710656.0;
constexpr double kKnotsPerFps = 0.5926355;
constexpr double kMpsPerKnot = 0.514444;
constexpr double kFlapStep = 16384.0 / 5.0;  // six flap positions in equal handle steps
constexpr double kGearDown = 16383.0;
constexpr double kParkingSet = 32767.0;
constexpr double kPoundsPerGallon = 6.7;
constexpr double kLevelFull = 8388607.0;
constexpr double kRankineOfZeroC = 491.67;

// Tokens the model integrates, in the order of `written_`.
constexpr panel::Token kFlightTokens[9] = {71, 72, 73, 74, 86, 81, 61, 65, 80};

double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

double wrap360(double deg) {
    double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

double wrap180(double deg) {
    double d = wrap360(deg + 180.0) - 180.0;
    return d;
}

// First-order lag over a fixed step (implicit Euler: no exp, the same bits on every build).
double lag(double value, double target, double tau, double dt) {
    return value + (target - value) * (dt / (tau + dt));
}

double toward(double value, double target, double rate, double dt) {
    const double step = rate * dt;
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

double toggle(double v) { return v != 0.0 ? 0.0 : 1.0; }

// Drag as a deceleration in knots per second: clean about 0.75 kt/s at 250 kt, landing flaps and
// gear about 1.8 kt/s at 140 kt (a lift-to-drag ratio near 8).
double drag_kts(const SimState& s, double ias) {
    const double flaps = s.number(329) / 16384.0, gear = s.number(332) / kGearDown, spoil = s.number(326) / 16384.0;
    return 1.2e-5 * ias * ias * (1.0 + 5.0 * flaps + 1.5 * gear + 2.0 * spoil);
}

struct Local {
    double north_m, east_m;
};

Local local_offset(double lat0, double lon0, double lat, double lon) {
    return {(lat - lat0) * kMetresPerLatDegree, wrap180(lon - lon0) * kMetresPerLonDegreeEquator * det::cos(lat0 * kDeg)};
}

double distance_m(double lat0, double lon0, double lat, double lon) {
    const Local d = local_offset(lat0, lon0, lat, lon);
    return det::hypot(d.north_m, d.east_m);
}

double bearing_deg(double lat0, double lon0, double lat, double lon) {
    const Local d = local_offset(lat0, lon0, lat, lon);
    if (d.north_m == 0 && d.east_m == 0) return 0;
    return wrap360(det::atan2(d.east_m, d.north_m) / kDeg);
}

// SIF48 / ANGL48 as the GPS block carries them: a 64-bit value whose top 48 bits are the fixed
// point number (integer + fraction / 65536), the low 16 bits zero.
void put_fixed(void* field, double value_times_65536) {
    const int64_t fixed = static_cast<int64_t>(std::llround(value_times_65536));
    const uint64_t raw = static_cast<uint64_t>(fixed) << 16;
    std::memcpy(field, &raw, 8);
}

panel::LatLonAlt lat_lon_alt(double lat_deg, double lon_deg, double alt_m) {
    panel::LatLonAlt v{};
    put_fixed(&v.lat, lat_deg * kMetresPerLatDegree * 65536.0);
    put_fixed(&v.lon, wrap180(lon_deg) / 360.0 * 4294967296.0 * 65536.0);
    put_fixed(&v.alt, alt_m * 65536.0);
    return v;
}

double num(const nlohmann::json& j, const char* key, double fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<double>() : fallback;
}

std::string str(const nlohmann::json& j, const char* key, const std::string& fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

bool flag(const nlohmann::json& j, const char* key, bool fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    return fallback;
}

}  // namespace

double AircraftModel::lat_units(double deg) { return deg * kMetresPerLatDegree; }
double AircraftModel::lon_units(double deg) { return wrap180(deg) / 360.0 * kTwo48; }
double AircraftModel::lat_degrees(double units) { return units / kMetresPerLatDegree; }
double AircraftModel::lon_degrees(double units) { return units * 360.0 / kTwo48; }

AircraftModel::AircraftModel(SimState& state) : s_(state) {
    const double tanks[5][2] = {{289, 290}, {291, 292}, {293, 294}, {297, 298}, {299, 300}};
    for (int i = 0; i < 5; ++i) tank_gal_[i] = s_.number(tanks[i][0]) / kLevelFull * s_.number(tanks[i][1]);
    for (int e = 0; e < 2; ++e) engines_[e].lit = s_.number(e == 0 ? 625 : 644) >= 50.0;
    f_.lat_deg = lat_degrees(s_.number(71));
    f_.lon_deg = lon_degrees(s_.number(72));
    f_.alt_ft = s_.number(73) * kFeetPerMetre;
    f_.true_hdg = s_.number(86);
    f_.ias = s_.number(61);
    f_.vs_fpm = s_.number(65) / 256.0 * 60.0 * kFeetPerMetre;
    f_.bank = s_.number(80);
    lever_ = s_.number(558);
    write_flight();
    write_fuel_tanks();
}

double AircraftModel::true_heading() const { return f_.true_hdg; }

void AircraftModel::configure(const nlohmann::json& a) {
    if (!a.is_object()) return;
    if (auto it = a.find("position"); it != a.end() && it->is_object()) {
        const auto& p = *it;
        f_.lat_deg = num(p, "lat", f_.lat_deg);
        f_.lon_deg = num(p, "lon", f_.lon_deg);
        f_.alt_ft = num(p, "alt_ft", f_.alt_ft);
        f_.true_hdg = wrap360(num(p, "heading_true", f_.true_hdg));
    }
    s_.set_number(82, num(a, "magvar", s_.number(82)));
    f_.ias = num(a, "ias", f_.ias);
    f_.vs_fpm = num(a, "vs_fpm", f_.vs_fpm);
    f_.bank = 0;
    const bool on_ground = flag(a, "on_ground", s_.number(60) != 0.0);
    s_.set_number(60, on_ground ? 1.0 : 0.0);
    landed_ = on_ground;

    if (auto it = a.find("runway"); it != a.end() && it->is_object()) {
        const auto& r = *it;
        runway_.present = true;
        runway_.ident = str(r, "ident", "");
        runway_.lat_deg = num(r, "lat", f_.lat_deg);
        runway_.lon_deg = num(r, "lon", f_.lon_deg);
        runway_.elevation_ft = num(r, "elevation_ft", f_.alt_ft);
        runway_.heading_true = wrap360(num(r, "heading_true", f_.true_hdg));
        runway_.length_m = num(r, "length_m", 3000.0);
        if (auto il = r.find("ils"); il != r.end() && il->is_object()) {
            runway_.has_ils = true;
            runway_.ils_ident = str(*il, "ident", "");
            runway_.ils_bcd = radio::nav_bcd_from_mhz(num(*il, "frequency_mhz", 110.30));
            runway_.ils_course_mag = wrap360(num(*il, "course", runway_.heading_true - s_.number(82)));
            runway_.glide_slope_deg = num(*il, "glide_slope_deg", 3.0);
        }
        s_.set_number(2, runway_.elevation_ft / kFeetPerMetre * 256.0);
        if (on_ground && a.find("position") == a.end()) {
            f_.lat_deg = runway_.lat_deg;
            f_.lon_deg = runway_.lon_deg;
            f_.true_hdg = runway_.heading_true;
        }
    }
    if (on_ground) {
        f_.alt_ft = s_.number(2) / 256.0 * kFeetPerMetre;
        f_.vs_fpm = 0;
    }

    plan_.clear();
    active_wp_ = 0;
    if (auto it = a.find("flight_plan"); it != a.end() && it->is_array()) {
        for (const auto& w : *it) {
            if (!w.is_object()) continue;
            plan_.push_back({str(w, "ident", ""), num(w, "lat", 0), num(w, "lon", 0), num(w, "alt_ft", 0)});
        }
        if (plan_.size() > 1) active_wp_ = 1;
    }

    navaids_.clear();
    if (auto it = a.find("navaids"); it != a.end() && it->is_array()) {
        for (const auto& n : *it) {
            if (!n.is_object()) continue;
            Navaid v;
            v.ident = str(n, "ident", "");
            v.lat_deg = num(n, "lat", 0);
            v.lon_deg = num(n, "lon", 0);
            v.ndb = str(n, "kind", "vor") == "ndb";
            if (v.ndb) {
                // 352.5 kHz: 16 = 0x352, 18 = 0x005; 1234.5 kHz: 16 = 0x234, 18 = 0x105.
                const long tenths = std::lround(num(n, "frequency_khz", 0) * 10.0);
                v.bcd = radio::bcd4(static_cast<int>((tenths / 10) % 1000)) & 0x0FFF;
                v.bcd_ext = (static_cast<uint32_t>((tenths / 10000) % 10) << 8) | static_cast<uint32_t>(tenths % 10);
            } else {
                v.bcd = radio::nav_bcd_from_mhz(num(n, "frequency_mhz", 0));
            }
            navaids_.push_back(v);
        }
    }
    if (auto it = a.find("fuel_kg"); it != a.end() && it->is_object()) {
        // Kilograms per side shared between main and outer tank (outer filled first).
        const double kg_per_gal = 3.04;
        const double left = num(*it, "left", -1), right = num(*it, "right", -1), centre = num(*it, "centre", -1);
        auto split = [&](double kg, int main, int outer, panel::Token outer_cap) {
            if (kg < 0) return;
            const double gal = kg / kg_per_gal;
            tank_gal_[outer] = std::min(gal, s_.number(outer_cap));
            tank_gal_[main] = gal - tank_gal_[outer];
        };
        split(left, 1, 2, 294);
        split(right, 3, 4, 300);
        if (centre >= 0) tank_gal_[0] = centre / kg_per_gal;
    }

    const bool running = flag(a, "engines_running", true);
    for (int e = 0; e < 2 && a.contains("engines_running"); ++e) {
        engines_[e].lit = running;
        s_.set_number(e == 0 ? 560 : 570, running ? 1.0 : 0.0);
        const double n1 = running ? 20.5 : 0.0, n2 = running ? 62.0 : 0.0;
        s_.set_number(e == 0 ? 624 : 643, n1);
        s_.set_number(e == 0 ? 625 : 644, n2);
        s_.set_number(e == 0 ? 567 : 577, running ? (450.0 + 273.15) * 1.8 : (15.0 + 273.15) * 1.8);
        s_.set_number(e == 0 ? 638 : 657, running ? 650.0 : 0.0);
    }
    if (a.contains("parking_brake")) s_.set_number(323, flag(a, "parking_brake", false) ? kParkingSet : 0.0);
    if (auto it = a.find("flaps"); it != a.end() && it->is_number()) {
        const double h = clamp(it->get<double>(), 0, 5) * kFlapStep;
        s_.set_number(328, h);
        s_.set_number(329, h);
    }
    if (a.contains("gear_down")) {
        const bool down = flag(a, "gear_down", true);
        s_.set_number(331, down ? 1 : 0);
        for (panel::Token t : {332, 333, 334}) s_.set_number(t, down ? kGearDown : 0);
    }
    if (a.contains("thrust_lever")) {
        lever_ = clamp(num(a, "thrust_lever", 0), -1, 1);
        s_.set_number(558, lever_);
        s_.set_number(568, lever_);
    }
    if (auto it = a.find("wind"); it != a.end() && it->is_object()) {
        s_.set_number(344, num(*it, "direction", 0));
        s_.set_number(343, num(*it, "speed", 0));
    }
    if (auto it = a.find("time"); it != a.end() && it->is_object()) {
        clock_start_s_ = num(*it, "hour", 12) * 3600.0 + num(*it, "minute", 0) * 60.0;
        utc_offset_s_ = num(*it, "utc_offset_hours", 0) * 3600.0;
    }
    if (a.contains("altimeter_hpa")) {
        s_.set_number(75, num(a, "altimeter_hpa", 1013.25));
        s_.set_number(76, s_.number(75) * 0.0295300);
    }
    zfw_lb_ = num(a, "zero_fuel_weight_lb", zfw_lb_);
    pushback_ = trunc_sat(num(a, "pushback_state", pushback_));
    flight_number_ = str(a, "flight_number", flight_number_);
    if (auto it = a.find("side_stick"); it != a.end() && it->is_object()) {
        stick_pitch_ = static_cast<int16_t>(clamp(num(*it, "pitch", stick_pitch_), -16384, 16383));
        stick_roll_ = static_cast<int16_t>(clamp(num(*it, "roll", stick_roll_), -16384, 16383));
    }
    traffic_.clear();
    if (auto it = a.find("traffic"); it != a.end() && it->is_array()) {
        for (const auto& t : *it) {
            if (!t.is_object()) continue;
            traffic_.push_back({trunc_sat(num(t, "id", 0)), num(t, "lat", 0), num(t, "lon", 0), num(t, "alt_ft", 0),
                                wrap360(num(t, "heading_true", 0)), num(t, "speed_kt", 0), num(t, "vs_fpm", 0)});
        }
    }
    if (auto it = a.find("tokens"); it != a.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            char* end = nullptr;
            const long token = std::strtol(key.c_str(), &end, 10);
            if (end == key.c_str() || *end != '\0' || token <= 0 || token > 65535) continue;
            if (value.is_number()) s_.set(static_cast<panel::Token>(token), value.get<double>());
            if (value.is_string()) s_.set_text(static_cast<panel::Token>(token), value.get<std::string>());
        }
    }
    for (int i = 0; i < 3; ++i) door_target_[i] = s_.number(i == 0 ? 868 : i == 1 ? 869 : 866) > 0 ? 1.0 : 0.0;
    write_fuel_tanks();
    write_flight();
    step_radios();
    step_gps();
    update_clock();
}

// ---- key events ---------------------------------------------------------------------------

void AircraftModel::apply_key(uint32_t id, uint32_t value) {
    SimState& s = s_;
    auto flip = [&](panel::Token t) { s.set_number(t, toggle(s.number(t))); };
    auto add = [&](panel::Token t, double d, double lo, double hi) { s.set_number(t, clamp(s.number(t) + d, lo, hi)); };
    auto radio_step = [&](panel::Token t, uint32_t (*fn)(uint32_t, int), int dir) {
        s.set_integer(t, static_cast<int32_t>(fn(static_cast<uint32_t>(s.integer(t)), dir)));
    };
    auto swap = [&](panel::Token a, panel::Token b) {
        const int32_t v = s.integer(a);
        s.set_integer(a, s.integer(b));
        s.set_integer(b, v);
    };
    const double sv = static_cast<int32_t>(value);
    switch (id) {
        // lights
        case 0x10018: flip(11); break;
        case 0x102BF: flip(368); break;
        case 0x1034A: flip(621); break;
        case 0x1034B: flip(619); break;
        case 0x10348: logo_lights_ = !logo_lights_; break;
        case 0x10349: flip(622); break;
        case 0x100D7: flip(14); break;
        case 0x102C0: flip(369); break;
        case 0x100D6: flip(10); break;
        // gear, brakes, doors
        case 0x10022: flip(331); break;
        case 0x100D8: s.set_number(323, s.number(323) > 0 ? 0.0 : kParkingSet); break;
        case 0x10355: door_target_[0] = 1.0 - door_target_[0]; break;
        case 0x10357: door_target_[1] = 1.0 - door_target_[1]; break;
        case 0x10356: door_target_[2] = 1.0 - door_target_[2]; break;
        case 0x10051:  // rollout braking, fast and slow
        case 0x102b1: brake_timer_ = 1.0; break;
        // flaps and spoilers
        case 0x100DE: add(328, kFlapStep, 0, 16384); break;
        case 0x100DF: add(328, -kFlapStep, 0, 16384); break;
        case 0x1003b: s.set_number(328, 0); break;
        case 0x1003d: s.set_number(328, kFlapStep); break;
        case 0x1003f: s.set_number(328, 2 * kFlapStep); break;
        case 0x10041: s.set_number(328, 3 * kFlapStep); break;
        case 0x100FA:
            s.set_number(325, clamp(sv, 0, 16383));
            s.set_number(324, 0);
            ground_spoilers_ = false;
            break;
        case 0x10212: s.set_number(324, 1); break;
        case 0x10213: s.set_number(324, 0); break;
        case 0x10210: ground_spoilers_ = true; break;
        case 0x102FA: s.set_integer(743, std::min(5, s.integer(743) + 1)); break;
        case 0x102FB: s.set_integer(743, std::max(0, s.integer(743) - 1)); break;
        // autoflight
        case 0x1002c: flip(103); break;
        case 0x10144:
            flip(123);
            if (s.number(123) == 0) {
                s.set_number(115, 0);
                s.set_number(117, 0);
            }
            break;
        case 0x10044:
            s.set_number(558, 0);
            s.set_number(568, 0);
            break;
        case 0x100bb: flip(112); break;
        case 0x100bc:
            flip(111);
            s.set_number(112, s.number(111));
            break;
        case 0x100bf: flip(104); break;
        case 0x100be: s.set_number(120, 0); s.set_number(108, 0); break;  // level off: V/S 0
        case 0x10106: s.set_number(106, 1); s.set_number(105, 0); break;
        case 0x10113: s.set_number(105, 1); s.set_number(106, 0); break;
        case 0x100c1: flip(105); break;
        case 0x10347: flip(848); break;
        case 0x10107: flip(108); alt_captured_ = false; break;
        case 0x1024c: s.set_number(109, clamp(sv, 0, 49000)); alt_captured_ = false; break;
        case 0x10166: add(120, 100, -6000, 6000); break;
        case 0x10167: add(120, -100, -6000, 6000); break;
        case 0x10168: add(116, 1, 100, 399); break;
        case 0x10169: add(116, -1, 100, 399); break;
        case 0x101f5: s.set_number(116, clamp(sv, 100, 399)); break;
        case 0x10163: flip(115); if (s.number(115) != 0) s.set_number(117, 0); break;
        case 0x1017b: flip(117); if (s.number(117) != 0) s.set_number(115, 0); break;
        case 0x1017c: add(118, 0.01, 0.10, 0.99); break;
        case 0x1017d: add(118, -0.01, 0.10, 0.99); break;
        case 0x10157: s.set_number(107, wrap360(std::round(s.number(107)) + 1)); break;
        case 0x10158: s.set_number(107, wrap360(std::round(s.number(107)) - 1)); break;
        case 0x101fa: s.set_number(107, wrap360(sv)); break;
        case 0x1007f: s.set_number(45, wrap360(std::round(s.number(45)) + 1)); break;
        case 0x1007e: s.set_number(45, wrap360(std::round(s.number(45)) - 1)); break;
        case 0x100B4: s.set_number(45, wrap360(sv)); break;
        // thrust commands of the protections
        case 0x1003c: s.set_number(558, 1); s.set_number(568, 1); break;
        case 0x10047: add(558, 0.05, -1, 1); add(568, 0.05, -1, 1); break;
        case 0x10095: f_.bank = clamp(f_.bank + 2, -67, 67); write_flight(); break;
        case 0x10097: f_.bank = clamp(f_.bank - 2, -67, 67); write_flight(); break;
        // altimeter
        case 0x1015b: add(75, 1, 745, 1100); s.set_number(76, s.number(75) * 0.0295300); break;
        case 0x1015c: add(75, -1, 745, 1100); s.set_number(76, s.number(75) * 0.0295300); break;
        case 0x101f8: s.set_number(75, clamp(sv / 16.0, 745, 1100)); s.set_number(76, s.number(75) * 0.0295300); break;
        // radios
        case 0x10064: radio_step(617, radio::com_whole, -1); break;
        case 0x10065: radio_step(617, radio::com_whole, +1); break;
        case 0x10066: radio_step(617, radio::com_fraction, -1); break;
        case 0x10067: radio_step(617, radio::com_fraction, +1); break;
        case 0x10384: radio_step(871, radio::com_whole, -1); break;
        case 0x10385: radio_step(871, radio::com_whole, +1); break;
        case 0x10386: radio_step(871, radio::com_fraction, -1); break;
        case 0x10388: radio_step(871, radio::com_fraction, +1); break;
        case 0x10068: radio_step(872, radio::nav_whole, -1); break;
        case 0x10069: radio_step(872, radio::nav_whole, +1); break;
        case 0x1006A: radio_step(872, radio::nav_fraction, -1); break;
        case 0x1006B: radio_step(872, radio::nav_fraction, +1); break;
        case 0x1006C: radio_step(873, radio::nav_whole, -1); break;
        case 0x1006D: radio_step(873, radio::nav_whole, +1); break;
        case 0x1006E: radio_step(873, radio::nav_fraction, -1); break;
        case 0x1006F: radio_step(873, radio::nav_fraction, +1); break;
        case 0x10344: swap(23, 617); break;
        case 0x1038C: swap(870, 871); break;
        case 0x10390: swap(24, 872); break;
        case 0x10394: swap(27, 873); break;
        case 0x100AC: s.set_integer(24, static_cast<int32_t>(value & 0xFFFF)); break;
        case 0x1024A:
        case 0x1024B: {
            // Four BCD digits: below 1000 kHz hundreds, tens, units, tenths; from 1000 kHz up
            // the same with the thousands digit 1.
            const uint32_t thousands = id == 0x1024B ? 1u : 0u;
            s.set_integer(16, static_cast<int32_t>((value >> 4) & 0x0FFF));
            s.set_integer(18, static_cast<int32_t>((thousands << 8) | (value & 0xF)));
            break;
        }
        case 0x100B3: s.set_integer(38, static_cast<int32_t>(value & 0x7777)); break;
        case 0x102F5: flip(740); break;
        case 0x10137: s.set_number(877, value != 0 ? 1 : 0); break;
        case 0x10138: s.set_number(878, value != 0 ? 1 : 0); break;
        case 0x1013B: s.set_number(880, value != 0 ? 1 : 0); break;
        case 0x10132: flip(877); break;
        case 0x10133: flip(878); break;
        case 0x10136: flip(880); break;
        case 0x103AD: flip(881); break;
        case 0x1039F: flip(874); break;
        case 0x103A0: flip(875); break;
        case 0x103A2:
            s.set_number(876, value != 0 ? 1 : 0);
            if (value != 0) {
                s.set_number(874, 1);
                s.set_number(875, 1);
            }
            break;
        // engines and systems
        case 0x101bf: s.set_number(560, 1); break;
        case 0x101c3: s.set_number(560, 0); break;
        case 0x101c4: s.set_number(570, 1); break;
        case 0x101c8: s.set_number(570, 0); break;
        case 0x102fc: engines_[0].starter = 1.0; break;
        case 0x102fd: engines_[1].starter = 1.0; break;
        case 0x102c1: flip(364); break;
        case 0x1033b: flip(565); break;
        case 0x1033c: flip(575); break;
        case 0x1015f: flip(308); break;
        case 0x101aa: s.set_integer(307, static_cast<int32_t>(value)); break;
        case 0x10321: flip(905); break;
        case 0x103b4: flip(883); break;
        case 0x103b5: flip(884); break;
        case 0x10142: flip(13); break;
        case 0x102E6: add(787, -0.005, -0.35, 0.35); break;
        case 0x102E7: add(787, 0.005, -0.35, 0.35); break;
        case 0x10201: s.set_number(15, 1); break;
        case 0x10202: s.set_number(15, 0); break;
        default: break;  // recorded by the host's trace; no effect on the model
    }
}

// ---- the step -----------------------------------------------------------------------------

void AircraftModel::take_over_external() {
    if (!have_written_) return;
    double now[9];
    for (int i = 0; i < 9; ++i) now[i] = s_.number(kFlightTokens[i]);
    if (now[0] != written_[0]) f_.lat_deg = lat_degrees(now[0]);
    if (now[1] != written_[1]) f_.lon_deg = lon_degrees(now[1]);
    if (now[3] != written_[3]) {
        f_.alt_ft = now[3] - (s_.number(75) - 1013.25) * 27.3;
    } else if (now[2] != written_[2]) {
        f_.alt_ft = now[2] * kFeetPerMetre;
    }
    if (now[5] != written_[5]) {
        f_.true_hdg = wrap360(now[5] + s_.number(82));
    } else if (now[4] != written_[4]) {
        f_.true_hdg = wrap360(now[4]);
    }
    if (now[6] != written_[6]) f_.ias = std::max(0.0, now[6]);
    if (now[7] != written_[7]) f_.vs_fpm = now[7] / 256.0 * 60.0 * kFeetPerMetre;
    if (now[8] != written_[8]) f_.bank = clamp(now[8], -90, 90);
}

void AircraftModel::write_flight() {
    SimState& s = s_;
    const double ground_m = s.number(2) / 256.0;
    const double alt_m = f_.alt_ft / kFeetPerMetre;
    const double tas = f_.ias * (1.0 + f_.alt_ft / 1000.0 * 0.02);
    const double sound_kt = 661.5 * std::sqrt(std::max(0.2, 1.0 - 6.8756e-6 * std::min(f_.alt_ft, 36089.0)));
    s.set_number(71, lat_units(f_.lat_deg));
    s.set_number(72, lon_units(f_.lon_deg));
    s.set_number(73, alt_m);
    s.set_number(74, f_.alt_ft + (s.number(75) - 1013.25) * 27.3);
    s.set_number(86, f_.true_hdg);
    s.set_number(81, wrap360(f_.true_hdg - s.number(82)));
    s.set_number(61, f_.ias);
    s.set_number(64, tas / sound_kt * 20480.0);
    s.set_number(65, f_.vs_fpm / kFeetPerMetre / 60.0 * 256.0);
    s.set_number(80, f_.bank);
    s.set_number(79, wrap360(f_.bank));
    s.set_number(614, std::max(0.0, alt_m - ground_m));
    const double pitch = s.number(60) != 0 ? 0.0
                                           : 2.5 + det::atan2(f_.vs_fpm / 60.0 / kFeetPerMetre, std::max(tas, 60.0) * kMpsPerKnot) / kDeg;
    s.set_number(78, pitch);
    for (int i = 0; i < 9; ++i) written_[i] = s.number(kFlightTokens[i]);
    have_written_ = true;
}

void AircraftModel::step(double dt) {
    if (!(dt > 0)) return;
    take_over_external();
    s_.advance_time(dt);
    update_clock();
    step_surfaces(dt);
    step_engines(dt);
    step_fuel(dt);
    step_autoflight(dt);
    step_motion(dt);
    write_flight();
    step_radios();
    step_gps();
    step_traffic(dt);
}

void AircraftModel::step_traffic(double dt) {
    for (Traffic& t : traffic_) {
        const double h = t.heading_true * kDeg;
        const double metres = t.speed_kt * kMpsPerKnot * dt;
        t.lat_deg += metres * det::cos(h) / kMetresPerLatDegree;
        t.lon_deg = wrap180(t.lon_deg + metres * det::sin(h) / (kMetresPerLatDegree * std::max(0.01, det::cos(t.lat_deg * kDeg))));
        t.alt_ft += t.vs_fpm / 60.0 * dt;
    }
}

void AircraftModel::update_clock() {
    const double t = clock_start_s_ + s_.time_seconds();
    const double day = std::fmod(std::max(0.0, t), 86400.0);
    s_.set_number(3, std::floor(day / 3600.0));
    s_.set_number(4, std::floor(std::fmod(day, 3600.0) / 60.0));
    const double utc = std::fmod(std::max(0.0, t - utc_offset_s_ + 86400.0), 86400.0);
    s_.set_number(6, std::floor(utc / 3600.0));
    s_.set_number(7, std::floor(std::fmod(utc, 3600.0) / 60.0));
}

void AircraftModel::step_surfaces(double dt) {
    SimState& s = s_;
    s.set_number(329, toward(s.number(329), clamp(s.number(328), 0, 16384), 16384.0 / 25.0, dt));
    const double gear_target = s.number(331) != 0 ? kGearDown : 0.0;
    if (s.number(60) != 0 && gear_target == 0.0) {
        s.set_number(331, 1);  // the gear stays down on the ground
    } else {
        for (panel::Token t : {332, 333, 334}) s.set_number(t, toward(s.number(t), gear_target, kGearDown / 8.0, dt));
    }
    // Ground spoilers: armed and on the ground with the levers at idle, or commanded directly.
    const bool idle = s.number(558) <= 0.05 && s.number(568) <= 0.05;
    if (s.number(324) != 0 && s.number(60) != 0 && landed_ && idle && s.number(832) > 20) ground_spoilers_ = true;
    if (ground_spoilers_ && s.number(60) != 0 && s.number(832) < 3) ground_spoilers_ = false;
    const double target = ground_spoilers_ ? 16384.0 : clamp(s.number(325), 0, 16383) * 16384.0 / 16383.0;
    for (panel::Token t : {326, 327}) s.set_number(t, toward(s.number(t), target, 16384.0 / 1.5, dt));
    const panel::Token doors[3] = {868, 869, 866};
    for (int i = 0; i < 3; ++i) s.set_number(doors[i], toward(s.number(doors[i]), door_target_[i], 0.25, dt));
    s.set_number(782, clamp(s.number(782), -0.45, 0.45));
}

void AircraftModel::step_engines(double dt) {
    SimState& s = s_;
    const panel::Token master[2] = {560, 570}, throttle[2] = {558, 568}, n1t[2] = {624, 643}, n2t[2] = {625, 644},
                       egt[2] = {567, 577}, ff[2] = {638, 657}, rev[2] = {641, 660}, vib[2] = {642, 661},
                       oil[2] = {562, 572};
    const double ambient_r = (s.number(800) + 273.15) * 1.8;
    for (int e = 0; e < 2; ++e) {
        Engine& en = engines_[e];
        const bool fuel = s.number(master[e]) > 0;  // a fire warns; the crew shuts the engine down
        double n1 = s.number(n1t[e]), n2 = s.number(n2t[e]), t = clamp(s.number(throttle[e]), -1, 1);
        if (en.lit && !fuel) en.lit = false;
        if (!en.lit && fuel && n2 >= 20.0) en.lit = true;
        if (en.lit) {
            const double f = t >= 0 ? t : -t * 0.7;
            const double n1_target = 20.5 + f * 79.5;
            n1 = lag(n1, n1_target, n1_target > n1 ? 2.5 : 2.0, dt);
            n2 = lag(n2, 62.0 + (n1_target - 20.5) * 0.45, 3.0, dt);
            const double k = clamp((n1 - 20.5) / 79.5, 0, 1);
            s.set_number(egt[e], lag(s.number(egt[e]), (420.0 + 273.15) * 1.8 + k * 470.0 * 1.8, 3.0, dt));
            s.set_number(ff[e], n2 < 50 ? 300.0 + n2 * 6.0 : 650.0 + 7350.0 * k * k);
        } else {
            if (en.starter > 0) {
                n2 = lag(n2, 25.0, 4.0, dt);
            } else {
                n2 = lag(n2, 0.0, 10.0, dt);
            }
            n1 = n2 * 0.25;
            s.set_number(egt[e], lag(s.number(egt[e]), ambient_r, 8.0, dt));
            s.set_number(ff[e], 0.0);
        }
        en.starter = std::max(0.0, en.starter - dt);
        s.set_number(n1t[e], n1);
        s.set_number(n2t[e], n2);
        s.set_number(rev[e], toward(s.number(rev[e]), (t < 0 && s.number(60) != 0) ? 1.0 : 0.0, 1.0, dt));
        s.set_number(vib[e], en.lit ? 0.4 + n1 / 100.0 * 0.6 : 0.0);
        s.set_number(oil[e], std::min(40000.0, n2 / 100.0 * 16000.0 + (en.lit ? 14000.0 : 0.0)));
    }
}

void AircraftModel::step_fuel(double dt) {
    const double burn_gal[2] = {s_.number(638) * dt / 3600.0 / kPoundsPerGallon, s_.number(657) * dt / 3600.0 / kPoundsPerGallon};
    for (int e = 0; e < 2; ++e) {
        double need = burn_gal[e];
        // Centre tank first, then the engine's own main tank, then its outer tank.
        const int order[3] = {0, e == 0 ? 1 : 3, e == 0 ? 2 : 4};
        for (int i : order) {
            const double take = std::min(need, tank_gal_[i]);
            tank_gal_[i] -= take;
            need -= take;
        }
        if (need > 0 && engines_[e].lit) {
            engines_[e].lit = false;  // out of fuel: flame-out
        }
    }
    write_fuel_tanks();
}

void AircraftModel::write_fuel_tanks() {
    const panel::Token level[5] = {289, 291, 293, 297, 299}, capacity[5] = {290, 292, 294, 298, 300};
    for (int i = 0; i < 5; ++i) {
        const double cap = s_.number(capacity[i]);
        tank_gal_[i] = std::max(0.0, cap > 0 ? std::min(tank_gal_[i], cap) : 0.0);
        s_.set_number(level[i], cap > 0 ? tank_gal_[i] / cap * kLevelFull : 0.0);
    }
    s_.set_number(305, tank_gal_[0]);
    s_.set_number(304, tank_gal_[1] + tank_gal_[2]);
    s_.set_number(303, tank_gal_[3] + tank_gal_[4]);
}

void AircraftModel::step_autoflight(double dt) {
    SimState& s = s_;
    const bool airborne = s.number(60) == 0;
    const bool ap = s.number(103) != 0;

    // Lateral: a bank toward the wanted heading, at most 25 degrees, rolling 5 degrees a second.
    double bank_target = f_.bank;
    bool steering = false;
    double wanted = f_.true_hdg;
    if (ap && airborne) {
        if (s.number(112) != 0 && s.number(851) != 0 && runway_.has_ils) {
            const Local p = local_offset(runway_.lat_deg, runway_.lon_deg, f_.lat_deg, f_.lon_deg);
            const double h = runway_.heading_true * kDeg;
            const double lateral = -p.north_m * det::sin(h) + p.east_m * det::cos(h);
            wanted = runway_.heading_true - clamp(lateral / 30.0, -30, 30);
            steering = true;
        } else if (s.number(105) != 0 && s.number(848) != 0 && active_wp_ < plan_.size()) {
            wanted = bearing_deg(f_.lat_deg, f_.lon_deg, plan_[active_wp_].lat_deg, plan_[active_wp_].lon_deg);
            steering = true;
        } else if (s.number(106) != 0) {
            wanted = s.number(107) + s.number(82);
            steering = true;
        } else if (s.number(104) != 0) {
            bank_target = 0;
        }
        if (steering) bank_target = clamp(2.0 * wrap180(wanted - f_.true_hdg), -25, 25);
        f_.bank = toward(f_.bank, bank_target, 5.0, dt);
    }
    if (!airborne) f_.bank = 0;

    // Vertical.
    if (ap && airborne) {
        double wanted_vs = f_.vs_fpm;
        const double gs_kt = s.number(832) / kMpsPerKnot;
        if (s.number(111) != 0 && s.number(852) != 0) {
            wanted_vs = -gs_kt * 101.27 * det::tan(runway_.glide_slope_deg * kDeg) - s.number(850) * 600.0;
        } else if (s.number(108) != 0) {
            const double diff = s.number(109) - s.number(74);
            const double vs_sel = s.number(120);
            if (std::fabs(diff) < 20.0) {
                if (!alt_captured_) s.set_number(120, 0);
                alt_captured_ = true;
            }
            if (alt_captured_ || vs_sel == 0 || (vs_sel > 0) != (diff > 0)) {
                wanted_vs = clamp(diff * 4.0, -2000, 2000);
            } else {
                wanted_vs = vs_sel;
                if (std::fabs(diff * 4.0) < std::fabs(vs_sel)) wanted_vs = diff * 4.0;
            }
        } else {
            wanted_vs = s.number(120);
        }
        f_.vs_fpm = toward(f_.vs_fpm, wanted_vs, 600.0, dt);
    }

    // Autothrust: holds the selected speed or Mach by setting the throttles.
    const bool speed_mode = s.number(115) != 0 || s.number(117) != 0;
    const bool at = s.number(123) != 0 && speed_mode;
    // The pilot's lever follows the engine 1 throttle except while the autothrust moves it.
    if (!at) lever_ = clamp(s.number(558), -1, 1);
    if (at) {
        double target = s.number(116);
        if (s.number(117) != 0) {
            const double mach = s.number(64) / 20480.0;
            target = mach > 0.05 ? f_.ias * s.number(118) / mach : f_.ias;
        }
        const double tas = std::max(60.0, f_.ias * (1.0 + f_.alt_ft / 1000.0 * 0.02));
        const double climb = 9.81 * (f_.vs_fpm / 60.0 / kFeetPerMetre) / (tas * kMpsPerKnot) / kMpsPerKnot;
        const double drag = drag_kts(s, target);
        const double need = (drag + climb) / 3.2 - 0.08;
        const double thr = clamp(need + 0.03 * (target - f_.ias), 0.0, 1.0);
        s.set_number(558, thr);
        s.set_number(568, thr);
    }
}

void AircraftModel::step_motion(double dt) {
    SimState& s = s_;
    const bool on_ground = s.number(60) != 0;
    const double tas_factor = 1.0 + f_.alt_ft / 1000.0 * 0.02;
    double thrust = 0;
    const panel::Token n1t[2] = {624, 643}, rev[2] = {641, 660};
    for (int e = 0; e < 2; ++e) {
        if (!engines_[e].lit) continue;
        const double k = clamp((s.number(n1t[e]) - 20.5) / 79.5, 0, 1) + 0.08;
        thrust += s.number(rev[e]) > 0.1 ? -1.2 * k : 1.6 * k;
    }
    const double drag = drag_kts(s, f_.ias);
    const double tas_mps = std::max(1.0, f_.ias * tas_factor * kMpsPerKnot);
    double accel = thrust - drag;
    if (!on_ground) accel -= 9.81 * (f_.vs_fpm / 60.0 / kFeetPerMetre) / tas_mps / kMpsPerKnot;
    if (on_ground) {
        double braking = 0.15;  // rolling resistance
        braking += std::max(s.number(320), s.number(321)) / 32767.0 * 4.0;
        if (s.number(323) > 0) braking += 6.0;
        if (brake_timer_ > 0) braking += 3.0;
        const int ab = s.integer(743);
        if (landed_ && ab >= 2 && s.number(558) <= 0.05 && s.number(568) <= 0.05) braking += ab == 2 ? 1.5 : ab == 3 ? 3.0 : 5.0;
        if (f_.ias <= 0.0 && accel <= braking) {
            accel = 0;
            braking = 0;
        }
        accel -= braking;
    }
    brake_timer_ = std::max(0.0, brake_timer_ - dt);
    f_.ias = std::max(0.0, f_.ias + accel * dt);

    // Lift-off at the rotation speed with take-off thrust; touchdown at the ground.
    const double ground_ft = s.number(2) / 256.0 * kFeetPerMetre;
    if (on_ground) {
        f_.vs_fpm = 0;
        f_.alt_ft = ground_ft;
        if (f_.ias >= 145.0 && std::max(s.number(558), s.number(568)) > 0.5) {
            s.set_number(60, 0);
            f_.vs_fpm = 1500;
            landed_ = false;
        }
    } else {
        f_.alt_ft += f_.vs_fpm / 60.0 * dt;
        if (f_.alt_ft <= ground_ft) {
            f_.alt_ft = ground_ft;
            f_.vs_fpm = 0;
            f_.bank = 0;
            s.set_number(60, 1);
            landed_ = true;
        }
    }

    // Turn and position along the track (wind included).
    const double tas_kt = f_.ias * tas_factor;
    if (s.number(60) == 0) {
        const double rate = 1091.0 * det::tan(f_.bank * kDeg) / std::max(tas_kt, 60.0);
        f_.true_hdg = wrap360(f_.true_hdg + rate * dt);
    }
    const double hdg = f_.true_hdg * kDeg;
    double vn = tas_kt * det::cos(hdg), ve = tas_kt * det::sin(hdg);
    if (s.number(60) == 0) {
        const double wind_to = (s.number(344) + 180.0) * kDeg, ws = s.number(343);
        vn += ws * det::cos(wind_to);
        ve += ws * det::sin(wind_to);
    }
    const double gs_kt = det::hypot(vn, ve);
    f_.lat_deg += vn * kMpsPerKnot * dt / kMetresPerLatDegree;
    f_.lon_deg = wrap180(f_.lon_deg + ve * kMpsPerKnot * dt / (kMetresPerLatDegree * std::max(0.01, det::cos(f_.lat_deg * kDeg))));
    // Along and across the aircraft's axis.
    const double along = vn * det::cos(hdg) + ve * det::sin(hdg);
    const double across = -vn * det::sin(hdg) + ve * det::cos(hdg);
    s.set_number(551, along / kKnotsPerFps);
    s.set_number(552, across / kKnotsPerFps);
    s.set_number(832, gs_kt * kMpsPerKnot);

    // Warnings that follow from the speed.
    const double stall = 145.0 - 35.0 * (s.number(329) / 16384.0);
    const double margin = s.number(60) != 0 ? 1.0 : clamp((f_.ias - stall) / (0.3 * stall), 0.0, 1.0);
    s.set_number(349, 20000.0 + margin * 12767.0);  // below 25000 within about 12 % of the stall
    s.set_number(67, s.number(60) == 0 && f_.ias < stall ? 1.0 : 0.0);
    s.set_number(68, f_.ias > s.number(63) / 128.0 ? 1.0 : 0.0);
}

void AircraftModel::step_radios() {
    SimState& s = s_;
    const bool on_ils = runway_.has_ils && static_cast<uint32_t>(s.integer(24)) == runway_.ils_bcd;
    double loc = 0, gs = 0, dme_nm = 0, rel = 0;
    bool in_range = false, loc_ok = false, gs_ok = false, front = false;
    if (on_ils) {
        const double h = runway_.heading_true * kDeg;
        const Local p = local_offset(runway_.lat_deg, runway_.lon_deg, f_.lat_deg, f_.lon_deg);
        // Localizer antenna at the far end, glide slope antenna 300 m past the threshold.
        const double along_thr = p.north_m * det::cos(h) + p.east_m * det::sin(h);
        const double lateral = -p.north_m * det::sin(h) + p.east_m * det::cos(h);
        const double to_loc = runway_.length_m - along_thr;  // distance in front of the antenna
        const double angle = det::atan2(lateral, to_loc) / kDeg;
        front = to_loc > 0;
        dme_nm = det::hypot(p.north_m, p.east_m) / 1852.0;
        in_range = dme_nm < 25.0;
        loc_ok = in_range && front && std::fabs(angle) < 35.0;
        // Aircraft right of the centreline: the course lies to the left, negative deflection.
        loc = clamp(-angle / 2.5, -1.0, 1.0);
        const double to_gs = 300.0 - along_thr;
        const double height_m = f_.alt_ft / kFeetPerMetre - runway_.elevation_ft / kFeetPerMetre;
        const double path = det::atan2(height_m, std::max(to_gs, 1.0)) / kDeg;
        gs_ok = loc_ok && to_gs > 0 && dme_nm < 18.0;
        gs = clamp((path - runway_.glide_slope_deg) / 0.7, -1.0, 1.0);
        const Local antenna{runway_.length_m * det::cos(h), runway_.length_m * det::sin(h)};
        const double brg = det::atan2(antenna.east_m - p.east_m, antenna.north_m - p.north_m) / kDeg;
        rel = wrap360(brg - f_.true_hdg);
    }
    s.set_number(858, in_range ? 1 : 0);
    s.set_number(851, loc_ok ? 1 : 0);
    s.set_number(852, gs_ok ? 1 : 0);
    s.set_number(849, loc_ok ? loc : 0);
    s.set_number(850, gs_ok ? gs : 0);
    s.set_number(853, in_range ? (front ? 1 : -1) : 0);
    s.set_number(860, in_range ? dme_nm : 0);
    s.set_number(31, in_range ? dme_nm : 0);
    s.set_number(550, in_range ? rel : 0);
    s.set_text(861, in_range ? runway_.ils_ident : "");
    s.set_text(47, in_range ? runway_.ils_ident : "");
    s.set_number(854, on_ils ? runway_.ils_course_mag : s.number(45));

    // VOR/DME stations on NAV1 (when not on the ILS) and NAV2, an NDB on the ADF, within 130 NM.
    const double magvar = s.number(82);
    auto station = [&](const Navaid* n, double& rel, double& dme_nm) {
        if (n == nullptr) return false;
        dme_nm = distance_m(f_.lat_deg, f_.lon_deg, n->lat_deg, n->lon_deg) / 1852.0;
        if (dme_nm > 130.0) return false;
        rel = wrap360(bearing_deg(f_.lat_deg, f_.lon_deg, n->lat_deg, n->lon_deg) - f_.true_hdg);
        return true;
    };
    if (!on_ils) {
        const Navaid* vor1 = tuned_vor(static_cast<uint32_t>(s.integer(24)));
        double rel1 = 0, d1 = 0;
        const bool ok = station(vor1, rel1, d1);
        s.set_number(858, ok ? 1 : 0);
        s.set_number(550, ok ? rel1 : 0);
        s.set_number(31, ok ? d1 : 0);
        s.set_number(860, ok ? d1 : 0);
        s.set_text(47, ok ? vor1->ident : "");
        if (ok) {
            // Course deviation against the selected course, full scale 10 degrees.
            const double to_station = wrap360(rel1 + f_.true_hdg - magvar);
            const double obs = s.number(45);
            double err = wrap180(to_station - obs);
            const bool to = std::fabs(err) <= 90.0;
            if (!to) err = wrap180(obs - wrap360(to_station + 180.0));
            s.set_number(849, clamp(err / 10.0, -1.0, 1.0));
            s.set_number(853, to ? 1 : -1);
        }
    }
    const Navaid* vor2 = tuned_vor(static_cast<uint32_t>(s.integer(27)));
    double rel2 = 0, d2 = 0;
    const bool ok2 = station(vor2, rel2, d2);
    s.set_number(59, ok2 ? rel2 : 0);
    s.set_number(35, ok2 ? d2 : 0);
    s.set_text(56, ok2 ? vor2->ident : "");
    const Navaid* ndb = tuned(true, static_cast<uint32_t>(s.integer(16)) & 0x0FFF, static_cast<uint32_t>(s.integer(18)) & 0x0F0F);
    double rel3 = 0, d3 = 0;
    const bool ok3 = station(ndb, rel3, d3);
    s.set_number(39, ok3 ? rel3 : 0);
    s.set_text(19, ok3 ? ndb->ident : "");
}

const Navaid* AircraftModel::tuned_vor(uint32_t bcd) const { return tuned(false, bcd, 0); }

const Navaid* AircraftModel::tuned(bool ndb, uint32_t bcd, uint32_t bcd_ext) const {
    for (const Navaid& n : navaids_) {
        if (n.ndb == ndb && n.bcd == bcd && (!ndb || n.bcd_ext == bcd_ext)) return &n;
    }
    return nullptr;
}

void AircraftModel::step_gps() {
    SimState& s = s_;
    if (plan_.empty()) {
        s.set_number(835, 0);
        s.set_number(836, 0);
        s.set_text(839, "");
        return;
    }
    // Sequence the active waypoint within half a mile of it, or once it lies behind the aircraft
    // along its leg (a turn wider than half a mile would otherwise circle it).
    while (active_wp_ + 1 < plan_.size()) {
        const Waypoint& w = plan_[active_wp_];
        const double d = distance_m(f_.lat_deg, f_.lon_deg, w.lat_deg, w.lon_deg);
        bool passed = false;
        if (active_wp_ > 0) {
            const Waypoint& p = plan_[active_wp_ - 1];
            const double leg = bearing_deg(p.lat_deg, p.lon_deg, w.lat_deg, w.lon_deg);
            passed = std::fabs(wrap180(bearing_deg(f_.lat_deg, f_.lon_deg, w.lat_deg, w.lon_deg) - leg)) > 90.0;
        }
        if (d >= 926.0 && !passed) break;
        ++active_wp_;
    }
    const Waypoint& next = plan_[active_wp_];
    const Waypoint& prev = plan_[active_wp_ > 0 ? active_wp_ - 1 : 0];
    const double magvar = s.number(82);
    const double dist = distance_m(f_.lat_deg, f_.lon_deg, next.lat_deg, next.lon_deg);
    const double brg_true = bearing_deg(f_.lat_deg, f_.lon_deg, next.lat_deg, next.lon_deg);
    const double leg_true = active_wp_ > 0 ? bearing_deg(prev.lat_deg, prev.lon_deg, next.lat_deg, next.lon_deg) : brg_true;
    // Cross-track: distance from the leg, right of it positive.
    double xtk = 0;
    if (active_wp_ > 0) {
        const double d_prev = distance_m(prev.lat_deg, prev.lon_deg, f_.lat_deg, f_.lon_deg);
        const double b_prev = bearing_deg(prev.lat_deg, prev.lon_deg, f_.lat_deg, f_.lon_deg);
        xtk = d_prev * det::sin((b_prev - leg_true) * kDeg);
    }
    s.set_number(835, dist);
    s.set_number(836, wrap360(leg_true - magvar) * kDeg);
    s.set_text(839, next.ident);

    wp_records_.resize(plan_.size());
    for (size_t i = 0; i < plan_.size(); ++i) {
        panel::GpsWpInfo& w = wp_records_[i];
        w = {};
        w.dwSize = sizeof(panel::GpsWpInfo);
        w.vPosition = lat_lon_alt(plan_[i].lat_deg, plan_[i].lon_deg, plan_[i].alt_ft / kFeetPerMetre);
        const double leg = i + 1 < plan_.size()
                               ? bearing_deg(plan_[i].lat_deg, plan_[i].lon_deg, plan_[i + 1].lat_deg, plan_[i + 1].lon_deg)
                               : 0.0;
        w.dHeading = wrap360(leg - magvar) * kDeg;
        w.dSpeed = s.number(832);
        w.dAltitude = plan_[i].alt_ft / kFeetPerMetre;
        std::strncpy(w.szName, plan_[i].ident.c_str(), sizeof w.szName - 1);
    }
    panel::GpsInfo& g = gps_;
    g = {};
    g.dwSize = sizeof(panel::GpsInfo);
    g.dwUpdateRequest = 0;
    g.vPosition = lat_lon_alt(f_.lat_deg, f_.lon_deg, f_.alt_ft / kFeetPerMetre);
    g.dMagvar = magvar * kDeg;
    g.dGroundSpeed = s.number(832);
    g.dGroundHeading = f_.true_hdg * kDeg;
    g.dGroundTrack = wrap360(f_.true_hdg - magvar) * kDeg;
    g.bIsFlightPlanAvailable = 1;
    g.bIsActiveWaypoint = 1;
    g.bIsDirectTo = 0;
    g.lNextWp = static_cast<uint32_t>(active_wp_);
    g.vWpNext = lat_lon_alt(next.lat_deg, next.lon_deg, next.alt_ft / kFeetPerMetre);
    g.vWpPrevious = lat_lon_alt(prev.lat_deg, prev.lon_deg, prev.alt_ft / kFeetPerMetre);
    g.dWpDistance = dist;
    g.dWpBearing = wrap360(brg_true - magvar) * kDeg;
    g.dWpCrossTrk = xtk;
    g.dWpReqHeading = wrap360(leg_true - magvar) * kDeg;
    g.dAPHeading = wrap360(leg_true - magvar - clamp(xtk / 100.0, -30, 30)) * kDeg;
    g.lWpCounts = static_cast<uint32_t>(wp_records_.size());
    g.pWpData = wp_records_.data();
}

const panel::GpsInfo* AircraftModel::gps_block() const { return plan_.empty() ? nullptr : &gps_; }

}  // namespace orva::host
