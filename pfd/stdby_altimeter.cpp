// Stdby Altimeter: the standby altimeter with its own barometric setting, 69 x 69 pixels, 69 mm.
// Reads:  var::altitude_m, indicated_altitude, altimeter_hpa, altimeter_inhg
// Sends:  sounds button_press, click
// Writes: settings StdbyAltiSettingHg, StdbyAltiSettingHpa, StdbyAltiSettingDelta, StdbyAltiMode
#include <cmath>

#include "module/gauge.h"
#include "module/settings.h"
#include "module/sim.h"
#include "module/sounds.h"
#include "pfd/stdby_altimeter.h"

namespace orva::stdby_altimeter {

// The one state behind the callbacks below, built on the first call.
StdbyAltimeterState& altimeter_state() {
    static StdbyAltimeterState s;
    return s;
}

namespace {

constexpr double kFeetPerMetre = 3.2808;
constexpr double kHpaPerInhg = 33.864;
// Counted in calls of altitude_window(), not in seconds.
constexpr int32_t kStartUpRefreshes = 109;

// The unit is not among these; unit_click() stores it under its own key.
void write_real_settings(const StdbyAltimeterState& s) {
    write_setting_real("StdbyAltiSettingHg", s.inhg);
    write_setting_real("StdbyAltiSettingHpa", s.hpa);
    write_setting_real("StdbyAltiSettingDelta", s.offset_ft);
}

// Synchronised with the main altimeter: its setting, and the offset that makes the standby read
// the main indicated altitude.
void reset(StdbyAltimeterState& s) {
    s.hpa = finite_or_zero(sim::value(var::altimeter_hpa));
    s.inhg = finite_or_zero(sim::value(var::altimeter_inhg));
    // Uses the same factor as shown_altitude(), so the two cancel. Indicated 5300 ft at 1500 m
    // (4921.2 ft) gives an offset of 378.8, and the standby then reads 5300.
    s.offset_ft =
        finite_or_zero(sim::value(var::indicated_altitude)) - finite_or_zero(sim::value(var::altitude_m)) * kFeetPerMetre;
    play_sound(kSoundButtonPress);
    write_real_settings(s);
}

// A stored setting outside the knob's range gives the main altimeter's.
double stored_setting(const char* key, panel::Token main, double lo, double hi) {
    // The main value is also the default for a missing key. It is not checked against the range
    // itself.
    const double main_value = finite_or_zero(sim::value(main));
    const double v = read_setting_real(key, main_value);
    return v >= lo && v <= hi ? v : main_value;
}

// End of the start-up display: the stored settings, unless the stored offset is out of reason
// (above 10000 ft, or a text that is no number): then a RESET.
void end_of_start_up(StdbyAltimeterState& s) {
    const char* delta_key = "StdbyAltiSettingDelta";
    // The default that is not a number tells a missing offset from a stored 0. setting_present()
    // then separates a missing key, which goes on with offset 0, from an unreadable text, which
    // resets.
    const double stored_offset = read_setting_real(delta_key, std::nan(""));
    const bool unreadable = setting_present(delta_key) && !std::isfinite(stored_offset);
    if (unreadable || stored_offset > 10000.0) {
        reset(s);
    } else {
        s.inhg = stored_setting("StdbyAltiSettingHg", var::altimeter_inhg, 28.0, 32.0);
        s.hpa = stored_setting("StdbyAltiSettingHpa", var::altimeter_hpa, 948.0, 1084.0);
        s.offset_ft = std::isfinite(stored_offset) ? stored_offset : 0.0;
        // Anything but 1 becomes 0; unit_click() relies on the unit being 0 or 1 when it computes
        // `1 - s.unit`.
        s.unit = read_setting_int("StdbyAltiMode", 0) == 1 ? 1 : 0;
    }
    s.settings_loaded = 1;
}

// The barometric setting does not enter here. It acts only through `offset_ft`, so code that
// changes the setting by hand must change the offset with it.
double shown_altitude() {
    return finite_or_zero(sim::value(var::altitude_m)) * kFeetPerMetre + altimeter_state().offset_ft;
}

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

double ORVA_STDCALL unit_icon(panel::ElementIcon*) { return altimeter_state().unit; }

// 1000 ft per turn of the needle.
double ORVA_STDCALL altitude_needle(panel::ElementNeedle*) {
    // fmod keeps the sign, so readings below zero need a full turn added: -200 becomes 800, while
    // 12345 gives 345.
    const double in_turn = std::fmod(shown_altitude(), 1000.0);
    return in_turn < 0.0 ? in_turn + 1000.0 : in_turn;
}

double ORVA_STDCALL altitude_window(panel::ElementString* e) {
    StdbyAltimeterState& s = altimeter_state();
    // This callback also drives the start-up: 109 calls show RESET, and the next one loads the
    // settings.
    if (s.start_up_count < kStartUpRefreshes) {
        ++s.start_up_count;
        set_text(e, "RESET", 6);
        return 88888;
    }
    // Must come before shown_altitude(), which needs the loaded offset. The flag it sets also
    // releases the knob and the unit key.
    if (s.settings_loaded == 0) end_of_start_up(s);
    const double shown = shown_altitude();
    char t[16];
    format_bounded(t, sizeof t, "%05d", trunc_reading(shown));
    set_text(e, t, sizeof t);
    return shown;
}

double ORVA_STDCALL setting_window(panel::ElementString* e) {
    const StdbyAltimeterState& s = altimeter_state();
    // Inches are shown without a decimal point: 29.92 becomes "2992".
    const double v = s.unit == 1 ? s.inhg * 100.0 : s.hpa;
    char t[16];
    // The comparison is also false for a value that is not a number, so that prints as 0.
    format_bounded(t, sizeof t, "%4.0f", std::fabs(v) < 99999.0 ? v : 0.0);
    set_text(e, t, sizeof t);
    return v;
}

// The knob and the unit key act once the start-up display is over: before, the settings would
// be written from the instrument's initial zeros and loaded back.
int32_t knob(int32_t direction) {
    StdbyAltimeterState& s = altimeter_state();
    if (s.settings_loaded == 0) return 1;
    // At the end of the range nothing moves, yet the sound still plays and the settings are still
    // written.
    turn_knob(s, direction);
    play_sound(kSoundButtonPress);
    write_real_settings(s);
    return 1;
}
int32_t ORVA_STDCALL decrease(panel::MouseEvent*, uint32_t) { return knob(-1); }
int32_t ORVA_STDCALL increase(panel::MouseEvent*, uint32_t) { return knob(1); }

int32_t ORVA_STDCALL unit_click(panel::MouseEvent*, uint32_t) {
    StdbyAltimeterState& s = altimeter_state();
    if (s.settings_loaded == 0) return 1;
    s.unit = 1 - s.unit;
    // The knob changes only the active unit's value, so the other one may be stale and is worked
    // out here from the unit just left: 1013 hPa gives 29.914 inHg. The offset stays, so the
    // altitude does not jump.
    if (s.unit == 1)
        s.inhg = s.hpa / kHpaPerInhg;
    else
        s.hpa = s.inhg * kHpaPerInhg;
    play_sound(kSoundClick);
    write_setting_int("StdbyAltiMode", s.unit);
    return 1;
}

// Needs no check for the start-up display, since it takes its values from the main altimeter and
// not from the initial zeros.
int32_t ORVA_STDCALL reset_click(panel::MouseEvent*, uint32_t) {
    reset(altimeter_state());
    return 1;
}

}  // namespace

// Setting and offset move in one step, or not at all at a limit, so that the altitude follows the
// knob. A direction of 0 changes nothing.
void turn_knob(StdbyAltimeterState& s, int32_t direction) {
    if (s.unit == 1) {
        if (direction > 0 && s.inhg < 32.0) {
            s.inhg += 0.01;
            s.offset_ft += 9.22;
        } else if (direction < 0 && s.inhg > 28.0) {
            s.inhg -= 0.01;
            s.offset_ft -= 9.22;
        }
    } else {
        // Three steps up from 1013 give 1016 hPa and raise the altitude shown by 88.5 ft.
        if (direction > 0 && s.hpa < 1084.0) {
            s.hpa += 1.0;
            s.offset_ft += 29.5;
        } else if (direction < 0 && s.hpa > 948.0) {
            s.hpa -= 1.0;
            s.offset_ft -= 29.5;
        }
    }
}

// Declared ahead because the elements refer to the header, while the header's own definition
// refers back to them through `root`.
extern GaugeHeader header;

constexpr uint32_t kWindowText = rgb(210, 210, 210);

// The needle aims up at 0 and down at 500 ft, up again at 1000.
constinit panel::Nonlinearity altitude_table[] = {nl(34, 7, 0), nl(34, 62, 500), nl(34, 7, 1000)};

constinit panel::ElementStatic dial = static_image(header, {.bitmap = 8272, .x = 6, .y = 6});
// The two pictures match the 0 or 1 that unit_icon() returns.
constinit panel::ElementIcon unit = icon(header, {.bitmap = 8288, .x = 51, .y = 53, .pictures = 2, .callback = unit_icon});
// altitude_needle() stays within 0 to 1000, the span of the table.
constinit panel::ElementNeedle altitude = needle(header, {.bitmap = 8224, .x = 34, .y = 34, .pivot_x = 2, .pivot_y = 2,
                                                          .table = altitude_table, .callback = altitude_needle});
// Five characters hold both "RESET" and the "%05d" altitude.
constinit panel::ElementString altitude_text = string(
    header, {.x = 12, .y = 24, .width = 40, .height = 10, .length = 5, .callback = altitude_window, .font = "Quartz",
             .fg = kWindowText});
constinit panel::ElementString setting_text = string(
    header, {.x = 25, .y = 49, .width = 18, .height = 8, .length = 4, .callback = setting_window, .font = "Quartz",
             .fg = kWindowText});
// The null pointer ends the list, so new elements go before it.
constinit ElementHeader* children[] = {&dial.header, &unit.header, &altitude.header, &altitude_text.header,
                                       &setting_text.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 8256, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;

// The two knob areas meet at x = 10 without overlapping. They repeat, so each repeat takes one
// step and writes the settings again.
constinit panel::MouseRect mouse[] = {
    mouse_parent(43783),
    mouse_handler({4, 53, 6, 11}, Cursor::down, panel::kMouseLeftRepeat, decrease),
    mouse_handler({10, 53, 6, 11}, Cursor::up, panel::kMouseLeftRepeat, increase),
    mouse_handler({51, 53, 18, 16}, Cursor::hand, panel::kMouseLeftSingle, unit_click),
    mouse_handler({0, 0, 18, 18}, Cursor::hand, panel::kMouseLeftSingle, reset_click),
    mouse_end(),
    mouse_terminator(),
};

// Stands last because it needs `root` and `mouse` defined above.
constinit GaugeHeader header = gauge_header("Stdby Altimeter", root, 69, mouse, callback);

}  // namespace orva::stdby_altimeter
