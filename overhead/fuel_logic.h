// Fuel panel decisions: the pump pushbuttons drive the simulator's tank selector, the crossfeed
// pushbutton opens the valve with the one side that feeds. Values in, actions out;
// overhead/fuel_hyd.cpp reads the simulator and carries them out.
#pragma once

#include <cstdint>

#include "module/actions.h"

namespace orva::overhead {

// Tank selector codes.
inline constexpr int32_t kFeedAll = 1;
inline constexpr int32_t kFeedLeft = 2;
inline constexpr int32_t kFeedRight = 3;
inline constexpr int32_t kFeedCentre = 6;
inline constexpr int32_t kFeedCrossLeft = 14;   // crossfeed open, left side feeding
inline constexpr int32_t kFeedCrossRight = 15;  // crossfeed open, right side feeding
inline constexpr int32_t kFeedLeftRight = 16;

enum class FuelTank : uint8_t { left, centre, right };

// The pump pushbutton states; the two pushbuttons of a tank share one.
struct FuelPumps {
    int32_t left = 1;
    int32_t centre = 1;
    int32_t right = 1;
};

// A pump pushbutton: toggles its tank's pumps, sends the selector code they give and the press.
void pump_pushbutton(FuelTank tank, FuelPumps& pumps, Actions& out);

// The crossfeed pushbutton with the selector at `selector` and the valve open or shut.
void crossfeed_pushbutton(int32_t selector, int32_t crossfeed_open, Actions& out);

// The selector code feeds the engines from the tank (a crossfeed code feeds from the side that
// opened it: its pumps run).
bool tank_feeds(FuelTank tank, int32_t selector);

// A pump light: OFF (1) while the selector does not feed from its tank (a crossfeed code feeds
// from the side it names), plus LO (2) below 226.8 US gallons in the tank.
int32_t pump_picture(FuelTank tank, int32_t selector, double tank_gallons);

}  // namespace orva::overhead
