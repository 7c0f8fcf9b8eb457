// Navigation database items in memory.
#pragma once

#include <cstdint>

namespace orva {

enum class NavaidKind : int32_t { vor = 0, ils = 1, ndb = 2, apt = 3, intersection = 4 };

struct NavaidRecord {
    double latitude;   // degrees, north positive
    double longitude;  // degrees, east positive
    char ident[10];    // at most 9 characters
    char name[30];     // at most 29 characters
    NavaidKind kind;
    char frequency[12];  // at most 11 characters
    int32_t course_deg;  // ILS only
};

// One end of one runway of the airport shown on the MCDU.
struct RunwayEndRecord {
    double latitude;
    double longitude;
    char airport_ident[10];
    char airport_name[30];
    char runway_ident[6];  // at most 5 characters
    int32_t heading_deg;
    int32_t elevation_ft;
    int32_t length_ft;
    int32_t ils_index;  // into airport_ils, or -1
    char atis_frequency[12];
};

inline constexpr int kNearbyNavaidCapacity = 5000;
inline constexpr int kAirportRecordCapacity = 30;

}  // namespace orva
