// PFD: the primary flight display, 215 x 200 pixels, 215 mm. Attitude sphere with the bank
// pointer, flight directors, protections and sidestick order; speed scale with its limit and
// target marks and trend arrows; altitude scale, vertical speed, heading scale, ILS deviations,
// radio altitude, barometric setting; the flight mode annunciator along the top.
// Reads:  var::simulation_time, on_ground, indicated_airspeed, maximum_speed, mach, pitch, bank,
//         flaps_position, fd_pitch, fd_bank, ap_airspeed_hold, ap_airspeed, ap_mach_hold, ap_mach,
//         ground_altitude, nav1_active, vor1_course, vertical_speed, indicated_altitude,
//         altimeter_hpa, altimeter_inhg, heading, ap_heading_hold, ap_heading, ap_altitude_hold,
//         ap_altitude, ground_velocity_along, ground_velocity_across, radio_height,
//         nav1_course_deviation, glide_slope_deviation, localizer_received, glide_slope_received,
//         nav1_signal, nav1_dme_distance, nav1_ils_ident, ap_master, ap_wing_leveler, ap_nav_hold,
//         ap_glide_slope_hold, ap_localizer_hold, autothrottle_armed, decision_height,
//         gps_drives_nav;
//         state::thrust_lever_detent, flap_detent_thresholds, engine1_running, engine2_running,
//         elevator_axis_input, aileron_axis_input, elac_engaged, fd_on, ls_on, baro_unit,
//         baro_std, managed_speed_target, speed_managed, altitude_managed
// Sends:  sound notch
// Writes: state::vmax_speed, state::radio_altimeter_offset, state::drift_angle (their only writer)
#include <cmath>

#include "module/gauge.h"
#include "module/nav_math.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sounds.h"
#include "pfd/pfd_logic.h"
#include "pfd/pfd_state.h"

namespace orva::pfd {

// The display's memory between updates, as opposed to g_sim, which is read anew. It is built at
// the first call, and each caller gets the same object, so a step made by one element callback is
// seen by the others.
PfdState& pfd_state() {
    static PfdState s;
    return s;
}

namespace {

// Everything the display takes from the simulator, read once per update; a value that is not a
// number reads as 0, so none reaches an element.
struct PfdSim {
    double time = 0;
    int32_t on_ground = 0;
    // max_speed is already in knots here, the raw value divided by 128. mach_raw is the current
    // Mach number as the simulator gives it and goes to mach_text unchanged.
    double ias = 0, max_speed = 0, mach_raw = 0, mach_ias = 0;  // mach_ias: IAS of the Mach target
    double pitch = 0, bank = 0, flaps = 0, fd_pitch = 0, fd_bank = 0;
    int32_t airspeed_hold = 0, mach_hold = 0;
    double ap_airspeed = 0;
    // ground_ft is converted to feet, so it can be compared directly with altitude.
    double ground_ft = 0, vs_fpm = 0, altitude = 0, hpa = 0, inhg = 0;
    double heading = 0, ap_heading = 0, ap_altitude = 0, course = 0, along = 0, across = 0;
    int32_t heading_hold = 0, altitude_hold = 0;
    // Both heights stay in metres here; radio_altitude turns the first into feet, while the
    // decision height goes on to the annunciator in metres.
    double radio_height_m = 0, loc_deviation = 0, gs_deviation = 0, dme_nm = 0, decision_height_m = 0;
    int32_t loc_received = 0, gs_received = 0, nav1_signal = 0;
    uint32_t nav1_bcd = 0;
    // The size is passed along when the ident is read, so the array can be resized here alone.
    char ils_ident[16] = {};
    int32_t ap_master = 0, wing_leveler = 0, nav_hold = 0, gs_hold = 0, loc_hold = 0, autothrottle = 0, gps_nav = 0;
};
// Zero until the first pre-update. Element callbacks read this snapshot instead of asking the
// simulator, so the tapes, marks and readouts of one update agree with each other.
PfdSim g_sim;

// For numeric readings only; flags, the frequency bits and the ident text are fetched without it.
double real(panel::Token t) { return finite_or_zero(sim::value(t)); }

// Fills g_sim in place and does the unit conversions, so that the callbacks work in knots, feet
// and feet per minute. A new reading needs a field in PfdSim and a line here.
void read_pfd_sim() {
    PfdSim& s = g_sim;
    s.time = real(var::simulation_time);
    s.on_ground = sim::flag(var::on_ground);
    s.ias = real(var::indicated_airspeed);
    s.max_speed = real(var::maximum_speed) / 128.0;
    s.mach_raw = real(var::mach);
    s.pitch = real(var::pitch);
    s.bank = real(var::bank);
    s.flaps = real(var::flaps_position);
    s.fd_pitch = real(var::fd_pitch);
    s.fd_bank = real(var::fd_bank);
    s.airspeed_hold = sim::flag(var::ap_airspeed_hold);
    s.mach_hold = sim::flag(var::ap_mach_hold);
    s.ap_airspeed = real(var::ap_airspeed);
    // Checked a second time after the conversion, since a finite Mach number does not by itself
    // guarantee a finite speed. It is computed whatever the autopilot mode; the callbacks decide
    // whether it is shown.
    s.mach_ias = finite_or_zero(ias_for_mach(real(var::ap_mach)));
    // The raw ground altitude counts 1/256 metre: 256000 is 1000 m, about 3281 ft.
    s.ground_ft = real(var::ground_altitude) / 256.0 * kFeetPerMetre;
    s.vs_fpm = vertical_speed_fpm(real(var::vertical_speed));
    s.altitude = real(var::indicated_altitude);
    s.hpa = real(var::altimeter_hpa);
    s.inhg = real(var::altimeter_inhg);
    s.heading = real(var::heading);
    s.ap_heading = real(var::ap_heading);
    s.ap_altitude = real(var::ap_altitude);
    s.course = real(var::vor1_course);
    s.along = real(var::ground_velocity_along);
    s.across = real(var::ground_velocity_across);
    s.heading_hold = sim::flag(var::ap_heading_hold);
    s.altitude_hold = sim::flag(var::ap_altitude_hold);
    s.radio_height_m = real(var::radio_height);
    s.loc_deviation = real(var::nav1_course_deviation);
    s.gs_deviation = real(var::glide_slope_deviation);
    s.dme_nm = real(var::nav1_dme_distance);
    s.decision_height_m = real(var::decision_height);
    s.loc_received = sim::flag(var::localizer_received);
    s.gs_received = sim::flag(var::glide_slope_received);
    s.nav1_signal = sim::flag(var::nav1_signal);
    s.nav1_bcd = sim::bits(var::nav1_active);
    sim::text(var::nav1_ils_ident, s.ils_ident, sizeof s.ils_ident);
    s.ap_master = sim::flag(var::ap_master);
    s.wing_leveler = sim::flag(var::ap_wing_leveler);
    s.nav_hold = sim::flag(var::ap_nav_hold);
    s.gs_hold = sim::flag(var::ap_glide_slope_hold);
    s.loc_hold = sim::flag(var::ap_localizer_hold);
    s.autothrottle = sim::flag(var::autothrottle_armed);
    s.gps_nav = sim::flag(var::gps_drives_nav);
}

// The radio altitude in feet, from the height in metres and the offset taken from the gauge
// parameters at installation. The readout and the annunciator both call this, so they cannot
// disagree about the height.
double radio_altitude() { return radio_altitude_ft(g_sim.radio_height_m, state::radio_altimeter_offset); }

// The levers entering a detent click; moving into the range between IDLE and CL does not.
void notch_rule() {
    PfdState& p = pfd_state();
    const int32_t detent = state::thrust_lever_detent;
    if (detent != p.last_detent_heard && detent != 2) play_sound(kSoundNotch);
    // Stored even when no sound was played. Going from 3 into the range 2 is silent, but 2 is
    // remembered, so the return to 3 counts as a change and clicks; without this the return would
    // be silent.
    p.last_detent_heard = detent;
}

// The gauge's entry point for panel services. At pre-install it derives the radio altimeter offset
// from the gauge parameters, passing null on when there is no instance. At pre-update it refreshes
// g_sim before the elements are evaluated; other services are ignored.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreInstall) {
        state::pfd_writes::radio_altimeter_offset =
            radio_altimeter_offset_from(instance != nullptr ? instance->parameters : nullptr);
    } else if (service == panel::kPreUpdate) {
        read_pfd_sim();
        notch_rule();
    }
}

