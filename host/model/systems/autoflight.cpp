// Autoflight: the autopilot's holds and targets, the autothrottle, and the flying of them
// (bank toward a heading or a course, vertical speed toward an altitude or the glide slope,
// throttles toward the target speed).
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class Autoflight final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        auto add = [this](panel::Token t, double d, double lo, double hi) { s_.set_number(t, clamp(s_.number(t) + d, lo, hi)); };
        auto heading = [this](panel::Token t, double d) { s_.set_number(t, wrap360(std::round(s_.number(t)) + d)); };
        toggles(k, key::ap_master_toggle, var::ap_master);
        k.on(key::autothrottle_arm_toggle, [=, this](uint32_t) {
            flip(var::autothrottle_armed);
            if (s_.number(var::autothrottle_armed) == 0) {
                s_.set_number(var::ap_airspeed_hold, 0);
                s_.set_number(var::ap_mach_hold, 0);
            }
        });
        toggles(k, key::ap_loc_hold, var::ap_localizer_hold);
        k.on(key::ap_approach_hold, [=, this](uint32_t) {
            flip(var::ap_glide_slope_hold);
            s_.set_number(var::ap_localizer_hold, s_.number(var::ap_glide_slope_hold));
        });
        toggles(k, key::ap_wing_leveler_toggle, var::ap_wing_leveler);
        k.on(key::ap_level_off, [this](uint32_t) {  // V/S 0
            s_.set_number(var::ap_vertical_speed, 0);
            s_.set_number(var::ap_altitude_hold, 0);
        });
        k.on(key::ap_heading_hold_on, [this](uint32_t) {
            s_.set_number(var::ap_heading_hold, 1);
            s_.set_number(var::ap_nav_hold, 0);
        });
        k.on(key::ap_nav_hold_on, [this](uint32_t) {
            s_.set_number(var::ap_nav_hold, 1);
            s_.set_number(var::ap_heading_hold, 0);
        });
        toggles(k, key::ap_nav_hold_toggle, var::ap_nav_hold);
        toggles(k, key::gps_drives_nav_toggle, var::gps_drives_nav);
        k.on(key::ap_altitude_hold_toggle, [=, this](uint32_t) {
            flip(var::ap_altitude_hold);
            a_.alt_captured = false;
        });
        k.on(key::ap_altitude_set, [this](uint32_t v) {
            s_.set_number(var::ap_altitude, clamp(static_cast<int32_t>(v), 0, 49000));
            a_.alt_captured = false;
        });
        k.on(key::ap_vertical_speed_inc, [=, this](uint32_t) { add(var::ap_vertical_speed, 100, -6000, 6000); });
        k.on(key::ap_vertical_speed_dec, [=, this](uint32_t) { add(var::ap_vertical_speed, -100, -6000, 6000); });
        k.on(key::ap_airspeed_inc, [=, this](uint32_t) { add(var::ap_airspeed, 1, 100, 399); });
        k.on(key::ap_airspeed_dec, [=, this](uint32_t) { add(var::ap_airspeed, -1, 100, 399); });
        k.on(key::ap_airspeed_set, [this](uint32_t v) { s_.set_number(var::ap_airspeed, clamp(static_cast<int32_t>(v), 100, 399)); });
        k.on(key::ap_airspeed_hold_toggle, [=, this](uint32_t) {
            flip(var::ap_airspeed_hold);
            if (s_.number(var::ap_airspeed_hold) != 0) s_.set_number(var::ap_mach_hold, 0);
        });
        k.on(key::ap_mach_hold_toggle, [=, this](uint32_t) {
            flip(var::ap_mach_hold);
            if (s_.number(var::ap_mach_hold) != 0) s_.set_number(var::ap_airspeed_hold, 0);
        });
        k.on(key::ap_mach_inc, [=, this](uint32_t) { add(var::ap_mach, 0.01, 0.10, 0.99); });
        k.on(key::ap_mach_dec, [=, this](uint32_t) { add(var::ap_mach, -0.01, 0.10, 0.99); });
        k.on(key::ap_heading_inc, [=, this](uint32_t) { heading(var::ap_heading, 1); });
        k.on(key::ap_heading_dec, [=, this](uint32_t) { heading(var::ap_heading, -1); });
        k.on(key::ap_heading_set, [this](uint32_t v) { s_.set_number(var::ap_heading, wrap360(static_cast<int32_t>(v))); });
        k.on(key::vor1_course_inc, [=, this](uint32_t) { heading(var::vor1_course, 1); });
        k.on(key::vor1_course_dec, [=, this](uint32_t) { heading(var::vor1_course, -1); });
        k.on(key::vor1_course_set, [this](uint32_t v) { s_.set_number(var::vor1_course, wrap360(static_cast<int32_t>(v))); });
    }

    void step(double dt) override {
        SimState& s = s_;
        Aircraft::Flight& f = a_.f;
        const Runway& runway = a_.runway;
        const bool airborne = s.number(var::on_ground) == 0;
        const bool ap = s.number(var::ap_master) != 0;

        // The laws of the engaged modes, computed in flight whether or not the autopilot flies
        // them: the flight director shows them too.
        Aircraft::Guidance& g = a_.guidance;
        g = {};
        double altitude_error = 0;
        if (airborne) {
            // Lateral: a bank toward the wanted heading (the wanted track on the localizer, so a
            // crosswind does not hold the aircraft off the centreline), at most 25 degrees.
            double wanted = f.true_hdg;
            double steered = f.true_hdg;
            if (s.number(var::ap_localizer_hold) != 0 && s.number(var::localizer_received) != 0 && runway.has_ils) {
                const Local p = local_offset(runway.lat_deg, runway.lon_deg, f.lat_deg, f.lon_deg);
                const double h = runway.heading_true * kDeg;
                const double lateral = -p.north_m * det::sin(h) + p.east_m * det::cos(h);
                wanted = runway.heading_true - clamp(lateral / 30.0, -30, 30);
                const double along = s.number(var::ground_velocity_along), across = s.number(var::ground_velocity_across);
                if (along > 10.0) steered = f.true_hdg + det::atan2(across, along) / kDeg;
                g.lateral = true;
                // Captured within half a dot: the heading and NAV holds give way, as the
                // simulator's autopilot does.
                if (std::fabs(s.number(var::nav1_course_deviation)) < 0.5) {
                    s.set_number(var::ap_heading_hold, 0);
                    s.set_number(var::ap_nav_hold, 0);
                }
            } else if (s.number(var::ap_nav_hold) != 0 && s.number(var::gps_drives_nav) != 0 && a_.active_wp < a_.plan.size()) {
                const Waypoint& w = a_.plan[a_.active_wp];
                wanted = bearing_deg(f.lat_deg, f.lon_deg, w.lat_deg, w.lon_deg);
                g.lateral = true;
            } else if (s.number(var::ap_heading_hold) != 0) {
                wanted = s.number(var::ap_heading) + s.number(var::magnetic_variation);
                g.lateral = true;
            }
            g.bank = g.lateral ? clamp(2.0 * wrap180(wanted - steered), -25, 25) : 0.0;

            // Vertical.
            const double gs_kt = s.number(var::ground_speed) / kMpsPerKnot;
            g.vertical = true;
            // The glide slope is joined once within 0.3 of a dot; until then the other modes hold.
            const bool gs_hold = s.number(var::ap_glide_slope_hold) != 0;
            const bool gs_signal = s.number(var::glide_slope_received) != 0;
            if (!gs_hold) a_.gs_captured = false;
            else if (gs_signal && std::fabs(s.number(var::glide_slope_deviation)) < 0.3) a_.gs_captured = true;
            // On the glide slope the altitude hold gives way.
            if (a_.gs_captured) s.set_number(var::ap_altitude_hold, 0);
            const double height_ft = s.number(var::radio_height) * kFeetPerMetre;
            if (a_.gs_captured && height_ft < 50.0) {
                // The flare: below 50 ft the sink rate eases with the height, to about 100 ft/min
                // at the wheels, whether the glide slope (whose antenna lies abeam the touchdown
                // zone) is still received or not.
                g.vs_fpm = std::max(std::min(f.vs_fpm, -100.0), -(100.0 + 12.0 * height_ft));
            } else if (a_.gs_captured && gs_signal) {
                g.vs_fpm = -gs_kt * 101.27 * det::tan(runway.glide_slope_deg * kDeg) - s.number(var::glide_slope_deviation) * 600.0;
            } else if (s.number(var::ap_altitude_hold) != 0) {
                const double diff = s.number(var::ap_altitude) - s.number(var::indicated_altitude);
                altitude_error = diff;
                const double vs_sel = s.number(var::ap_vertical_speed);
                if (ap && std::fabs(diff) < 20.0) {
                    if (!a_.alt_captured) s.set_number(var::ap_vertical_speed, 0);
                    a_.alt_captured = true;
                }
                if (a_.alt_captured || vs_sel == 0 || (vs_sel > 0) != (diff > 0)) {
                    g.vs_fpm = clamp(diff * 4.0, -2000, 2000);
                } else {
                    g.vs_fpm = vs_sel;
                    if (std::fabs(diff * 4.0) < std::fabs(vs_sel)) g.vs_fpm = diff * 4.0;
                }
            } else if (ap) {
                g.vs_fpm = s.number(var::ap_vertical_speed);
            } else {
                g.vertical = false;
                g.vs_fpm = f.vs_fpm;
            }
        }

        // The autopilot flies them: rolling 5 degrees a second, the vertical speed changing at
        // most 600 ft/min per second; wing leveler rolls level.
        if (ap && airborne) {
            double bank_target = f.bank;
            if (g.lateral) bank_target = g.bank;
            else if (s.number(var::ap_wing_leveler) != 0) bank_target = 0;
            f.bank = toward(f.bank, bank_target, 5.0, dt);
            f.vs_fpm = toward(f.vs_fpm, g.vs_fpm, 600.0, dt);
            // Held: the last feet are taken up, the altitude stands on the selected one.
            if (s.number(var::ap_altitude_hold) != 0 && a_.alt_captured && std::fabs(altitude_error) < 2.0) {
                f.alt_ft += altitude_error;
                f.vs_fpm = 0;
            }
        }
        if (!airborne) {
            f.bank = 0;
            a_.gs_captured = false;
        }

        // Autothrust: holds the selected speed or Mach by setting the throttles.
        const bool speed_mode = s.number(var::ap_airspeed_hold) != 0 || s.number(var::ap_mach_hold) != 0;
        const bool at = s.number(var::autothrottle_armed) != 0 && speed_mode;
        // The pilot's lever follows the engine 1 throttle except while the autothrust moves it.
        if (!at) a_.lever = clamp(s.number(var::engine1_throttle), -1, 1);
        if (at) {
            double target = s.number(var::ap_airspeed);
            if (s.number(var::ap_mach_hold) != 0) {
                const double mach = s.number(var::mach) / 20480.0;
                target = mach > 0.05 ? f.ias * s.number(var::ap_mach) / mach : f.ias;
            }
            const double tas = std::max(60.0, f.ias * (1.0 + f.alt_ft / 1000.0 * 0.02));
            const double climb = 9.81 * (f.vs_fpm / 60.0 / kFeetPerMetre) / (tas * kMpsPerKnot) / kMpsPerKnot;
            const double drag = drag_kts(s, target);
            const double need = (drag + climb) / 3.2 - 0.08;
            const double thr = clamp(need + 0.03 * (target - f.ias), 0.0, 1.0);
            s.set_number(var::engine1_throttle, thr);
            s.set_number(var::engine2_throttle, thr);
        }
    }
};

}  // namespace

std::unique_ptr<System> make_autoflight(Aircraft& a) { return std::make_unique<Autoflight>(a); }

}  // namespace orva::host
