// The primary flight display's rules as functions of values: the speed-scale marks with the
// flap placard and stall speeds, the trend arrows, the altitude and heading placement, the
// vertical speed digits, the start-up splash, the flight mode annunciator and every text the
// display shows. The gauge (pfd.cpp) reads the simulator once per update and calls these; they
// are tested without a host.
#pragma once

#include <cstdint>

#include "module/numeric.h"

namespace orva::pfd {

// ---- geometry of the scales (1.3 px per knot, 0.1 px per foot, 2 px per degree) --------------
inline constexpr double kSpeedHalf = 43.07;  // knots from the window centre to its edge
inline constexpr double kSpeedSpan = 86.14;
inline constexpr double kAltitudeHalf = 546.0;  // feet
inline constexpr double kAltitudeSpan = 1092.0;
inline constexpr double kHeadingHalf = 24.25;  // degrees
inline constexpr double kHeadingSpan = 48.5;
inline constexpr double kAltitudeTapeTop = 42900.0;
inline constexpr double kFeetPerMetre = 3.2808;

// Colours of the display, as Windows colour values.
inline constexpr uint32_t kGreen = 64 | (255 << 8) | (64 << 16);
inline constexpr uint32_t kCyan = 0 | (255 << 8) | (255 << 16);
inline constexpr uint32_t kMagenta = 255 | (0 << 8) | (255 << 16);
inline constexpr uint32_t kAmber = 255 | (135 << 8) | (50 << 16);
inline constexpr uint32_t kYellow = 255 | (255 << 8) | (0 << 16);
inline constexpr uint32_t kWhite = 255 | (255 << 8) | (255 << 16);

// ---- speed scale ------------------------------------------------------------------------------
// The speed the marks are placed against: the airspeed, or 30 kt below that (the tape stops there).
double reference_speed(double ias);
// A mark's value on the speed window: 43.07 at the centre (the reference), 0 and 86.14 at the
// edges; `clamp_speed_mark` keeps a strip's edge inside the window.
inline double speed_mark(double reference, double mark) { return kSpeedHalf - (reference - mark); }
double clamp_speed_mark(double value);
// Strictly inside the window: a mark exactly on its edge is out of view.
inline bool in_view(double value, double span) { return value > 0.0 && value < span; }
// The tape: the whole knots, 30 .. 600.
double speed_tape_value(double ias);
// The maximum speed with the flap placard of the highest configuration reached (177 .. 230 kt),
// the simulator's own below the first detent.
double max_speed_for_flaps(double sim_max_speed, double flap_position, const double (&detents)[6]);
// The stall speed of the configuration (109 .. 154 kt); the lowest selectable speed is 1.3 times it.
double stall_speed_for_flaps(double flap_position, const double (&detents)[6]);

// One speed trend arrow: a sample every 0.5 s of simulator time, the trend the change over it
// times 8 (10 s of acceleration in knots), shown beyond 2 kt.
struct TrendArrow {
    double speed = 0;
    double time = 0;
    double trend = 0;
    bool sampled = false;  // the first refresh only takes a sample
    bool shown = false;
};
double trend_arrow_step(TrendArrow& arrow, bool increasing, double ias, double now);

// ---- altitude, vertical speed, heading ------------------------------------------------------
inline double altitude_mark(double altitude, double mark) { return kAltitudeHalf - (altitude - mark); }
// The last two digits of the altitude (negative below sea level).
int32_t altitude_drum_value(double altitude);
// Feet per minute from the simulator's metres per second x 256.
inline double vertical_speed_fpm(double raw) { return raw / 256.0 * kFeetPerMetre * 60.0; }
// Whether the thousands digit `digit` (1..6) above (up) or below the pointer stands at this
// vertical speed: from 980 ft/min for "1", then every 1000.
bool vertical_speed_digit_shown(int32_t digit, bool up, double fpm);
// A direction on the heading window (24.25 at the centre, smaller to the right), taken the short
// way round across north.
double heading_mark(double heading, double direction);
// Track minus heading from the ground velocity along and across the aircraft, degrees right.
double drift_angle(double along, double across);

// ---- start-up splash --------------------------------------------------------------------------
struct Splash {
    double angle = 0;
    double end_time = 0;  // 0 = not yet still
    int32_t ready = 0;
};
// One refresh of the splash: its needle angle; sets `ready` 3 s after it came to rest.
double splash_step(Splash& splash, double now);

// ---- texts --------------------------------------------------------------------------------------
using Text = FixedText<16>;
Text mach_text(double mach_raw);                       // ".78": "%4.2f" without its first character
Text three_digits(double value, bool trailing_blank);  // "%03d", or "%03d " (cut by the field)
Text five_digits(double value, bool trailing_blank);   // "%05d", or "%05d "
Text hundreds_text(double altitude);                   // "%03d" of the altitude / 100
Text baro_text(int32_t baro_unit, double hpa, double inhg);  // " %4d" hPa or " %5.2f" inHg
Text ils_frequency_text(uint32_t nav1_bcd);            // "1%d%d.%d%d" from the low four digits
Text ils_distance_text(double nm);                     // "%04.1f NM", empty at 0 and below
Text radio_altitude_text(double feet);                 // "%04d"
// Radio altitude in feet from the simulator's metres, less the installed offset.
inline double radio_altitude_ft(double metres, double offset) { return metres * kFeetPerMetre - offset; }

// ---- flight mode annunciator --------------------------------------------------------------------
struct FmaInputs {
    int32_t engine1_running = 0, engine2_running = 0;
    int32_t thrust_lever_detent = 0;  // 0 reverse, 1 idle, 2 IDLE..CL, 3 CL, 4 FLX, 5 TOGA
    int32_t on_ground = 0;
    int32_t airspeed_hold = 0, mach_hold = 0;
    int32_t speed_managed = 0, altitude_managed = 0;
    int32_t altitude_hold = 0, glide_slope_hold = 0;
    int32_t heading_hold = 0, wing_leveler = 0, nav_hold = 0, gps_drives_nav = 0, localizer_hold = 0;
    int32_t ls_on = 0, nav1_signal = 0, localizer_received = 0, glide_slope_received = 0;
    double radio_altitude_ft = 0;
    double decision_height_m = 0;
    int32_t ap_master = 0, fd_on = 0, autothrottle = 0;
};

// One annunciation: its text, its colour (kept from before when `set_colour` is false) and
// whether it is hidden.
struct Annunciation {
    Text text;
    uint32_t colour = kWhite;
    bool set_colour = false;
    bool hidden = false;
};

enum class FmaField : uint8_t {
    thrust_mode,     // column 1, line 1
    thrust_lever,    // column 1, line 2
    vertical,        // column 2, line 1
    vertical_armed,  // column 2, line 2
    lateral,         // column 3, line 1
    lateral_armed,   // column 3, line 2
    approach,        // column 4, line 1
    dh_label,        // column 4, "DH"
    dh_value,        // column 4, the decision height
    autopilot,       // column 5, line 1
    flight_directors,
    autothrust,
};
Annunciation annunciation(FmaField field, const FmaInputs& in);

// The thrust mode change box: 5 s from a change of thrust lever detent with an engine running,
// never on the ground between IDLE and CL.
struct ThrustBox {
    double start = 0;  // 0 = off
    int32_t last_detent = 0;
};
// One refresh: whether the box shows.
bool thrust_box_step(ThrustBox& box, int32_t detent, bool engine_running, bool on_ground, double now);

// ---- the gauge's parameter text ---------------------------------------------------------------
// The radio altimeter offset in feet: one finite number at the start of the text, else 0.
double radio_altimeter_offset_from(const char* parameters);

}  // namespace orva::pfd