// Gates the attitude sphere and the bank pointer, which rest at 0 until the splash has finished.
// The scales and readouts do not wait for it.
bool ready() { return pfd_state().splash.ready == 1; }

// A mark beyond its window would rest on the window's edge (a moving image stops at the end of
// its travel): it is hidden there instead.
double point_mark(panel::ElementMovingImage* e, bool shown, double value, double span) {
    // The value is returned even for a hidden mark, so visibility is decided here alone and the
    // position stays continuous when the mark comes back.
    set_hidden(&e->header, !shown || !in_view(value, span));
    return value;
}


// ---- attitude -----------------------------------------------------------------------------------
double ORVA_STDCALL splash_needle(panel::ElementNeedle* e) {
    PfdState& p = pfd_state();
    if (p.splash.ready == 1) {
        set_hidden(&e->header, true);
        return 0.0;
    }
    return splash_step(p.splash, g_sim.time);
}
// The bank is positive to the right: the horizon and the sky pointer above it turn the other way
// (anticlockwise), sprite angles turning anticlockwise and needle angles clockwise.
double ORVA_STDCALL sphere_pitch(panel::ElementSprite*) { return ready() ? g_sim.pitch : 0.0; }
double ORVA_STDCALL sphere_bank(panel::ElementSprite*) { return ready() ? g_sim.bank : 0.0; }
// With a bank of 10 the sphere gets 10 and this needle -10, which turns both anticlockwise by the
// same amount. Dropping the sign would make the pointer run against the horizon.
double ORVA_STDCALL bank_pointer(panel::ElementNeedle*) { return ready() ? -g_sim.bank : 0.0; }
// Shown while elac_engaged is not 0. The icon has a single picture, so the returned index is 0 and
// the callback's real work is the visibility; the other one-picture icons below follow the same
// pattern.
double ORVA_STDCALL protection_marks(panel::ElementIcon* e) {
    set_hidden(&e->header, state::elac_engaged == 0);
    return 0;
}
double ORVA_STDCALL sidestick_frame(panel::ElementIcon* e) {
    set_hidden(&e->header, g_sim.on_ground == 0);
    return 0;
}
// The sidestick symbol is one slider with two callbacks. This one sets its visibility for both
// axes, under the same on-ground test as the frame, so the two appear together.
double ORVA_STDCALL sidestick_roll(panel::ElementSlider* e) {
    set_hidden(&e->header, g_sim.on_ground == 0);
    return state::aileron_axis_input;
}
// Position only; sidestick_roll already hides or shows the shared slider.
double ORVA_STDCALL sidestick_pitch(panel::ElementSlider*) { return state::elevator_axis_input; }
// Shown only when fd_on is exactly 1. The order is passed on unscaled, and the slider's scale_x of
// -1 turns its sign.
double ORVA_STDCALL fd_roll_bar(panel::ElementSlider* e) {
    set_hidden(&e->header, state::fd_on != 1);
    return g_sim.fd_bank;
}
double ORVA_STDCALL fd_pitch_bar(panel::ElementSlider* e) {
    set_hidden(&e->header, state::fd_on != 1);
    return g_sim.fd_pitch;
}

