#include "guidance/autoflight.h"

#include <algorithm>
#include <cmath>

#include "ecam/ecam_messages.h"
#include "guidance/fcu_logic.h"
#include "module/nav_math.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sounds.h"

namespace orva::guidance {

bool autoland_condition(const AutoflightInputs& in, const AutoflightState& st) {
    return in.ap_master != 0 && in.autobrake > 1 && in.glide_slope_hold != 0 && in.approach_hold != 0 &&
           in.nav1_signal != 0 && in.glide_slope_received != 0 && in.localizer_received != 0 &&
           in.radio_height_m < in.decision_height &&
           (in.autothrottle != 0 || in.radio_height_m * kFeetPerMetre < 30.0) && st.autoland_armed == 1 &&
           st.ap2_engaged == 1;
}

int32_t next_flight_phase(int32_t phase, int32_t on_ground, int32_t cruise_alt_status, int32_t cruise_alt_value,
                          double altitude, double ap_altitude, bool& chime) {
    chime = false;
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
    if (t > vmax_speed) t = vmax_speed * 0.95;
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
    if (!std::isfinite(t)) t = std::isfinite(previous) ? previous : 0.0;
    return t;
}

void autoflight_step(const AutoflightInputs& in, AutoflightState& st, Actions& out) {
    const double radio_height_ft = in.radio_height_m * kFeetPerMetre;

    // Autoland engagement; dropping out in flight disarms it until the next touchdown.
    if (autoland_condition(in, st)) {
        if (st.autoland_active == 0) {
            out.sound(kSoundChime);
            st.flare_done = 0;
        }
        st.autoland_active = 1;
    } else if (st.autoland_active == 1 && in.on_ground == 0) {
        st.autoland_armed = 0;
        st.autoland_active = 0;
    }

    // Flare: autothrust off once with the clicker, throttle idle on every call. Retard callout
    // in a manual landing.
    if (radio_height_ft < 30.0 && in.on_ground == 0) {
        if (st.autoland_active == 1) {
            if (st.flare_done == 0) {
                out.key(key::autothrottle_arm_toggle);
                out.sound(kSoundClicker);
                st.flare_done = 1;
            }
            out.key(key::throttle_cut);
        } else if (in.thrust_lever_percent > 5 && in.landing_checklist_active != 0) {
            out.sound(kSoundRetard);
        }
    }

    // Rollout and stop.
    if (in.on_ground != 0) {
        st.autoland_armed = 1;
        if (st.autoland_active == 1) {
            if (in.ap_master == 0 || st.ap2_engaged == 0) st.autoland_active = 0;
            if (in.longitudinal_speed * kKnotsPerSpeedUnit > 60.0) {
                out.key(key::rollout_brakes_fast);
            } else {
                out.key(key::rollout_brakes_slow);
                if (in.longitudinal_speed < 3.0) {
                    if (in.ap_master != 0) out.key(key::ap_master_toggle);
                    out.key(key::throttle_cut);
                    out.key(key::rollout_stop);
                    st.autoland_active = 0;
                    st.ap2_engaged = 0;
                }
            }
        }
    }

    bool chime = false;
    st.flight_phase = next_flight_phase(st.flight_phase, in.on_ground, in.cruise_alt_status, in.cruise_alt_value,
                                        in.altitude, in.ap_altitude, chime);
    if (chime) out.sound(kSoundChime);

    st.managed_speed_target = managed_speed_for(st.flight_phase, in.altitude, in.v_mach_080,
                                                st.managed_speed_target, in.vmax_speed, in.flap_position,
                                                in.flap_detents);

    if (st.speed_managed == 1) {
        if (st.managed_speed_target != st.last_speed_sent)
            out.key(key::ap_airspeed_set, trunc_sat(st.managed_speed_target));
        st.last_speed_sent = st.managed_speed_target;
    }

    if (st.altitude_managed == 1) {
        if (in.cruise_alt_status != 0) {
            if (static_cast<double>(in.cruise_alt_value) != st.last_cruise_alt_sent)
                out.key(key::ap_altitude_set, in.cruise_alt_value);
        } else {
            // No cruise altitude to manage towards: give the altitude back to the pilot.
            out.sound(kSoundBeep3);
            FcuModes m;
            m.altitude_managed = st.altitude_managed;
            FcuSim s;
            s.altitude_hold = in.altitude_hold;
            disengage_managed_altitude(m, s, in.cruise_alt_status, in.cruise_alt_value, out);
            st.altitude_managed = m.altitude_managed;
        }
        st.last_cruise_alt_sent = in.cruise_alt_value;
    }
}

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

// ---- against the simulator and the shared state ---------------------------------------------

AutoflightLatches& autoflight_latches() {
    static AutoflightLatches latches;
    return latches;
}

void forget_last_cruise_altitude() {
    autoflight_latches().last_cruise_alt_sent = std::nan("");
}

FcuSim read_fcu_sim() {
    FcuSim s;
    s.vor1_course = sim::value(var::vor1_course);
    s.on_ground = sim::flag(var::on_ground);
    s.altitude = sim::value(var::indicated_altitude);
    s.heading = sim::value(var::heading);
    s.ap_master = sim::flag(var::ap_master);
    s.wing_leveler = sim::flag(var::ap_wing_leveler);
    s.nav_hold = sim::flag(var::ap_nav_hold);
    s.heading_hold = sim::flag(var::ap_heading_hold);
    s.selected_heading = sim::value(var::ap_heading);
    s.altitude_hold = sim::flag(var::ap_altitude_hold);
    s.ap_altitude = sim::value(var::ap_altitude);
    s.glide_slope_hold = sim::flag(var::ap_glide_slope_hold);
    s.approach_hold = sim::flag(var::ap_localizer_hold);
    s.airspeed_hold = sim::flag(var::ap_airspeed_hold);
    s.ap_airspeed = sim::value(var::ap_airspeed);
    s.mach_hold = sim::flag(var::ap_mach_hold);
    s.ap_mach = sim::value(var::ap_mach);
    s.ap_vertical_speed = sim::value(var::ap_vertical_speed);
    s.autothrottle = sim::flag(var::autothrottle_armed);
    s.gps_drives_nav = sim::flag(var::gps_drives_nav);
    return s;
}

FcuModes shared_fcu_modes() {
    FcuModes m;
    m.speed_managed = state::speed_managed;
    m.altitude_managed = state::altitude_managed;
    m.heading_managed = state::heading_managed;
    m.ap2_engaged = state::ap2_engaged;
    m.hdg_trk_mode = state::hdg_trk_mode;
    m.spd_mach_mode = state::spd_mach_mode;
    m.alt_increment_mode = state::alt_increment_mode;
    return m;
}

void store_fcu_modes(const FcuModes& m) {
    AutoflightModes& out = state::fcu_writes::autoflight;
    out.speed_managed = m.speed_managed;
    out.altitude_managed = m.altitude_managed;
    out.heading_managed = m.heading_managed;
    out.ap2_engaged = m.ap2_engaged;
    out.hdg_trk_mode = m.hdg_trk_mode;
    out.spd_mach_mode = m.spd_mach_mode;
    out.alt_increment_mode = m.alt_increment_mode;
}

FcuContext read_fcu_context() {
    FcuContext c;
    c.sim = read_fcu_sim();
    c.flight_phase = state::flight_phase;
    c.managed_speed_target = state::managed_speed_target;
    c.cruise_alt_status = state::cruise_alt_status;
    c.cruise_alt_value = state::cruise_alt_value;
    return c;
}

namespace {

AutoflightInputs read_inputs() {
    AutoflightInputs in;
    in.ap_master = sim::flag(var::ap_master);
    in.glide_slope_hold = sim::flag(var::ap_glide_slope_hold);
    in.approach_hold = sim::flag(var::ap_localizer_hold);
    in.autobrake = sim::value(var::autobrake);
    in.autothrottle = sim::flag(var::autothrottle_armed);
    in.radio_height_m = sim::value(var::radio_height);
    in.decision_height = sim::value(var::decision_height);
    in.nav1_signal = sim::flag(var::nav1_signal);
    in.glide_slope_received = sim::flag(var::glide_slope_received);
    in.localizer_received = sim::flag(var::localizer_received);
    in.on_ground = sim::flag(var::on_ground);
    in.longitudinal_speed = sim::value(var::ground_velocity_along);
    in.altitude = sim::value(var::indicated_altitude);
    in.ap_altitude = sim::value(var::ap_altitude);
    in.altitude_hold = sim::flag(var::ap_altitude_hold);
    in.flap_position = sim::value(var::flaps_position);
    in.v_mach_080 = ias_for_mach(0.8);
    in.cruise_alt_status = state::cruise_alt_status;
    in.cruise_alt_value = state::cruise_alt_value;
    in.vmax_speed = state::vmax_speed;
    for (int i = 0; i < 6; ++i) in.flap_detents[i] = state::flap_detent_thresholds[i];
    in.thrust_lever_percent = state::thrust_lever_percent;
    in.landing_checklist_active = state::landing_checklist_active;
    return in;
}

void post_side_memo(SideMemo memo, const char* text, int32_t slot) {
    if (memo == SideMemo::clear) {
        ewd_message_set("", slot);
    } else if (memo == SideMemo::post) {
        ewd_message_set(text, slot, sim::time_seconds());
    }
}

}  // namespace

void autoflight_service() {
    const AutoflightInputs in = read_inputs();
    AutoflightLatches& l = autoflight_latches();
    AutoflightState st;
    st.flight_phase = state::flight_phase;
    st.managed_speed_target = state::managed_speed_target;
    st.autoland_active = state::autoland_active;
    st.speed_managed = state::speed_managed;
    st.altitude_managed = state::altitude_managed;
    st.ap2_engaged = state::ap2_engaged;
    st.autoland_armed = l.autoland_armed;
    st.flare_done = l.flare_done;
    st.last_speed_sent = l.last_speed_sent;
    st.last_cruise_alt_sent = l.last_cruise_alt_sent;

    Actions out;
    autoflight_step(in, st, out);

    AutoflightModes& modes = state::fcu_writes::autoflight;
    modes.flight_phase = st.flight_phase;
    modes.managed_speed_target = st.managed_speed_target;
    modes.autoland_active = st.autoland_active;
    modes.speed_managed = st.speed_managed;
    modes.altitude_managed = st.altitude_managed;
    modes.ap2_engaged = st.ap2_engaged;
    l.autoland_armed = st.autoland_armed;
    l.flare_done = st.flare_done;
    l.last_speed_sent = st.last_speed_sent;
    l.last_cruise_alt_sent = st.last_cruise_alt_sent;
    perform(out);
}

int32_t ap1_lamp_service() {
    const int32_t ap_master = sim::flag(var::ap_master);
    const LampDecision d = ap1_lamp_decision(ap_master, sim::flag(var::on_ground), state::autoland_active,
                                             state::altitude_managed, autoflight_latches().ap_off_armed);
    if (d.disengage_managed) {
        FcuModes m = shared_fcu_modes();
        FcuSim s;
        s.altitude_hold = sim::flag(var::ap_altitude_hold);
        Actions out;
        disengage_managed_altitude(m, s, state::cruise_alt_status, state::cruise_alt_value, out);
        store_fcu_modes(m);
        perform(out);
    }
    post_side_memo(d.memo, "A/P OFF", 0);
    return ap_master;
}

int32_t athr_lamp_service() {
    const int32_t autothrottle = sim::flag(var::autothrottle_armed);
    const LampDecision d = athr_lamp_decision(autothrottle, state::speed_managed,
                                              autoflight_latches().athr_off_armed);
    if (d.disengage_managed) {
        FcuModes m = shared_fcu_modes();
        FcuSim s;
        s.airspeed_hold = sim::flag(var::ap_airspeed_hold);
        Actions out;
        disengage_managed_speed(m, s, out);
        store_fcu_modes(m);
        perform(out);
    }
    post_side_memo(d.memo, "A/THR OFF", 1);
    return autothrottle;
}

}  // namespace orva::guidance
