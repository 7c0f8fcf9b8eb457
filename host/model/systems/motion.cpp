// Motion: where the aircraft is and how it moves. One point mass: thrust against drag and
// braking, lift-off and touchdown, turn from the bank, position along the track with the wind;
// the runway it starts from; the speeds and warnings that follow.
#include "host/model/model_math.h"
#include "host/model/radio_bcd.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

// Stall speed by flap surface position, knots: most of the drop comes with the slats of the first
// settings, so a take-off at 145 kt in the second setting is 18 % above it.
double stall_speed(double flaps_position) {
    constexpr double kByNotch[6] = {145, 128, 123, 118, 113, 108};
    // Dividing by the first setting's position takes the settings as evenly spaced. Halfway
    // between the second and third, notch is 1.5 and the speed 125.5 kt.
    const double notch = clamp(flaps_position / flap_handle(1), 0, kFlapPositions - 1);
    // Held to 4 so that k + 1 stays inside the table; a notch of 5 then interpolates fully to the
    // last entry, 108.
    const int k = std::min(4, static_cast<int>(notch));
    return kByNotch[k] + (kByNotch[k + 1] - kByNotch[k]) * (notch - k);
}

// Works on the flight values in a_.f and publishes them through write_flight at the end of each
// step. Values set from outside must be taken in with take_over_external before a step, which does
// not do so itself and would overwrite them.
class Motion final : public System {
  public:
    explicit Motion(Aircraft& a) : System(a) {
        Aircraft::Flight& f = a_.f;
        f.lat_deg = lat_degrees(s_.number(var::latitude));
        f.lon_deg = lon_degrees(s_.number(var::longitude));
        f.alt_ft = s_.number(var::altitude_m) * kFeetPerMetre;
        f.true_hdg = s_.number(var::true_heading);
        f.ias = s_.number(var::indicated_airspeed);
        // The token counts 256ths of a metre per second: 1280 is 5 m/s, about 984 ft/min.
        f.vs_fpm = s_.number(var::vertical_speed) / 256.0 * 60.0 * kFeetPerMetre;
        f.bank = s_.number(var::bank);
        f.pitch = s_.number(var::pitch);
        // Records the written values, so that the first take-over has something to compare with.
        a_.write_flight();
    }

    // The order matters: the runway falls back on the position for what it lacks, the ILS course
    // needs the magnetic variation, and the altitude on the ground needs the runway's elevation.
    // The flight tokens are not written here but in settle.
    void configure(const nlohmann::json& a) override {
        Aircraft::Flight& f = a_.f;
        if (auto it = a.find("position"); it != a.end() && it->is_object()) {
            const auto& p = *it;
            f.lat_deg = num(p, "lat", f.lat_deg);
            f.lon_deg = num(p, "lon", f.lon_deg);
            f.alt_ft = num(p, "alt_ft", f.alt_ft);
            f.true_hdg = wrap360(num(p, "heading_true", f.true_hdg));
        }
        s_.set_number(var::magnetic_variation, num(a, "magvar", s_.number(var::magnetic_variation)));
        f.ias = num(a, "ias", f.ias);
        f.vs_fpm = num(a, "vs_fpm", f.vs_fpm);
        f.bank = 0;
        const bool on_ground = flag(a, "on_ground", s_.number(var::on_ground) != 0.0);
        s_.set_number(var::on_ground, on_ground ? 1.0 : 0.0);
        // A start on the ground counts as landed, which lets the autobrake settings from 2 up
        // brake at once with the levers at idle.
        a_.landed = on_ground;

        if (auto it = a.find("runway"); it != a.end() && it->is_object()) {
            const auto& r = *it;
            Runway& rw = a_.runway;
            rw.present = true;
            rw.ident = str(r, "ident", "");
            rw.lat_deg = num(r, "lat", f.lat_deg);
            rw.lon_deg = num(r, "lon", f.lon_deg);
            rw.elevation_ft = num(r, "elevation_ft", f.alt_ft);
            rw.heading_true = wrap360(num(r, "heading_true", f.true_hdg));
            rw.length_m = num(r, "length_m", 3000.0);
            if (auto il = r.find("ils"); il != r.end() && il->is_object()) {
                rw.has_ils = true;
                rw.ils_ident = str(*il, "ident", "");
                rw.ils_bcd = radio::nav_bcd_from_mhz(num(*il, "frequency_mhz", 110.30));
                // Without a course of its own the ILS takes the runway's true heading, turned into
                // magnetic.
                rw.ils_course_mag = wrap360(num(*il, "course", rw.heading_true - s_.number(var::magnetic_variation)));
                rw.glide_slope_deg = num(*il, "glide_slope_deg", 3.0);
            }
            // Ground altitude is kept in 256ths of a metre.
            s_.set_number(var::ground_altitude, rw.elevation_ft / kFeetPerMetre * 256.0);
            // A position in the document wins over the runway's; in the air the runway never moves
            // the aircraft.
            if (on_ground && a.find("position") == a.end()) {
                f.lat_deg = rw.lat_deg;
                f.lon_deg = rw.lon_deg;
                f.true_hdg = rw.heading_true;
            }
        }
        if (on_ground) {
            // Replaces any altitude given in the position, so that an aircraft on the ground
            // stands on it.
            f.alt_ft = s_.number(var::ground_altitude) / 256.0 * kFeetPerMetre;
            f.vs_fpm = 0;
        }
        if (auto it = a.find("wind"); it != a.end() && it->is_object()) {
            s_.set_number(var::wind_direction, num(*it, "direction", 0));
            s_.set_number(var::wind_speed, num(*it, "speed", 0));
        }
    }

