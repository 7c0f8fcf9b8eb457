// What the primary flight display keeps between refreshes, one copy for every PFD instance (a
// second PFD on another panel shares it and so shows no splash). The shared values it writes
// (vmax_speed, radio_altimeter_offset, drift_angle) are in module/shared_state.h.
#pragma once

#include <cstdint>

#include "pfd/pfd_logic.h"

namespace orva::pfd {

struct PfdState {
    Splash splash;  // splash.ready gates the attitude sphere and the bank pointer
    int32_t last_detent_heard = 0;  // for the notch sound
    int32_t speed_target_in_view = 0;
    int32_t altitude_target_in_view = 0;
    TrendArrow trend_up;
    TrendArrow trend_down;
    ThrustBox thrust_box;
};

// The process-wide state (tests put it back to its load values with `pfd_state() = {}`).
PfdState& pfd_state();

}  // namespace orva::pfd
