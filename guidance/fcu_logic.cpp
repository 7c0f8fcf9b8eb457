/*
 * Window and dot functions turn readings into text or a 0/1 lamp state, while turn, click and
 * select functions change AutoflightModes and append keys, sounds and settings to Actions. The
 * speed and altitude clicks decide between push and pull, then pass a pull on to the engage and
 * disengage routines below. FcuInputs is a snapshot: keys appended here do not change it, so tests
 * on it see the state before the click. Many keys are toggles, so they are sent only after
 * checking the current state; handling one snapshot twice would list the same toggle twice.
 */
#include "guidance/fcu_logic.h"

#include <cmath>
#include <cstdlib>

#include "module/sounds.h"

namespace orva::guidance {

namespace {

// Whole numbers shown in a window, truncated toward zero and kept inside what fits.
int32_t window_number(double v, int32_t lo, int32_t hi) { return clamp_int(trunc_sat(v), lo, hi); }

}  // namespace

// The managed flag wins over the unit, so dashes show in both speed and Mach mode. Knots are
// clamped to -99..999 because a minus sign takes one of the three places: -5 gives "-05".
WindowText speed_window_text(int32_t speed_managed, int32_t spd_mach_mode, double knots, double mach) {
    WindowText t;
    if (speed_managed != 0) {
        format_bounded(t.text, 4, "---");
    } else if (spd_mach_mode == 0) {
        format_bounded(t.text, 4, "%03d", window_number(knots, -99, 999));
    } else {
        // "0.78" shown as ".78": the leading digit is dropped (1.05 shows .05). One digit
        // before the point keeps the rest within the window's three characters.
        double m = std::isfinite(mach) ? mach : 0.0;
        // A negative number would put its minus sign first, and the full + 1 below would then drop
        // the sign instead of the leading digit.
        if (m < 0.0) m = 0.0;
        if (m > 9.99) m = 9.99;
        char full[16];
        format_bounded(full, sizeof full, "%3.2f", m);
        format_bounded(t.text, 4, "%s", full + 1);
    }
    return t;
}

// Dashes appear only while hdg_trk_mode is 0. In the other mode the window shows the VOR 1 course
// even if heading_managed is still set.
WindowText heading_window_text(int32_t hdg_trk_mode, int32_t heading_managed, double selected_heading,
                               double vor1_course) {
    WindowText t;
    if (hdg_trk_mode == 0 && heading_managed != 0)
        format_bounded(t.text, 4, "---");
    else
        format_bounded(t.text, 4, "%03d", window_number(hdg_trk_mode == 0 ? selected_heading : vor1_course, -99, 999));
    return t;
}

// The lower limit is -9999, not -99999, since the sign uses one of the five places.
WindowText altitude_window_text(int32_t altitude_managed, double ap_altitude) {
    WindowText t;
    if (altitude_managed != 0)
        format_bounded(t.text, 6, "-----");
    else
        format_bounded(t.text, 6, "%05d", window_number(ap_altitude, -9999, 99999));
    return t;
}

WindowText vertical_speed_window_text(double feet_per_minute) {
    WindowText t;
    // The + flag forces a sign and the 0 flag pads after it, to a width of five: 700 gives
    // "+0700", -1800 gives "-1800" and zero gives "+0000".
    format_bounded(t.text, 6, "%0+5d", window_number(feet_per_minute, -9999, 9999));
    return t;
}

int32_t altitude_dot_value(int32_t altitude_hold, int32_t altitude_managed, double ap_altitude, double altitude,
                           int32_t& counter) {
    if (altitude_hold == 0 && altitude_managed == 0) return 0;
    // Widened to 64 bits first, because the magnitude of the lowest 32-bit integer does not fit in
    // 32 bits. The fraction is cut before the comparison, so 100.9 ft counts as 100 and stays
    // steady.
    const int64_t d = std::llabs(static_cast<int64_t>(trunc_sat(ap_altitude - altitude)));
    if (d > 100 && d < 800) {
        ++counter;
        // From a counter of 0, calls 1 to 8 are lit, 9 to 17 dark, and call 18 is lit again and
        // resets the counter. That lit call joins the next eight to make nine. The rate therefore
        // depends on how often the caller asks.
        if (counter >= 18) {
            counter = 0;
            return 1;
        }
        return counter <= 8 ? 1 : 0;
    }
    // At 100 ft or less and at 800 ft or more the dot is steady, and the next blink starts from
    // its lit part.
    counter = 0;
    return 1;
}

int32_t heading_dot_value(int32_t hdg_trk_mode, int32_t heading_managed, int32_t heading_hold, int32_t nav_hold) {
    if (hdg_trk_mode == 0) return (heading_managed != 0 || heading_hold != 0) ? 1 : 0;
    return nav_hold != 0 ? 1 : 0;
}

int32_t speed_dot_value(int32_t speed_managed, int32_t spd_mach_mode, int32_t airspeed_hold, int32_t mach_hold) {
    if (speed_managed != 0) return 1;
    return (spd_mach_mode == 0 ? airspeed_hold : mach_hold) != 0 ? 1 : 0;
}

bool knob_click_is_push(uint32_t mouse_flags, bool heading_knob_in_hdg_mode) {
    // The mask keeps only the left and right bits, so other flags are ignored here. The exact
    // comparison below treats a left click with any extra flag as a pull.
    if (heading_knob_in_hdg_mode) return (mouse_flags & 0xA0000000u) == 0x20000000u;
    return mouse_flags == 0x20000000u;
}

int16_t step_knob_frame(int16_t frame, int32_t direction, int32_t pictures) {
    if (pictures <= 0) return 0;
    int32_t f = (static_cast<int32_t>(frame) + (direction >= 0 ? 1 : -1)) % pictures;
    // The remainder keeps the sign of the dividend in C++: stepping down from frame 0 of 8 gives
    // -1, which becomes 7.
    if (f < 0) f += pictures;
    return static_cast<int16_t>(f);
}

void speed_knob_turn(const AutoflightModes& m, int32_t direction, int16_t& frame, Actions& out) {
    // While speed is managed the turn sends no key, so the selected value stays put, but the knob
    // still moves and sounds.
    if (m.speed_managed == 0) {
        if (m.spd_mach_mode == 0)
            out.key(direction > 0 ? key::ap_airspeed_inc : key::ap_airspeed_dec);
        else
            out.key(direction > 0 ? key::ap_mach_inc : key::ap_mach_dec);
    }
    frame = step_knob_frame(frame, direction, 2);
    out.sound(kSoundButtonPress);
}

void heading_knob_turn(const AutoflightModes& m, int32_t direction, int16_t& frame, Actions& out) {
    if (m.hdg_trk_mode == 0)
        out.key(direction > 0 ? key::ap_heading_inc : key::ap_heading_dec);
    else
        out.key(direction > 0 ? key::vor1_course_inc : key::vor1_course_dec);
    frame = step_knob_frame(frame, direction, 8);
    out.sound(kSoundButtonPress);
}

void altitude_knob_turn(const AutoflightModes& m, const FcuInputs& in, int32_t direction, int16_t& frame,
                        Actions& out) {
    if (m.altitude_managed == 0) {
        // The new altitude is computed from the snapshot and sent as an absolute value, unlike the
        // inc/dec keys of the other knobs. With 5000 ft selected and the large step, one turn up
        // sends 6000; from 99500 the clamp gives 99999.
        const double step = m.alt_increment_mode != 0 ? 1000.0 : 100.0;
        // Within what the window can show: a selected altitude that is no number or beyond every
        // flight would otherwise go out as the integer indefinite.
        out.key(key::ap_altitude_set, window_number(finite_or_zero(in.ap_altitude) + (direction > 0 ? step : -step), -9999, 99999));
    }
    frame = step_knob_frame(frame, direction, 2);
    out.sound(kSoundButtonPress);
}

void vertical_speed_knob_turn(int32_t direction, int16_t& frame, Actions& out) {
    out.key(direction > 0 ? key::ap_vertical_speed_inc : key::ap_vertical_speed_dec);
    frame = step_knob_frame(frame, direction, 2);
    out.sound(kSoundButtonPress);
}

void speed_knob_click(AutoflightModes& m, const FcuInputs& in, uint32_t mouse_flags, Actions& out) {
    if (knob_click_is_push(mouse_flags, false)) {
        // A push out of managed speed only clears the flag; the holds and the autothrottle stay as
        // they are. A push in selected speed arms the autothrottle if needed and toggles the hold
        // matching the displayed unit, so a later push can release that hold.
        if (m.speed_managed == 1) {
            m.speed_managed = 0;
        } else {
            if (in.autothrottle == 0) out.key(key::autothrottle_arm_toggle);
            out.key(m.spd_mach_mode == 0 ? key::ap_airspeed_hold_toggle : key::ap_mach_hold_toggle);
        }
        out.sound(kSoundButtonPress);
        return;
    }
    if (m.flight_phase != 0) {
        if (m.speed_managed == 0)
            engage_managed_speed(m, in, out);
        else
            disengage_managed_speed(m, in, out);
    }
    out.sound(kSoundButtonPull);
}

void altitude_knob_click(AutoflightModes& m, const FcuInputs& in, uint32_t mouse_flags, Actions& out) {
    if (knob_click_is_push(mouse_flags, false)) {
        // Leaving managed altitude by a push keeps the altitude hold and the selected altitude,
        // whereas a pull goes through disengage_managed_altitude, which may change both.
        if (m.altitude_managed == 1)
            m.altitude_managed = 0;
        else
            out.key(key::ap_altitude_hold_toggle);
        out.sound(kSoundButtonPress);
        return;
    }
    if (m.flight_phase != 0 && in.ap_master != 0) {
        if (m.altitude_managed == 0)
            engage_managed_altitude(m, in, out);
        else
            disengage_managed_altitude(m, in, out);
    }
    out.sound(kSoundButtonPull);
}

void heading_knob_click(AutoflightModes& m, const FcuInputs& in, uint32_t mouse_flags, Actions& out) {
    // This mode uses the nav hold and leaves heading_managed alone, so it returns before the
    // setting is written.
    if (m.hdg_trk_mode != 0) {
        if (knob_click_is_push(mouse_flags, false)) {
            out.key(key::ap_nav_hold_toggle);
            out.sound(kSoundButtonPress);
        } else {
            out.sound(kSoundButtonPull);
        }
        return;
    }
    if (knob_click_is_push(mouse_flags, true)) {
        if (m.heading_managed == 1) {
            m.heading_managed = 0;
            if (in.gps_drives_nav != 0) out.key(key::gps_drives_nav_toggle);
            // The selected heading is moved to the present heading before the hold is requested,
            // so the hold does not start on an old selection. A push with heading already selected
            // skips this and holds the selected value.
            out.key(key::ap_heading_set, trunc_sat(in.heading));
        }
        out.key(key::ap_heading_hold_on);
        out.sound(kSoundButtonPress);
    } else {
        if (m.flight_phase != 0 && in.ap_master != 0) {
            if (m.heading_managed == 0) {
                m.heading_managed = 1;
                out.key(key::gps_drives_nav_toggle);
                if (in.gps_drives_nav == 0) out.key(key::ap_nav_hold_on);
            } else {
                m.heading_managed = 0;
                out.key(key::gps_drives_nav_toggle);
            }
        }
        out.sound(kSoundButtonPull);
    }
    out.setting("HeadingManaged", m.heading_managed);
}

void ap1_click(const FcuInputs& in, Actions& out) {
    // On the ground the button only sounds; the master is not toggled.
    if (in.on_ground == 0) out.key(key::ap_master_toggle);
    out.sound(kSoundButtonPress);
}

void ap2_click(AutoflightModes& m, Actions& out) {
    // Only the mode flag flips; no autopilot key is sent from here.
    m.ap2_engaged = m.ap2_engaged != 0 ? 0 : 1;
    out.sound(kSoundButtonPress);
}

void athr_click(const FcuInputs& in, Actions& out) {
    // The input still holds the state before the toggle, so nonzero means this click disarms the
    // autothrottle, and only then does the clicker sound.
    if (in.autothrottle != 0) out.sound(kSoundClicker);
    out.key(key::autothrottle_arm_toggle);
}

void hdg_trk_click(AutoflightModes& m, Actions& out) {
    // Any nonzero mode counts as 1, so the result is always 0 or 1 even if the stored value was
    // something else.
    m.hdg_trk_mode = 1 - (m.hdg_trk_mode != 0 ? 1 : 0);
    out.sound(kSoundButtonPress);
    out.setting("HdgTrackMode", m.hdg_trk_mode);
}

void spd_mach_click(AutoflightModes& m, Actions& out) {
    m.spd_mach_mode = 1 - (m.spd_mach_mode != 0 ? 1 : 0);
    out.sound(kSoundButtonPress);
    out.setting("SpdMachMode", m.spd_mach_mode);
}

void alt_increment_select(AutoflightModes& m, int32_t mode, Actions& out) {
    // Selecting the position already set is silent and writes no setting.
    if (m.alt_increment_mode == mode) return;
    out.sound(kSoundClick);
    m.alt_increment_mode = mode;
    out.setting("AltiVar", mode);
}

// Managed speed flies on the airspeed hold even when the window unit is Mach, so Mach hold is
// released first. The target is cut to whole knots, 250.9 to 250, and sent once per engagement.
void engage_managed_speed(AutoflightModes& m, const FcuInputs& in, Actions& out) {
    m.speed_managed = 1;
    if (in.autothrottle == 0) out.key(key::autothrottle_arm_toggle);
    if (in.mach_hold != 0) out.key(key::ap_mach_hold_toggle);
    if (in.airspeed_hold == 0) out.key(key::ap_airspeed_hold_toggle);
    out.key(key::ap_airspeed_set, trunc_sat(m.managed_speed_target));
}

// The autothrottle stays armed, and Mach hold is not restored.
void disengage_managed_speed(AutoflightModes& m, const FcuInputs& in, Actions& out) {
    m.speed_managed = 0;
    if (in.airspeed_hold != 0) out.key(key::ap_airspeed_hold_toggle);
}

void engage_managed_altitude(AutoflightModes& m, const FcuInputs& in, Actions& out) {
    m.altitude_managed = 1;
    if (in.altitude_hold == 0) out.key(key::ap_altitude_hold_toggle);
}

void disengage_managed_altitude(AutoflightModes& m, const FcuInputs& in, Actions& out) {
    m.altitude_managed = 0;
    // The status, not the value, decides whether a cruise altitude is sent; with status 0 the
    // autopilot keeps its present selection.
    if (in.cruise_alt_status != 0) out.key(key::ap_altitude_set, in.cruise_alt_value);
    if (in.altitude_hold != 0) out.key(key::ap_altitude_hold_toggle);
}

}  // namespace orva::guidance
