// The values the cockpit takes from FSUIPC on every E/WD draw: the thrust lever axis, the
// side-stick axes, the zero fuel weight, the pushback state and the airborne traffic table
// (module/shared_state.h, "written by the FSUIPC client").
#pragma once

#include <cstdint>

namespace orva {

// One exchange: open, the fixed values in one message, the traffic slots in a second, close.
// Without FSUIPC, or when a message fails, every value keeps what it had.
void fsuipc_exchange_shared_values();

// Throttle axis (-16384..16383) to lever percent, (raw + 16193) x 100 / 32385 truncated toward 0.
constexpr int16_t thrust_lever_percent_from_axis(int16_t raw) {
    return static_cast<int16_t>((int32_t{raw} + 16193) * 100 / 32385);
}

}  // namespace orva
