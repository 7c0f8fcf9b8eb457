// Every cockpit value that more than one gauge uses, with its value at load and its writers. One
// copy per process, shared by every instance of every gauge; nothing resets it when a panel closes.
// Values marked "setting" are overwritten once by the settings load.
//
// Reading: every gauge reads `state::nd_mode`, `state::flight_plan[i]`, ... These are const views:
// a gauge that assigns one does not compile.
//
// Writing: a value is written only through the names of its writer, `state::<writer>_writes::`,
// declared below for each writer whether built yet or not; only that writer's files name them (a
// test, tests/unit/shared_state_test.cpp, walks the sources). A value with two writers is in both
// lists.
//
// A new shared value: a member of `Values` (or of `Tables` when it is a large table that starts
// empty), its reader line and a line in each writer's list.
#pragma once

#include <cstdint>

#include "ecam/ecam_lists.h"
#include "ecam/traffic_record.h"
#include "fms/navaid_records.h"
#include "guidance/autoflight_modes.h"
#include "nd/flight_plan.h"

namespace orva::state {

struct Values {
    // ---- flight control unit and autoflight supervision -------------------------------------------
    AutoflightModes autoflight = {};
    double fcu_start_time = 0.0;  // simulator time of the first FCU update; the settings load waits on it

    // ---- EFIS control panel, Baro and FD ----------------------------------------------------------
    int32_t nd_mode = 2;          // setting; 0 ROSE LS, 1 ROSE VOR, 2 ROSE NAV, 3 ARC, 4 PLAN
    int32_t nd_display_kind = 0;  // 0 rose, 1 arc, 2 plan
    int32_t nd_range_index = 3;   // setting; 1..6
    int32_t nd_range_nm = 40;     // 10, 20, 40, 80, 160 or 320
    int32_t efis_cstr = 0;        // setting
    int32_t efis_wpt = 0;         // setting
    int32_t efis_vord = 0;        // setting
    int32_t efis_ndb = 0;         // setting
    int32_t efis_arpt = 0;        // setting
    int32_t nav1_selector = 2;    // setting; 0 off, 1 ADF, 2 VOR
    int32_t nav2_selector = 2;    // setting
    int32_t baro_unit = 0;        // setting; 0 hPa, 1 inHg
    int32_t baro_std = 0;         // setting
    int32_t fd_on = 0;            // setting
    int32_t ls_on = 0;            // setting

    // ---- PFD --------------------------------------------------------------------------------------
    double vmax_speed = 0.0;              // knots
    double radio_altimeter_offset = 0.0;  // feet, PFD parameter text
    double drift_angle = 0.0;             // degrees, track minus heading

    // ---- ND ---------------------------------------------------------------------------------------
    int32_t flight_plan_count = 0;
    int32_t flight_plan_valid = 0;
    int32_t traffic_alert = 0;
    int32_t time_of_day_minutes = 0;
    int32_t active_waypoint_eta_minutes = 0;

    // ---- navigation database and MCDU aids pages --------------------------------------------------
    int32_t navaid_names_on = 1;  // setting
    int32_t navaid_freqs_on = 1;  // setting
    int32_t nearby_navaid_count = 0;
    int32_t navdata_refresh_request = 1;  // also raised by the EFIS range selector
    int32_t airport_runway_count = 0;
    int32_t airport_ils_count = 0;

    // ---- MCDU flight-plan pages ---------------------------------------------------------------------
    int32_t cruise_alt_status = 0;  // setting
    int32_t cruise_alt_value = 0;   // setting, feet
    int32_t direct_mode = 0;        // setting
    int32_t fpln_selected_waypoint = 0;
    int32_t mcdu_page = 1;
    int32_t mcdu_selection = -1;
    int32_t mcdu_list_page = 0;
    int32_t mcdu_row_waypoint[6] = {0, 0, 0, 0, 0, 0};  // all -1 from the MCDU's first draw
    int32_t mcdu_info_waypoint = -1;
    int32_t auto_tune = 0;  // setting "AutoTune"; the MCDU's ILS auto-tune switch

    // ---- settings service ---------------------------------------------------------------------------
    int32_t settings_file_found = 0;

    // ---- chronometer --------------------------------------------------------------------------------
    int32_t chrono_mode = 0;         // setting; 0 reset, 1 running, 2 stopped
    double chrono_start_time = 0.0;  // setting, simulator seconds