    void settle() override {
        Aircraft::Flight& f = a_.f;
        // Takes the attitude at once, where step moves towards it at a limited rate.
        f.pitch = pitch_for(s_, f, tas_for(f.ias, f.alt_ft));
        a_.write_flight();
    }

  private:
    // The attitude the flight path asks for: the path angle plus the angle of attack. On the
    // ground level, the nose raised from 135 kt with take-off thrust.
    static double pitch_for(const SimState& s, const Aircraft::Flight& f, double tas_kt) {
        const double aoa = angle_of_attack(s, f.ias);
        if (s.number(var::on_ground) != 0) {
            // The nose starts up 10 kt before the lift-off speed in step. One lever above half is
            // enough.
            const bool rotating = f.ias >= 135.0 && std::max(s.number(var::engine1_throttle), s.number(var::engine2_throttle)) > 0.5;
            return rotating ? aoa + 2.0 : 0.0;
        }
        return path_angle(f.vs_fpm, tas_kt) + aoa;
    }

  public:

    void step(double dt) override {
        SimState& s = s_;
        Aircraft::Flight& f = a_.f;
        // The state at the start of the step. Lift-off and touchdown change the token further
        // down, and the later parts read it again.
        const bool on_ground = s.number(var::on_ground) != 0;
        // True airspeed gains 2 % per 1000 ft: 250 kt indicated at 30000 ft is 400 kt.
        const double tas_factor = 1.0 + f.alt_ft / 1000.0 * 0.02;
        double thrust = 0;
        const panel::Token n1t[2] = {var::engine1_n1, var::engine2_n1}, rev[2] = {var::engine1_reverser, var::engine2_reverser};
        for (int e = 0; e < 2; ++e) {
            if (!a_.engine_lit[e]) continue;
            // Thrust is counted as knots per second. At 100 % N1, k is 1.08 and an engine gives
            // 1.73 forward or 1.30 in reverse; at 20.5 % and below, the 0.08 alone remains.
            const double k = clamp((s.number(n1t[e]) - 20.5) / 79.5, 0, 1) + 0.08;
            thrust += s.number(rev[e]) > 0.1 ? -1.2 * k : 1.6 * k;
        }
        const double drag = drag_kts(s, f.ias);
        // At least 1 m/s, because the climb term divides by it.
        const double tas_mps = std::max(1.0, f.ias * tas_factor * kMpsPerKnot);
        double accel = thrust - drag;
        // Climbing costs speed and descending gives it back: 1500 ft/min at 150 m/s takes about
        // 0.97 kt/s.
        if (!on_ground) accel -= 9.81 * (f.vs_fpm / 60.0 / kFeetPerMetre) / tas_mps / kMpsPerKnot;
        if (on_ground) {
            double braking = 0.15;  // rolling resistance
            // The autobrake (gear and brakes) works the wheel brakes in place of the pedals.
            braking += a_.autobrake_decel > 0
                           ? a_.autobrake_decel
                           : std::max(s.number(var::left_brake), s.number(var::right_brake)) / 32767.0 * 4.0;
            if (s.number(var::parking_brake) > 0) braking += 6.0;
            if (a_.brake_timer > 0) braking += 3.0;
            // At a standstill the brakes only hold against thrust. With the parking brake set they
            // hold 6.15 kt/s, more than the 3.46 of both engines at 100 % N1.
            if (f.ias <= 0.0 && accel <= braking) {
                accel = 0;
                braking = 0;
            }
            accel -= braking;
        }
        // Counted down after its use above, so a key press brakes for about a second and a
        // repeated press starts the second anew.
        a_.brake_timer = std::max(0.0, a_.brake_timer - dt);
        f.ias = std::max(0.0, f.ias + accel * dt);

        // Lift-off at the rotation speed with take-off thrust; touchdown at the ground.
        const double ground_ft = s.number(var::ground_altitude) / 256.0 * kFeetPerMetre;
        if (on_ground) {
            f.vs_fpm = 0;
            f.alt_ft = ground_ft;
            // The climb starts at a fixed 1500 ft/min. Clearing landed keeps the autobrake
            // settings from 2 up idle until the next touchdown.
            if (f.ias >= 145.0 && std::max(s.number(var::engine1_throttle), s.number(var::engine2_throttle)) > 0.5) {
                s.set_number(var::on_ground, 0);
                f.vs_fpm = 1500;
                a_.landed = false;
            }
        } else {
            f.alt_ft += f.vs_fpm / 60.0 * dt;
            if (f.alt_ft <= ground_ft) {
                // A step can end below the ground, so the altitude is put back on it before the
                // flight tokens are written.
                f.alt_ft = ground_ft;
                f.vs_fpm = 0;
                f.bank = 0;
                // The crab is taken out at touchdown: on the runway's heading when landing on it.
                if (a_.runway.present && std::fabs(wrap180(f.true_hdg - a_.runway.heading_true)) < 15.0)
                    f.true_hdg = a_.runway.heading_true;
                s.set_number(var::on_ground, 1);
                a_.landed = true;
            }
        }

        // Turn and position along the track (wind included).
        const double tas_kt = f.ias * tas_factor;
        const bool airborne = s.number(var::on_ground) == 0;
        if (airborne) {
            // Degrees per second: 25 degrees of bank at 250 kt turns at about 2. The floor of 60
            // kt keeps the division from running away at low speed.
            const double rate = 1091.0 * det::tan(f.bank * kDeg) / std::max(tas_kt, 60.0);
            f.true_hdg = wrap360(f.true_hdg + rate * dt);
        }
        const double hdg = f.true_hdg * kDeg;
        double vn = tas_kt * det::cos(hdg), ve = tas_kt * det::sin(hdg);
        if (airborne) {
            // Wind is given as where it blows from, so 270 at 20 kt adds 20 kt eastward. On the
            // ground it is left out and the aircraft follows its heading.
            const double wind_to = (s.number(var::wind_direction) + 180.0) * kDeg, ws = s.number(var::wind_speed);
            vn += ws * det::cos(wind_to);
            ve += ws * det::sin(wind_to);
        }
        const double gs_kt = det::hypot(vn, ve);
        f.lat_deg += vn * kMpsPerKnot * dt / kMetresPerLatDegree;
        // A degree of longitude shrinks with the cosine of the latitude; the floor of 0.01 keeps
        // the divisor from zero at the poles, and the wrap carries the position over the date
        // line.
        f.lon_deg = wrap180(f.lon_deg + ve * kMpsPerKnot * dt / (kMetresPerLatDegree * std::max(0.01, det::cos(f.lat_deg * kDeg))));
        // Along and across the aircraft's axis.
        const double along = vn * det::cos(hdg) + ve * det::sin(hdg);
        // Positive to the right: heading north, an eastward drift of 20 kt gives 20.
        const double across = -vn * det::sin(hdg) + ve * det::cos(hdg);
        s.set_number(var::ground_velocity_along, along / kKnotsPerFps);
        s.set_number(var::ground_velocity_across, across / kKnotsPerFps);
        s.set_number(var::ground_speed, gs_kt * kMpsPerKnot);

        // Warnings that follow from the speed.
        const double stall = stall_speed(s.number(var::flaps_position));
        // Runs from 0 at the stall to 1 at 1.3 times the stall speed. With a stall at 145 kt, 160
        // kt gives 0.34 and a token of about 24400.
        const double margin = s.number(var::on_ground) != 0 ? 1.0 : clamp((f.ias - stall) / (0.3 * stall), 0.0, 1.0);
        s.set_number(var::stall_margin, 20000.0 + margin * 12767.0);  // below 25000 within about 12 % of the stall
        s.set_number(var::stall_warning, s.number(var::on_ground) == 0 && f.ias < stall ? 1.0 : 0.0);
        // The limit is held in 128ths of a knot, so 320 kt is 40960.
        s.set_number(var::overspeed_warning, f.ias > s.number(var::maximum_speed) / 128.0 ? 1.0 : 0.0);

        // Comes after lift-off and touchdown, so the wanted attitude already belongs to the new
        // state; the nose follows at 3 degrees per second.
        f.pitch = toward(f.pitch, pitch_for(s, f, tas_kt), 3.0, dt);
        a_.write_flight();
    }
};

}  // namespace

