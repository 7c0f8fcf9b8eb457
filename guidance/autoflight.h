// Autoflight supervision: autoland with flare and rollout, the retard callout, flight phases,
// the managed speed target and the managed speed and altitude outputs, and the A/P OFF and
// A/THR OFF messages. Runs in the FCU gauge callback on every call.
#pragma once

#include <cstdint>

#include "module/actions.h"

namespace orva::guidance {

// Everything one supervision call reads, taken at the start of the call.
struct AutoflightInputs {
    int32_t ap_master = 0;          // 103
    int32_t glide_slope_hold = 0;   // 111
    int32_t approach_hold = 0;      // 112
    double autobrake = 0;           // 743, above 1 = a level is armed
    int32_t autothrottle = 0;       // 123
    double radio_height_m = 0;      // 614, metres
    double decision_height = 0;     // 615, same unit as 614
    int32_t nav1_signal = 0;        // 858
    int32_t glide_slope_received = 0;  // 852
    int32_t localizer_received = 0;    // 851
    int32_t on_ground = 0;          // 60
    double longitudinal_speed = 0;  // 551, x 0.5926355 = knots
    double altitude = 0;            // 74, feet
    double ap_altitude = 0;         // 109, feet
    int32_t altitude_hold = 0;      // 108
    double flap_position = 0;       // 329, 0..16384
    double v_mach_080 = 0;          // indicated airspeed for Mach 0.80 now, knots
    // Shared state of other gauges.
    int32_t cruise_alt_status = 0;
    int32_t cruise_alt_value = 0;
    double vmax_speed = 0;
    double flap_detents[6] = {0, 0, 0, 0, 0, 0};
    int32_t thrust_lever_percent = 0;
    int32_t landing_checklist_active = 0;
};

// What the supervision keeps from call to call.
struct AutoflightState {
    int32_t flight_phase = 0;  // 0 ground, 1 climb, 2 cruise, 3 descent
    double managed_speed_target = 0;
    int32_t autoland_active = 0;
    int32_t speed_managed = 0;
    int32_t altitude_managed = 0;
    int32_t ap2_engaged = 0;
    int32_t autoland_armed = 1;  // cleared when autoland drops out in flight, set on the ground
    int32_t flare_done = 0;
    double last_speed_sent = 0;
    double last_cruise_alt_sent = 0;
};

inline constexpr double kFeetPerMetre = 3.2808;
inline constexpr double kKnotsPerSpeedUnit = 0.5926355;

// Steps 4 to 12 of one supervision call (the caller has done the sound table, the time and the
// update-service work).
void autoflight_step(const AutoflightInputs& in, AutoflightState& st, Actions& out);

// Whether every condition for autoland engagement holds.
bool autoland_condition(const AutoflightInputs& in, const AutoflightState& st);

// The next flight phase; `chime` is set on the climb-to-cruise and cruise-to-descent changes.
int32_t next_flight_phase(int32_t phase, int32_t on_ground, int32_t cruise_alt_status, int32_t cruise_alt_value,
                          double altitude, double ap_altitude, bool& chime);

// Managed speed target by phase and altitude, capped to 0.95 x vmax above vmax, then the flap
// speeds (not capped). An unknown phase keeps `previous`; the result is always finite.
double managed_speed_for(int32_t phase, double altitude, double v_mach_080, double previous, double vmax_speed,
                         double flap_position, const double (&flap_detents)[6]);

// Disconnect messages run by the AP1 and A/THR lamps.
enum class SideMemo : uint8_t { keep, clear, post };
struct LampDecision {
    SideMemo memo = SideMemo::keep;
    bool disengage_managed = false;  // run disengage_managed_altitude (AP1) / _speed (A/THR) first
};
LampDecision ap1_lamp_decision(int32_t ap_master, int32_t on_ground, int32_t autoland_active,
                               int32_t altitude_managed, int32_t& ap_off_armed);
LampDecision athr_lamp_decision(int32_t autothrottle, int32_t speed_managed, int32_t& athr_off_armed);

// The supervision's own latches, process-wide (tests reset them between cases).
struct AutoflightLatches {
    int32_t autoland_armed = 1;
    int32_t flare_done = 0;
    double last_speed_sent = 0;
    double last_cruise_alt_sent = 0;
    int32_t ap_off_armed = 0;
    int32_t athr_off_armed = 0;
};
AutoflightLatches& autoflight_latches();

// Steps 4 to 12 against the simulator and the shared state: the FCU gauge callback's work on
// every call, after the sound table, the time and the update-service steps.
void autoflight_service();
// The A/P OFF and A/THR OFF logic of the two lamps; each returns the lamp's picture.
int32_t ap1_lamp_service();
int32_t athr_lamp_service();
// Engaging managed altitude anew sends the cruise altitude again on the next call.
void forget_last_cruise_altitude();

}  // namespace orva::guidance
