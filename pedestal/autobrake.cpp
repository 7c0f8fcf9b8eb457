/*
 * Turns key presses and simulator readings into selector steps, memos and light states; the armed
 * flags in the caller's Autobrake decide whether a key arms or disarms. Level changes all go
 * through set_autobrake_level and are queued in AutobrakeOut, not sent here. The light functions
 * are more than reads: they can disarm a key and queue events, so the caller has to carry out
 * their output too.
 */
#include "pedestal/autobrake.h"

#include "module/numeric.h"
#include "module/sim_names.h"
#include "module/sounds.h"

namespace orva::pedestal {
namespace {

constexpr double kGearDownLocked = 16383.0;

int32_t& armed_flag(Autobrake& a, AutobrakeKey k) {
    switch (k) {
        case AutobrakeKey::lo: return a.armed_lo;
        case AutobrakeKey::med: return a.armed_med;
        case AutobrakeKey::max: break;
    }
    return a.armed_max;
}

void post(AutobrakeOut& out, const char* memo, bool timed) {
    out.memo = memo;
    out.memo_timed = timed;
}

void disarm(Autobrake& a, AutobrakeKey k, const GearSim& s, AutobrakeOut& out) {
    set_autobrake_level(a, s, kLevelOff, out);
    armed_flag(a, k) = 0;
    post(out, "AUTOBK OFF", true);
}

}  // namespace

void set_autobrake_level(Autobrake& a, const GearSim& s, int32_t level, AutobrakeOut& out) {
    // From level 3 to 1 this queues two decrements, from 0 to 5 five increments. s.level is a
    // snapshot, so a second call with the same s would count from the old level again.
    const int32_t from = clamp_int(s.level, kLevelRto, kLevelMax);
    for (int32_t i = from; i < level; ++i) out.actions.key(key::autobrake_inc);
    for (int32_t i = from; i > level; --i) out.actions.key(key::autobrake_dec);
    if (level == kLevelOff)
        a.airborne_armed = 0;
    else if (s.on_ground == 0)
        a.airborne_armed = 1;
}

void autobrake_key(Autobrake& a, AutobrakeKey k, const GearSim& s, AutobrakeOut& out) {
    if (armed_flag(a, k) != 0) {
        disarm(a, k, s, out);
    } else if (k == AutobrakeKey::max) {
        const bool ground = s.on_ground != 0;
        set_autobrake_level(a, s, ground ? kLevelRto : kLevelMax, out);
        post(out, ground ? "AUTOBK RTO" : "AUTOBK MAX", false);
        // Arming one key clears the other two flags, here and in the branch below, so at most one
        // ON light is lit.
        a.armed_lo = a.armed_med = 0;
        a.armed_max = 1;
    } else {
        const bool lo = k == AutobrakeKey::lo;
        set_autobrake_level(a, s, lo ? kLevelLow : kLevelMed, out);
        a.armed_lo = lo ? 1 : 0;
        a.armed_med = lo ? 0 : 1;
        a.armed_max = 0;
        post(out, lo ? "AUTOBK LOW" : "AUTOBK MED", false);
    }
    out.actions.sound(kSoundButtonPress);
}

void autobrake_after_liftoff(Autobrake& a, const GearSim& s, AutobrakeOut& out) {
    // Only while MAX is armed, and it is cleared first: the simulator may show the new level only
    // after the frame, and every later check would send another step (and arm MAX in the air).
    if (s.level != kLevelRto || s.on_ground != 0 || a.armed_max == 0) return;
    disarm(a, AutobrakeKey::max, s, out);
}

int32_t autobrake_on_light(Autobrake& a, AutobrakeKey k, const GearSim& s, AutobrakeOut& out) {
    if (k == AutobrakeKey::max) autobrake_after_liftoff(a, s, out);
    return armed_flag(a, k);
}

int32_t autobrake_decel_light(Autobrake& a, AutobrakeKey k, const GearSim& s, AutobrakeOut& out) {
    if (armed_flag(a, k) == 0) return 0;
    // Going through autobrake_key also queues the press sound and the OFF memo. The disarm clears
    // the flag tested above, so the next call returns 0 there and this happens once.
    if (s.ground_velocity_along < 3.0 && a.airborne_armed != 0) {
        autobrake_key(a, k, s, out);  // armed: this disarms it
    }
    return (s.wheel_brake > 4000.0 && s.ground_speed > 1.0) ? 1 : 0;
}

// Exact compares: 0.0 and 16383.0 count as at rest, while 8000 gives 1 here and 0 from
// gear_down_locked.
int32_t gear_in_transit(double position) { return (position != 0.0 && position != kGearDownLocked) ? 1 : 0; }
int32_t gear_down_locked(double position) { return position >= kGearDownLocked ? 1 : 0; }

}  // namespace orva::pedestal
