// Flight control unit decisions: window texts, knob push/pull, knob turns and the four managed
// mode routines. Each takes values and returns what to change and what to send, so the rules
// can be checked without a host; guidance/fcu.cpp reads the simulator and carries them out.
#pragma once

#include <cstdint>

#include "module/actions.h"
#include "module/numeric.h"
#include "module/sim_names.h"

namespace orva::guidance {

// The simulator values the flight control unit reads, taken once per handler call.
struct FcuSim {
    double vor1_course = 0;       // 45
    int32_t on_ground = 0;        // 60
    double altitude = 0;          // 74, feet
    double heading = 0;           // 81
    int32_t ap_master = 0;        // 103
    int32_t wing_leveler = 0;     // 104
    int32_t nav_hold = 0;         // 105
    int32_t heading_hold = 0;     // 106
    double selected_heading = 0;  // 107
    int32_t altitude_hold = 0;    // 108
    double ap_altitude = 0;       // 109, feet
    int32_t glide_slope_hold = 0; // 111
    int32_t approach_hold = 0;    // 112
    int32_t airspeed_hold = 0;    // 115
    double ap_airspeed = 0;       // 116, knots
    int32_t mach_hold = 0;        // 117
    double ap_mach = 0;           // 118
    double ap_vertical_speed = 0; // 120, feet per minute
    int32_t autothrottle = 0;     // 123
    int32_t gps_drives_nav = 0;   // 848
};

// Reads the simulator values above.
FcuSim read_fcu_sim();

// The module-side modes of the flight control unit (shared state, see module/shared_state.h).
struct FcuModes {
    int32_t speed_managed = 0;
    int32_t altitude_managed = 0;
    int32_t heading_managed = 0;
    int32_t ap2_engaged = 0;
    int32_t hdg_trk_mode = 0;  // 0 HDG-V/S, 1 TRK-FPA
    int32_t spd_mach_mode = 0;  // 0 knots, 1 Mach
    int32_t alt_increment_mode = 0;  // 0 100 ft, 1 1000 ft
};

// What a click sees besides the simulator: values owned by the supervision and the MCDU.
struct FcuContext {
    FcuSim sim;
    int32_t flight_phase = 0;
    double managed_speed_target = 0;
    int32_t cruise_alt_status = 0;
    int32_t cruise_alt_value = 0;
};

// The modes as the shared state holds them, and back.
FcuModes shared_fcu_modes();
void store_fcu_modes(const FcuModes& m);
// The simulator and the shared values a click decides on.
FcuContext read_fcu_context();

// ---- windows ---------------------------------------------------------------------------------
using WindowText = FixedText<8>;

// At most 3 characters: "---" managed, "%03d" knots, or the Mach number without its leading 0.
WindowText speed_window_text(int32_t speed_managed, int32_t spd_mach_mode, double knots, double mach);
// At most 3 characters: "---" when the heading is managed in HDG-V/S mode, else "%03d".
WindowText heading_window_text(int32_t hdg_trk_mode, int32_t heading_managed, double selected_heading,
                               double vor1_course);
// At most 5 characters: "-----" managed, else "%05d".
WindowText altitude_window_text(int32_t altitude_managed, double ap_altitude);
// At most 5 characters, sign always shown.
WindowText vertical_speed_window_text(double feet_per_minute);

// The altitude managed dot: 1 lit, 0 dark. Blinks 9 calls lit, 9 dark while the aircraft is
// between 100 and 800 ft from the autopilot altitude; `counter` carries the blink phase.
int32_t altitude_dot_value(int32_t altitude_hold, int32_t altitude_managed, double ap_altitude, double altitude,
                           int32_t& counter);

// The heading managed dot and the speed managed dot.
int32_t heading_dot_value(int32_t hdg_trk_mode, int32_t heading_managed, int32_t heading_hold, int32_t nav_hold);
int32_t speed_dot_value(int32_t speed_managed, int32_t spd_mach_mode, int32_t airspeed_hold, int32_t mach_hold);

// ---- knobs -----------------------------------------------------------------------------------
// A left click pushes a knob; middle or right pulls it. In HDG-V/S mode the heading knob only
// asks that the left bit is set and the right bit clear.
bool knob_click_is_push(uint32_t mouse_flags, bool heading_knob_in_hdg_mode);

// Steps a knob picture counter by +1 or -1, wrapping in 0..pictures-1.
int16_t step_knob_frame(int16_t frame, int32_t direction, int32_t pictures);

// Knob turns; direction +1 up, -1 down. The frame steps whatever the mode.
void speed_knob_turn(const FcuModes& m, int32_t direction, int16_t& frame, Actions& out);
void heading_knob_turn(const FcuModes& m, int32_t direction, int16_t& frame, Actions& out);
void altitude_knob_turn(const FcuModes& m, const FcuSim& s, int32_t direction, int16_t& frame, Actions& out);
void vertical_speed_knob_turn(int32_t direction, int16_t& frame, Actions& out);

// Knob push/pull by mouse flags.
void speed_knob_click(FcuModes& m, const FcuContext& c, uint32_t mouse_flags, Actions& out);
void heading_knob_click(FcuModes& m, const FcuContext& c, uint32_t mouse_flags, Actions& out);
void altitude_knob_click(FcuModes& m, const FcuContext& c, uint32_t mouse_flags, Actions& out);

// Pushbuttons and selectors.
void ap1_click(const FcuSim& s, Actions& out);
void ap2_click(FcuModes& m, Actions& out);
void athr_click(const FcuSim& s, Actions& out);
void hdg_trk_click(FcuModes& m, Actions& out);
void spd_mach_click(FcuModes& m, Actions& out);
void alt_increment_select(FcuModes& m, int32_t mode, Actions& out);

// ---- managed modes ---------------------------------------------------------------------------
void engage_managed_speed(FcuModes& m, const FcuSim& s, double managed_speed_target, Actions& out);
void disengage_managed_speed(FcuModes& m, const FcuSim& s, Actions& out);
void engage_managed_altitude(FcuModes& m, const FcuSim& s, Actions& out);
// Back to the cruise altitude when there is one; never sends an altitude of 0 ft for a cruise
// altitude that was never entered.
void disengage_managed_altitude(FcuModes& m, const FcuSim& s, int32_t cruise_alt_status, int32_t cruise_alt_value,
                                Actions& out);

}  // namespace orva::guidance
