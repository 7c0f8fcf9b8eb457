#include "module/nav_math.h"

#include <cmath>
#include <cstring>

#include "module/sim.h"

namespace orva {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = kPi / 180.0;

}  // namespace

double ias_for_mach(double mach) {
    const double current = sim::number(var::mach) / 65536.0 * 3.2;
    if (!(current > 0.0)) return 0.0;  // at rest (or a value that is not a number)
    const double ias = sim::number(var::indicated_airspeed) * mach / current;
    return std::isfinite(ias) ? ias : 0.0;
}

double cabin_altitude_ft() {
    const double altitude = sim::number(var::indicated_altitude);
    if (sim::number(var::nose_gear) > 0.0 || sim::number(var::left_gear) > 0.0 || sim::number(var::right_gear) > 0.0) {
        return altitude;
    }
    const double cabin = altitude / 33000.0 * 8000.0;
    return cabin > 8000.0 ? 8000.0 : cabin;
}

double cabin_vertical_speed() { return sim::number(var::vertical_speed) / 33000.0 * 8000.0; }

int nearly_equal(double a, double b) { return std::fabs(a - b) < 1.0 ? 1 : 0; }

void great_circle(double lat1, double lon1, double lat2, double lon2, double* distance_nm, double* course_rad) {
    const double p1 = lat1 * kDegToRad;
    const double l1 = lon1 * kDegToRad;
    const double p2 = lat2 * kDegToRad;
    const double l2 = lon2 * kDegToRad;
    double k = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(l2 - l1);
    // Rounding can push k just outside [-1, 1] (two identical positions): arccos would give NaN.
    if (k > 1.0) k = 1.0;
    if (k < -1.0) k = -1.0;
    if (distance_nm != nullptr) *distance_nm = std::acos(k) * (10800.0 / kPi);
    if (course_rad != nullptr) {
        *course_rad = std::fmod(std::atan2(std::cos(p2) * std::sin(l1 - l2),
                                           std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(l1 - l2)),
                                2.0 * kPi);
    }
}

}  // namespace orva
