/*
 * Decides what the clock's keys do and what its hand and window show. Time and simulator values
 * come in as arguments; key events, sounds and settings go out through Actions for the caller to
 * carry out. The CHR key and the seconds hand work on one ClockChrono, so the hand's evaluation
 * also updates the elapsed time. The glareshield chronometer shares only the state cycle.
 */
#include "pedestal/clock_logic.h"

#include <cmath>

#include "module/sim.h"
#include "module/sim_names.h"
#include "module/sounds.h"

namespace orva::pedestal {
namespace {

// Clamping first brings a stray state back into the cycle: 7 counts as 2 and gives 0.
int32_t next_state(int32_t state) { return (clamp_int(state, 0, 2) + 1) % 3; }

double elapsed_since(double& start, double now) {
    if (!std::isfinite(now)) return 0.0;
    sim::keep_not_after(start, now);  // a reloaded flight put time back
    return now - start;
}

}  // namespace

void clock_chr_key(ClockChrono& c, double now, Actions& out) {
    // Must run before the state moves on, while it still says running.
    if (c.state == kChronoRunning) c.elapsed = elapsed_since(c.start, now);  // the hand stops where it is
    c.state = next_state(c.state);
    // Whole seconds: started at 100.7, the hand reaches 1 at 101.0, not 101.7.
    if (c.state == kChronoRunning) c.start = std::isfinite(now) ? trunc_sat(now) : 0.0;
    if (c.state == kChronoReset) c.elapsed = 0;
    out.sound(kSoundButtonPress);
}

int32_t clock_seconds_hand(ClockChrono& c, double now) {
    if (c.state == kChronoRunning)
        c.elapsed = elapsed_since(c.start, now);
    else if (c.state == kChronoReset)
        c.elapsed = 0;
    return trunc_sat(c.elapsed) % 60;
}

FixedText<8> clock_window_text(int32_t mode, double hours, double minutes, double second_value) {
    char full[64];
    if (mode == 0)
        format_bounded(full, sizeof full, "%02d:%02d", trunc_sat(hours), trunc_sat(minutes));
    else
        format_bounded(full, sizeof full, "%5.2f", std::isfinite(second_value) ? second_value : 0.0);
    FixedText<8> t;
    // Size 6 is five characters and the terminator.
    format_bounded(t.text, 6, "%s", full);  // the window's five characters
    return t;
}

void clock_setting_key(int32_t mode, bool right, Actions& out) {
    if (mode == 0)
        out.key(right ? key::clock_right_key : key::clock_left_key);
    else
        out.key(right ? key::clock_right_key_second_mode : key::clock_left_key_second_mode);
    out.sound(kSoundButtonPress);
}

void clock_mode_key(int32_t& mode, Actions& out) {
    mode = mode != 0 ? 0 : 1;
    out.sound(kSoundClick);
}

void chrono_key(int32_t& mode, double& start_time, double now, Actions& out) {
    mode = next_state(mode);
    // Unlike the clock's, this start keeps its fraction.
    if (mode == kChronoRunning) start_time = std::isfinite(now) ? now : 0.0;
    out.sound(kSoundButtonPress);
    out.setting("ChronoMode", mode);
}

}  // namespace orva::pedestal
