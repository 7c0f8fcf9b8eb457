// The ECAM warning engine, run by the E/WD gauge callback on every call: the warnings, cautions
// and memos of the memo list and the side memo, the engine running flags, the master warning and
// caution requests, the take-off and landing checklists, the system display page requests, and
// the flap sequence of an aircraft with six flap settings. Every list change is edge-triggered by
// a latch per item, so a second call in the same frame changes nothing.
#pragma once

#include <cstdint>

#include "ecam/ewd_logic.h"
#include "module/actions.h"

namespace orva::ecam {

// What one evaluation reads, taken at the start of the call.
struct WarningInputs {
    double now = 0;                    // 604, seconds
    int32_t on_ground = 0;             // 60
    double ground_speed = 0;           // 832, m/s (30.86 = 60 kt)
    double along_speed = 0;            // 551, ft/s: moving above 1
    double throttle[2] = {0, 0};       // 558, 568, fraction
    double radio_height = 0;           // 614, metres
    double flap_position = 0;          // 329
    double flap_handle = 0;            // 328
    double vertical_speed = 0;         // 65, only its sign
    double pitch_trim = 0;             // 783
    double airspeed = 0;               // 61, knots
    double altitude = 0;               // 74, feet
    double parking_brake = 0;          // 323, 32767 = set
    double spoiler[2] = {0, 0};        // 326, 327
    int32_t spoilers_armed = 0;        // 324
    double tank[3] = {0, 0, 0};        // 303, 304, 305: right, left, centre, US gallons
    double n1[2] = {0, 0};             // 624, 643
    int32_t fire[2] = {0, 0};          // 887, 888
    double door[3] = {0, 0, 0};        // 868, 869, 866
    double stall_margin = 0;           // 349
    int32_t stall_warning = 0;         // 67
    int32_t overspeed_warning = 0;     // 68
    double gear[3] = {0, 0, 0};        // 332, 333, 334: nose, left, right (16383 = down and locked)
    int32_t generator[2] = {0, 0};     // 565, 575
    int32_t electrical_failure = 0;    // 279
    int32_t vacuum_failure = 0;        // 288
    int32_t oil_pressure_failure = 0;  // 381
    double hydraulics = 0;             // 824, 1 or more = normal
    // Other gauges' shared values.
    int32_t autoland_active = 0;
    int32_t traffic_alert = 0;
    int32_t seat_belt_sign = 0;
    int32_t no_smoking_sign = 0;
    int32_t engine_start_sequence = 0;
    int32_t elac_engaged = 1;
    int32_t pushback_state = 3;
    int32_t flap_position_count = 0;
    double flap_detents[6] = {0, 0, 0, 0, 0, 0};
    double stall_warning_threshold = 25000;
};

// The list items the engine posts, each with its latch.
enum class Memo : uint8_t {
    traffic, config, high_airspeed, release_brakes, spoilers_armed, unsufficent_fuel, low_fuel,
    engine1_off, engine1_fire, engine2_off, engine2_fire, high_ground_speed, door, max_tires_speed,
    stall_warning, stall, overspeed, gear_down_locked, gear_down, seat_belt, no_smoking, battery,
    elec_failure, vacuum, oil_pressure, hydraulics, elac_disc, count
};
// Side memo texts the engine writes: AUTOLAND (slot 0), SPEED BRK (3), PRK BRK (4).
enum class SideMemo : uint8_t { autoland, speed_brake, parking_brake, count };

// What the engine keeps from call to call (from load to unload).
struct WarningState {
    bool posted[static_cast<int>(Memo::count)] = {};
    bool side_posted[static_cast<int>(SideMemo::count)] = {};
    double config_since = 0;  // CONFIG: posted at; the caution comes 1 s later
    bool battery_timing = false;
    double battery_since = 0;  // BATTERY: generators off with both engines running since
    double flap_previous = 0;   // the flap handle at the previous call
    double flap_commanded = 0;  // the flap setting the sequence commanded
    int32_t gear_down_locked = 0;
};
WarningState& warning_state();

// One evaluation. Writes the engine's shared values (module/shared_state.h), posts into the memo
// list and the side memo, and appends the flap sequence's key events to `out`.
void warning_engine_step(const WarningInputs& in, WarningState& st, Actions& out);

// The evaluation against the simulator and the shared state: the E/WD gauge callback's work on
// every call.
void warning_engine_service();

// ---- the lower-left memo lines ------------------------------------------------------------------
// What the checklists show besides the engine's own values, read with the engine's inputs.
struct ChecklistInputs {
    int32_t autobrake = 0;       // 743, 0 = RTO
    int32_t landing_lights = 0;  // 14
    double flap_position = 0;    // 329
    int32_t spoilers_armed = 0;  // 324
};

// Text and colour of memo line 0..4: the start-up banner, the memo list (always while a level-3
// condition wants the master warning), or the take-off or landing checklist.
Readout memo_line(int32_t line);

// The start-up banner: shown until 3 s of simulator time after the first update that had a time.
// Driven by the engine 1 autothrust command needle's update.
void banner_tick(double now);
void banner_restart();  // E/WD install: the banner shows again if its 3 s have not passed

// The engine's state, the checklist inputs and the banner as at load.
void warning_engine_reset();

}  // namespace orva::ecam
