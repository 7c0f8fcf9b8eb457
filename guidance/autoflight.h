// Autoflight supervision: autoland with flare and rollout, the retard callout, flight phases,
// the managed speed target and the managed speed and altitude outputs, and the A/P OFF and
// A/THR OFF messages. The FCU gauge (guidance/fcu.cpp) runs it on every call of its callback and
// of its two lamps.
#pragma once

#include <cstdint>

#include "guidance/autoflight_modes.h"
#include "guidance/fcu_inputs.h"
#include "module/actions.h"

namespace orva::guidance {

// What the supervision keeps from call to call besides the shared modes, process-wide.
struct AutoflightLatches {
    int32_t autoland_armed = 1;  // cleared when autoland drops out in flight, set on the ground
    int32_t flare_done = 0;
    double last_speed_sent = 0;
    double last_cruise_alt_sent = 0;  // NaN: send the cruise altitude again
    int32_t ap_off_armed = 0;
    int32_t athr_off_armed = 0;
};
AutoflightLatches& autoflight_latches();

inline constexpr double kFeetPerMetre = 3.2808;
inline constexpr double kKnotsPerSpeedUnit = 0.5926355;

// One supervision call after the sound table, the time and the update-service work: autoland,
// flare, rollout, the flight phase, the managed speed target and the managed outputs.
void autoflight_step(const FcuInputs& in, AutoflightModes& m, AutoflightLatches& l, Actions& out);

// Whether every condition for autoland engagement holds.
bool autoland_condition(const FcuInputs& in, const AutoflightModes& m, const AutoflightLatches& l);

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

}  // namespace orva::guidance
