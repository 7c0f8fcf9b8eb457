// Every cockpit variable that more than one gauge uses, with its value at load. Grouped by the
// gauge (or service) that writes it; readers only read. One copy per process, shared by every
// instance of every gauge. Values marked "setting" are overwritten once by the settings load.
#pragma once

#include <cstdint>

#include "ecam/ecam_lists.h"
#include "ecam/traffic_record.h"
#include "fms/navaid_records.h"
#include "nd/flight_plan.h"

namespace orva::state {

// ---- written by the flight control unit and the autoflight supervision (guidance/fcu*) ---------
inline int32_t speed_managed = 0;
inline int32_t altitude_managed = 0;
inline int32_t heading_managed = 0;  // setting
inline int32_t ap2_engaged = 0;
inline int32_t hdg_trk_mode = 0;        // setting
inline int32_t spd_mach_mode = 0;       // setting
inline int32_t alt_increment_mode = 0;  // setting
inline int32_t flight_phase = 0;        // setting; 0 ground, 1 climb, 2 cruise, 3 descent
inline double managed_speed_target = 0.0;  // knots
inline int32_t autoland_active = 0;
inline double fcu_start_time = 0.0;  // simulator time of the first FCU update; the settings load waits on it

// ---- written by the EFIS control panel, Baro and FD (guidance/efis*), and the keyboard -------
inline int32_t nd_mode = 2;          // setting; 0 ROSE LS, 1 ROSE VOR, 2 ROSE NAV, 3 ARC, 4 PLAN
inline int32_t nd_display_kind = 0;  // 0 rose, 1 arc, 2 plan
inline int32_t nd_range_index = 3;   // setting; 1..6
inline int32_t nd_range_nm = 40;     // 10, 20, 40, 80, 160 or 320
inline int32_t efis_cstr = 0;        // setting
inline int32_t efis_wpt = 0;         // setting
inline int32_t efis_vord = 0;        // setting
inline int32_t efis_ndb = 0;         // setting
inline int32_t efis_arpt = 0;        // setting
inline int32_t nav1_selector = 2;    // setting; 0 off, 1 ADF, 2 VOR
inline int32_t nav2_selector = 2;    // setting
inline int32_t baro_unit = 0;        // setting; 0 hPa, 1 inHg
inline int32_t baro_std = 0;         // setting
inline int32_t fd_on = 0;            // setting
inline int32_t ls_on = 0;            // setting

// ---- written by the PFD (pfd/) -------------------------------------------------------------
inline double vmax_speed = 0.0;              // knots
inline double radio_altimeter_offset = 0.0;  // feet, PFD parameter text
inline double drift_angle = 0.0;             // degrees, track minus heading

// ---- written by the ND (nd/) ---------------------------------------------------------------
inline FlightPlanEntry flight_plan[kFlightPlanCapacity] = {};
inline int32_t flight_plan_count = 0;
inline int32_t flight_plan_valid = 0;
inline int32_t traffic_alert = 0;
inline int32_t time_of_day_minutes = 0;
inline int32_t active_waypoint_eta_minutes = 0;

// ---- written by the navigation database and MCDU aids pages (fms/) -------------------------
inline int32_t navaid_names_on = 1;  // setting
inline int32_t navaid_freqs_on = 1;  // setting
inline NavaidRecord nearby_navaids[kNearbyNavaidCapacity] = {};
inline int32_t nearby_navaid_count = 0;
inline int32_t navdata_refresh_request = 1;  // also raised by the EFIS range selector
inline RunwayEndRecord airport_runways[kAirportRecordCapacity] = {};
inline int32_t airport_runway_count = 0;
inline NavaidRecord airport_ils[kAirportRecordCapacity] = {};
inline int32_t airport_ils_count = 0;

// ---- written by the MCDU flight-plan pages (fms/) ------------------------------------------
inline int32_t cruise_alt_status = 0;  // setting
inline int32_t cruise_alt_value = 0;   // setting, feet
inline int32_t direct_mode = 0;        // setting
inline int32_t fpln_selected_waypoint = 0;
inline int32_t mcdu_page = 1;
inline int32_t mcdu_selection = -1;
inline int32_t mcdu_list_page = 0;
inline int32_t mcdu_row_waypoint[6] = {0, 0, 0, 0, 0, 0};  // all -1 from the MCDU's first draw
inline int32_t mcdu_info_waypoint = -1;

// ---- written by the settings service (module/settings) -------------------------------------
inline int32_t settings_file_found = 0;

// ---- written by the chronometer (pedestal/chrono) and the settings load ----------------------
inline int32_t chrono_mode = 0;          // setting; 0 reset, 1 running, 2 stopped
inline double chrono_start_time = 0.0;   // setting, simulator seconds

// ---- written by the engine/warning display and its warning engine (ecam/) --------------------
inline int32_t engine1_running = 0;
inline int32_t engine2_running = 0;
inline int32_t thrust_lever_detent = 0;  // 0 reverse, 1 idle, 2 IDLE..CL, 3 CL, 4 FLX, 5 TOGA
inline double fuel_used_1 = 0.0;         // kg since load
inline double fuel_used_2 = 0.0;
inline int32_t fuel_on_board_kg = 0;
inline int32_t flap_position_count = 0;               // 0 until the first E/WD install
inline double flap_detent_thresholds[6] = {0, 0, 0, 0, 0, 0};
inline EcamMemoList ecam_memo_list = {};
inline EwdMessageSlots ewd_message_slots = {};
inline int32_t master_warning_active = 0;
inline int32_t master_caution_active = 0;
inline int32_t ecam_takeoff_state = 0;
inline int32_t landing_checklist_active = 0;
inline int32_t ewd_checklist_mode = 0;  // 0 memo list, 1 take-off, 2 landing checklist

// ---- written by the FSUIPC client (ecam/fsuipc) -------------------------------------------
inline int16_t thrust_lever_percent = 0;  // also written by the warning engine
inline int16_t elevator_axis_input = 0;
inline int16_t aileron_axis_input = 0;
inline int32_t zero_fuel_weight_raw = 0;
inline int32_t pushback_state = 3;  // 3 = no pushback: a panel without FSUIPC is not pushed back
inline uint16_t traffic_slot_size = 0;
inline uint16_t traffic_slot_count = 0;
inline TrafficRecord traffic_table[kTrafficCapacity] = {};

// ---- system display page choice (ecam/sd, page keys, warning engine) -------------------------
// Page requests, each 0..2.
inline int32_t sd_request_engine_off = 0;
inline int32_t sd_request_electrical = 0;
inline int32_t sd_request_vacuum = 0;
inline int32_t sd_request_oil = 0;
inline int32_t sd_request_hydraulic = 0;
inline int32_t sd_request_tank_fuel = 0;
inline int32_t sd_request_fuel_on_board = 0;
inline int32_t sd_page = 0;  // 0..9
inline int32_t sd_auto_phase = 0;
inline int32_t sd_all_cycling = 0;
inline int32_t sd_manual_override = 0;

// ---- written by the ECAM control panel and master lights (ecam/page_keys, warnings) ----------
inline double stall_warning_threshold = 25000.0;
inline int32_t integ_light = 0;  // setting; integral panel lighting

// ---- written by the overhead panels (overhead/) --------------------------------------------
inline int32_t engine_start_sequence = 0;  // 0..2
inline int32_t elac_engaged = 1;

// ---- written by the lights panel (pedestal/lights) -----------------------------------------
inline int32_t seat_belt_sign = 0;  // setting
inline int32_t no_smoking_sign = 0;  // setting

// ---- panel selections that only their own gauge and the settings load touch ----------------
inline int32_t transponder_mode = 0;  // setting "XPNDR"; 0 OFF, 1 STBY, 2 XPDR (pedestal/xpndr)
inline int32_t auto_tune = 0;         // setting "AutoTune"; MCDU ILS auto-tune switch (fms/)

}  // namespace orva::state
