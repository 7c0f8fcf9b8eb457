// Engine/warning display, upper half: the readouts with their colours, the thrust limit mode and
// value, the flap detent table and the flap pictures. Values in, texts and decisions out; the
// element callbacks (ecam/ewd_display.cpp) read the simulator and carry them out.
#pragma once

#include <cstdint>

#include "ecam/ecam_readout.h"
#include "module/actions.h"
#include "module/gauge.h"
#include "module/numeric.h"

namespace orva::ecam {

// Degrees Celsius from the simulator's Rankine.
double egt_celsius(double rankine);
// Kilograms per hour from pounds per hour.
double fuel_flow_kg_per_hour(double pounds_per_hour);
// Fuel on board in kilograms from the three tank quantities in US gallons (truncated).
int32_t fuel_on_board_kg(double right_gallons, double left_gallons, double centre_gallons);

// N1 and N2: "%03d", amber above 100 % or with the engine stopped ("XXX"). At most 3 characters.
Readout engine_speed_readout(double percent, bool running);
// EGT in degrees Celsius: "%03d" green, "XXX" amber when stopped. At most 3 characters.
Readout egt_readout(double celsius, bool running);
// Fuel flow in kg/h: "%04d" green, " XX " amber when stopped. At most 4 characters.
Readout fuel_flow_readout(double kg_per_hour, bool running);
// Fuel on board: "%5d", red below 1000 kg, amber below 3000 kg. At most 5 characters.
Readout fuel_on_board_readout(int32_t kg);
// The thrust limit beside the mode: "%03d%%" blue while an engine runs, " XX " amber otherwise.
Readout thrust_limit_readout(int32_t limit_percent, bool any_running);

// Fuel used: kg/h over the time since the engine's previous update, only when time went forward
// since an update that had a time (the first update after load has none). The sum is kept in whole
// milligrams: a double that takes a small step each frame drifts by a kilogram in a flight on an FPU
// left at single precision, which rounds every addition to 24 bits.
struct FuelUsedClock {
    double last_time = 0;
    bool has_time = false;
    int64_t milligrams = 0;
};
void integrate_fuel_used(double kg_per_hour, bool running, double now, FuelUsedClock& clock, double& fuel_used);

// ---- thrust limit mode ------------------------------------------------------------------------
struct ThrustLimitInputs {
    bool any_running = false;
    bool autothrust = false;     // 123
    int32_t lever_percent = 0;   // thrust_lever_percent
    bool autoland = false;       // autoland_active
    bool reverser_out = false;   // a reverser deployed in this refresh: the levers are in reverse
    double now = 0;
};
struct ThrustLimitState {
    int32_t detent = 0;               // thrust_lever_detent
    int32_t limit_percent = 92;       // thrust_limit_percent
    int32_t idle_disconnect_done = 0; // the autothrust was disconnected by pulling the levers to idle
    double flash_time = 0;            // the IDLE flash
    int32_t flash_count = 0;
};
struct ThrustLimitMode {
    bool write = true;  // false: the text stays as it was
    Readout readout;
};
// TOGA / FLX / CL / IDLE (flashing for its first 2 s) by lever percent with the autothrust off;
// "CL " in light blue with it on; the idle disconnect (A/THR off, clicker, throttle idle) once
// when the levers come back to idle with the autothrust engaged outside autoland.
ThrustLimitMode thrust_limit_mode(const ThrustLimitInputs& in, ThrustLimitState& st, Actions& out);

// ---- flaps ------------------------------------------------------------------------------------
struct FlapDetents {
    int32_t count = 0;           // flap_position_count
    double thresholds[6] = {};   // flap_detent_thresholds
};
// From the parameter text "0-10-15-20-40" (angles of each flap setting, up to 50): read up to the
// first part that is not a finite number; fewer than two values or a last value not above 0
// give the six settings 0..5.
FlapDetents flap_detents_from_parameters(const char* parameters);

// Surface picture 0..5: the highest detent whose threshold (1..5) the position reaches.
int32_t flap_surface_picture(double position, const double (&thresholds)[6]);
// Handle picture: exactly one of the five step values (16384 x k / 5) gives k, anything else 0.
int32_t flap_handle_picture(double handle);

}  // namespace orva::ecam