// ---- speed scale --------------------------------------------------------------------------------
double ORVA_STDCALL speed_tape(panel::ElementMovingImage*) { return speed_tape_value(g_sim.ias); }

// Besides placing the strip, this publishes the limit speed for the current flaps.
// state::vmax_speed is therefore refreshed by drawing this element: removing it from the children
// would leave readers of that value with a stale limit.
double ORVA_STDCALL max_speed_strip(panel::ElementMovingImage*) {
    state::pfd_writes::vmax_speed = max_speed_for_flaps(g_sim.max_speed, g_sim.flaps, state::flap_detent_thresholds);
    // The limit is read back after the line above has stored it, so the strip uses this update's
    // value. The mark is clamped rather than hidden, so a limit outside the window leaves the
    // strip resting at the edge.
    return clamp_speed_mark(speed_mark(g_sim.ias, state::vmax_speed));
}
// Placed at the stall speed for the current flaps and hidden on the ground. In flight it is
// clamped to the window like the limit strip, not hidden when out of range.
double ORVA_STDCALL protection_strip(panel::ElementMovingImage* e) {
    set_hidden(&e->header, g_sim.on_ground != 0);
    return clamp_speed_mark(speed_mark(g_sim.ias, stall_speed_for_flaps(g_sim.flaps, state::flap_detent_thresholds)));
}
double ORVA_STDCALL lowest_selectable_line(panel::ElementMovingImage* e) {
    set_hidden(&e->header, g_sim.on_ground != 0);
    // The margin is 30 percent over the stall speed: a stall speed of 100 kt puts the line at 130
    // kt. It shares the stall speed source with protection_strip, so the two move together when
    // the flaps change.
    const double vls = 1.3 * stall_speed_for_flaps(g_sim.flaps, state::flap_detent_thresholds);
    return clamp_speed_mark(speed_mark(g_sim.ias, vls));
}
// Marks state::managed_speed_target, not the autopilot speed that the function
// managed_speed_target below draws. A target under 30 counts as none and hides the mark.
double ORVA_STDCALL managed_speed_mark(panel::ElementMovingImage* e) {
    const double v = speed_mark(reference_speed(g_sim.ias), state::managed_speed_target);
    return point_mark(e, state::managed_speed_target >= 30.0, v, kSpeedSpan);
}

// A target symbol: shown in its mode, then telling the readout whether it is in the window.
double speed_target(panel::ElementMovingImage* e, bool shown, double target) {
    const double v = speed_mark(reference_speed(g_sim.ias), target);
    // Only the symbol whose mode is active may write the flag. The two callers pass opposite
    // conditions, so one of them writes it; if the hidden one wrote as well, it could replace the
    // answer for the visible symbol.
    if (shown) pfd_state().speed_target_in_view = in_view(v, kSpeedSpan) ? 1 : 0;
    return point_mark(e, shown, v, kSpeedSpan);
}
// Either hold means a selected target; with neither on, the target is managed. Both target symbols
// depend on this one test, so they cannot be shown together.
bool selected_speed() { return g_sim.airspeed_hold != 0 || g_sim.mach_hold != 0; }
double ORVA_STDCALL managed_speed_target(panel::ElementMovingImage* e) {
    return speed_target(e, !selected_speed(), g_sim.ap_airspeed);
}
double ORVA_STDCALL selected_speed_target(panel::ElementMovingImage* e) {
    // Airspeed hold wins if both holds are on, the same precedence as in speed_target_readout.
    return speed_target(e, selected_speed(), g_sim.airspeed_hold != 0 ? g_sim.ap_airspeed : g_sim.mach_ias);
}

// Gives the target as a number while its symbol is outside the window. It depends on the flag left
// by speed_target, and it stands before the target symbols in children, so the flag may come from
// the previous evaluation.
double ORVA_STDCALL speed_target_readout(panel::ElementString* e) {
    set_hidden(&e->header, pfd_state().speed_target_in_view != 0);
    if (g_sim.airspeed_hold != 0) {
        e->fg_color = kCyan;
        show_text(e, three_digits(g_sim.ap_airspeed, false));
    } else if (g_sim.mach_hold != 0) {
        e->fg_color = kCyan;
        show_text(e, three_digits(g_sim.mach_ias, false));
    } else {
        // The colour is set in every branch because the element keeps the last one; otherwise a
        // managed target would stay cyan after a selected one.
        e->fg_color = kMagenta;
        show_text(e, three_digits(g_sim.ap_airspeed, true));
    }
    return 0;
}

// The step must come before the visibility, since it updates the shown flag that the next line
// reads. Each arrow has its own state in PfdState, and the simulator time lets the step work from
// speed change over time.
double ORVA_STDCALL trend_up(panel::ElementMovingImage* e) {
    PfdState& p = pfd_state();
    const double v = trend_arrow_step(p.trend_up, true, g_sim.ias, g_sim.time);
    set_hidden(&e->header, !p.trend_up.shown);
    return v;
}
// The counterpart of trend_up, with its own state and the direction flag false.
double ORVA_STDCALL trend_down(panel::ElementMovingImage* e) {
    PfdState& p = pfd_state();
    const double v = trend_arrow_step(p.trend_down, false, g_sim.ias, g_sim.time);
    set_hidden(&e->header, !p.trend_down.shown);
    return v;
}

double ORVA_STDCALL mach_readout(panel::ElementString* e) {
    show_text(e, mach_text(g_sim.mach_raw));
    return 0;
}

