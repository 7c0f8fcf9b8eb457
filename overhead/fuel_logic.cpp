#include "overhead/fuel_logic.h"

#include "module/sim_names.h"

namespace orva::overhead {
namespace {

constexpr double kLowLevelGallons = 226.8;

// The selector code the pump states give; switching one wing off takes the centre pumps off,
// both wings off leaves the centre feeding.
int32_t selector_for(FuelPumps& p) {
    if (p.left == 0 && p.right != 0) {
        p.centre = 0;
        return kFeedRight;
    }
    if (p.left != 0 && p.right == 0) {
        p.centre = 0;
        return kFeedLeft;
    }
    if (p.left != 0 && p.right != 0) return p.centre != 0 ? kFeedAll : kFeedLeftRight;
    p.centre = 1;
    return kFeedCentre;
}

}  // namespace

void pump_pushbutton(FuelTank tank, FuelPumps& pumps, Actions& out) {
    int32_t& state = tank == FuelTank::left ? pumps.left : tank == FuelTank::centre ? pumps.centre : pumps.right;
    state = state != 0 ? 0 : 1;
    out.key(key::fuel_selector_set, selector_for(pumps));
    out.sound(kSoundButtonPress);
}

void crossfeed_pushbutton(int32_t selector, int32_t crossfeed_open, Actions& out) {
    if (crossfeed_open == 0) {
        if (selector == kFeedLeft) {
            out.key(key::crossfeed_left_feeds);
            out.key(key::fuel_selector_set, kFeedCrossLeft);
        } else if (selector == kFeedRight) {
            out.key(key::crossfeed_right_feeds);
            out.key(key::fuel_selector_set, kFeedCrossRight);
        }
    } else {
        out.key(key::crossfeed_toggle);
        // Back to the side that fed, also from the codes this pushbutton opened with.
        if (selector == kFeedLeft || selector == kFeedCrossLeft)
            out.key(key::fuel_selector_set, kFeedLeft);
        else if (selector == kFeedRight || selector == kFeedCrossRight)
            out.key(key::fuel_selector_set, kFeedRight);
    }
    out.sound(kSoundButtonPress);
}

bool tank_feeds(FuelTank tank, int32_t selector) {
    switch (tank) {
        case FuelTank::left:
            return selector == kFeedAll || selector == kFeedLeftRight || selector == kFeedLeft || selector == kFeedCrossLeft;
        case FuelTank::right:
            return selector == kFeedAll || selector == kFeedLeftRight || selector == kFeedRight || selector == kFeedCrossRight;
        case FuelTank::centre: return selector == kFeedAll || selector == kFeedCentre;
    }
    return false;
}

int32_t pump_picture(FuelTank tank, int32_t selector, double tank_gallons) {
    // NaN counts as not low: no quantity known is no low level warning.
    return (tank_feeds(tank, selector) ? 0 : 1) + (tank_gallons < kLowLevelGallons ? 2 : 0);
}

}  // namespace orva::overhead
