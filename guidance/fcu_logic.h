// Flight control unit decisions: window texts, knob push/pull, knob turns and the four managed
// mode routines. Each takes the inputs and the modes, changes the modes and lists what to send,
// so the rules can be checked without a host; guidance/fcu.cpp reads the simulator, hands the
// shared modes in and carries the list out.
#pragma once

#include <cstdint>

#include "guidance/autoflight_modes.h"
#include "guidance/fcu_inputs.h"
#include "module/actions.h"
#include "module/numeric.h"
#include "module/sim_names.h"

namespace orva::guidance {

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
void speed_knob_turn(const AutoflightModes& m, int32_t direction, int16_t& frame, Actions& out);
void heading_knob_turn(const AutoflightModes& m, int32_t direction, int16_t& frame, Actions& out);
void altitude_knob_turn(const AutoflightModes& m, const FcuInputs& in, int32_t direction, int16_t& frame,
                        Actions& out);
void vertical_speed_knob_turn(int32_t direction, int16_t& frame, Actions& out);

// Knob push/pull by mouse flags.
void speed_knob_click(AutoflightModes& m, const FcuInputs& in, uint32_t mouse_flags, Actions& out);
void heading_knob_click(AutoflightModes& m, const FcuInputs& in, uint32_t mouse_flags, Actions& out);
void altitude_knob_click(AutoflightModes& m, const FcuInputs& in, uint32_t mouse_flags, Actions& out);

// Pushbuttons and selectors.
void ap1_click(const FcuInputs& in, Actions& out);
void ap2_click(AutoflightModes& m, Actions& out);
void athr_click(const FcuInputs& in, Actions& out);
void hdg_trk_click(AutoflightModes& m, Actions& out);
void spd_mach_click(AutoflightModes& m, Actions& out);
void alt_increment_select(AutoflightModes& m, int32_t mode, Actions& out);

// ---- managed modes ---------------------------------------------------------------------------
// Managed speed takes the supervision's target (m.managed_speed_target).
void engage_managed_speed(AutoflightModes& m, const FcuInputs& in, Actions& out);
void disengage_managed_speed(AutoflightModes& m, const FcuInputs& in, Actions& out);
void engage_managed_altitude(AutoflightModes& m, const FcuInputs& in, Actions& out);
// Back to the cruise altitude when there is one; never sends an altitude of 0 ft for a cruise
// altitude that was never entered.
void disengage_managed_altitude(AutoflightModes& m, const FcuInputs& in, Actions& out);

}  // namespace orva::guidance