// ---- altitude and vertical speed -------------------------------------------------------------
double ORVA_STDCALL altitude_tape(panel::ElementMovingImage*) {
    // The tape image ends at kAltitudeTapeTop, so a higher altitude holds it there. The drum, the
    // hundreds and the marks are still given the uncapped altitude.
    return g_sim.altitude > kAltitudeTapeTop ? kAltitudeTapeTop : g_sim.altitude;
}
// Works like speed_target: the managed and selected symbols pass opposite tests of altitude_hold,
// and the one in use records whether the target is in the window, for altitude_target_readout.
double altitude_target(panel::ElementMovingImage* e, bool shown) {
    const double v = altitude_mark(g_sim.altitude, g_sim.ap_altitude);
    if (shown) pfd_state().altitude_target_in_view = in_view(v, kAltitudeSpan) ? 1 : 0;
    return point_mark(e, shown, v, kAltitudeSpan);
}
double ORVA_STDCALL altitude_target_managed(panel::ElementMovingImage* e) {
    return altitude_target(e, g_sim.altitude_hold == 0);
}
double ORVA_STDCALL altitude_target_selected(panel::ElementMovingImage* e) {
    return altitude_target(e, g_sim.altitude_hold != 0);
}
// A red strip below the ground mark: nothing of it is in the window while the ground lies below.
double ORVA_STDCALL ground_line(panel::ElementMovingImage* e) {
    // The ground altitude is shifted by the same offset that radio_altitude uses, so the strip and
    // the radio altitude share one reference.
    const double v = altitude_mark(g_sim.altitude, g_sim.ground_ft + state::radio_altimeter_offset);
    // The mark is hidden at exactly 0 too, where the strip would just touch the window's lower
    // edge.
    set_hidden(&e->header, !(v > 0.0));
    return v;
}
double ORVA_STDCALL altitude_drum(panel::ElementMovingImage*) { return altitude_drum_value(g_sim.altitude); }
double ORVA_STDCALL altitude_hundreds(panel::ElementString* e) {
    show_text(e, hundreds_text(g_sim.altitude));
    return 0;
}
// The number replaces the symbol when the target lies outside the window. Cyan marks a selected
// altitude and magenta a managed one, in step with the two symbols.
double ORVA_STDCALL altitude_target_readout(panel::ElementString* e) {
    set_hidden(&e->header, pfd_state().altitude_target_in_view != 0);
    const bool selected = g_sim.altitude_hold != 0;
    e->fg_color = selected ? kCyan : kMagenta;
    show_text(e, five_digits(g_sim.ap_altitude, !selected));
    return 0;
}

double ORVA_STDCALL vs_pointer(panel::ElementNeedle*) {
    const double v = g_sim.vs_fpm;
    // The limits are the end points of vs_table: a climb of 7500 ft/min leaves the pointer at
    // 6000. The digits beside the scale use the unlimited value.
    return v > 6000.0 ? 6000.0 : (v < -6000.0 ? -6000.0 : v);
}
// One function is generated for each digit and direction, because an element callback has no
// argument to carry them. Digit must be a single decimal digit, as it is added to '0': 3 gives
// '3'.
template <int Digit, bool Up>
double ORVA_STDCALL vs_digit(panel::ElementString* e) {
    static constexpr char kDigit[2] = {static_cast<char>('0' + Digit), '\0'};
    // The digit is blanked with a space instead of hiding the element. Both texts are one
    // character and a terminator, hence the length of 2.
    set_text(e, vertical_speed_digit_shown(Digit, Up, g_sim.vs_fpm) ? kDigit : " ", 2);
    return 0;
}

// The setting and the QNH label share one condition, and std_box has its opposite, so the pilot
// sees either the pressure or the STD box.
double ORVA_STDCALL baro_setting(panel::ElementString* e) {
    set_hidden(&e->header, state::baro_std == 1);
    show_text(e, baro_text(state::baro_unit, g_sim.hpa, g_sim.inhg));
    return 0;
}
double ORVA_STDCALL qnh_label(panel::ElementString* e) {
    set_hidden(&e->header, state::baro_std == 1);
    set_text(e, "QNH", 4);
    return 0;
}
double ORVA_STDCALL std_box(panel::ElementIcon* e) {
    set_hidden(&e->header, state::baro_std != 1);
    return 0;
}

// ---- heading ------------------------------------------------------------------------------------
double ORVA_STDCALL heading_tape(panel::ElementMovingImage*) { return g_sim.heading; }
double ORVA_STDCALL track_diamond(panel::ElementMovingImage* e) {
    // The track needs forward movement to mean anything: at low speed a small sideways component
    // would swing the angle widely. Exactly 80 still counts as shown.
    const bool shown = g_sim.along >= 80.0 && g_sim.on_ground == 0;
    if (!shown) {
        set_hidden(&e->header, true);
        return 0;
    }
    // Stored only while the diamond's conditions hold. On the ground or below the speed limit the
    // early return leaves state::drift_angle at its last value, which its readers then keep
    // seeing.
    state::pfd_writes::drift_angle = drift_angle(g_sim.along, g_sim.across);
    // Heading marks count from the right edge to the left, so the drift is subtracted: a drift of
    // 5 places the diamond 5 degrees to the right of centre, and no drift puts it at kHeadingHalf.
    return point_mark(e, true, kHeadingHalf - state::drift_angle, kHeadingSpan);
}
// Independent of any mode; it disappears only when the course is outside the heading window.
double ORVA_STDCALL course_mark(panel::ElementMovingImage* e) {
    return point_mark(e, true, heading_mark(g_sim.heading, g_sim.course), kHeadingSpan);
}
// Heading hold decides between the managed and the selected symbol. Both use the same position, so
// a mode change swaps the picture without moving the mark.
double ORVA_STDCALL heading_target_managed(panel::ElementMovingImage* e) {
    return point_mark(e, g_sim.heading_hold == 0, heading_mark(g_sim.heading, g_sim.ap_heading), kHeadingSpan);
}
double ORVA_STDCALL heading_target_selected(panel::ElementMovingImage* e) {
    return point_mark(e, g_sim.heading_hold != 0, heading_mark(g_sim.heading, g_sim.ap_heading), kHeadingSpan);
}

