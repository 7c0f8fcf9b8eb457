// The thrust quadrant's lever rule and its reverse scale parameter.
#pragma once

#include <cstdint>

namespace orva::guidance {

// The reverse scale from the Throttle gauge's parameter text: a finite number at its start
// ("0.5"), else 1.0 (no text, no number, or one that is not finite).
double reverse_scale_from_parameters(const char* parameters);

// Where a lever is drawn (1 full forward, 0 idle, below 0 reverse): under armed autothrust the
// pilot's lever, the hardware axis in percent, stays where the pilot put it while the autothrust
// moves the simulator's throttle; otherwise the simulator's throttle, its reverse range scaled.
double lever_position(int32_t autothrottle_armed, int32_t thrust_lever_percent, double throttle, double reverse_scale);

}  // namespace orva::guidance
