// Speed brake, flap lever and rudder trim decisions. All three drive the simulator through key
// events and draw the simulator's state.
#pragma once

#include <cstdint>

#include "module/actions.h"
#include "module/numeric.h"

namespace orva::pedestal {

// ---- speed brake --------------------------------------------------------------------------------
inline constexpr int32_t kSpeedBrakeHalf = 8283;    // the 1/2 detent
inline constexpr int32_t kSpeedBrakeFull = 16383;
inline constexpr double kSpeedBrakeArmedDrawn = -3900.156;  // 10 pixels above RET

struct SpeedBrakeSim {
    double handle = 0;  // 0 retracted .. 16383
    double armed = 0;   // exactly 1 when armed
};

// Upper area: towards RET, then ARMED. Lower area: towards FULL (an armed lever disarms first).
void speed_brake_up(const SpeedBrakeSim& s, Actions& out);
void speed_brake_down(const SpeedBrakeSim& s, Actions& out);
double speed_brake_lever_drawn(const SpeedBrakeSim& s);

// Ground spoilers at touchdown: on the ground, armed, faster than 30.86 m/s and not in the
// take-off roll.
bool ground_spoilers_due(double on_ground, double armed, double ground_speed, int32_t takeoff_state);

// ---- flaps --------------------------------------------------------------------------------------
// The flap lever drawn at its detent: 1 and 1+F share the first, with six flap positions only.
double flap_lever_drawn(double handle, int32_t flap_position_count);
// Upper area one step up (less flap), lower area one step down; nothing against the stops.
void flap_lever_up(double handle, Actions& out);
void flap_lever_down(double handle, Actions& out);

// ---- rudder trim --------------------------------------------------------------------------------
// Tenths of a degree, truncated.
int32_t rudder_trim_tenths(double radians);
// "R015", "L003", "CTRD".
FixedText<8> rudder_trim_text(double radians);

struct RudderTrimKnob {
    int32_t image = 1;  // 0 turned left, 1 centre, 2 turned right
    int32_t counter = 0;
    int32_t reset_active = 0;
    int32_t reset_side = 0;  // the side the reset started on: +1 right, -1 left, 0 not yet
};

void rudder_trim_turn(RudderTrimKnob& k, int32_t direction, Actions& out);
void rudder_trim_reset_key(RudderTrimKnob& k, Actions& out);
// The knob springs back to the centre 18 evaluations after a turn.
int32_t rudder_trim_knob_image(RudderTrimKnob& k);
// One update of an active reset: one step towards the centre, until the window shows CTRD or the
// trim has crossed the centre.
void rudder_trim_reset_step(RudderTrimKnob& k, double radians, Actions& out);

}  // namespace orva::pedestal