// ---- ILS ----------------------------------------------------------------------------------------
double ORVA_STDCALL loc_scale(panel::ElementIcon* e) {
    set_hidden(&e->header, state::ls_on != 1);
    return 0;
}
double ORVA_STDCALL gs_scale(panel::ElementIcon* e) {
    set_hidden(&e->header, state::ls_on != 1);
    return 0;
}
// The diamond needs LS on, a NAV1 signal and the localizer itself. Without the last two tests, a
// deviation of 0 from a missing signal would look like a centred approach.
double ORVA_STDCALL loc_diamond(panel::ElementSlider* e) {
    set_hidden(&e->header, !(state::ls_on == 1 && g_sim.nav1_signal != 0 && g_sim.loc_received != 0));
    return g_sim.loc_deviation;
}
// Tested separately from the localizer, since one can be received without the other.
double ORVA_STDCALL gs_diamond(panel::ElementSlider* e) {
    set_hidden(&e->header, !(state::ls_on == 1 && g_sim.nav1_signal != 0 && g_sim.gs_received != 0));
    return g_sim.gs_deviation;
}
double ORVA_STDCALL ils_ident(panel::ElementString* e) {
    set_text(e, g_sim.nav1_signal != 0 ? g_sim.ils_ident : "", sizeof g_sim.ils_ident);
    return 0;
}
// Without a signal the field gets an empty text instead of being hidden, and the frequency is not
// converted at all; ils_distance does the same.
double ORVA_STDCALL ils_frequency(panel::ElementString* e) {
    show_text(e, g_sim.nav1_signal != 0 ? ils_frequency_text(g_sim.nav1_bcd) : Text{});
    return 0;
}
double ORVA_STDCALL ils_distance(panel::ElementString* e) {
    show_text(e, g_sim.nav1_signal != 0 ? ils_distance_text(g_sim.dme_nm) : Text{});
    return 0;
}
double ORVA_STDCALL radio_altitude_readout(panel::ElementString* e) {
    const double ra = radio_altitude();
    // Exactly 2500 ft is still shown; the readout goes away above it.
    set_hidden(&e->header, ra > 2500.0);
    show_text(e, radio_altitude_text(ra));
    return 0;
}

// ---- flight mode annunciator --------------------------------------------------------------------
FmaInputs fma_inputs() {
    FmaInputs in;
    in.engine1_running = state::engine1_running;
    in.engine2_running = state::engine2_running;
    in.thrust_lever_detent = state::thrust_lever_detent;
    in.on_ground = g_sim.on_ground;
    in.airspeed_hold = g_sim.airspeed_hold;
    in.mach_hold = g_sim.mach_hold;
    in.speed_managed = state::speed_managed;
    in.altitude_managed = state::altitude_managed;
    in.altitude_hold = g_sim.altitude_hold;
    in.glide_slope_hold = g_sim.gs_hold;
    in.heading_hold = g_sim.heading_hold;
    in.wing_leveler = g_sim.wing_leveler;
    in.nav_hold = g_sim.nav_hold;
    in.gps_drives_nav = g_sim.gps_nav;
    in.localizer_hold = g_sim.loc_hold;
    in.ls_on = state::ls_on;
    in.nav1_signal = g_sim.nav1_signal;
    in.localizer_received = g_sim.loc_received;
    in.glide_slope_received = g_sim.gs_received;
    // In feet, while the decision height on the next line is in metres; a comparison between them
    // has to convert one.
    in.radio_altitude_ft = radio_altitude();
    in.decision_height_m = g_sim.decision_height_m;
    in.ap_master = g_sim.ap_master;
    in.fd_on = state::fd_on;
    in.autothrottle = g_sim.autothrottle;
    return in;
}

// One callback per annunciator field; the template argument takes the place of the parameter the
// panel does not pass.
template <FmaField Field>
double ORVA_STDCALL fma_text(panel::ElementString* e) {
    const Annunciation a = annunciation(Field, fma_inputs());
    // When annunciation sets no colour, the element keeps its present one: the colour given to
    // text_field at first, later the last one set here.
    if (a.set_colour) e->fg_color = a.colour;
    set_hidden(&e->header, a.hidden);
    show_text(e, a.text);
    return 0;
}

double ORVA_STDCALL thrust_box(panel::ElementIcon* e) {
    // One running engine is enough.
    const bool running = state::engine1_running != 0 || state::engine2_running != 0;
    // The step keeps state and takes the time, so it has to run while the box is hidden as well;
    // that is why the visibility is set from its result and not tested first.
    const bool shown = thrust_box_step(pfd_state().thrust_box, state::thrust_lever_detent, running,
                                       g_sim.on_ground != 0, g_sim.time);
    set_hidden(&e->header, !shown);
    return 0;
}

}  // namespace

// The elements below take a reference to the header, and the header in turn needs root, which
// needs the elements. This declaration breaks the circle.
extern GaugeHeader header;

// ---- elements, in drawing order (first drawn first) -------------------------------------------
// A glass display: every element is drawn bright, at night as by day.
constexpr uint32_t kLit = panel::kImageTransparent | panel::kImageBright;

// The common look of the display's texts. The colour given here is a starting value; callbacks
// that set fg_color replace it. The length is in characters and has to suit the text the callback
// produces.
constexpr StringSpec text_field(int32_t x, int32_t y, int32_t width, int32_t height, uint16_t length, panel::StringCallback cb,
                      uint32_t fg, int32_t weight = 400) {
    return {.x = x, .y = y, .width = width, .height = height, .length = length, .callback = cb, .weight = weight,
            .fg = fg, .hilite = rgb(92, 92, 92), .charset = 1, .image_flags = panel::kImageBright};
}