std::unique_ptr<System> make_motion(Aircraft& a) { return std::make_unique<Motion>(a); }

// The integrated values and the tokens they are written to, in the order of `written_`.
namespace {
// take_over_external picks these out by index, so a change of order here must be made there too.
constexpr panel::Token kFlightTokens[10] = {var::latitude,     var::longitude, var::altitude_m,
                                            var::indicated_altitude, var::true_heading, var::heading,
                                            var::indicated_airspeed, var::vertical_speed, var::bank, var::pitch};
}

// Takes in only tokens that differ from what was last written. The others leave the flight values
// untouched, so these do not pass through the token units and back on each call.
void Aircraft::take_over_external() {
    if (!have_written_) return;
    double now[10];
    for (int i = 0; i < 10; ++i) now[i] = s.number(kFlightTokens[i]);
    if (now[0] != written_[0]) f.lat_deg = lat_degrees(now[0]);
    if (now[1] != written_[1]) f.lon_deg = lon_degrees(now[1]);
    if (now[3] != written_[3]) {
        // Undoes the altimeter setting applied in write_flight: 5000 ft indicated at 1023.25 hPa
        // is 4727 ft. If both altitudes were changed, the indicated one wins.
        f.alt_ft = now[3] - (s.number(var::altimeter_hpa) - 1013.25) * 27.3;
    } else if (now[2] != written_[2]) {
        f.alt_ft = now[2] * kFeetPerMetre;
    }
    if (now[5] != written_[5]) {
        // The magnetic heading likewise wins over the true one; 355 with a variation of 10 becomes
        // 005.
        f.true_hdg = wrap360(now[5] + s.number(var::magnetic_variation));
    } else if (now[4] != written_[4]) {
        f.true_hdg = wrap360(now[4]);
    }
    if (now[6] != written_[6]) f.ias = std::max(0.0, now[6]);
    if (now[7] != written_[7]) f.vs_fpm = now[7] / 256.0 * 60.0 * kFeetPerMetre;
    if (now[8] != written_[8]) f.bank = clamp(now[8], -90, 90);
    if (now[9] != written_[9]) f.pitch = clamp(now[9], -90, 90);
}