    // ---- engine/warning display and its warning engine -----------------------------------------------
    int32_t engine1_running = 0;
    int32_t engine2_running = 0;
    int32_t thrust_lever_detent = 0;  // 0 reverse, 1 idle, 2 IDLE..CL, 3 CL, 4 FLX, 5 TOGA
    double fuel_used_1 = 0.0;         // kg since load
    double fuel_used_2 = 0.0;
    int32_t fuel_on_board_kg = 0;
    int32_t flap_position_count = 0;  // 0 until the first E/WD install
    double flap_detent_thresholds[6] = {0, 0, 0, 0, 0, 0};
    int32_t master_warning_active = 0;
    int32_t master_caution_active = 0;
    int32_t ecam_takeoff_state = 0;
    int32_t landing_checklist_active = 0;
    int32_t ewd_checklist_mode = 0;  // 0 memo list, 1 take-off, 2 landing checklist

    // ---- ECAM message lists (ecam_memo_update, ewd_message_set) --------------------------------------
    EcamMemoList ecam_memo_list = {};
    EwdMessageSlots ewd_message_slots = {};

    // ---- FSUIPC client ------------------------------------------------------------------------------
    int16_t thrust_lever_percent = 0;  // also written by the warning engine
    int16_t elevator_axis_input = 0;
    int16_t aileron_axis_input = 0;
    int32_t zero_fuel_weight_raw = 0;
    int32_t pushback_state = 3;  // 3 = no pushback: a panel without FSUIPC is not pushed back
    uint16_t traffic_slot_size = 0;
    uint16_t traffic_slot_count = 0;

    // ---- system display page choice (SD, warning engine, ECAM control panel) -------------------------
    // Page requests, each 0..2.
    int32_t sd_request_engine_off = 0;
    int32_t sd_request_electrical = 0;
    int32_t sd_request_vacuum = 0;
    int32_t sd_request_oil = 0;
    int32_t sd_request_hydraulic = 0;
    int32_t sd_request_tank_fuel = 0;
    int32_t sd_request_fuel_on_board = 0;
    int32_t sd_page = 0;  // 0..9
    int32_t sd_auto_phase = 0;
    int32_t sd_all_cycling = 0;
    int32_t sd_manual_override = 0;
    int32_t sd_fctl_temporary = 0;  // the F/CTL page shown for a while after a trim or spoiler move

    // ---- ECAM control panel and master lights ---------------------------------------------------------
    double stall_warning_threshold = 25000.0;
    int32_t integ_light = 0;  // setting; integral panel lighting
    int32_t master_warning_acknowledged = 0;  // EMER CANC: the master warning light steady and silent

    // ---- overhead panels ------------------------------------------------------------------------------
    int32_t engine_start_sequence = 0;  // 0..2
    int32_t elac_engaged = 1;