// Speed marks travel 0 (window bottom) .. 86.14 (top); the tape carries 600 kt at its top end.
constexpr MovingImageSpec speed_mark_image(int32_t bitmap, panel::MovingImageCallback cb) {
    // All speed marks share the window corner and the travel, so a callback only has to return a
    // position between 0 and kSpeedSpan, as speed_mark gives it.
    return {.bitmap = bitmap, .x = 9, .y = 45, .min_y = 0.0, .max_y = kSpeedSpan, .callback_y = cb, .image_flags = kLit};
}
// The altitude counterpart, with its own window corner and travel.
constexpr MovingImageSpec altitude_mark_image(int32_t bitmap, panel::MovingImageCallback cb) {
    return {.bitmap = bitmap, .x = 150, .y = 45, .min_y = 0.0, .max_y = kAltitudeSpan, .callback_y = cb, .image_flags = kLit};
}
// Heading marks travel 0 (right edge) .. 48.5 (left edge).
constexpr MovingImageSpec heading_mark_image(int32_t bitmap, panel::MovingImageCallback cb) {
    // The heading marks move sideways, so the limits and the callback are those of x; y stays
    // fixed.
    return {.bitmap = bitmap, .x = 46, .y = 171, .min_x = 0.0, .max_x = kHeadingSpan, .callback_x = cb, .image_flags = kLit};
}

constinit panel::ElementIcon fixed_symbols = icon(header, {.bitmap = 4272, .x = 0, .y = 0, .pictures = 1, .image_flags = kLit});
constinit panel::ElementIcon std_box_icon =
    icon(header, {.bitmap = 4512, .x = 160, .y = 180, .pictures = 1, .callback = std_box, .image_flags = kLit});
// Fields 11 pixels high allow 7 pixels a character here: 3 characters take 21, and the 6 of the
// barometric setting take 42. Width and length should change together.
constinit panel::ElementString qnh_text = string(header, text_field(165, 185, 21, 11, 3, qnh_label, kCyan));
constinit panel::ElementString baro_setting_text = string(header, text_field(155, 175, 42, 11, 6, baro_setting, kCyan));
// The three ILS lines are smaller, 8 pixels high with 5 pixels a character: 7 characters take 35.
constinit panel::ElementString ils_distance_text_field = string(header, text_field(5, 191, 35, 8, 7, ils_distance, kMagenta));
constinit panel::ElementString ils_frequency_text_field = string(header, text_field(5, 183, 30, 8, 6, ils_frequency, kMagenta));
constinit panel::ElementString ils_ident_text = string(header, text_field(5, 175, 50, 8, 10, ils_ident, kMagenta));
constinit panel::ElementString mach_text_field = string(header, text_field(13, 160, 21, 11, 3, mach_readout, kGreen));
constinit panel::ElementString speed_target_text = string(header, text_field(13, 30, 21, 11, 3, speed_target_readout, kMagenta));
constinit panel::ElementString altitude_target_text =
    string(header, text_field(152, 30, 35, 11, 5, altitude_target_readout, kMagenta));
// Flight mode annunciator, columns 2 to 5.
constinit panel::ElementString fma_vertical = string(header, text_field(58, 0, 21, 11, 3, fma_text<FmaField::vertical>, kGreen));
constinit panel::ElementString fma_vertical_armed =
    string(header, text_field(58, 20, 21, 11, 3, fma_text<FmaField::vertical_armed>, kGreen));
constinit panel::ElementString fma_lateral = string(header, text_field(97, 0, 21, 11, 3, fma_text<FmaField::lateral>, kGreen));
constinit panel::ElementString fma_lateral_armed =
    string(header, text_field(97, 20, 21, 11, 3, fma_text<FmaField::lateral_armed>, kGreen));
constinit panel::ElementString fma_approach = string(header, text_field(129, 0, 35, 11, 5, fma_text<FmaField::approach>, kWhite));
// The label ends at x 143, where the value begins, so the two read as one line.
constinit panel::ElementString fma_dh_label = string(header, text_field(129, 20, 14, 11, 2, fma_text<FmaField::dh_label>, kWhite));
constinit panel::ElementString fma_dh_value = string(header, text_field(143, 20, 21, 11, 3, fma_text<FmaField::dh_value>, kCyan));
constinit panel::ElementString fma_autopilot = string(header, text_field(180, 0, 21, 11, 3, fma_text<FmaField::autopilot>, kWhite));
constinit panel::ElementString fma_directors =
    string(header, text_field(175, 10, 28, 11, 4, fma_text<FmaField::flight_directors>, kWhite));
constinit panel::ElementString fma_autothrust =
    string(header, text_field(173, 20, 35, 11, 5, fma_text<FmaField::autothrust>, kWhite));
constinit panel::ElementIcon thrust_box_icon =
    icon(header, {.bitmap = 4768, .x = 0, .y = 0, .pictures = 1, .callback = thrust_box, .image_flags = kLit});
constinit panel::ElementString fma_thrust_lever =
    string(header, text_field(12, 15, 28, 11, 4, fma_text<FmaField::thrust_lever>, kWhite));
constinit panel::ElementString fma_thrust_mode =
    string(header, text_field(8, 0, 35, 11, 5, fma_text<FmaField::thrust_mode>, kGreen));

// Vertical speed: the pointer's tip aims at these points.
constinit panel::Nonlinearity vs_table[] = {
    nl(187, 146, -6000), nl(187, 138, -4000), nl(187, 130, -2000), nl(187, 115, -1000), nl(187, 100, 0),
    nl(187, 85, 1000),   nl(187, 70, 2000),   nl(187, 62, 4000),   nl(187, 54, 6000),
};
// The pivot lies at the right edge of the display, and the table bends the scale: the first 1000
// ft/min move the tip 15 pixels, while 2000 to 4000 move it only 8.
constinit panel::ElementNeedle vs_needle = needle(
    header, {.bitmap = 4464, .x = 214, .y = 100, .pivot_x = 0, .pivot_y = 0, .table = vs_table, .callback = vs_pointer,
             .image_flags = kLit});