void Aircraft::write_flight() {
    const double ground_m = s.number(var::ground_altitude) / 256.0;
    const double alt_m = f.alt_ft / kFeetPerMetre;
    const double tas = tas_for(f.ias, f.alt_ft);
    const double sound_kt = sound_speed_kt(f.alt_ft);
    s.set_number(var::latitude, lat_units(f.lat_deg));
    s.set_number(var::longitude, lon_units(f.lon_deg));
    s.set_number(var::altitude_m, alt_m);
    s.set_number(var::indicated_altitude, f.alt_ft + (s.number(var::altimeter_hpa) - 1013.25) * 27.3);
    s.set_number(var::true_heading, f.true_hdg);
    s.set_number(var::heading, wrap360(f.true_hdg - s.number(var::magnetic_variation)));
    s.set_number(var::indicated_airspeed, f.ias);
    // Mach in units of 1/20480. Like bank_360 and radio_height it is not among the compared
    // tokens, so a value set from outside is overwritten here.
    s.set_number(var::mach, tas / sound_kt * 20480.0);
    s.set_number(var::vertical_speed, f.vs_fpm / kFeetPerMetre / 60.0 * 256.0);
    s.set_number(var::bank, f.bank);
    s.set_number(var::bank_360, wrap360(f.bank));
    s.set_number(var::radio_height, std::max(0.0, alt_m - ground_m));
    s.set_number(var::pitch, f.pitch);
    // Reads back what the tokens hold instead of keeping the numbers passed in, so a rounding in
    // the store cannot look like an outside change.
    for (int i = 0; i < 10; ++i) written_[i] = s.number(kFlightTokens[i]);
    have_written_ = true;
}

}  // namespace orva::host
