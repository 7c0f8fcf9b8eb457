// The keys of the settings file that the start-up load reads, in the order it reads them, with the
// value used when a key is missing or out of its range, and where each value goes.
#pragma once

#include <cstdint>

#include "module/shared_state.h"
#include "module/sim_names.h"

namespace orva::settings {

// What the load does right after storing a key.
enum class AfterLoad : uint8_t { nothing, nd_mode, nd_range, sound_volume, chrono_mode, door };

struct LoadKey {
    const char* key;
    int32_t fallback;  // the load default
    int32_t lo;        // a stored value outside lo..hi gives the load default
    int32_t hi;
    int32_t* target;  // null: handed on by `after`
    AfterLoad after;
};

inline constexpr int32_t kAny = INT32_MIN;
inline constexpr int32_t kAnyHi = INT32_MAX;

inline constexpr int kLoadKeyCount = 33;

// Not constexpr: the targets are addresses of process-wide variables.
inline const LoadKey kLoadKeys[kLoadKeyCount] = {
    {"SeatBelt", 0, 0, 1, &state::settings_writes::seat_belt_sign, AfterLoad::nothing},
    {"NoSmoking", 0, 0, 1, &state::settings_writes::no_smoking_sign, AfterLoad::nothing},
    {"IntegLight", 0, 0, 1, &state::settings_writes::integ_light, AfterLoad::nothing},
    {"NDmode", 2, 0, 4, &state::settings_writes::nd_mode, AfterLoad::nd_mode},
    {"NDrange", 3, 1, 6, &state::settings_writes::nd_range_index, AfterLoad::nd_range},
    {"CSTR", 1, 0, 1, &state::settings_writes::efis_cstr, AfterLoad::nothing},
    {"WPT", 1, 0, 1, &state::settings_writes::efis_wpt, AfterLoad::nothing},
    {"VOR", 1, 0, 1, &state::settings_writes::efis_vord, AfterLoad::nothing},
    {"NDB", 1, 0, 1, &state::settings_writes::efis_ndb, AfterLoad::nothing},
    {"ARPT", 1, 0, 1, &state::settings_writes::efis_arpt, AfterLoad::nothing},
    {"FD", 0, 0, 1, &state::settings_writes::fd_on, AfterLoad::nothing},
    {"LS", 0, 0, 1, &state::settings_writes::ls_on, AfterLoad::nothing},
    {"NAV1", 2, 0, 2, &state::settings_writes::nav1_selector, AfterLoad::nothing},
    {"NAV2", 2, 0, 2, &state::settings_writes::nav2_selector, AfterLoad::nothing},
    {"MainAltiMode", 0, 0, 1, &state::settings_writes::baro_unit, AfterLoad::nothing},
    {"MainAltiStd", 0, 0, 1, &state::settings_writes::baro_std, AfterLoad::nothing},
    {"AltiVar", 0, 0, 1, &state::settings_writes::alt_increment_mode, AfterLoad::nothing},
    {"HdgTrackMode", 0, 0, 1, &state::settings_writes::hdg_trk_mode, AfterLoad::nothing},
    {"SpdMachMode", 0, 0, 1, &state::settings_writes::spd_mach_mode, AfterLoad::nothing},
    {"XPNDR", 0, 0, 2, &state::settings_writes::transponder_mode, AfterLoad::nothing},
    {"DirectMode", 0, 0, 1, &state::settings_writes::direct_mode, AfterLoad::nothing},
    {"NavaidNames", 1, 0, 1, &state::settings_writes::navaid_names_on, AfterLoad::nothing},
    {"NavaidFreqs", 1, 0, 1, &state::settings_writes::navaid_freqs_on, AfterLoad::nothing},
    {"AutoTune", 0, 0, 1, &state::settings_writes::auto_tune, AfterLoad::nothing},
    {"CruiseAltStatus", 0, 0, 1, &state::settings_writes::cruise_alt_status, AfterLoad::nothing},
    {"CruiseAltValue", 0, kAny, kAnyHi, &state::settings_writes::cruise_alt_value, AfterLoad::nothing},
    {"FlightPhase", 0, 0, 3, &state::settings_writes::flight_phase, AfterLoad::nothing},
    {"SoundVolume", 0, kAny, kAnyHi, nullptr, AfterLoad::sound_volume},
    {"HeadingManaged", 0, 0, 1, &state::settings_writes::heading_managed, AfterLoad::nothing},
    {"ChronoMode", 0, 0, 2, &state::settings_writes::chrono_mode, AfterLoad::chrono_mode},
    {"LeftDoor", 0, kAny, kAnyHi, nullptr, AfterLoad::door},
    {"RightDoor", 0, kAny, kAnyHi, nullptr, AfterLoad::door},
    {"RearDoor", 0, kAny, kAnyHi, nullptr, AfterLoad::door},
};

// Written by the periodic save only.
inline constexpr const char* kChronoValueKey = "ChronoValue";
inline constexpr const char* kDecisionHeightKey = "DecisionHeihgt";
inline constexpr const char* kFuelUsed1Key = "FuelUsed1";
inline constexpr const char* kFuelUsed2Key = "FuelUsed2";

// The three doors: key, simulator variable (how far open, 0 = closed), toggle key event.
struct Door {
    const char* key;
    int32_t token;
    uint32_t toggle_event;
};
inline constexpr Door kDoors[3] = {
    {"LeftDoor", var::left_door, key::left_door_toggle},
    {"RightDoor", var::right_door, key::right_door_toggle},
    {"RearDoor", var::rear_door, key::rear_door_toggle},
};

inline constexpr int32_t kDecisionHeightToken = var::decision_height;

}  // namespace orva::settings
