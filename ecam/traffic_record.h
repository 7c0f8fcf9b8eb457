// One slot of FSUIPC's airborne traffic table (40 bytes; the first 16 are used).
#pragma once

#include <cstdint>

namespace orva {

struct TrafficRecord {
    int32_t id;  // 0 = empty slot
    float latitude;
    float longitude;
    float altitude_ft;
    uint8_t unused[24];
};
static_assert(sizeof(TrafficRecord) == 40);

inline constexpr int kTrafficCapacity = 96;

}  // namespace orva
