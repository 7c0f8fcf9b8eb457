// The ADIRS position window: latitude and longitude as the simulator gives them, in degrees
// with five decimals and the hemisphere letter.
#pragma once

#include "module/numeric.h"

namespace orva::overhead {

using PositionText = FixedText<16>;

// At most 10 characters: "%8.5f %c" of the latitude (40007000 units per circle), N above 0,
// S otherwise.
PositionText latitude_text(double units);

// At most 10 characters: "%8.5f %c" of the longitude (2^48 units per circle), E above 0, W
// otherwise; from 100 degrees on one decimal fewer ("123.4567 E"), so the window still holds it.
PositionText longitude_text(double units);

}  // namespace orva::overhead
