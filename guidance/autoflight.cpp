/*
 * Turns one reading of the simulator into decisions on autoland, flight phase, managed speed and
 * managed altitude. autoflight_step settles autoland first, then flare and rollout, then the
 * phase, from which it derives the speed target. Key events and sounds go into an Actions list
 * that the caller carries out afterwards, so the decisions of one call all rest on the same
 * inputs. What must survive between calls sits in the modes and the latches; the two lamp
 * decisions use latches of their own to report a disconnect once.
 */
#include "guidance/autoflight.h"

#include <algorithm>
#include <cmath>

#include "guidance/fcu_logic.h"
#include "module/sounds.h"

namespace orva::guidance {

// Below 30 ft a missing autothrottle no longer breaks the condition, because the flare itself
// switches it off. At 9 m, 29.5 ft, autoland stays on without it; at 10 m, 32.8 ft, it would drop
// out.
bool autoland_condition(const FcuInputs& in, const AutoflightModes& m, const AutoflightLatches& l) {
    return in.ap_master != 0 && in.autobrake > 1 && in.glide_slope_hold != 0 && in.approach_hold != 0 &&
           in.nav1_signal != 0 && in.glide_slope_received != 0 && in.localizer_received != 0 &&
           in.radio_height_m < in.decision_height &&
           (in.autothrottle != 0 || in.radio_height_m * kFeetPerMetre < 30.0) && l.autoland_armed == 1 &&
           m.ap2_engaged == 1;
}

int32_t next_flight_phase(int32_t phase, int32_t on_ground, int32_t cruise_alt_status, int32_t cruise_alt_value,
                          double altitude, double ap_altitude, bool& chime) {
    chime = false;
    // Ground contact resets any phase to 0. In the air a call moves the phase forward by one step
    // at most, and descent holds until the next landing.
    if (on_ground != 0) return 0;
    switch (phase) {
        case 0:
            return 1;
        case 1:
            if (cruise_alt_status != 0 && std::fabs(altitude - cruise_alt_value) < 500.0) {
                chime = true;
                return 2;
            }
            return 1;
        case 2:
            // Descent starts from the selected altitude, not from the aircraft's: cruise 35000
            // with 34000 dialled in gives phase 3 at once.
            if (cruise_alt_status != 0 && cruise_alt_value > ap_altitude) {
                chime = true;
                return 3;
            }
            return 2;
        default:
            return phase;
    }
}

double managed_speed_for(int32_t phase, double altitude, double v_mach_080, double previous, double vmax_speed,
                         double flap_position, const double (&flap_detents)[6]) {
    double t = previous;
    switch (phase) {
        case 0:
            t = 0.0;
            break;
        case 1:
            t = altitude < 10000.0 ? 240.0 : std::min(v_mach_080, 280.0);
            break;
        case 2:
            t = altitude < 10000.0 ? 240.0 : std::max(v_mach_080, 280.0);
            break;
        case 3:
            t = altitude < 12000.0 ? 240.0 : (altitude < 14000.0 ? 260.0 : std::min(v_mach_080, 280.0));
            break;
        default:
            break;
    }
    // With vmax 230 a target of 240 becomes 218.5; extended flaps then replace that result.
    if (t > vmax_speed) t = vmax_speed * 0.95;
    // Tested from the highest detent down so that the first match wins, which needs thresholds in
    // ascending order.
    if (flap_position >= flap_detents[5])
        t = 150.0;
    else if (flap_position >= flap_detents[4])
        t = 165.0;
    else if (flap_position >= flap_detents[3])
        t = 180.0;
    else if (flap_position >= flap_detents[2])
        t = 200.0;
    else if (flap_position >= flap_detents[1])
        t = 220.0;
    // A v_mach_080 that is not a number passes through min, max and the vmax comparison and is
    // caught here, unless a flap speed has replaced it.
    if (!std::isfinite(t)) t = std::isfinite(previous) ? previous : 0.0;
    return t;
}

void autoflight_step(const FcuInputs& in, AutoflightModes& m, AutoflightLatches& l, Actions& out) {
    const double radio_height_ft = in.radio_height_m * kFeetPerMetre;

    // Autoland engagement; dropping out in flight disarms it until the next touchdown.
    if (autoland_condition(in, m, l)) {
        if (m.autoland_active == 0) {
            out.sound(kSoundChime);
            l.flare_done = 0;
        }
        m.autoland_active = 1;
    } else if (m.autoland_active == 1 && in.on_ground == 0) {
        l.autoland_armed = 0;
        m.autoland_active = 0;
    }

    // Flare: autothrust off once with the clicker, throttle idle on every call. Retard callout
    // in a manual landing.
    if (radio_height_ft < 30.0 && in.on_ground == 0) {
        if (m.autoland_active == 1) {
            // The arm event is a toggle, so a second one would switch autothrust on again.
            if (l.flare_done == 0) {
                out.key(key::autothrottle_arm_toggle);
                out.sound(kSoundClicker);
                l.flare_done = 1;
            }
            out.key(key::throttle_cut);
        } else if (in.thrust_lever_percent > 5 && in.landing_checklist_active != 0) {
            out.sound(kSoundRetard);
        }
    }

    // Rollout and stop.
    if (in.on_ground != 0) {
        l.autoland_armed = 1;
        if (m.autoland_active == 1) {
            if (in.ap_master == 0 || m.ap2_engaged == 0) m.autoland_active = 0;
            // 60 knots is about 101 raw units; the stop test below compares raw units, where 3.0
            // is about 1.8 knots.
            if (in.longitudinal_speed * kKnotsPerSpeedUnit > 60.0) {
                out.key(key::rollout_brakes_fast);
            } else {
                out.key(key::rollout_brakes_slow);
                if (in.longitudinal_speed < 3.0) {
                    // Another toggle: sent with the master already off, it would engage the
                    // autopilot at the stop.
                    if (in.ap_master != 0) out.key(key::ap_master_toggle);
                    out.key(key::throttle_cut);
                    out.key(key::rollout_stop);
                    m.autoland_active = 0;
                    m.ap2_engaged = 0;
                }
            }
        }
    }

    bool chime = false;
    m.flight_phase = next_flight_phase(m.flight_phase, in.on_ground, in.cruise_alt_status, in.cruise_alt_value,
                                       in.altitude, in.ap_altitude, chime);
    if (chime) out.sound(kSoundChime);

    // Needs the phase updated just above; the last target goes in as the fallback.
    m.managed_speed_target = managed_speed_for(m.flight_phase, in.altitude, in.v_mach_080, m.managed_speed_target,
                                               in.vmax_speed, in.flap_position, in.flap_detents);

    if (m.speed_managed == 1) {
        if (m.managed_speed_target != l.last_speed_sent)
            out.key(key::ap_airspeed_set, trunc_sat(m.managed_speed_target));
        l.last_speed_sent = m.managed_speed_target;
    }

    if (m.altitude_managed == 1) {
        if (in.cruise_alt_status != 0) {
            if (static_cast<double>(in.cruise_alt_value) != l.last_cruise_alt_sent)
                out.key(key::ap_altitude_set, in.cruise_alt_value);
        } else {
            // No cruise altitude to manage towards: give the altitude back to the pilot.
            out.sound(kSoundBeep3);
            disengage_managed_altitude(m, in, out);
        }
        l.last_cruise_alt_sent = in.cruise_alt_value;
    }
}

// Only flight arms the message, so an autopilot switched on and off on the ground posts nothing.
// While autoland is active an old message is left standing.
LampDecision ap1_lamp_decision(int32_t ap_master, int32_t on_ground, int32_t autoland_active,
                               int32_t altitude_managed, int32_t& ap_off_armed) {
    LampDecision d;
    if (ap_master != 0) {
        if (on_ground == 0) ap_off_armed = 1;
        if (autoland_active == 0) d.memo = SideMemo::clear;
    } else if (ap_off_armed == 1) {
        d.disengage_managed = altitude_managed == 1;
        d.memo = SideMemo::post;
        ap_off_armed = 0;
    }
    return d;
}

// Unlike AP1, this arms on the ground too.
LampDecision athr_lamp_decision(int32_t autothrottle, int32_t speed_managed, int32_t& athr_off_armed) {
    LampDecision d;
    if (autothrottle != 0) {
        d.memo = SideMemo::clear;
        athr_off_armed = 1;
    } else if (athr_off_armed == 1) {
        d.disengage_managed = speed_managed == 1;
        d.memo = SideMemo::post;
        athr_off_armed = 0;
    }
    return d;
}

AutoflightLatches& autoflight_latches() {
    static AutoflightLatches latches;
    return latches;
}

}  // namespace orva::guidance
