/*
 * Steps both master lights by one refresh per call, with memory the caller keeps and sounds left
 * in `out` for the caller to perform. Time is counted in calls, so flash and hold lengths follow
 * the refresh rate. The parameter parser shares no state with the lights.
 */
#include "ecam/warnings_logic.h"

#include <cstdlib>

#include "module/numeric.h"

namespace orva::ecam {

int32_t master_warning_refresh(bool active, bool traffic_alert, int32_t& acknowledged, MasterWarningLight& light,
                               Actions& out) {
    if (!active) {
        acknowledged = 0;
        light.flash = 0;
        return 0;
    }
    if (acknowledged != 0) {
        // Steady and silent; the alert comes back if the warning outlasts the hold.
        light.flash = 0;
        // The refresh that finds 1080 drops the flag but still returns lit; the next one sounds
        // the alert, as flash is 0.
        if (light.acknowledged >= kAcknowledgedRefreshes) {
            light.acknowledged = 0;
            acknowledged = 0;
        } else {
            ++light.acknowledged;
        }
        return 1;
    }
    // Drops a count left by a warning that ended while held.
    light.acknowledged = 0;
    // The alert starts as the light comes on.
    const int32_t picture = light.flash <= kFlashLitUpTo ? 1 : 0;
    if (light.flash == 0) out.sound(traffic_alert ? kSoundTraffic : kSoundCavalryCharge);
    // 17 wraps to 0, so the next refresh lights and sounds again.
    light.flash = light.flash + 1 >= kFlashCycle ? 0 : light.flash + 1;
    return picture;
}

int32_t master_caution_refresh(bool active, MasterCautionLight& light, Actions& out) {
    if (!active) {
        light.beeped = false;
        return 0;
    }
    // Re-armed only by an inactive refresh.
    if (!light.beeped) {
        out.sound(kSoundBeep3);
        light.beeped = true;
    }
    return 1;
}

double stall_threshold_from_parameters(const char* parameters) {
    if (parameters == nullptr) return kDefaultStallThreshold;
    // The simulator's text: read from a bounded copy.
    char text[64];
    copy_bounded(text, sizeof text, parameters, sizeof text - 1);
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // No digits, NaN or infinity (infinity minus itself is NaN) give the default; text after a
    // number is ignored.
    if (end == text || !(v == v && v - v == 0.0)) return kDefaultStallThreshold;
    return v;
}

}  // namespace orva::ecam
