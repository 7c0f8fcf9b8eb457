// The E/WD's memo list and side memo slots, posted into by many gauges.
#pragma once

#include <cstdint>

namespace orva {

enum MemoLevel : int32_t { kMemoLevelMemo = 0, kMemoLevelAdvisory = 1, kMemoLevelCaution = 2, kMemoLevelWarning = 3 };

struct EcamMemoEntry {
    char text[18];  // up to 17 characters
    int32_t level;  // 0..3
    int32_t in_use;
};

inline constexpr int kEcamMemoCapacity = 10;

struct EcamMemoList {
    EcamMemoEntry entries[kEcamMemoCapacity];
};

inline constexpr int kSideMemoSlots = 5;
inline constexpr int kSideMemoTimedSlots = 3;

struct EwdMessageSlots {
    char text[kSideMemoSlots][11];  // up to 10 characters
    double clear_at_request[kSideMemoTimedSlots];  // simulator time of the auto-clear request, 0 = none
};

}  // namespace orva
