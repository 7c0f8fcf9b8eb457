// The master warning and master caution lights: flashing, acknowledgement and their aural alerts,
// one element refresh at a time; and the stall warning threshold of the Warnings gauge's
// parameter text.
#pragma once

#include <cstdint>

#include "module/actions.h"

namespace orva::ecam {

inline constexpr int32_t kFlashCycle = 18;          // refreshes: 9 lit, 9 dark, the alert again
inline constexpr int32_t kFlashLitUpTo = 8;
inline constexpr int32_t kAcknowledgedRefreshes = 1080;  // EMER CANC holds the alert this long
inline constexpr double kDefaultStallThreshold = 25000.0;

struct MasterWarningLight {
    int32_t flash = 0;         // 0..17
    int32_t acknowledged = 0;  // refreshes since EMER CANC
};

// One refresh of the master warning light: its picture (1 lit). `acknowledged` is the shared
// EMER CANC flag, cleared here when the warning ends or has been held long enough.
int32_t master_warning_refresh(bool active, bool traffic_alert, int32_t& acknowledged, MasterWarningLight& light,
                               Actions& out);

struct MasterCautionLight {
    bool beeped = false;  // since the caution came
};

// One refresh of the master caution light: lit while active, one beep when it comes.
int32_t master_caution_refresh(bool active, MasterCautionLight& light, Actions& out);

// The Warnings gauge's parameter text as the STALL WARNING threshold: a finite number, else 25000.
double stall_threshold_from_parameters(const char* parameters);

}  // namespace orva::ecam
