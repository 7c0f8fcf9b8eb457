// The standby altimeter's own state: its barometric setting in both units, the offset it adds
// to the true altitude, the unit shown, and the start-up display before the settings load.
#pragma once

#include <cstdint>

namespace orva::stdby_altimeter {

struct StdbyAltimeterState {
    double hpa = 0;        // 948 .. 1084, steps of 1
    double inhg = 0;       // 28 .. 32, steps of 0.01
    double offset_ft = 0;  // added to the true altitude
    int32_t unit = 0;      // 0 hPa, 1 inHg
    int32_t start_up_count = 0;   // refreshes of the altitude window since load, up to 109
    int32_t settings_loaded = 0;  // set once the start-up display has ended
};

// The process-wide state (tests put it back to its load values with `altimeter_state() = {}`).
StdbyAltimeterState& altimeter_state();

// One step of the setting knob in the unit shown, within its range; each step moves the offset
// by the height of one step of pressure (9.22 ft per 0.01 inHg, 29.5 ft per hPa).
void turn_knob(StdbyAltimeterState& s, int32_t direction);

}  // namespace orva::stdby_altimeter
