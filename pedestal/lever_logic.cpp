#include "pedestal/lever_logic.h"

#include <cmath>

#include "module/sim_names.h"
#include "module/sounds.h"

namespace orva::pedestal {
namespace {

constexpr int32_t kSpeedBrakeStep = 2700;
constexpr double kFlapHandleFull = 16384.0;
constexpr int32_t kFlapPositions = 6;  // 0, 1, 1+F, 2, 3, FULL

int32_t handle_value(int64_t v) { return static_cast<int32_t>(v < 0 ? 0 : (v > kSpeedBrakeFull ? kSpeedBrakeFull : v)); }

}  // namespace

void speed_brake_up(const SpeedBrakeSim& s, Actions& out) {
    const double h = s.handle;
    if (h <= 0.0 || s.armed != 0.0) {
        out.key(key::spoilers_arm);
    } else if (h == kSpeedBrakeHalf) {
        out.key(key::speed_brake_set, 0);
    } else {
        out.key(key::speed_brake_set, handle_value(int64_t{trunc_sat(h)} - kSpeedBrakeStep));
    }
    out.sound(kSoundFlapSet);
}

void speed_brake_down(const SpeedBrakeSim& s, Actions& out) {
    const double h = s.handle;
    if (s.armed == 1.0) {
        out.key(key::spoilers_disarm);
    } else if (h < kSpeedBrakeFull) {
        out.key(key::speed_brake_set, h == 0.0 ? kSpeedBrakeHalf : handle_value(int64_t{trunc_sat(h)} + kSpeedBrakeStep));
    } else {
        return;  // at FULL: nothing, not even the sound
    }
    out.sound(kSoundFlapSet);
}

double speed_brake_lever_drawn(const SpeedBrakeSim& s) {
    if (s.armed != 0.0) return kSpeedBrakeArmedDrawn;
    return std::isfinite(s.handle) ? s.handle : 0.0;
}

bool ground_spoilers_due(double on_ground, double armed, double ground_speed, int32_t takeoff_state) {
    return on_ground == 1.0 && armed == 1.0 && ground_speed > 30.86 && takeoff_state == 0;
}

double flap_lever_drawn(double handle, int32_t flap_position_count) {
    if (!std::isfinite(handle)) return 0.0;
    if (flap_position_count != kFlapPositions) return handle;
    // The positions as the simulator spaces them, k x 16384 / 5 in one division (3 x (16384 / 5) is
    // another number). Formed when the module is built: a division at run time would be rounded to
    // 24 bits on an FPU that a 3D layer left at single precision, and no handle would match.
    static constexpr double kPosition[kFlapPositions] = {0,
                                                         1 * kFlapHandleFull / (kFlapPositions - 1),
                                                         2 * kFlapHandleFull / (kFlapPositions - 1),
                                                         3 * kFlapHandleFull / (kFlapPositions - 1),
                                                         4 * kFlapHandleFull / (kFlapPositions - 1),
                                                         kFlapHandleFull};
    if (handle == kPosition[1] || handle == kPosition[2]) return 4096.0;  // 1 and 1+F share a detent
    if (handle == kPosition[3]) return 8192.0;
    if (handle == kPosition[4]) return 12288.0;
    return handle;
}

void flap_lever_up(double handle, Actions& out) {
    if (!(handle > 0.0)) return;
    out.key(key::flaps_up_step);
    out.sound(kSoundFlapSet);
}

void flap_lever_down(double handle, Actions& out) {
    if (!(handle < kFlapHandleFull)) return;
    out.key(key::flaps_down_step);
    out.sound(kSoundFlapSet);
}

int32_t rudder_trim_tenths(double radians) { return trunc_sat(radians / 6.28 * 3600.0); }

FixedText<8> rudder_trim_text(double radians) {
    const int32_t t = clamp_int(rudder_trim_tenths(radians), -999, 999);  // three digits in the window
    FixedText<8> text;
    if (t > 0)
        format_bounded(text.text, sizeof text.text, "R%03d", t);
    else if (t < 0)
        format_bounded(text.text, sizeof text.text, "L%03d", -t);
    else
        format_bounded(text.text, sizeof text.text, "CTRD");
    return text;
}

void rudder_trim_turn(RudderTrimKnob& k, int32_t direction, Actions& out) {
    k.image = direction < 0 ? 0 : 2;
    k.counter = 0;
    k.reset_active = 0;
    out.key(direction < 0 ? key::rudder_trim_left : key::rudder_trim_right);
    out.sound(kSoundClick);
}

void rudder_trim_reset_key(RudderTrimKnob& k, Actions& out) {
    k.reset_active = 1;
    k.reset_side = 0;
    out.sound(kSoundButtonPress);
}

int32_t rudder_trim_knob_image(RudderTrimKnob& k) {
    if (k.image != 1 && ++k.counter > 18) {
        k.image = 1;
        k.counter = 0;
    }
    return clamp_int(k.image, 0, 2);
}

void rudder_trim_reset_step(RudderTrimKnob& k, double radians, Actions& out) {
    if (k.reset_active == 0) return;
    const int32_t t = rudder_trim_tenths(radians);
    const int32_t side = t > 0 ? 1 : (t < 0 ? -1 : 0);
    // Centred, or a step carried the trim over the centre (steps wider than a tenth of a degree
    // would otherwise swing it from side to side for ever).
    if (side == 0 || (k.reset_side != 0 && side != k.reset_side)) {
        k.reset_active = 0;
        k.reset_side = 0;
        return;
    }
    k.reset_side = side;
    out.key(side < 0 ? key::rudder_trim_right : key::rudder_trim_left);
}

}  // namespace orva::pedestal
