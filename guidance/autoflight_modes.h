// The modes of the flight control unit and what its autoflight supervision keeps: one record, held
// once in the shared state (module/shared_state.h), where other gauges read its fields by name and
// the FCU's decisions change it in place.
#pragma once

#include <cstdint>

namespace orva {

struct AutoflightModes {
    int32_t speed_managed = 0;
    int32_t altitude_managed = 0;
    int32_t heading_managed = 0;     // setting
    int32_t ap2_engaged = 0;         // the AP2 pushbutton latch
    int32_t hdg_trk_mode = 0;        // setting; 0 HDG-V/S, 1 TRK-FPA
    int32_t spd_mach_mode = 0;       // setting; 0 knots, 1 Mach
    int32_t alt_increment_mode = 0;  // setting; 0 100 ft, 1 1000 ft
    int32_t flight_phase = 0;        // setting; 0 ground, 1 climb, 2 cruise, 3 descent
    double managed_speed_target = 0.0;  // knots
    int32_t autoland_active = 0;
};

}  // namespace orva
