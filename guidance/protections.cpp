#include "guidance/protections.h"

#include "ecam/ecam_lists.h"
#include "module/sim_names.h"

namespace orva::guidance {
namespace {

constexpr double kAlphaFloorSpeed = 125.0;
constexpr double kFullFlaps = 16384.0;
constexpr double kBurstInterval = 1.5;  // seconds between bursts of thrust steps
constexpr int kStepsPerBurst = 4;
constexpr double kSmokeSpeed = 150.0;

// More than `limit` degrees of bank either way; exactly 180 counts as neither.
bool banked_beyond(double bank_360, double limit) {
    return (bank_360 > limit && bank_360 < 180.0) || (bank_360 > 180.0 && bank_360 < 360.0 - limit);
}

}  // namespace

void protections_step(const ProtectionInputs& in, ProtectionState& st, Actions& out) {
    // 1. The burst timer: a reloaded flight that put time back restarts it.
    double& burst = st.alpha_floor_thrust_time;
    if (burst != 0) {
        if (!(burst <= in.now)) burst = in.now;
        if (in.now - burst >= kBurstInterval) burst = 0;
    }

    // 2. Alpha floor: slow in the landing configuration, in flight.
    const bool airborne = in.on_ground == 0;
    if (in.airspeed < kAlphaFloorSpeed && in.flap_position == kFullFlaps && airborne) {
        if (st.alpha_floor_active == 0) {
            out.sound(kSoundCavalryCharge);
            out.memo_add("ALPHA FLOOR", kMemoLevelWarning);
            st.alpha_floor_active = 1;
        }
        out.key(key::throttle_full);
        if (burst == 0) {
            for (int i = 0; i < kStepsPerBurst; ++i) out.key(key::throttle_increase);
            burst = in.now;
        }
    } else if (st.alpha_floor_active == 1) {
        out.memo_remove("ALPHA FLOOR", kMemoLevelWarning);
        st.alpha_floor_active = 0;
    }

    // 3. Bank angle protection: rolls back past 33 degrees unless the pilot holds the stick.
    const double bank = in.bank_360;
    if (banked_beyond(bank, 33.0)) {
        if (st.bank_alert_active == 0) {
            out.sound(kSoundCavalryCharge);
            out.memo_add("BANK ANGLE", kMemoLevelWarning);
            st.bank_alert_active = 1;
        }
        if (in.aileron_axis_input == 0) out.key(bank < 180.0 ? key::aileron_left : key::aileron_right);
    } else if (st.bank_alert_active == 1) {
        out.memo_remove("BANK ANGLE", kMemoLevelWarning);
        st.bank_alert_active = 0;
        if (in.aileron_axis_input == 0) out.key(key::aileron_centre);
    }

    // 4. Past 67 degrees the ailerons are centred on every update.
    if (banked_beyond(bank, 67.0)) out.key(key::aileron_centre);

    // 5. Thrust while the stall warning sounds, in flight only: on the ground it would run the
    // engines up against the brakes.
    if (in.stall_warning != 0 && airborne) out.key(key::throttle_full);
}

void smoke_rule(int32_t smoke_on, double airspeed, double flap_position, double smoke_flaps, Actions& out) {
    if (flap_position >= smoke_flaps && airspeed > kSmokeSpeed) {
        if (smoke_on == 0) out.key(key::smoke_on);
    } else if (smoke_on != 0) {
        out.key(key::smoke_off);
    }
}

}  // namespace orva::guidance