constinit panel::ElementStatic vs_scale = static_image(header, {.bitmap = 4496, .x = 174, .y = 43, .image_flags = 0x6});
constinit panel::ElementStatic vs_scale_right = static_image(header, {.bitmap = 4480, .x = 199, .y = 64, .image_flags = 0x6});
constexpr StringSpec vs_digit_field(int32_t y, panel::StringCallback cb) { return text_field(178, y, 8, 9, 1, cb, kGreen); }
// The heights follow the compressed scale, so the digits close up as they rise: 1 stands at y 74,
// 2 at 65 and 6 at 51. The template argument and the height must be changed together.
constinit panel::ElementString vs_up1 = string(header, vs_digit_field(74, vs_digit<1, true>));
constinit panel::ElementString vs_up2 = string(header, vs_digit_field(65, vs_digit<2, true>));
constinit panel::ElementString vs_up3 = string(header, vs_digit_field(62, vs_digit<3, true>));
constinit panel::ElementString vs_up4 = string(header, vs_digit_field(58, vs_digit<4, true>));
constinit panel::ElementString vs_up5 = string(header, vs_digit_field(55, vs_digit<5, true>));
constinit panel::ElementString vs_up6 = string(header, vs_digit_field(51, vs_digit<6, true>));
// The descent digits run downwards, from y 112 for 1 to 143 for 6.
constinit panel::ElementString vs_down1 = string(header, vs_digit_field(112, vs_digit<1, false>));
constinit panel::ElementString vs_down2 = string(header, vs_digit_field(127, vs_digit<2, false>));
constinit panel::ElementString vs_down3 = string(header, vs_digit_field(132, vs_digit<3, false>));
constinit panel::ElementString vs_down4 = string(header, vs_digit_field(135, vs_digit<4, false>));
constinit panel::ElementString vs_down5 = string(header, vs_digit_field(139, vs_digit<5, false>));
constinit panel::ElementString vs_down6 = string(header, vs_digit_field(143, vs_digit<6, false>));

// Speed scale.
constinit panel::ElementMovingImage selected_speed_symbol = moving_image(header, speed_mark_image(4672, selected_speed_target));
constinit panel::ElementMovingImage managed_speed_symbol = moving_image(header, speed_mark_image(4384, managed_speed_target));
constinit panel::ElementMovingImage lowest_selectable = moving_image(header, speed_mark_image(4640, lowest_selectable_line));
constinit panel::ElementMovingImage protection = moving_image(header, speed_mark_image(4432, protection_strip));
constinit panel::ElementMovingImage max_speed = moving_image(header, speed_mark_image(4416, max_speed_strip));
// The limits are reversed against those of the marks: as the speed rises the tape slides down,
// whereas a mark for a higher speed sits further up.
constinit panel::ElementMovingImage speed_scale = moving_image(
    header, {.bitmap = 4320, .x = 9, .y = 45, .min_y = 600.0, .max_y = 0.0, .callback_y = speed_tape, .image_flags = kLit});
constinit panel::ElementMovingImage managed_mark = moving_image(header, speed_mark_image(4800, managed_speed_mark));
// The two trend arrows divide the speed window at 0: this one travels from -kSpeedHalf to 0 and
// starts at y 101, the other from 0 to kSpeedHalf and starts at y 45.
constinit panel::ElementMovingImage trend_decreasing = moving_image(
    header, {.bitmap = 4560, .x = 9, .y = 101, .min_y = -kSpeedHalf, .max_y = 0.0, .callback_y = trend_down, .image_flags = kLit});
constinit panel::ElementMovingImage trend_increasing = moving_image(
    header, {.bitmap = 4544, .x = 9, .y = 45, .min_y = 0.0, .max_y = kSpeedHalf, .callback_y = trend_up, .image_flags = kLit});

// Heading scale: the tape carries 0 at its left end, 2 px per degree.
constinit panel::ElementMovingImage heading_scale = moving_image(
    header, {.bitmap = 4336, .x = 46, .y = 171, .min_x = 0.0, .max_x = 360.0, .callback_x = heading_tape, .image_flags = kLit});
constinit panel::ElementMovingImage track_symbol = moving_image(header, heading_mark_image(4400, track_diamond));
constinit panel::ElementMovingImage course_symbol = moving_image(header, heading_mark_image(4592, course_mark));
constinit panel::ElementMovingImage heading_selected = moving_image(header, heading_mark_image(4688, heading_target_selected));
constinit panel::ElementMovingImage heading_managed = moving_image(header, heading_mark_image(4608, heading_target_managed));

// Altitude scale: the tape carries 42900 ft at its top end, the drum 99 at its top.
constinit panel::ElementMovingImage drum = moving_image(
    header, {.bitmap = 4304, .x = 175, .y = 90, .min_y = 99.0, .max_y = 0.0, .callback_y = altitude_drum, .image_flags = kLit});
// altitude_tape caps the top end only; below 0 the image simply stops at the end of its travel.
constinit panel::ElementMovingImage altitude_scale = moving_image(
    header, {.bitmap = 4288, .x = 150, .y = 45, .min_y = kAltitudeTapeTop, .max_y = 0.0, .callback_y = altitude_tape,
             .image_flags = kLit});
constinit panel::ElementMovingImage altitude_selected = moving_image(header, altitude_mark_image(4656, altitude_target_selected));
constinit panel::ElementMovingImage altitude_managed = moving_image(header, altitude_mark_image(4368, altitude_target_managed));
constinit panel::ElementMovingImage ground = moving_image(header, altitude_mark_image(4528, ground_line));
// The field ends at x 175, where the drum begins, so the hundreds and the drum read as one number.
constinit panel::ElementString hundreds = string(header, text_field(152, 94, 23, 11, 3, altitude_hundreds, kGreen));

