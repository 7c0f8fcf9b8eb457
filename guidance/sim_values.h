// Simulator variables read by the guidance gauges, whatever width the host serves them in.
#pragma once

#include "module/panel_interface.h"

namespace orva::guidance {

// The token's value in the host's units: a double token as it is, an integer token (flags,
// selectors, counters in the low word) widened to a double.
double sim_value(panel::Token token);

inline int32_t sim_flag(panel::Token token) { return sim_value(token) != 0.0 ? 1 : 0; }

}  // namespace orva::guidance
