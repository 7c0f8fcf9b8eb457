/*
 * Fetches control axes, weight, pushback state and the traffic table through FSUIPC into the
 * shared state, in one open and close. Two messages are needed, because the slot size and count
 * from the first decide which table reads the second contains. If the link cannot be opened, or
 * the first message fails, the shared values stay as they were.
 */
#include "ecam/fsuipc_values.h"

#include <cmath>

#include "ecam/fsuipc.h"
#include "module/shared_state.h"

namespace orva {
namespace {

constexpr uint32_t kThrottleAxis = 0x332E;
constexpr uint32_t kElevatorAxis = 0x3328;
constexpr uint32_t kAileronAxis = 0x332A;
constexpr uint32_t kZeroFuelWeight = 0x3BFC;
constexpr uint32_t kPushbackState = 0x31F0;
constexpr uint32_t kTrafficSlotSize = 0xF000;
constexpr uint32_t kTrafficSlotCount = 0xF002;
constexpr uint32_t kTrafficTable = 0xF080;

bool finite_position(const TrafficRecord& t) {
    return std::isfinite(t.latitude) && std::isfinite(t.longitude) && std::isfinite(t.altitude_ft);
}

}  // namespace

void fsuipc_exchange_shared_values() {
    int32_t result = 0;
    if (fsuipc_open_shared(&result) == 0) {
        fsuipc_close();
        return;
    }
    // The fixed values in one message: FSUIPC answers a whole buffer at once.
    int16_t throttle = 0;
    // Kept in locals because they are limited or converted before being shared; the other reads go
    // straight to their shared destinations.
    uint16_t slot_size = 0, slot_count = 0;
    // The chain stops at the first read that cannot be queued, so a partial set is never sent.
    const bool fixed = fsuipc_read(kThrottleAxis, 2, &throttle, &result) &&
                       fsuipc_read(kElevatorAxis, 2, &state::fsuipc_writes::elevator_axis_input, &result) &&
                       fsuipc_read(kAileronAxis, 2, &state::fsuipc_writes::aileron_axis_input, &result) &&
                       fsuipc_read(kZeroFuelWeight, 4, &state::fsuipc_writes::zero_fuel_weight_raw, &result) &&
                       fsuipc_read(kPushbackState, 4, &state::fsuipc_writes::pushback_state, &result) &&
                       fsuipc_read(kTrafficSlotSize, 2, &slot_size, &result) &&
                       fsuipc_read(kTrafficSlotCount, 2, &slot_count, &result) && fsuipc_process(&result);
    if (fixed) {
        state::fsuipc_writes::traffic_slot_size = slot_size;
        // The local table holds 96 slots; FSUIPC may report more.
        state::fsuipc_writes::traffic_slot_count = slot_count < kTrafficCapacity ? slot_count : kTrafficCapacity;
        // A slot size of 0 would aim every read at the same offset, so the table is then skipped.
        const int count = state::traffic_slot_size != 0 ? state::traffic_slot_count : 0;
        bool queued = count > 0;
        for (int i = 0; i < count && queued; ++i)
            queued = fsuipc_read(kTrafficTable + static_cast<uint32_t>(i) * state::traffic_slot_size,
                                 sizeof(TrafficRecord), &state::fsuipc_writes::traffic_table[i], &result) != 0;
        // If one slot does not fit the buffer, none are requested and the table keeps its earlier
        // records.
        if (queued && fsuipc_process(&result) != 0) {
            // A slot whose position is not a number is no target the map can place.
            for (int i = 0; i < count; ++i)
                if (!finite_position(state::traffic_table[i])) state::fsuipc_writes::traffic_table[i].id = 0;
        }
    }
    fsuipc_close();
    // Depends on the first message alone, so a failed traffic read does not hold back the lever
    // position.
    if (fixed) state::fsuipc_writes::thrust_lever_percent = thrust_lever_percent_from_axis(throttle);
}

}  // namespace orva