// Attitude.
constinit panel::ElementSprite sphere = sprite(
    header, {.bitmap = 4352, .x = 47, .y = 45, .centre_x = 94, .centre_y = 100, .scale_y = 2.0, .scale_0 = 1.0,
             .callback_y = sphere_pitch, .callback_0 = sphere_bank, .image_flags = kLit});
constinit panel::ElementIcon protection_icon =
    icon(header, {.bitmap = 4624, .x = 42, .y = 77, .pictures = 1, .callback = protection_marks, .image_flags = kLit});
// Bold, unlike the other texts, which take the default weight of 400.
constinit panel::ElementString radio_altitude_text_field =
    string(header, text_field(80, 140, 28, 11, 4, radio_altitude_readout, kYellow, 700));
constinit panel::ElementSlider fd_roll = slider(
    header, {.bitmap = 4736, .x = 94, .y = 72, .scale_x = -1.0, .callback_x = fd_roll_bar, .image_flags = kLit});
constinit panel::ElementSlider fd_pitch = slider(
    header, {.bitmap = 4752, .x = 64, .y = 100, .scale_y = 1.0, .callback_y = fd_pitch_bar, .image_flags = kLit});
constinit panel::ElementIcon gs_scale_icon =
    icon(header, {.bitmap = 4816, .x = 146, .y = 48, .pictures = 1, .callback = gs_scale, .image_flags = kLit});
constinit panel::ElementIcon loc_scale_icon =
    icon(header, {.bitmap = 4832, .x = 52, .y = 162, .pictures = 1, .callback = loc_scale, .image_flags = kLit});
// A deviation of 0.5 moves this diamond 25 pixels up or down; the localizer's scale of 40 makes
// the same deviation 20 pixels sideways. Both use one bitmap.
constinit panel::ElementSlider gs_diamond_slider = slider(
    header, {.bitmap = 4848, .x = 145, .y = 100, .scale_y = 50.0, .callback_y = gs_diamond, .image_flags = kLit});
constinit panel::ElementSlider loc_diamond_slider = slider(
    header, {.bitmap = 4848, .x = 94, .y = 162, .scale_x = 40.0, .callback_x = loc_diamond, .image_flags = kLit});
// The scales turn raw axis input into pixels: an input of 10000 moves the symbol about 18 pixels
// in x and 16 in y, with the sign of y reversed.
constinit panel::ElementSlider sidestick_symbol = slider(
    header, {.bitmap = 4720, .x = 85, .y = 91, .scale_x = 0.001831, .scale_y = -0.001648, .callback_x = sidestick_roll,
             .callback_y = sidestick_pitch, .image_flags = kLit});
constinit panel::ElementIcon sidestick_frame_icon =
    icon(header, {.bitmap = 4704, .x = 64, .y = 72, .pictures = 1, .callback = sidestick_frame, .image_flags = kLit});
constinit panel::ElementNeedle bank = needle(
    header, {.bitmap = 4448, .x = 93, .y = 100, .pivot_x = 5, .pivot_y = 51, .callback = bank_pointer, .image_flags = kLit});
// Centred on (94, 100) like the sphere and listed last, so it is drawn over the attitude until
// splash_needle hides it.
constinit panel::ElementNeedle splash = needle(
    header, {.bitmap = 4784, .x = 94, .y = 100, .pivot_x = 70, .pivot_y = 70, .callback = splash_needle, .image_flags = 0x7});

// The order decides what covers what, and an element missing here is neither drawn nor evaluated,
// so the state its callback keeps or publishes would stop changing. The null pointer ends the
// list.
constinit ElementHeader* children[] = {
    &fixed_symbols.header,  &std_box_icon.header,      &qnh_text.header,         &baro_setting_text.header,
    &ils_distance_text_field.header, &ils_frequency_text_field.header, &ils_ident_text.header, &mach_text_field.header,
    &speed_target_text.header, &altitude_target_text.header,
    &fma_vertical.header,   &fma_vertical_armed.header, &fma_lateral.header,    &fma_lateral_armed.header,
    &fma_approach.header,   &fma_dh_label.header,      &fma_dh_value.header,     &fma_autopilot.header,
    &fma_directors.header,  &fma_autothrust.header,    &thrust_box_icon.header,  &fma_thrust_lever.header,
    &fma_thrust_mode.header,
    &vs_needle.header,      &vs_scale.header,          &vs_scale_right.header,
    &vs_up1.header,         &vs_up2.header,            &vs_up3.header,           &vs_up4.header,
    &vs_up5.header,         &vs_up6.header,            &vs_down1.header,         &vs_down2.header,
    &vs_down3.header,       &vs_down4.header,          &vs_down5.header,         &vs_down6.header,
    &selected_speed_symbol.header, &managed_speed_symbol.header, &lowest_selectable.header, &protection.header,
    &max_speed.header,      &speed_scale.header,       &managed_mark.header,     &trend_decreasing.header,
    &trend_increasing.header,
    &heading_scale.header,  &track_symbol.header,      &course_symbol.header,    &heading_selected.header,
    &heading_managed.header,
    &drum.header,           &altitude_scale.header,    &altitude_selected.header, &altitude_managed.header,
    &ground.header,         &hundreds.header,
    &sphere.header,         &protection_icon.header,   &radio_altitude_text_field.header, &fd_roll.header,
    &fd_pitch.header,       &gs_scale_icon.header,     &loc_scale_icon.header,   &gs_diamond_slider.header,
    &loc_diamond_slider.header, &sidestick_symbol.header, &sidestick_frame_icon.header, &bank.header,
    &splash.header,         nullptr,
};

constinit panel::ElementStatic background = static_image(header, {.bitmap = 4256, .image_flags = 0x5, .children = children});
constinit ElementHeader* root = &background.header;

// No click areas: the display has no controls of its own.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

// Defined last, once root and mouse exist; this is the object the elements above were given by
// reference.
constinit GaugeHeader header = gauge_header("PFD", root, 215, mouse, callback);

}  // namespace orva::pfd
