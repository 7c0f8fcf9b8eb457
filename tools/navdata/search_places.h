// The places and ranges the search is measured and compared at: busy and empty airspace, the
// antimeridian and the high Arctic.
#pragma once

namespace orva::navdata {

struct SearchPlace {
    const char* name;
    double latitude;
    double longitude;
};

inline constexpr SearchPlace kSearchPlaces[] = {
    {"Europe", 50.03, 8.57},          // Frankfurt: the densest part of the index
    {"North America", 40.64, -73.78}, // New York
    {"Tokyo", 35.55, 139.78},
    {"Antimeridian", -16.9, 179.8},   // Fiji: the box wraps past 180
    {"80 N", 80.0, 20.0},             // Svalbard: a box 60 degrees wide
};

inline constexpr int kSearchRanges[] = {10, 40, 160, 320};

}  // namespace orva::navdata
