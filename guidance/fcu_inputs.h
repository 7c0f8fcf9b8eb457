// What the FCU gauge and its autoflight supervision take from the simulator and from other gauges,
// read in one place (guidance/fcu.cpp) and handed to every decision.
#pragma once

#include <cstdint>

namespace orva::guidance {

struct FcuInputs {
    double time = 0;               // var::simulation_time, seconds
    double vor1_course = 0;        // var::vor1_course
    int32_t on_ground = 0;         // var::on_ground
    double altitude = 0;           // var::indicated_altitude, feet
    double heading = 0;            // var::heading
    int32_t ap_master = 0;         // var::ap_master
    int32_t wing_leveler = 0;      // var::ap_wing_leveler
    int32_t nav_hold = 0;          // var::ap_nav_hold
    int32_t heading_hold = 0;      // var::ap_heading_hold
    double selected_heading = 0;   // var::ap_heading
    int32_t altitude_hold = 0;     // var::ap_altitude_hold
    double ap_altitude = 0;        // var::ap_altitude, feet
    int32_t glide_slope_hold = 0;  // var::ap_glide_slope_hold
    int32_t approach_hold = 0;     // var::ap_localizer_hold
    int32_t airspeed_hold = 0;     // var::ap_airspeed_hold
    double ap_airspeed = 0;        // var::ap_airspeed, knots
    int32_t mach_hold = 0;         // var::ap_mach_hold
    double ap_mach = 0;            // var::ap_mach
    double ap_vertical_speed = 0;  // var::ap_vertical_speed, feet per minute
    int32_t autothrottle = 0;      // var::autothrottle_armed
    int32_t gps_drives_nav = 0;    // var::gps_drives_nav
    double autobrake = 0;          // var::autobrake, above 1 = a level is armed
    double radio_height_m = 0;     // var::radio_height, metres
    double decision_height = 0;    // var::decision_height, in the unit of the radio height
    int32_t nav1_signal = 0;       // var::nav1_signal
    int32_t glide_slope_received = 0;  // var::glide_slope_received
    int32_t localizer_received = 0;    // var::localizer_received
    double longitudinal_speed = 0;     // var::ground_velocity_along, x 0.5926355 = knots
    double flap_position = 0;          // var::flaps_position, 0..16384
    double v_mach_080 = 0;             // indicated airspeed for Mach 0.80 now, knots
    // Shared state of other gauges.
    int32_t cruise_alt_status = 0;  // state::cruise_alt_status (MCDU)
    int32_t cruise_alt_value = 0;   // state::cruise_alt_value (MCDU), feet
    double vmax_speed = 0;          // state::vmax_speed (PFD)
    double flap_detents[6] = {0, 0, 0, 0, 0, 0};  // state::flap_detent_thresholds (E/WD)
    int32_t thrust_lever_percent = 0;             // state::thrust_lever_percent (FSUIPC)
    int32_t landing_checklist_active = 0;         // state::landing_checklist_active (warning engine)
};

}  // namespace orva::guidance
