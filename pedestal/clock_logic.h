// The cockpit clock with its own chronometer, and the glareshield CHRONO pushbutton of the
// navigation display's chronometer. The two chronometers share nothing.
#pragma once

#include <cstdint>

#include "module/actions.h"
#include "module/numeric.h"

namespace orva::pedestal {

enum ChronoState : int32_t { kChronoReset = 0, kChronoRunning = 1, kChronoStopped = 2 };

// The clock's chronometer (not stored; reset at start).
struct ClockChrono {
    int32_t state = kChronoReset;
    double start = 0;    // whole seconds of simulator time
    double elapsed = 0;  // seconds
};

// CHR: reset, running, stopped, reset.
void clock_chr_key(ClockChrono& c, double now, Actions& out);
// The seconds hand: whole elapsed seconds, modulo 60.
int32_t clock_seconds_hand(ClockChrono& c, double now);

// Mode 0: "09:05" from the local hours and minutes; mode 1: the second value, "%5.2f".
FixedText<8> clock_window_text(int32_t mode, double hours, double minutes, double second_value);
void clock_setting_key(int32_t mode, bool right, Actions& out);
void clock_mode_key(int32_t& mode, Actions& out);

// CHRONO: reset, running (from now), stopped, reset; the mode is stored at every press.
void chrono_key(int32_t& mode, double& start_time, double now, Actions& out);

}  // namespace orva::pedestal
