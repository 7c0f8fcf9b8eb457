// Autobrake decisions of the Landing Gear gauge: the LO, MED and MAX keys, the disarm after a
// lift-off with RTO and after the landing roll, and the DECEL lights. The simulator's selector
// moves one level per key event, so a level is set by stepping to it.
#pragma once

#include <cstdint>

#include "module/actions.h"

namespace orva::pedestal {

// The simulator's selector levels.
enum AutobrakeLevel : int32_t { kLevelRto = 0, kLevelOff = 1, kLevelLow = 2, kLevelMed = 3, kLevelMax = 5 };

enum class AutobrakeKey : uint8_t { lo, med, max };

// Module state, all clear at start (the simulator may hold any level then).
struct Autobrake {
    int32_t armed_lo = 0;
    int32_t armed_med = 0;
    int32_t armed_max = 0;  // MAX, and RTO on the ground
    int32_t airborne_armed = 0;  // a level was set in the air: disarm at the end of the roll
};

// What the gauge reads from the simulator for these decisions and its indications.
struct GearSim {
    int32_t on_ground = 0;
    int32_t level = kLevelOff;
    double ground_velocity_along = 0;  // feet per second
    double wheel_brake = 0;            // 0..32767
    double ground_speed = 0;           // metres per second
    double legs[3] = {0, 0, 0};        // left, nose, right gear positions, 16383 down and locked
};

// What a decision asks for: key events and sounds, and the ECAM side memo.
struct AutobrakeOut {
    Actions actions;
    const char* memo = nullptr;  // "AUTOBK ..." or none
    bool memo_timed = false;     // "AUTOBK OFF" goes 10 s after it is posted
};

// Steps the selector from the level it reads to `level`; a level read out of range counts as the
// nearest one, so a wild value never sends more than five steps.
void set_autobrake_level(Autobrake& a, const GearSim& s, int32_t level, AutobrakeOut& out);

void autobrake_key(Autobrake& a, AutobrakeKey k, const GearSim& s, AutobrakeOut& out);

// RTO after lift-off: back to OFF once. Called on every gauge call and by the MAX ON light.
void autobrake_after_liftoff(Autobrake& a, const GearSim& s, AutobrakeOut& out);

// The ON light of a key (the MAX one first checks for a lift-off with RTO).
int32_t autobrake_on_light(Autobrake& a, AutobrakeKey k, const GearSim& s, AutobrakeOut& out);

// The DECEL light of a key; at the end of a roll armed in the air it disarms that key.
int32_t autobrake_decel_light(Autobrake& a, AutobrakeKey k, const GearSim& s, AutobrakeOut& out);

// Gear position indications: red while in transit, green down and locked.
int32_t gear_in_transit(double position);
int32_t gear_down_locked(double position);

}  // namespace orva::pedestal
