// Flight envelope protections of the Alpha-Floor gauge: alpha floor, bank angle protection, the
// thrust command while the stall warning sounds, and the smoke system from flaps and speed.
// Values in, actions out; guidance/alpha_floor.cpp reads the simulator and carries them out.
#pragma once

#include <cstdint>

#include "module/actions.h"

namespace orva::guidance {

struct ProtectionInputs {
    double now = 0;              // 604, seconds
    int32_t on_ground = 0;       // 60
    double airspeed = 0;         // 61, knots
    int32_t stall_warning = 0;   // 67
    double bank_360 = 0;         // 79, 0..360, 0 wings level
    double flap_position = 0;    // 329, 16384 = full
    int32_t aileron_axis_input = 0;  // the pilot's roll axis, 0 centred
};

struct ProtectionState {
    int32_t alpha_floor_active = 0;
    int32_t bank_alert_active = 0;
    double alpha_floor_thrust_time = 0;  // simulator time of the last thrust burst, 0 none
};

// One update of the protections (the caller runs them only while the ELAC is engaged).
void protections_step(const ProtectionInputs& in, ProtectionState& st, Actions& out);

// Smoke on at or beyond the flap detent `smoke_flaps` above 150 kt, off otherwise; sent only when
// the smoke system is not already so.
void smoke_rule(int32_t smoke_on, double airspeed, double flap_position, double smoke_flaps, Actions& out);

}  // namespace orva::guidance
