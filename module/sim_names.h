// One name for every simulator variable the gauges read and every key event they send. The
// module, the host's model, the scenarios, the trace and the tests all say `var::indicated_airspeed`
// and `key::ap_approach_hold`; the numbers live here and nowhere else.
//
// To name a new one, add one line to the list below, in number order (a check at compile time
// refuses a list out of order or a number twice). The host serves a variable in its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "module/panel_interface.h"

namespace orva {

// How a variable comes: a double (real, flag as 0 / non-zero), a 32-bit integer in the low word
// (integer codes, BCD frequencies and codes), or a pointer to a zero-terminated text.
enum class VarKind : uint8_t { real, flag, integer, bcd, text };

// X(name, token, kind, unit and meaning)
#define ORVA_SIM_VARIABLES(X)                                                                              \
    X(ground_altitude, 2, real, "ground elevation, metres x 256")                                           \
    X(local_hour, 3, real, "local clock hour")                                                              \
    X(local_minute, 4, real, "local clock minute")                                                          \
    X(utc_hour, 6, real, "UTC hour")                                                                        \
    X(utc_minute, 7, real, "UTC minute")                                                                    \
    X(panel_lights, 10, flag, "panel lights on")                                                            \
    X(strobe_lights, 11, flag, "strobe lights on")                                                          \
    X(probe_heat, 13, flag, "probe (pitot) heat on")                                                        \
    X(landing_lights, 14, flag, "landing lights on")                                                        \
    X(smoke_system, 15, flag, "smoke system on")                                                            \
    X(adf_frequency, 16, bcd, "ADF frequency, BCD hundreds/tens/units")                                     \
    X(adf_frequency_ext, 18, bcd, "ADF frequency extension, BCD: thousands (third group), tenths (lowest)") \
    X(adf_ident, 19, text, "ADF station identifier")                                                        \
    X(com1_active, 23, bcd, "COM1 active frequency, BCD (1XY.ZW)")                                          \
    X(nav1_active, 24, bcd, "NAV1 active frequency, BCD (1XY.ZW)")                                          \
    X(nav2_active, 27, bcd, "NAV2 active frequency, BCD")                                                   \
    X(nav1_dme, 31, real, "NAV1 DME distance, NM")                                                          \
    X(nav2_dme, 35, real, "NAV2 DME distance, NM")                                                          \
    X(transponder_code, 38, bcd, "transponder code, BCD of four octal digits")                              \
    X(adf_relative_bearing, 39, real, "ADF relative bearing, degrees")                                      \
    X(vor1_course, 45, real, "VOR1 course (OBS), degrees")                                                  \
    X(nav1_ident, 47, text, "NAV1 station identifier")                                                      \
    X(nav2_ident, 56, text, "NAV2 station identifier")                                                      \
    X(vor2_relative_bearing, 59, real, "VOR2 relative bearing, degrees")                                    \
    X(on_ground, 60, flag, "on ground (1 on the ground)")                                                   \
    X(indicated_airspeed, 61, real, "indicated airspeed, knots")                                            \
    X(maximum_speed, 63, real, "maximum speed, knots x 128")                                                \
    X(mach, 64, real, "Mach x 20480")                                                                       \
    X(vertical_speed, 65, real, "vertical speed, metres per second x 256")                                  \
    X(stall_warning, 67, flag, "stall warning")                                                             \
    X(overspeed_warning, 68, flag, "overspeed warning")                                                     \
    X(latitude, 71, real, "latitude, 40007000 per circle")                                                  \
    X(longitude, 72, real, "longitude, 2^48 per circle")                                                    \
    X(altitude_m, 73, real, "altitude, metres")                                                             \
    X(indicated_altitude, 74, real, "indicated altitude, feet")                                             \
    X(altimeter_hpa, 75, real, "altimeter setting, hPa")                                                    \
    X(altimeter_inhg, 76, real, "altimeter setting, inHg")                                                  \
    X(pitch, 78, real, "pitch attitude, degrees (nose up positive)")                                        \
    X(bank_360, 79, real, "bank angle, 0..360, 0 = wings level, right bank upward from 0")                  \
    X(bank, 80, real, "bank angle, degrees (right positive)")                                               \
    X(heading, 81, real, "magnetic heading, degrees")                                                       \
    X(magnetic_variation, 82, real, "magnetic variation, degrees (magnetic = true - variation)")             \
    X(true_heading, 86, real, "true heading, degrees")                                                      \
    X(ap_master, 103, flag, "autopilot master engaged")                                                     \
    X(ap_wing_leveler, 104, flag, "wing leveler engaged")                                                   \
    X(ap_nav_hold, 105, flag, "NAV hold engaged")                                                           \
    X(ap_heading_hold, 106, flag, "heading hold engaged")                                                   \
    X(ap_heading, 107, real, "autopilot selected heading, degrees")                                         \
    X(ap_altitude_hold, 108, flag, "altitude hold engaged")                                                 \
    X(ap_altitude, 109, real, "autopilot selected altitude, feet")                                          \
    X(ap_glide_slope_hold, 111, flag, "glide-slope hold engaged")                                           \
    X(ap_localizer_hold, 112, flag, "approach (localizer) hold engaged")                                     \
    X(ap_airspeed_hold, 115, flag, "airspeed hold engaged")                                                 \
    X(ap_airspeed, 116, real, "autopilot airspeed, knots")                                                  \
    X(ap_mach_hold, 117, flag, "Mach hold engaged")                                                         \
    X(ap_mach, 118, real, "autopilot Mach")                                                                 \
    X(ap_vertical_speed, 120, real, "autopilot vertical speed, feet per minute")                            \
    X(autothrottle_armed, 123, flag, "autothrottle armed")                                                  \
    X(engine1_oil_quantity, 149, real, "engine 1 oil quantity, 16384 = 20")                                 \
    X(engine2_oil_quantity, 184, real, "engine 2 oil quantity, 16384 = 20")                                 \
    X(electrical_failure, 279, flag, "electrical failure")                                                  \
    X(vacuum_failure, 288, flag, "vacuum failure")                                                          \
    X(centre_tank_level, 289, real, "centre tank level, 8388607 = full")                                    \
    X(centre_tank_capacity, 290, real, "centre tank capacity, US gallons")                                  \
    X(left_main_tank_level, 291, real, "left main tank level, 8388607 = full")                              \
    X(left_main_tank_capacity, 292, real, "left main tank capacity, US gallons")                            \
    X(left_outer_tank_level, 293, real, "left outer tank level, 8388607 = full")                            \
    X(left_outer_tank_capacity, 294, real, "left outer tank capacity, US gallons")                          \
    X(right_main_tank_level, 297, real, "right main tank level, 8388607 = full")                            \
    X(right_main_tank_capacity, 298, real, "right main tank capacity, US gallons")                          \
    X(right_outer_tank_level, 299, real, "right outer tank level, 8388607 = full")                          \
    X(right_outer_tank_capacity, 300, real, "right outer tank capacity, US gallons")                        \
    X(right_fuel_quantity, 303, real, "right tank quantity, US gallons (main + outer)")                     \
    X(left_fuel_quantity, 304, real, "left tank quantity, US gallons (main + outer)")                       \
    X(centre_fuel_quantity, 305, real, "centre tank quantity, US gallons")                                  \
    X(fuel_selector, 307, integer, "fuel tank selector code")                                               \
    X(crossfeed, 308, flag, "crossfeed open")                                                               \
    X(left_brake, 320, real, "left wheel brake, 0..32767")                                                  \
    X(right_brake, 321, real, "right wheel brake, 0..32767")                                                \
    X(parking_brake, 323, real, "parking brake, 0..32767 (32767 = set)")                                    \
    X(spoilers_armed, 324, flag, "spoilers armed (1)")                                                      \
    X(speed_brake_handle, 325, real, "speed brake handle, 0..16383")                                        \
    X(left_spoiler, 326, real, "left spoiler position, 0..16384")                                           \
    X(right_spoiler, 327, real, "right spoiler position, 0..16384")                                         \
    X(flaps_handle, 328, real, "flap handle, 0..16384 in equal steps")                                      \
    X(flaps_position, 329, real, "flap surface position, 0..16384")                                         \
    X(gear_handle, 331, flag, "gear handle (1 = down)")                                                     \
    X(nose_gear, 332, real, "nose gear position, 16383 = down and locked")                                  \
    X(left_gear, 333, real, "left gear position, 16383 = down and locked")                                  \
    X(right_gear, 334, real, "right gear position, 16383 = down and locked")                                \
    X(clock_second_value, 336, real, "the clock's second display value")                                    \
    X(wind_speed, 343, real, "wind speed, knots")                                                           \
    X(wind_direction, 344, real, "wind direction (from), degrees")                                          \
    X(stall_margin, 349, real, "stall margin, low values warn")                                             \
    X(total_air_temperature, 350, real, "total air temperature, degrees C x 256")                           \
    X(battery_master, 364, flag, "battery master switch")                                                   \
    X(beacon_lights, 368, flag, "beacon lights on")                                                         \
    X(taxi_lights, 369, flag, "taxi (nose) light on")                                                       \
    X(oil_pressure_failure, 381, flag, "oil pressure failure")                                              \
    X(vor1_relative_bearing, 550, real, "VOR1 relative bearing, degrees")                                   \
    X(ground_velocity_along, 551, real, "ground velocity along the longitudinal axis, feet per second")      \
    X(ground_velocity_across, 552, real, "ground velocity along the lateral axis, feet per second")          \
    X(engine1_throttle, 558, real, "engine 1 throttle lever, 0..1 (below 0 reverse)")                       \
    X(engine1_master, 560, flag, "engine 1 master switch")                                                  \
    X(engine1_oil_pressure, 562, real, "engine 1 oil pressure, 40000 = 100")                                \
    X(generator1, 565, flag, "generator 1 switch")                                                          \
    X(engine1_egt, 567, real, "engine 1 EGT, degrees Rankine")                                              \
    X(engine2_throttle, 568, real, "engine 2 throttle lever, 0..1 (below 0 reverse)")                       \
    X(engine2_master, 570, flag, "engine 2 master switch")                                                  \
    X(engine2_oil_pressure, 572, real, "engine 2 oil pressure, 40000 = 100")                                \
    X(generator2, 575, flag, "generator 2 switch")                                                          \
    X(engine2_egt, 577, real, "engine 2 EGT, degrees Rankine")                                              \
    X(simulation_time, 604, real, "simulator time, seconds")                                                \
    X(radio_height, 614, real, "radio height, metres")                                                      \
    X(decision_height, 615, real, "decision height, metres")                                                \
    X(com1_standby, 617, bcd, "COM1 standby frequency, BCD")                                                \
    X(nav_lights, 619, flag, "navigation and logo lights on")                                               \
    X(wing_lights, 621, flag, "wing lights on")                                                             \
    X(runway_turnoff_lights, 622, flag, "runway turn-off lights on")                                        \
    X(engine1_n1, 624, real, "engine 1 N1, percent")                                                        \
    X(engine1_n2, 625, real, "engine 1 N2, percent")                                                        \
    X(engine1_fuel_flow, 638, real, "engine 1 fuel flow, pounds per hour")                                  \
    X(engine1_reverser, 641, real, "engine 1 reverser, 0..1 (deployed above 0.1)")                          \
    X(engine1_vibration, 642, real, "engine 1 vibration")                                                   \
    X(engine2_n1, 643, real, "engine 2 N1, percent")                                                        \
    X(engine2_n2, 644, real, "engine 2 N2, percent")                                                        \
    X(engine2_fuel_flow, 657, real, "engine 2 fuel flow, pounds per hour")                                  \
    X(engine2_reverser, 660, real, "engine 2 reverser, 0..1 (deployed above 0.1)")                          \
    X(engine2_vibration, 661, real, "engine 2 vibration")                                                   \
    X(blue_hydraulic_pressure, 732, real, "blue hydraulic pressure, psi")                                   \
    X(blue_hydraulic_reservoir, 733, real, "blue hydraulic reservoir, 0..1")                                \
    X(green_hydraulic_pressure, 734, real, "green hydraulic pressure, psi")                                 \
    X(green_hydraulic_reservoir, 735, real, "green hydraulic reservoir, 0..1")                              \
    X(radio_power, 740, flag, "radio panel power switch")                                                   \
    X(autobrake, 743, integer, "autobrake selector: 0 RTO, 1 OFF, 2 LOW, 3 MED, 5 MAX")                     \
    X(battery_load, 751, real, "battery load, amperes")                                                     \
    X(battery1_voltage, 752, real, "battery 1 voltage")                                                     \
    X(main_bus_voltage, 753, real, "main bus voltage")                                                      \
    X(main_bus_current, 754, real, "main bus current, amperes")                                             \
    X(avionics_bus_voltage, 755, real, "avionics bus voltage")                                              \
    X(battery2_voltage, 757, real, "battery 2 voltage")                                                     \
    X(battery_bus_voltage, 759, real, "battery bus voltage")                                                \
    X(generator1_voltage, 761, real, "generator 1 voltage")                                                 \
    X(generator2_voltage, 763, real, "generator 2 voltage")                                                 \
    X(elevator, 782, real, "elevator deflection, radians")                                                  \
    X(pitch_trim, 783, real, "pitch trim (take-off range -0.03..0.03)")                                     \
    X(aileron, 784, real, "aileron deflection, radians")                                                    \
    X(rudder, 786, real, "rudder deflection, radians")                                                      \
    X(rudder_trim, 787, real, "rudder trim, radians, right positive")                                       \
    X(fd_pitch, 793, real, "flight director pitch command, pixels")                                         \
    X(fd_bank, 794, real, "flight director bank command, pixels")                                           \
    X(static_air_temperature, 800, real, "static air temperature, degrees C")                               \
    X(hydraulics_available, 824, real, "hydraulic availability (1 or more = normal)")                       \
    X(ground_speed, 832, real, "ground speed, metres per second")                                           \
    X(gps_waypoint_distance, 835, real, "distance to the GPS active waypoint, metres")                      \
    X(gps_desired_track, 836, real, "GPS desired track, radians")                                           \
    X(gps_waypoint_ident, 839, text, "GPS active waypoint identifier")                                      \
    X(gps_drives_nav, 848, flag, "GPS drives the NAV receiver")                                             \
    X(nav1_course_deviation, 849, real, "NAV1 course deviation, +-1 full scale, positive: course to the right") \
    X(glide_slope_deviation, 850, real, "glide slope deviation, +-1 full scale, positive: above the path")   \
    X(localizer_received, 851, flag, "localizer received")                                                  \
    X(glide_slope_received, 852, flag, "glide slope received")                                              \
    X(nav1_to_from, 853, real, "TO/FROM: 1 TO, -1 FROM, 0 none")                                            \
    X(nav1_course, 854, real, "NAV1 course, degrees (localizer course when tuned to an ILS)")               \
    X(nav1_signal, 858, flag, "NAV1 signal received")                                                       \
    X(nav1_dme_distance, 860, real, "NAV1 DME distance shown on the ND, NM")                                \
    X(nav1_ils_ident, 861, text, "NAV1 identifier (ILS)")                                                   \
    X(rear_door, 866, real, "rear door open, 0..1")                                                         \
    X(left_door, 868, real, "left door open, 0..1")                                                         \
    X(right_door, 869, real, "right door open, 0..1")                                                       \
    X(com2_active, 870, bcd, "COM2 active frequency, BCD")                                                  \
    X(com2_standby, 871, bcd, "COM2 standby frequency, BCD")                                                \
    X(nav1_standby, 872, bcd, "NAV1 standby frequency, BCD")                                                \
    X(nav2_standby, 873, bcd, "NAV2 standby frequency, BCD")                                                \
    X(com1_audio, 874, flag, "COM1 audio selected")                                                         \
    X(com2_audio, 875, flag, "COM2 audio selected")                                                         \
    X(both_com_audio, 876, flag, "both COM audio selected")                                                 \
    X(nav1_audio, 877, flag, "NAV1 audio")                                                                  \
    X(nav2_audio, 878, flag, "NAV2 audio")                                                                  \
    X(adf_audio, 880, flag, "ADF audio")                                                                    \
    X(marker_audio, 881, flag, "marker audio")                                                              \
    X(engine1_anti_ice, 883, flag, "engine 1 anti-ice")                                                     \
    X(engine2_anti_ice, 884, flag, "engine 2 anti-ice")                                                     \
    X(engine1_fire, 887, flag, "engine 1 fire")                                                             \
    X(engine2_fire, 888, flag, "engine 2 fire")                                                             \
    X(wing_anti_ice, 905, flag, "wing anti-ice")

// X(name, event, what the value means; "none" where the event takes 0)
#define ORVA_KEY_EVENTS(X)                                                                                 \
    X(strobe_lights_toggle, 0x10018, "none")                                                               \
    X(gear_toggle, 0x10022, "none: gear handle up / down")                                                 \
    X(ap_master_toggle, 0x1002c, "none")                                                                   \
    X(flaps_up, 0x1003b, "none: flap handle fully up")                                                     \
    X(throttle_full, 0x1003c, "none: both throttles to full (protections)")                                \
    X(flaps_1, 0x1003d, "none: flap handle to the first setting")                                          \
    X(flaps_2, 0x1003f, "none: flap handle to the second setting")                                         \
    X(flaps_3, 0x10041, "none: flap handle to the third setting")                                          \
    X(throttle_cut, 0x10044, "none: both throttles to idle")                                               \
    X(throttle_increase, 0x10047, "none: one thrust step up (bursts of four in alpha floor)")               \
    X(rollout_brakes_fast, 0x10051, "none: rollout braking above 60 kt")                                   \
    X(com1_standby_whole_dec, 0x10064, "none: COM1 standby whole MHz down")                                \
    X(com1_standby_whole_inc, 0x10065, "none: COM1 standby whole MHz up")                                  \
    X(com1_standby_fraction_dec, 0x10066, "none: COM1 standby 25 kHz channel down")                        \
    X(com1_standby_fraction_inc, 0x10067, "none: COM1 standby 25 kHz channel up")                          \
    X(nav1_standby_whole_dec, 0x10068, "none: NAV1 standby whole MHz down")                                \
    X(nav1_standby_whole_inc, 0x10069, "none: NAV1 standby whole MHz up")                                  \
    X(nav1_standby_fraction_dec, 0x1006a, "none: NAV1 standby 50 kHz down")                                \
    X(nav1_standby_fraction_inc, 0x1006b, "none: NAV1 standby 50 kHz up")                                  \
    X(nav2_standby_whole_dec, 0x1006c, "none: NAV2 standby whole MHz down")                                \
    X(nav2_standby_whole_inc, 0x1006d, "none: NAV2 standby whole MHz up")                                  \
    X(nav2_standby_fraction_dec, 0x1006e, "none: NAV2 standby 50 kHz down")                                \
    X(nav2_standby_fraction_inc, 0x1006f, "none: NAV2 standby 50 kHz up")                                  \
    X(clock_left_key, 0x10079, "none: clock left setting key in time mode")                                \
    X(clock_right_key, 0x1007a, "none: clock right setting key in time mode")                              \
    X(vor1_course_dec, 0x1007e, "none: VOR1 course one degree down")                                       \
    X(vor1_course_inc, 0x1007f, "none: VOR1 course one degree up")                                         \
    X(aileron_right, 0x10095, "none: roll command to the right")                                           \
    X(aileron_centre, 0x10096, "none: ailerons centred")                                                   \
    X(aileron_left, 0x10097, "none: roll command to the left")                                             \
    X(rollout_stop, 0x100aa, "none: rollout ends")                                                         \
    X(nav1_active_set, 0x100ac, "NAV1 active frequency, BCD")                                              \
    X(transponder_set, 0x100b3, "transponder code, BCD of four octal digits")                              \
    X(vor1_course_set, 0x100b4, "VOR1 course, whole degrees")                                              \
    X(ap_loc_hold, 0x100bb, "none: localizer hold toggle")                                                 \
    X(ap_approach_hold, 0x100bc, "none: approach (glide slope and localizer) hold toggle")                 \
    X(ap_level_off, 0x100be, "none: vertical speed to 0 (V/S knob push)")                                  \
    X(ap_wing_leveler_toggle, 0x100bf, "none")                                                             \
    X(ap_nav_hold_toggle, 0x100c1, "none")                                                                 \
    X(panel_lights_toggle, 0x100d6, "none")                                                                \
    X(landing_lights_toggle, 0x100d7, "none")                                                              \
    X(parking_brake_toggle, 0x100d8, "none")                                                               \
    X(flaps_down_step, 0x100de, "none: flap handle one step down (more flap)")                             \
    X(flaps_up_step, 0x100df, "none: flap handle one step up (less flap)")                                 \
    X(speed_brake_set, 0x100fa, "speed brake handle, 0..16383")                                            \
    X(clock_right_key_second_mode, 0x100fd, "none: clock right setting key in second mode")                \
    X(clock_left_key_second_mode, 0x100fe, "none: clock left setting key in second mode")                  \
    X(ap_heading_hold_on, 0x10106, "none")                                                                 \
    X(ap_altitude_hold_toggle, 0x10107, "none")                                                            \
    X(ap_nav_hold_on, 0x10113, "none")                                                                     \
    X(nav1_audio_voice, 0x10128, "none: NAV1 audio filter (VOICE and RESET keys)")                         \
    X(nav2_audio_voice, 0x10129, "none: NAV2 audio filter (VOICE and RESET keys)")                         \
    X(adf_audio_voice, 0x1012c, "none: ADF audio filter (VOICE and RESET keys)")                           \
    X(nav1_audio_toggle, 0x10132, "none")                                                                  \
    X(nav2_audio_toggle, 0x10133, "none")                                                                  \
    X(adf_audio_toggle, 0x10136, "none")                                                                   \
    X(nav1_audio_set, 0x10137, "0 off, 1 on")                                                              \
    X(nav2_audio_set, 0x10138, "0 off, 1 on")                                                              \
    X(adf_audio_set, 0x1013b, "0 off, 1 on")                                                               \
    X(probe_heat_toggle, 0x10142, "none")                                                                  \
    X(autothrottle_arm_toggle, 0x10144, "none")                                                            \
    X(ap_heading_inc, 0x10157, "none: selected heading one degree up")                                     \
    X(ap_heading_dec, 0x10158, "none: selected heading one degree down")                                   \
    X(altimeter_inc, 0x1015b, "none: altimeter setting up")                                                \
    X(altimeter_dec, 0x1015c, "none: altimeter setting down")                                              \
    X(crossfeed_toggle, 0x1015f, "none")                                                                   \
    X(crossfeed_left_feeds, 0x10160, "none: crossfeed opened with the left side feeding")                  \
    X(crossfeed_right_feeds, 0x10161, "none: crossfeed opened with the right side feeding")                \
    X(ap_airspeed_hold_toggle, 0x10163, "none")                                                            \
    X(ap_vertical_speed_inc, 0x10166, "none")                                                              \
    X(ap_vertical_speed_dec, 0x10167, "none")                                                              \
    X(ap_airspeed_inc, 0x10168, "none")                                                                    \
    X(ap_airspeed_dec, 0x10169, "none")                                                                    \
    X(ap_mach_hold_toggle, 0x1017b, "none")                                                                \
    X(ap_mach_inc, 0x1017c, "none")                                                                        \
    X(ap_mach_dec, 0x1017d, "none")                                                                        \
    X(engine_start_next, 0x10187, "none: start sequence goes on to engine 2")                              \
    X(fuel_selector_set, 0x101aa, "fuel tank selector code")                                               \
    X(engine1_master_on, 0x101bf, "none")                                                                  \
    X(engine1_master_off, 0x101c3, "none")                                                                 \
    X(engine2_master_on, 0x101c4, "none")                                                                  \
    X(engine2_master_off, 0x101c8, "none")                                                                 \
    X(ap_airspeed_set, 0x101f5, "autopilot airspeed, whole knots")                                         \
    X(altimeter_set, 0x101f8, "altimeter setting, sixteenths of a hectopascal")                            \
    X(ap_heading_set, 0x101fa, "selected heading, whole degrees")                                          \
    X(smoke_on, 0x10201, "none")                                                                           \
    X(smoke_off, 0x10202, "none")                                                                          \
    X(spoilers_extend, 0x10210, "none: ground spoilers out")                                               \
    X(spoilers_arm, 0x10212, "none")                                                                       \
    X(spoilers_disarm, 0x10213, "none")                                                                    \
    X(adf_set, 0x1024a, "ADF frequency below 1000 kHz, four BCD digits (hundreds .. tenths)")              \
    X(adf_set_thousands, 0x1024b, "ADF frequency of 1000 kHz and above, four BCD digits below the thousands") \
    X(ap_altitude_set, 0x1024c, "selected altitude, feet")                                                 \
    X(rollout_brakes_slow, 0x102b1, "none: rollout braking at 60 kt and below")                            \
    X(beacon_lights_toggle, 0x102bf, "none")                                                               \
    X(taxi_lights_toggle, 0x102c0, "none")                                                                 \
    X(battery_master_toggle, 0x102c1, "none")                                                              \
    X(rudder_trim_left, 0x102e6, "none: one trim step left")                                               \
    X(rudder_trim_right, 0x102e7, "none: one trim step right")                                             \
    X(radio_power_toggle, 0x102f5, "none")                                                                 \
    X(autobrake_inc, 0x102fa, "none: autobrake one level up")                                              \
    X(autobrake_dec, 0x102fb, "none: autobrake one level down")                                            \
    X(engine1_starter, 0x102fc, "none: starter engaged while sent")                                        \
    X(engine2_starter, 0x102fd, "none: starter engaged while sent")                                        \
    X(wing_anti_ice_toggle, 0x10321, "none")                                                               \
    X(generator1_toggle, 0x1033b, "none")                                                                  \
    X(generator2_toggle, 0x1033c, "none")                                                                  \
    X(com1_swap, 0x10344, "none: COM1 active and standby exchanged")                                       \
    X(gps_drives_nav_toggle, 0x10347, "none")                                                              \
    X(logo_lights_toggle, 0x10348, "none")                                                                 \
    X(runway_turnoff_lights_toggle, 0x10349, "none")                                                       \
    X(wing_lights_toggle, 0x1034a, "none")                                                                 \
    X(nav_lights_toggle, 0x1034b, "none")                                                                  \
    X(left_door_toggle, 0x10355, "none")                                                                   \
    X(rear_door_toggle, 0x10356, "none")                                                                   \
    X(right_door_toggle, 0x10357, "none")                                                                  \
    X(com2_standby_whole_dec, 0x10384, "none: COM2 standby whole MHz down")                                \
    X(com2_standby_whole_inc, 0x10385, "none: COM2 standby whole MHz up")                                  \
    X(com2_standby_fraction_dec, 0x10386, "none: COM2 standby 25 kHz channel down")                        \
    X(com2_standby_fraction_inc, 0x10388, "none: COM2 standby 25 kHz channel up")                          \
    X(com2_swap, 0x1038c, "none: COM2 active and standby exchanged")                                       \
    X(nav1_swap, 0x10390, "none: NAV1 active and standby exchanged")                                       \
    X(nav2_swap, 0x10394, "none: NAV2 active and standby exchanged")                                       \
    X(com1_audio_select, 0x1039f, "none: COM1 listened to alone")                                          \
    X(com2_audio_select, 0x103a0, "none: COM2 listened to alone")                                          \
    X(both_com_audio_set, 0x103a2, "0 off, 1 both COM receivers on")                                       \
    X(marker_audio_toggle, 0x103ad, "none")                                                                \
    X(marker_audio_set, 0x103ae, "0 off, 1 on")                                                            \
    X(engine1_anti_ice_toggle, 0x103b4, "none")                                                            \
    X(engine2_anti_ice_toggle, 0x103b5, "none")

namespace var {
// Turns one row of the list into one typed constant: the row for indicated_airspeed becomes an
// inline constexpr panel::Token of that name with the value 61. The kind and unit parameters go
// unused here, but they must stay in the parameter list because the list calls its macro with four
// arguments. The inline keyword lets the header be included in many source files while the program
// keeps a single definition of each constant.
#define ORVA_VAR_CONSTANT(name, number, kind, unit) inline constexpr panel::Token name = number;
// Expands the whole list inside namespace var, so a variable and a key event could carry the same
// name without a clash. A name used twice fails right here as a redefinition, while a number used
// twice would still compile at this point and is caught by the ordering check further down. The
// row macro is dropped straight afterwards and does not leak into the including files; the list
// macro itself stays defined for further expansions.
ORVA_SIM_VARIABLES(ORVA_VAR_CONSTANT)
#undef ORVA_VAR_CONSTANT
}  // namespace var

namespace key {
// Builds the event constants in the same way, as uint32_t to match the event_id parameter of
// send_key, so no conversion happens at the call. The row for ap_approach_hold gives
// key::ap_approach_hold with the value 0x100bc. The third argument is only a description and is
// ignored here.
#define ORVA_KEY_CONSTANT(name, number, value) inline constexpr uint32_t name = number;
// Each row leaves one complete declaration, semicolon included, which is why the rows of the list
// stand next to each other without separators. A separator added to the list itself would break
// this expansion and the table expansion below in different ways, so punctuation belongs in the
// row macros.
ORVA_KEY_EVENTS(ORVA_KEY_CONSTANT)
#undef ORVA_KEY_CONSTANT
}  // namespace key

// One row of the variable table, a plain aggregate filled by position. The member order has to
// match the braces in ORVA_VAR_ROW: number, kind, name, unit. Exchanging name and unit in only one
// of the two places would still compile, since both are const char*, and lookups by name would
// then search the descriptions.
struct VarName {
    // The sort key of the table: the binary search works on this column and needs it strictly
    // ascending. The same number indexes the record array in module/sim.cpp, where refresh accepts
    // 1 to 1023 and treats the rest as unreadable. The last row of the list is 905, so a new token
    // beyond 1023 would also need a larger kTokenSlots there.
    panel::Token token;
    // Tells which part of the host's value is meaningful: the double for real and flag, the low
    // word for integer and bcd, the pointer for text. The readers in module/sim.cpp do not look it
    // up, so a caller has to pick the fitting one itself; number on a bcd token would take the
    // bits of an integer for a double.
    VarKind kind;
    // The identifier of the constant in namespace var, turned into text by the preprocessor. It
    // points at a string literal, so it lives as long as the program, needs no release and is
    // never null in a row built from the list. The name search relies on that when it compares
    // without a null check.
    const char* name;
    // Text for people, with the scale where the raw value is not in plain units. Nothing here
    // applies that scale, so whoever reads the variable must: a raw Mach value of 16384 with "Mach
    // x 20480" means 16384 / 20480 = 0.8, and a raw ground altitude of 2560 with "metres x 256"
    // means 10 metres.
    const char* unit;
};

// One row of the key event table, filled by position from ORVA_KEY_ROW. It has no kind column,
// because send_key passes the value of an event as a uint32_t whatever it means. As in VarName,
// the two text members share a type, so a changed order here must be matched in the row macro; the
// compiler would not notice the difference.
struct KeyName {
    // The number handed to the host by send_key and the sort key for the search by number. It is
    // unsigned, so the ordering check and the search compare it as an unsigned value, and a lookup
    // has to pass the same type for the template to accept it.
    uint32_t event;
    // The same identifier as the constant in namespace key, as text. Since both come from one row
    // of the list, renaming the event changes the constant and this text together, and code that
    // finds events by their text has to follow the new spelling.
    const char* name;
    // Describes the argument of the event. Text that begins with "none" marks an event sent with
    // 0, the default of send_key, and what follows the colon says what the event does. Other rows
    // give the coding the sender must apply first: altimeter_set wants sixteenths of a
    // hectopascal, so 1013.25 hPa is sent as 1013.25 x 16 = 16212.
    const char* value;
};

// The list expanded a second time, now as data that can be searched at run time and in constant
// expressions. The row for token 61 becomes {61, VarKind::real, "indicated_airspeed", "indicated
// airspeed, knots"}: the bare word real is placed behind VarKind::, so a misspelt kind fails to
// compile. The array takes its length from the rows, and the comma left after the last one is
// allowed in a braced list. Rows keep the order of the list, which the search by number depends
// on.
inline constexpr VarName kVarNames[] = {
#define ORVA_VAR_ROW(name, number, kind, unit) {number, VarKind::kind, #name, unit},
    ORVA_SIM_VARIABLES(ORVA_VAR_ROW)
#undef ORVA_VAR_ROW
};

// The event list as a table, in the order of the list. The row for ap_approach_hold becomes
// {0x100bc, "ap_approach_hold", ...} with its description last. The hexadecimal literals are of
// type int and are converted to uint32_t inside braces; that is accepted because they are
// constants that fit, whereas a negative number in the list would be refused as narrowing.
inline constexpr KeyName kKeyNames[] = {
#define ORVA_KEY_ROW(name, number, value) {number, #name, value},
    ORVA_KEY_EVENTS(ORVA_KEY_ROW)
#undef ORVA_KEY_ROW
};

namespace names_detail {
// Checks the order that by_number needs. The array is taken by reference, so its length N is known
// from its type, and the pointer to member chooses the column to compare, which lets one function
// serve both tables. The comparison is strict, so equal neighbours fail as well: numbers 23, 24,
// 27 pass, while 23, 24, 24 return false at i = 2 because 24 < 24 does not hold.
template <typename Row, size_t N, typename Number>
constexpr bool strictly_ascending(const Row (&rows)[N], Number Row::*number) {
    // Starts at 1 because each row is compared with the one before it; starting at 0 would read in
    // front of the array. Comparing neighbours is enough to order the whole table, since if each
    // number is below the next, it is also below those further on, and two equal numbers cannot
    // hide apart from each other.
    for (size_t i = 1; i < N; ++i)
        if (!(rows[i - 1].*number < rows[i].*number)) return false;
    // Reached once no pair has failed, which includes a table of a single row, where the loop body
    // does not run at all.
    return true;
}
// Binary search for the first row whose number is not below the wanted one, followed by a test for
// equality. It relies on strictly ascending numbers, and in an unordered table it could miss a row
// that is there. The result points into the table itself, so the caller owns nothing, and it is
// null when no row has the number. Number is deduced from both the member pointer and the wanted
// value, so the two types must agree exactly; the typed find functions below see to that.
template <typename Row, size_t N, typename Number>
constexpr const Row* by_number(const Row (&rows)[N], Number Row::*number, Number wanted) {
    // The search keeps a half-open range from lo up to but not including hi. Rows before lo are
    // known to be below the wanted number, and rows from hi on are known not to be. Setting hi to
    // N, one past the last row, leaves room for the answer that no row is large enough.
    size_t lo = 0, hi = N;
    // Ends when the range is empty, and then lo and hi name the same place. Each pass shortens the
    // range, because mid lies at or above lo and strictly below hi: either lo moves past mid or hi
    // comes down to it. A range of one row is therefore settled in one pass.
    while (lo < hi) {
        // Rounds down, so mid stays below hi and rows[mid] exists while the loop runs. With lo = 2
        // and hi = 5 this gives 2 + 3 / 2 = 3. Taking half the distance also avoids forming lo +
        // hi, a sum that could wrap for very large indices.
        const size_t mid = lo + (hi - lo) / 2;
        // A row below the wanted number is ruled out together with those before it, hence mid + 1;
        // an equal or larger row may be the answer, so hi stops on it. Take numbers 2, 3, 4, 6 and
        // look for 4: mid = 2 holds 4, so hi = 2; mid = 1 holds 3, so lo = 2; the loop ends with
        // lo on the row of 4. Writing lo = mid instead could loop forever on a range of one row.
        if (rows[mid].*number < wanted) lo = mid + 1;
        else hi = mid;
    }
    // The bounds test must come before the comparison, because a wanted number above the last row
    // leaves lo = N, where there is no row to read. Searching for token 906 in the variable table
    // ends that way and gives null. A number that falls in a gap stops on the next larger row:
    // among 2, 3, 4, 6 a search for 5 ends on 6, which is not equal, so the result is null again.
    return lo < N && rows[lo].*number == wanted ? &rows[lo] : nullptr;
}
// Finds a row by its text, from the front, because the tables are ordered by number and not by
// name. The match covers the whole text and respects case: "flaps" does not find "flaps_up", and
// neither does "Flaps_Up". An empty text finds nothing, as no row has an empty name. A miss costs
// a pass over the whole table, so code that already holds the number is better served by
// by_number.
template <typename Row, size_t N>
constexpr const Row* by_name(const Row (&rows)[N], std::string_view wanted) {
    // The row is bound by reference because its address is returned. With a copy in the loop
    // variable, the function would hand out a pointer to a local that is gone once it returns, and
    // the caller could not compare the result with a row of the table.
    for (const Row& r : rows)
        if (wanted == r.name) return &r;
    // Null is the ordinary answer for an unknown name, for example one typed by hand or kept from
    // before a rename, so a caller that did not take the name from the list has to test the result
    // before reading through it.
    return nullptr;
}
}  // namespace names_detail

// Guards the precondition of the search by number in every source file that includes this header,
// at no cost while the program runs. The table and the constants in namespace var come from the
// same rows, so passing this check also means that no two variable constants share a token. Gaps
// are fine: 4 is followed by 6, and a row for 5 would have to go between them.
static_assert(names_detail::strictly_ascending(kVarNames, &VarName::token),
              "variables in token order, each once");
// The same guard for the events. Order means numeric order of the hexadecimal values, so the
// digits a to f come after 9: 0x10069 stands before 0x1006a, and 0x1006f before 0x10079. A new
// event placed beside a related one, but out of number, stops the build with this message.
static_assert(names_detail::strictly_ascending(kKeyNames, &KeyName::event),
              "key events in number order, each once");

// The row of a token or an event, or null for one without a name.
constexpr const VarName* find_var(panel::Token token) {
    // Passes the token column as the search key. Negative tokens, 0 and numbers in the gaps of the
    // list, such as 5, give null. The pointer refers to a constant row that lives as long as the
    // program, so it may be kept without copying the row.
    return names_detail::by_number(kVarNames, &VarName::token, token);
}
// Overload for text, chosen for a string literal or a string_view, while an integer argument goes
// to the token overload above. It sees variables only: "ap_heading_hold" finds the row of token
// 106, but "ap_heading_hold_on" gives null because that is the name of an event.
constexpr const VarName* find_var(std::string_view name) { return names_detail::by_name(kVarNames, name); }
// The event counterpart, with the same rule that null means no row. The neighbours 0x10386 and
// 0x10388 are listed and 0x10387 is not, so the first two return their rows and the one between
// them returns null. The parameter is uint32_t like the event column, which the search template
// requires.
constexpr const KeyName* find_key(uint32_t event) { return names_detail::by_number(kKeyNames, &KeyName::event, event); }
// Searches the event names alone, so "ap_heading_hold" gives null here although it names a
// variable. Whole-text matching matters in this list, where some names begin with another one:
// "flaps_up" returns the row of 0x1003b and not that of "flaps_up_step", whatever their order.
constexpr const KeyName* find_key(std::string_view name) { return names_detail::by_name(kKeyNames, name); }

// Names are unique across the list (a second `flaps_up` would not compile as a constant either).
static_assert(find_var("indicated_airspeed")->token == var::indicated_airspeed);
// Ties the three products of the event list together: the text found in the table must lead to the
// number of the constant. If the row were renamed, find_key would return null, and reading through
// null is not allowed in a constant expression, so the build would stop here instead of the
// program failing later. It also keeps the name search usable at compile time, since a change that
// made it run-time only would be refused.
static_assert(find_key("ap_approach_hold")->event == key::ap_approach_hold);

// Gives a printable label for a kind. The labels are string literals, so the result is never null
// and needs no release. They are meant for display: "BCD" is in capitals while its enumerator is
// bcd, so a label cannot be relied on to match the enumerator's spelling when read back.
constexpr const char* var_kind_name(VarKind kind) {
    // The switch names each enumerator and has no default branch, so a compiler that warns about
    // unhandled enumerators can point here when VarKind gains one. With a default, a new kind
    // would quietly get the fallback label.
    switch (kind) {
        case VarKind::real: return "real";
        // Kept apart from real although both arrive as a double, because only zero or non-zero
        // counts for a flag. That is the test flag in module/sim.h makes, so 0.5 reads as 1 there,
        // where a plain conversion to an integer would give 0.
        case VarKind::flag: return "flag";
        // A code carried in the low word, an ordinary binary number such as the autobrake
        // selector, where 3 simply means 3. It shares its place with bcd but not the way its
        // digits are read.
        case VarKind::integer: return "integer";
        // Four bits hold one decimal digit, so the value has to be shown in hexadecimal to be
        // readable. For a frequency in the form 1XY.ZW, the word 0x1830 has the digits 1, 8, 3, 0
        // and means 118.30, while the same word printed as a decimal number would be 6192. Adding
        // 1 to such a word is not decimal counting either: 0x1839 would become 0x183a, which has
        // no valid last digit.
        case VarKind::bcd: return "BCD";
        // The one kind whose value is a pointer and not a number. The matching reader is text in
        // module/sim.cpp, which looks at the type the host reports before it uses the pointer; the
        // numeric readers would return a piece of the address.
        case VarKind::text: return "text";
    }
    // Reached for a value that is no enumerator. VarKind has uint8_t as its fixed base, so any
    // number from 0 to 255 can be cast to it, for instance 9. Without this return, such a value
    // would run off the end of a function that must return something, which is undefined
    // behaviour.
    return "?";
}

}  // namespace orva