    // ---- lights and signs panel, transponder ------------------------------------------------------------
    int32_t seat_belt_sign = 0;    // setting
    int32_t no_smoking_sign = 0;   // setting
    int32_t transponder_mode = 0;  // setting "XPNDR"; 0 OFF, 1 STBY, 2 XPDR
};

// The large tables, empty at load (kept apart so that they take no room in the module file).
struct Tables {
    FlightPlanEntry flight_plan[kFlightPlanCapacity];    // ND
    NavaidRecord nearby_navaids[kNearbyNavaidCapacity];  // navigation database
    RunwayEndRecord airport_runways[kAirportRecordCapacity];
    NavaidRecord airport_ils[kAirportRecordCapacity];
    TrafficRecord traffic_table[kTrafficCapacity];  // FSUIPC client
};

namespace detail {
inline Values values;
inline Tables tables;
}  // namespace detail

// ---- what every gauge reads ---------------------------------------------------------------------------
inline constexpr const auto& speed_managed = detail::values.autoflight.speed_managed;
inline constexpr const auto& altitude_managed = detail::values.autoflight.altitude_managed;
inline constexpr const auto& heading_managed = detail::values.autoflight.heading_managed;
inline constexpr const auto& ap2_engaged = detail::values.autoflight.ap2_engaged;
inline constexpr const auto& hdg_trk_mode = detail::values.autoflight.hdg_trk_mode;
inline constexpr const auto& spd_mach_mode = detail::values.autoflight.spd_mach_mode;
inline constexpr const auto& alt_increment_mode = detail::values.autoflight.alt_increment_mode;
inline constexpr const auto& flight_phase = detail::values.autoflight.flight_phase;
inline constexpr const auto& managed_speed_target = detail::values.autoflight.managed_speed_target;
inline constexpr const auto& autoland_active = detail::values.autoflight.autoland_active;
inline constexpr const auto& autoflight = detail::values.autoflight;
inline constexpr const auto& fcu_start_time = detail::values.fcu_start_time;

inline constexpr const auto& nd_mode = detail::values.nd_mode;
inline constexpr const auto& nd_display_kind = detail::values.nd_display_kind;
inline constexpr const auto& nd_range_index = detail::values.nd_range_index;
inline constexpr const auto& nd_range_nm = detail::values.nd_range_nm;
inline constexpr const auto& efis_cstr = detail::values.efis_cstr;
inline constexpr const auto& efis_wpt = detail::values.efis_wpt;
inline constexpr const auto& efis_vord = detail::values.efis_vord;
inline constexpr const auto& efis_ndb = detail::values.efis_ndb;
inline constexpr const auto& efis_arpt = detail::values.efis_arpt;
inline constexpr const auto& nav1_selector = detail::values.nav1_selector;
inline constexpr const auto& nav2_selector = detail::values.nav2_selector;
inline constexpr const auto& baro_unit = detail::values.baro_unit;
inline constexpr const auto& baro_std = detail::values.baro_std;
inline constexpr const auto& fd_on = detail::values.fd_on;
inline constexpr const auto& ls_on = detail::values.ls_on;

inline constexpr const auto& vmax_speed = detail::values.vmax_speed;
inline constexpr const auto& radio_altimeter_offset = detail::values.radio_altimeter_offset;
inline constexpr const auto& drift_angle = detail::values.drift_angle;

inline constexpr const auto& flight_plan = detail::tables.flight_plan;
inline constexpr const auto& flight_plan_count = detail::values.flight_plan_count;
inline constexpr const auto& flight_plan_valid = detail::values.flight_plan_valid;
inline constexpr const auto& traffic_alert = detail::values.traffic_alert;
inline constexpr const auto& time_of_day_minutes = detail::values.time_of_day_minutes;
inline constexpr const auto& active_waypoint_eta_minutes = detail::values.active_waypoint_eta_minutes;

inline constexpr const auto& navaid_names_on = detail::values.navaid_names_on;
inline constexpr const auto& navaid_freqs_on = detail::values.navaid_freqs_on;
inline constexpr const auto& nearby_navaids = detail::tables.nearby_navaids;
inline constexpr const auto& nearby_navaid_count = detail::values.nearby_navaid_count;
inline constexpr const auto& navdata_refresh_request = detail::values.navdata_refresh_request;
inline constexpr const auto& airport_runways = detail::tables.airport_runways;
inline constexpr const auto& airport_runway_count = detail::values.airport_runway_count;
inline constexpr const auto& airport_ils = detail::tables.airport_ils;
inline constexpr const auto& airport_ils_count = detail::values.airport_ils_count;

inline constexpr const auto& cruise_alt_status = detail::values.cruise_alt_status;
inline constexpr const auto& cruise_alt_value = detail::values.cruise_alt_value;
inline constexpr const auto& direct_mode = detail::values.direct_mode;
inline constexpr const auto& fpln_selected_waypoint = detail::values.fpln_selected_waypoint;
inline constexpr const auto& mcdu_page = detail::values.mcdu_page;
inline constexpr const auto& mcdu_selection = detail::values.mcdu_selection;
inline constexpr const auto& mcdu_list_page = detail::values.mcdu_list_page;
inline constexpr const auto& mcdu_row_waypoint = detail::values.mcdu_row_waypoint;
inline constexpr const auto& mcdu_info_waypoint = detail::values.mcdu_info_waypoint;
inline constexpr const auto& auto_tune = detail::values.auto_tune;

inline constexpr const auto& settings_file_found = detail::values.settings_file_found;

inline constexpr const auto& chrono_mode = detail::values.chrono_mode;
inline constexpr const auto& chrono_start_time = detail::values.chrono_start_time;

inline constexpr const auto& engine1_running = detail::values.engine1_running;
inline constexpr const auto& engine2_running = detail::values.engine2_running;
inline constexpr const auto& thrust_lever_detent = detail::values.thrust_lever_detent;
inline constexpr const auto& fuel_used_1 = detail::values.fuel_used_1;
inline constexpr const auto& fuel_used_2 = detail::values.fuel_used_2;
inline constexpr const auto& fuel_on_board_kg = detail::values.fuel_on_board_kg;
inline constexpr const auto& flap_position_count = detail::values.flap_position_count;
inline constexpr const auto& flap_detent_thresholds = detail::values.flap_detent_thresholds;
inline constexpr const auto& master_warning_active = detail::values.master_warning_active;
inline constexpr const auto& master_caution_active = detail::values.master_caution_active;
inline constexpr const auto& ecam_takeoff_state = detail::values.ecam_takeoff_state;
inline constexpr const auto& landing_checklist_active = detail::values.landing_checklist_active;
inline constexpr const auto& ewd_checklist_mode = detail::values.ewd_checklist_mode;

inline constexpr const auto& ecam_memo_list = detail::values.ecam_memo_list;
inline constexpr const auto& ewd_message_slots = detail::values.ewd_message_slots;

inline constexpr const auto& thrust_lever_percent = detail::values.thrust_lever_percent;
inline constexpr const auto& elevator_axis_input = detail::values.elevator_axis_input;
inline constexpr const auto& aileron_axis_input = detail::values.aileron_axis_input;
inline constexpr const auto& zero_fuel_weight_raw = detail::values.zero_fuel_weight_raw;
inline constexpr const auto& pushback_state = detail::values.pushback_state;
inline constexpr const auto& traffic_slot_size = detail::values.traffic_slot_size;
inline constexpr const auto& traffic_slot_count = detail::values.traffic_slot_count;
inline constexpr const auto& traffic_table = detail::tables.traffic_table;

inline constexpr const auto& sd_request_engine_off = detail::values.sd_request_engine_off;
inline constexpr const auto& sd_request_electrical = detail::values.sd_request_electrical;
inline constexpr const auto& sd_request_vacuum = detail::values.sd_request_vacuum;
inline constexpr const auto& sd_request_oil = detail::values.sd_request_oil;
inline constexpr const auto& sd_request_hydraulic = detail::values.sd_request_hydraulic;
inline constexpr const auto& sd_request_tank_fuel = detail::values.sd_request_tank_fuel;
inline constexpr const auto& sd_request_fuel_on_board = detail::values.sd_request_fuel_on_board;
inline constexpr const auto& sd_page = detail::values.sd_page;
inline constexpr const auto& sd_auto_phase = detail::values.sd_auto_phase;
inline constexpr const auto& sd_all_cycling = detail::values.sd_all_cycling;
inline constexpr const auto& sd_manual_override = detail::values.sd_manual_override;
inline constexpr const auto& sd_fctl_temporary = detail::values.sd_fctl_temporary;

inline constexpr const auto& stall_warning_threshold = detail::values.stall_warning_threshold;
inline constexpr const auto& integ_light = detail::values.integ_light;
inline constexpr const auto& master_warning_acknowledged = detail::values.master_warning_acknowledged;
inline constexpr const auto& engine_start_sequence = detail::values.engine_start_sequence;
inline constexpr const auto& elac_engaged = detail::values.elac_engaged;
inline constexpr const auto& seat_belt_sign = detail::values.seat_belt_sign;
inline constexpr const auto& no_smoking_sign = detail::values.no_smoking_sign;
inline constexpr const auto& transponder_mode = detail::values.transponder_mode;

// ---- what each writer writes ----------------------------------------------------------------------------

// The FCU gauge and its autoflight supervision (guidance/fcu*, guidance/autoflight*). Its decisions
// change `autoflight` in place.
namespace fcu_writes {
inline constexpr auto& autoflight = detail::values.autoflight;
inline constexpr auto& fcu_start_time = detail::values.fcu_start_time;
}  // namespace fcu_writes

// The EFIS control panel operations and the MCP, Baro and FD gauges (guidance/efis*, mcp, baro, fd).
// The keyboard's shortcuts run these operations and write nothing themselves.
namespace efis_writes {
inline constexpr auto& nd_mode = detail::values.nd_mode;
inline constexpr auto& nd_display_kind = detail::values.nd_display_kind;
inline constexpr auto& nd_range_index = detail::values.nd_range_index;
inline constexpr auto& nd_range_nm = detail::values.nd_range_nm;
inline constexpr auto& efis_cstr = detail::values.efis_cstr;
inline constexpr auto& efis_wpt = detail::values.efis_wpt;
inline constexpr auto& efis_vord = detail::values.efis_vord;
inline constexpr auto& efis_ndb = detail::values.efis_ndb;
inline constexpr auto& efis_arpt = detail::values.efis_arpt;
inline constexpr auto& nav1_selector = detail::values.nav1_selector;
inline constexpr auto& nav2_selector = detail::values.nav2_selector;
inline constexpr auto& baro_unit = detail::values.baro_unit;
inline constexpr auto& baro_std = detail::values.baro_std;
inline constexpr auto& fd_on = detail::values.fd_on;
inline constexpr auto& ls_on = detail::values.ls_on;
inline constexpr auto& navdata_refresh_request = detail::values.navdata_refresh_request;
}  // namespace efis_writes

// The PFD (pfd/).
namespace pfd_writes {
inline constexpr auto& vmax_speed = detail::values.vmax_speed;
inline constexpr auto& radio_altimeter_offset = detail::values.radio_altimeter_offset;
inline constexpr auto& drift_angle = detail::values.drift_angle;
}  // namespace pfd_writes

// The ND and its data fields (nd/).
namespace nd_writes {
inline constexpr auto& flight_plan = detail::tables.flight_plan;
inline constexpr auto& flight_plan_count = detail::values.flight_plan_count;
inline constexpr auto& flight_plan_valid = detail::values.flight_plan_valid;
inline constexpr auto& traffic_alert = detail::values.traffic_alert;
inline constexpr auto& time_of_day_minutes = detail::values.time_of_day_minutes;
inline constexpr auto& active_waypoint_eta_minutes = detail::values.active_waypoint_eta_minutes;
}  // namespace nd_writes

// The navigation database search of the NavData gauge (fms/navdata*).
namespace navdata_writes {
inline constexpr auto& nearby_navaids = detail::tables.nearby_navaids;
inline constexpr auto& nearby_navaid_count = detail::values.nearby_navaid_count;
inline constexpr auto& navdata_refresh_request = detail::values.navdata_refresh_request;
inline constexpr auto& airport_runways = detail::tables.airport_runways;
inline constexpr auto& airport_runway_count = detail::values.airport_runway_count;
inline constexpr auto& airport_ils = detail::tables.airport_ils;
inline constexpr auto& airport_ils_count = detail::values.airport_ils_count;
}  // namespace navdata_writes

// The MCDU: its pages, the flight-plan pages, the menu, aids pages and auto-tuning (fms/mcdu*).
namespace mcdu_writes {
inline constexpr auto& navaid_names_on = detail::values.navaid_names_on;
inline constexpr auto& navaid_freqs_on = detail::values.navaid_freqs_on;
inline constexpr auto& cruise_alt_status = detail::values.cruise_alt_status;
inline constexpr auto& cruise_alt_value = detail::values.cruise_alt_value;
inline constexpr auto& direct_mode = detail::values.direct_mode;
inline constexpr auto& fpln_selected_waypoint = detail::values.fpln_selected_waypoint;
inline constexpr auto& mcdu_page = detail::values.mcdu_page;
inline constexpr auto& mcdu_selection = detail::values.mcdu_selection;
inline constexpr auto& mcdu_list_page = detail::values.mcdu_list_page;
inline constexpr auto& mcdu_row_waypoint = detail::values.mcdu_row_waypoint;
inline constexpr auto& mcdu_info_waypoint = detail::values.mcdu_info_waypoint;
inline constexpr auto& auto_tune = detail::values.auto_tune;
}  // namespace mcdu_writes

// The settings service (module/settings*): the file search, and the one load of every setting.
namespace settings_writes {
inline constexpr auto& settings_file_found = detail::values.settings_file_found;
inline constexpr auto& chrono_start_time = detail::values.chrono_start_time;
inline constexpr auto& fcu_start_time = detail::values.fcu_start_time;  // put back when time goes back
inline constexpr auto& heading_managed = detail::values.autoflight.heading_managed;
inline constexpr auto& hdg_trk_mode = detail::values.autoflight.hdg_trk_mode;
inline constexpr auto& spd_mach_mode = detail::values.autoflight.spd_mach_mode;
inline constexpr auto& alt_increment_mode = detail::values.autoflight.alt_increment_mode;
inline constexpr auto& flight_phase = detail::values.autoflight.flight_phase;
inline constexpr auto& nd_mode = detail::values.nd_mode;
inline constexpr auto& nd_range_index = detail::values.nd_range_index;
inline constexpr auto& efis_cstr = detail::values.efis_cstr;
inline constexpr auto& efis_wpt = detail::values.efis_wpt;
inline constexpr auto& efis_vord = detail::values.efis_vord;
inline constexpr auto& efis_ndb = detail::values.efis_ndb;
inline constexpr auto& efis_arpt = detail::values.efis_arpt;
inline constexpr auto& nav1_selector = detail::values.nav1_selector;
inline constexpr auto& nav2_selector = detail::values.nav2_selector;
inline constexpr auto& baro_unit = detail::values.baro_unit;
inline constexpr auto& baro_std = detail::values.baro_std;
inline constexpr auto& fd_on = detail::values.fd_on;
inline constexpr auto& ls_on = detail::values.ls_on;
inline constexpr auto& navaid_names_on = detail::values.navaid_names_on;
inline constexpr auto& navaid_freqs_on = detail::values.navaid_freqs_on;
inline constexpr auto& cruise_alt_status = detail::values.cruise_alt_status;
inline constexpr auto& cruise_alt_value = detail::values.cruise_alt_value;
inline constexpr auto& direct_mode = detail::values.direct_mode;
inline constexpr auto& auto_tune = detail::values.auto_tune;
inline constexpr auto& chrono_mode = detail::values.chrono_mode;
inline constexpr auto& integ_light = detail::values.integ_light;
inline constexpr auto& seat_belt_sign = detail::values.seat_belt_sign;
inline constexpr auto& no_smoking_sign = detail::values.no_smoking_sign;
inline constexpr auto& transponder_mode = detail::values.transponder_mode;
}  // namespace settings_writes

// The chronometer (pedestal/chrono*).
namespace chrono_writes {
inline constexpr auto& chrono_mode = detail::values.chrono_mode;
inline constexpr auto& chrono_start_time = detail::values.chrono_start_time;
}  // namespace chrono_writes

// The E/WD and its warning engine (ecam/ewd*, ecam/warning_engine*).
namespace ewd_writes {
inline constexpr auto& engine1_running = detail::values.engine1_running;
inline constexpr auto& engine2_running = detail::values.engine2_running;
inline constexpr auto& thrust_lever_detent = detail::values.thrust_lever_detent;
inline constexpr auto& thrust_lever_percent = detail::values.thrust_lever_percent;
inline constexpr auto& fuel_used_1 = detail::values.fuel_used_1;
inline constexpr auto& fuel_used_2 = detail::values.fuel_used_2;
inline constexpr auto& fuel_on_board_kg = detail::values.fuel_on_board_kg;
inline constexpr auto& flap_position_count = detail::values.flap_position_count;
inline constexpr auto& flap_detent_thresholds = detail::values.flap_detent_thresholds;
inline constexpr auto& master_warning_active = detail::values.master_warning_active;
inline constexpr auto& master_caution_active = detail::values.master_caution_active;
inline constexpr auto& ecam_takeoff_state = detail::values.ecam_takeoff_state;
inline constexpr auto& landing_checklist_active = detail::values.landing_checklist_active;
inline constexpr auto& ewd_checklist_mode = detail::values.ewd_checklist_mode;
inline constexpr auto& sd_request_engine_off = detail::values.sd_request_engine_off;
inline constexpr auto& sd_request_electrical = detail::values.sd_request_electrical;
inline constexpr auto& sd_request_vacuum = detail::values.sd_request_vacuum;
inline constexpr auto& sd_request_oil = detail::values.sd_request_oil;
inline constexpr auto& sd_request_hydraulic = detail::values.sd_request_hydraulic;
inline constexpr auto& sd_request_tank_fuel = detail::values.sd_request_tank_fuel;
inline constexpr auto& sd_request_fuel_on_board = detail::values.sd_request_fuel_on_board;
}  // namespace ewd_writes

// The two posting operations of the memo list and the side memo (ecam/ecam_messages*); every
// other gauge posts through them.
namespace ecam_messages_writes {
inline constexpr auto& ecam_memo_list = detail::values.ecam_memo_list;
inline constexpr auto& ewd_message_slots = detail::values.ewd_message_slots;
}  // namespace ecam_messages_writes

// The FSUIPC client (ecam/fsuipc*).
namespace fsuipc_writes {
inline constexpr auto& thrust_lever_percent = detail::values.thrust_lever_percent;
inline constexpr auto& elevator_axis_input = detail::values.elevator_axis_input;
inline constexpr auto& aileron_axis_input = detail::values.aileron_axis_input;
inline constexpr auto& zero_fuel_weight_raw = detail::values.zero_fuel_weight_raw;
inline constexpr auto& pushback_state = detail::values.pushback_state;
inline constexpr auto& traffic_slot_size = detail::values.traffic_slot_size;
inline constexpr auto& traffic_slot_count = detail::values.traffic_slot_count;
inline constexpr auto& traffic_table = detail::tables.traffic_table;
}  // namespace fsuipc_writes

// The system display's page choice (ecam/sd*).
namespace sd_writes {
inline constexpr auto& sd_request_engine_off = detail::values.sd_request_engine_off;
inline constexpr auto& sd_request_electrical = detail::values.sd_request_electrical;
inline constexpr auto& sd_request_vacuum = detail::values.sd_request_vacuum;
inline constexpr auto& sd_request_oil = detail::values.sd_request_oil;
inline constexpr auto& sd_request_hydraulic = detail::values.sd_request_hydraulic;
inline constexpr auto& sd_request_tank_fuel = detail::values.sd_request_tank_fuel;
inline constexpr auto& sd_request_fuel_on_board = detail::values.sd_request_fuel_on_board;
inline constexpr auto& sd_page = detail::values.sd_page;
inline constexpr auto& sd_auto_phase = detail::values.sd_auto_phase;
inline constexpr auto& sd_all_cycling = detail::values.sd_all_cycling;
inline constexpr auto& sd_manual_override = detail::values.sd_manual_override;
inline constexpr auto& sd_fctl_temporary = detail::values.sd_fctl_temporary;
}  // namespace sd_writes

// The ECAM control panel and the master lights (ecam/page_keys*, ecam/warnings*).
namespace ecam_panel_writes {
inline constexpr auto& sd_request_engine_off = detail::values.sd_request_engine_off;
inline constexpr auto& sd_request_electrical = detail::values.sd_request_electrical;
inline constexpr auto& sd_request_vacuum = detail::values.sd_request_vacuum;
inline constexpr auto& sd_request_oil = detail::values.sd_request_oil;
inline constexpr auto& sd_request_hydraulic = detail::values.sd_request_hydraulic;
inline constexpr auto& sd_request_tank_fuel = detail::values.sd_request_tank_fuel;
inline constexpr auto& sd_request_fuel_on_board = detail::values.sd_request_fuel_on_board;
inline constexpr auto& sd_page = detail::values.sd_page;
inline constexpr auto& sd_auto_phase = detail::values.sd_auto_phase;
inline constexpr auto& sd_all_cycling = detail::values.sd_all_cycling;
inline constexpr auto& sd_manual_override = detail::values.sd_manual_override;
inline constexpr auto& ewd_checklist_mode = detail::values.ewd_checklist_mode;
inline constexpr auto& stall_warning_threshold = detail::values.stall_warning_threshold;
inline constexpr auto& integ_light = detail::values.integ_light;
inline constexpr auto& sd_fctl_temporary = detail::values.sd_fctl_temporary;
inline constexpr auto& master_warning_acknowledged = detail::values.master_warning_acknowledged;
}  // namespace ecam_panel_writes

// The engine start panel (overhead/engine_starters*).
namespace engine_start_writes {
inline constexpr auto& engine_start_sequence = detail::values.engine_start_sequence;
}  // namespace engine_start_writes

// The ADIRS panel with its ELAC pushbutton (overhead/adirs*).
namespace adirs_writes {
inline constexpr auto& elac_engaged = detail::values.elac_engaged;
}  // namespace adirs_writes

// The lights and signs panel (pedestal/lights*).
namespace lights_writes {
inline constexpr auto& seat_belt_sign = detail::values.seat_belt_sign;
inline constexpr auto& no_smoking_sign = detail::values.no_smoking_sign;
}  // namespace lights_writes

// The transponder panel (pedestal/xpndr*).
namespace xpndr_writes {
inline constexpr auto& transponder_mode = detail::values.transponder_mode;
}  // namespace xpndr_writes

}  // namespace orva::state
