/*
 * Turns selector clicks, master switch presses and the start sequence into keys and sounds on the
 * caller's action list, keeping no state beyond the EngineStartPanel passed in. mode_selector_up
 * arms the sequence, and repeated start_sequence_step calls carry it through both engines back to
 * idle.
 */
#include "overhead/engine_start_logic.h"

#include "module/sim_names.h"

namespace orva::overhead {
namespace {

// An engine has lit once it turns above the starter's own speed, or runs at power already.
constexpr double kLitN2 = 21.0;
constexpr double kRunningN1 = 60.0;

}  // namespace

void mode_selector_down(EngineStartPanel& p, Actions& out) {
    if (p.selector <= kModeCrank) return;
    --p.selector;
    out.sound(kSoundClick);
}

void mode_selector_up(EngineStartPanel& p, Actions& out) {
    if (p.selector < kModeIgnStart) {
        ++p.selector;
        out.sound(kSoundClick);
    }
    // This stands outside the block above so that a click at the upper stop, though silent, can
    // still start an idle sequence again.
    if (p.selector == kModeIgnStart && p.sequence == kSequenceIdle) p.sequence = kSequenceEngine1;
}

void master_switch_press(int engine, double master, Actions& out) {
    const bool on = master > 0;
    if (engine == 0)
        out.key(on ? key::engine1_master_off : key::engine1_master_on);
    else
        out.key(on ? key::engine2_master_off : key::engine2_master_on);
    out.sound(kSoundClick);
}

void start_sequence_step(const EngineStartSim& s, EngineStartPanel& p, Actions& out) {
    if (p.sequence == kSequenceEngine1) {
        if (s.n1[0] >= kRunningN1 || s.n2[0] > kLitN2) {
            p.sequence = kSequenceEngine2;
            out.key(key::engine_start_next);
        } else {
            out.key(key::engine1_starter);
        }
    }
    // Not an else: once engine 1 has lit, this part runs in the same call, so engine_start_next
    // can be followed at once by engine2_starter.
    if (p.sequence == kSequenceEngine2) {
        if (s.n1[1] >= kRunningN1) {
            p.sequence = kSequenceIdle;
            p.selector = kModeNorm;
            out.sound(kSoundChime);
        } else if (s.n2[1] > kLitN2) {
            p.sequence = kSequenceIdle;
            p.selector = kModeNorm;
        } else {
            out.key(key::engine2_starter);
        }
    }
}

int32_t master_switch_picture(double master) { return master > 0 ? 1 : 0; }

}  // namespace orva::overhead
