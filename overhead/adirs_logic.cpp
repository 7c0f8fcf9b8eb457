/*
 * Converts simulator position units to degrees and formats them as bounded text with a hemisphere
 * letter. Both public functions go through position_text and differ only in scale, limit and
 * letters.
 */
#include "overhead/adirs_logic.h"

#include <cmath>

namespace orva::overhead {
namespace {

constexpr double kLatitudeUnitsPerCircle = 40007000.0;
constexpr double kLongitudeUnitsPerCircle = 281474976710656.0;

PositionText position_text(double degrees, double limit, char positive, char negative) {
    if (!std::isfinite(degrees)) degrees = 0.0;
    // Whole turns are removed to bring the angle into -180 to 180: 630 leaves fmod as 270 and
    // becomes -90, shown with the negative letter.
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180.0) degrees -= 360.0;
    if (degrees < -180.0) degrees += 360.0;
    // A non-finite input, set to 0 above, also ends up with the negative letter.
    const char letter = degrees > 0 ? positive : negative;
    double magnitude = std::fabs(degrees);
    if (magnitude > limit) magnitude = limit;
    PositionText t;
    // Eight characters for the number: five decimals below 100, four from 100 on.
    if (magnitude < 99.999995)
        format_bounded(t.text, 11, "%8.5f %c", magnitude, letter);
    else
        format_bounded(t.text, 11, "%8.4f %c", magnitude, letter);
    return t;
}

}  // namespace

PositionText latitude_text(double units) {
    return position_text(units * 360.0 / kLatitudeUnitsPerCircle, 90.0, 'N', 'S');
}

PositionText longitude_text(double units) {
    return position_text(units * 360.0 / kLongitudeUnitsPerCircle, 180.0, 'E', 'W');
}

}  // namespace orva::overhead
