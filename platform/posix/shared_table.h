// The process-wide table of the posix port's windows, registered messages and key state. The host
// creates it and publishes its address in ORVA_POSIX_SHARED as "<pid>:<address in hex>"; every
// binary's copy of the port finds it there (see platform/platform.h).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace orva::platform::posix {

inline constexpr uint32_t kSharedMagic = 0x4F525641;  // "ORVA"
inline constexpr int kMaxWindows = 16;
inline constexpr int kMaxMessages = 64;
inline constexpr int kNameLength = 64;

struct SharedWindow {
    int32_t live;
    char class_name[kNameLength];
    WindowProc proc;
    void* context;
};

struct SharedTable {
    uint32_t magic;
    uint32_t size;  // sizeof(SharedTable) of the creator: copies built differently do not mix
    SharedWindow windows[kMaxWindows];
    char messages[kMaxMessages][kNameLength];
    uint8_t keys[256];
    int32_t keyboard_unavailable;
    int32_t keyboard_lost;
    int32_t failing_acquires;
};

// The published table of this process, or null; with create set, the host's side makes and
// publishes it on first use.
SharedTable* shared_table(bool create);

}  // namespace orva::platform::posix
