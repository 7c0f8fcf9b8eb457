// Shared flight arithmetic and text utilities.
#pragma once

#include <cstddef>

#include "module/text_utils.h"

namespace orva {

double ias_for_mach(double mach);  // IAS now x M / Mcur; 0 when Mcur is not above 0 or not finite
double cabin_altitude_ft();
double cabin_vertical_speed();

int nearly_equal(double a, double b);  // |a - b| < 1

// Distance (NM) and course angle (radians) from position 1 to position 2, degrees in.
void great_circle(double lat1, double lon1, double lat2, double lon2, double* distance_nm, double* course_rad);

}  // namespace orva
