// One waypoint of the flight plan the ND builds from the simulator's GPS; the MCDU pages read it.
#pragma once

#include <cstdint>

namespace orva {

struct FlightPlanEntry {
    int32_t screen_x;
    int32_t screen_y;
    double latitude;   // degrees
    double longitude;  // degrees
    char ident[16];
    double leg_distance_nm;  // to the next waypoint; the last entry holds the total
    int32_t leg_course_deg;  // 0 on the last entry
};

inline constexpr int kFlightPlanCapacity = 100;

}  // namespace orva
