/*
 * Turns simulator readings into the marks, texts, colours and flags the display draws. The
 * functions work only on their arguments; the trend arrows, the splash and the thrust box also
 * carry state from one refresh to the next, in a struct the caller owns and passes in with the
 * current time. Flap position is first reduced to a configuration number, which then indexes the
 * speed tables. The annunciator takes one field at a time and picks its text by priority, so the
 * order of the tests decides what shows when several modes are on.
 */
#include "pfd/pfd_logic.h"

#include <cmath>

#include "module/sim.h"

namespace orva::pfd {

namespace {

// The highest configuration reached, 1..5, or 0 below the first detent: tested from the top.
int32_t configuration(double flap_position, const double (&detents)[6]) {
    // detents[0] is never read. A position that is not a number fails each comparison and ends as
    // configuration 0.
    for (int32_t i = 5; i >= 1; --i)
        if (flap_position >= detents[i]) return i;
    return 0;
}

}  // namespace

double reference_speed(double ias) { return ias < 30.0 ? 30.0 : ias; }

double clamp_speed_mark(double value) {
    // Written as a negated test so that a value that is not a number gives 0 too; `value <= 0.0`
    // would let it through.
    if (!(value > 0.0)) return 0.0;
    return value > kSpeedSpan ? kSpeedSpan : value;
}

double speed_tape_value(double ias) { return clamp_int(trunc_sat(ias), 30, 600); }

double max_speed_for_flaps(double sim_max_speed, double flap_position, const double (&detents)[6]) {
    // Entry 0 is only a placeholder, since configuration 0 returns the simulator's own limit.
    static constexpr double kPlacard[6] = {0, 230, 215, 200, 185, 177};
    const int32_t c = configuration(flap_position, detents);
    return c == 0 ? sim_max_speed : kPlacard[c];
}

double stall_speed_for_flaps(double flap_position, const double (&detents)[6]) {
    // Here entry 0 is a real value: 154 kt applies below the first detent.
    static constexpr double kStall[6] = {154, 127, 119, 112, 111, 109};
    return kStall[configuration(flap_position, detents)];
}

double trend_arrow_step(TrendArrow& a, bool increasing, double ias, double now) {
    double speed = finite_or_zero(ias);
    // Below 30 kt the rising arrow works from 30, so the run up to 30 counts as no change: 28 then
    // 33 kt is a gain of 3, not 5. The falling arrow works from 0.
    if (speed < 30.0) speed = increasing ? 30.0 : 0.0;
    // Without this, a clock that went back would make `elapsed` negative and the arrow would stand
    // still until the clock caught up.
    sim::keep_not_after(a.time, now);
    if (!a.sampled) {
        // Nothing to compare with yet: the first sample only.
        a = {speed, now, 0.0, true, false};
        return 0.0;
    }
    const double elapsed = now - a.time;
    // Between samples the arrow stands, but the decreasing one never points below zero speed.
    if (elapsed < 0.5) return !increasing && a.trend < -speed ? -speed : a.trend;
    // Dividing by the real elapsed time keeps a late refresh from inflating the trend. A gain of 1
    // kt in 0.5 s gives 1 / 0.5 * 8 = 16.
    double trend = (speed - a.speed) / elapsed * 8.0;
    // Speed and time move together, and only when a trend has been computed; moving them on each
    // refresh would keep `elapsed` from reaching 0.5 s.
    a.speed = speed;
    a.time = now;
    if (increasing) {
        a.shown = trend > 2.0;
        trend = !a.shown ? 0.0 : (trend > kSpeedHalf ? kSpeedHalf : trend);
    } else {
        a.shown = trend < -2.0;
        trend = !a.shown ? 0.0 : (trend < -kSpeedHalf ? -kSpeedHalf : trend);
        // Never below zero speed.
        if (trend < -speed) trend = -speed;
    }
    a.trend = trend;
    return trend;
}

// The remainder keeps the sign of the altitude: 12345 gives 45, -130 gives -30.
int32_t altitude_drum_value(double altitude) { return trunc_sat(altitude) % 100; }

bool vertical_speed_digit_shown(int32_t digit, bool up, double fpm) {
    const double low = 980.0 + 1000.0 * (digit - 1);
    const double high = low + 1000.0;
    // Each band includes its lower end and excludes its upper one, so neighbouring digits never
    // show together: 1980 ft/min belongs to "2", not "1".
    return up ? (fpm >= low && fpm < high) : (fpm <= -low && fpm > -high);
}

// One angle is shifted by 360 only when the two lie on opposite sides of north, each within half a
// window of it. Heading 350 and direction 10 become -10 and 10, giving 24.25 - 20 = 4.25. Pairs
// further apart stay unshifted and fall outside the window anyway.
double heading_mark(double heading, double direction) {
    double h = heading, d = direction;
    if (h <= kHeadingHalf && d >= 360.0 - kHeadingHalf)
        d -= 360.0;
    else if (h >= 360.0 - kHeadingHalf && d <= kHeadingHalf)
        h -= 360.0;
    return kHeadingHalf - (d - h);
}

double drift_angle(double along, double across) {
    // The arguments measure the angle from the across axis, hence the 90 minus: 100 along and 0
    // across gives 0, 100 along and 100 across gives 45.
    return 90.0 - std::atan2(along, across) * 180.0 / 3.141592653589793;
}

double splash_step(Splash& s, double now) {
    // The needle moves per call, not per second: it reaches rest on the 52nd call (52 * 7 = 364).
    s.angle += 7.0;
    if (s.angle < 360.0) return s.angle;
    s.angle = 360.0;  // stays at rest (not growing for ever)
    sim::keep_not_after(s.end_time, now);
    // Set once, on the first call at rest; later calls measure the 3 s from it.
    if (s.end_time == 0.0) s.end_time = now;
    if (now - s.end_time >= 3.0) s.ready = 1;
    return 0.0;
}

// ---- texts --------------------------------------------------------------------------------------
Text mach_text(double mach_raw) {
    double mach = finite_or_zero(mach_raw / 20480.0);
    // The two limits keep the formatted number within five characters.
    if (mach > 99.0) mach = 99.0;
    if (mach < -9.0) mach = -9.0;
    char full[16];
    format_bounded(full, sizeof full, "%4.2f", mach);
    Text t;
    // The source starts one character in, so its bound is one less than the array. A raw 15974
    // prints as "0.78" and is copied as ".78".
    copy_bounded(t.text, sizeof t.text, full + 1, sizeof full - 1);
    return t;
}

Text three_digits(double value, bool trailing_blank) {
    Text t;
    format_bounded(t.text, sizeof t.text, trailing_blank ? "%03d " : "%03d", trunc_sat(value));
    return t;
}

Text five_digits(double value, bool trailing_blank) {
    Text t;
    format_bounded(t.text, sizeof t.text, trailing_blank ? "%05d " : "%05d", trunc_sat(value));
    return t;
}

Text hundreds_text(double altitude) {
    Text t;
    // Both steps drop towards zero: 12399 gives "123", -250 gives "-02".
    format_bounded(t.text, sizeof t.text, "%03d", trunc_sat(altitude) / 100);
    return t;
}

Text baro_text(int32_t baro_unit, double hpa, double inhg) {
    Text t;
    if (baro_unit == 1) {
        double v = finite_or_zero(inhg);
        // The limits keep the number within six characters after the leading blank.
        if (v > 999.99) v = 999.99;
        if (v < -99.99) v = -99.99;
        format_bounded(t.text, sizeof t.text, " %5.2f", v);
    } else {
        format_bounded(t.text, sizeof t.text, " %4d", trunc_sat(hpa));
    }
    return t;
}

Text ils_frequency_text(uint32_t bcd) {
    Text t;
    // The leading 1 is fixed and each four-bit group gives one digit: 0x1030 gives "110.30".
    format_bounded(t.text, sizeof t.text, "1%d%d.%d%d", static_cast<int>((bcd >> 12) & 0xF),
                   static_cast<int>((bcd >> 8) & 0xF), static_cast<int>((bcd >> 4) & 0xF), static_cast<int>(bcd & 0xF));
    return t;
}

Text ils_distance_text(double nm) {
    Text t;
    // A distance that is not a number fails the test and leaves the text empty as well. 5.3 prints
    // as "05.3 NM".
    if (nm > 0.0) format_bounded(t.text, sizeof t.text, "%04.1f NM", nm > 9999.9 ? 9999.9 : nm);
    return t;
}

Text radio_altitude_text(double feet) {
    Text t;
    format_bounded(t.text, sizeof t.text, "%04d", trunc_sat(feet));
    return t;
}

// ---- flight mode annunciator --------------------------------------------------------------------
namespace {

Annunciation shown(const char* text, uint32_t colour) {
    Annunciation a;
    copy_bounded(a.text.text, sizeof a.text.text, text, sizeof a.text.text);
    a.colour = colour;
    a.set_colour = true;
    return a;
}

// Leaves `set_colour` false, so the field keeps its earlier colour, whereas shown() with spaces
// sets one.
Annunciation blank(const char* spaces = "") {
    Annunciation a;
    copy_bounded(a.text.text, sizeof a.text.text, spaces, sizeof a.text.text);
    return a;
}

Annunciation thrust_mode(const FmaInputs& in) {
    if (in.engine1_running == 0 && in.engine2_running == 0) return shown(" XX ", kAmber);
    const uint32_t speed_colour = in.speed_managed == 1 ? kCyan : kGreen;
    if (in.airspeed_hold != 0) return shown("SPEED", speed_colour);
    if (in.mach_hold != 0) return shown("MACH ", speed_colour);
    switch (in.thrust_lever_detent) {
        case 0: return shown(" MAX ", kWhite);
        case 1: return shown(" THR ", kWhite);
        case 2: return shown(in.on_ground != 0 ? "     " : " THR ", kWhite);
        case 3:
        case 4:
        case 5: return shown(" MAN ", kWhite);
        default: return shown("     ", kWhite);
    }
}

Annunciation thrust_lever(const FmaInputs& in) {
    if (in.airspeed_hold != 0 || in.mach_hold != 0) return blank("    ");
    if (in.engine1_running == 0 && in.engine2_running == 0) return shown("XXX", kAmber);
    switch (in.thrust_lever_detent) {
        case 0: return shown("REV ", kWhite);
        case 1: return shown("IDLE", kWhite);
        case 2: return shown(in.on_ground != 0 ? "    " : "LVR ", kWhite);
        case 3: return shown(" CL ", kWhite);
        case 4: return shown("FLEX", kWhite);
        case 5: return shown("TOGA", kWhite);
        default: return shown("    ", kWhite);
    }
}

Annunciation lateral(const FmaInputs& in) {
    // The first active mode wins, so heading hold hides the wing leveler and NAV.
    if (in.heading_hold != 0) return shown("HDG", kGreen);
    if (in.wing_leveler != 0) return shown("LVL", kGreen);
    if (in.nav_hold != 0) return shown("NAV", in.gps_drives_nav != 0 ? kCyan : kGreen);
    return blank();
}

}  // namespace

Annunciation annunciation(FmaField field, const FmaInputs& in) {
    // The decision height shows below 2000 ft of radio altitude.
    const bool dh_hidden = !(in.radio_altitude_ft < 2000.0);
    switch (field) {
        case FmaField::thrust_mode: return thrust_mode(in);
        case FmaField::thrust_lever: return thrust_lever(in);
        case FmaField::vertical:
            return in.altitude_hold != 0 ? shown("ALT", in.altitude_managed == 1 ? kCyan : kGreen) : blank();
        case FmaField::vertical_armed: return in.glide_slope_hold != 0 ? shown("G/S", kGreen) : blank();
        case FmaField::lateral: return lateral(in);
        case FmaField::lateral_armed: return in.localizer_hold != 0 ? shown("LOC", kGreen) : blank();
        case FmaField::approach: {
            const bool cat3 = in.ls_on == 1 && in.nav1_signal != 0 && in.localizer_received != 0 &&
                              in.glide_slope_received != 0;
            return cat3 ? shown("CAT 3", kWhite) : blank();
        }
        case FmaField::dh_label: {
            Annunciation a = shown("DH", kWhite);
            a.hidden = dh_hidden;
            return a;
        }
        case FmaField::dh_value: {
            // The simulator keeps the height in metres: 200 ft comes back as 199.998 ft and is
            // shown to the nearest foot, not one foot short.
            Annunciation a = shown("", kCyan);
            // shown() supplied only the colour. Rounding has to come first because three_digits()
            // drops the fraction.
            a.text = three_digits(std::round(finite_or_zero(in.decision_height_m * kFeetPerMetre)), false);
            a.hidden = dh_hidden;
            return a;
        }
        case FmaField::autopilot: return in.ap_master != 0 ? shown("AP1", kWhite) : blank();
        case FmaField::flight_directors: return in.fd_on == 1 ? shown("1FD2", kWhite) : blank();
        case FmaField::autothrust:
            if (in.autothrottle != 0) return shown("A/THR", kGreen);
            // Armed in FLX and TOGA; the field shows the first five characters.
            if (in.thrust_lever_detent == 4 || in.thrust_lever_detent == 5) return shown("A/THR ", kCyan);
            return blank();
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return blank();
}

bool thrust_box_step(ThrustBox& box, int32_t detent, bool engine_running, bool on_ground, double now) {
    sim::keep_not_after(box.start, now);
    if (detent != box.last_detent && engine_running) box.start = now;
    // Comes after the start above so that it cancels a box started in this same refresh.
    if (on_ground && detent == 2) box.start = 0.0;
    // Read before the time-out below, so the refresh that finds the 5 s over still shows the box
    // and the next one does not.
    const bool show = box.start != 0.0;
    if (show && now - box.start >= 5.0) box.start = 0.0;
    // Kept up to date with the engines off too; otherwise a lever moved before the start would
    // open the box once an engine runs.
    box.last_detent = detent;
    return show;
}

double radio_altimeter_offset_from(const char* parameters) { return parameter_number(parameters, 0.0); }

}  // namespace orva::pfd
