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

GreatCircleFrom::Point GreatCircleFrom::point(double lat_deg, double lon_deg) {
    const double lat = lat_deg * kDegToRad;
    const double lon = lon_deg * kDegToRad;
    return {std::sin(lat), std::cos(lat), std::sin(lon), std::cos(lon)};
}

GreatCircleFrom::Way GreatCircleFrom::to(const Point& p) const {
    // cos(l1 - l2) is cos(l2 - l1) and sin(l1 - l2) is -sin(l2 - l1); both of l2 - l1 from the
    // terms of each longitude, so a kept point costs no sine (a map places thousands a frame).
    const double sin_dl = p.sin_lon * from_.cos_lon - p.cos_lon * from_.sin_lon;
    const double cos_dl = p.cos_lon * from_.cos_lon + p.sin_lon * from_.sin_lon;
    double k = from_.sin_lat * p.sin_lat + from_.cos_lat * p.cos_lat * cos_dl;
    // Rounding can push k just outside [-1, 1] (two identical positions): arccos would give NaN.
    if (k > 1.0) k = 1.0;
    if (k < -1.0) k = -1.0;
    return {k, p.cos_lat * -sin_dl, from_.cos_lat * p.sin_lat - from_.sin_lat * p.cos_lat * cos_dl};
}

double GreatCircleFrom::Way::distance_nm() const {
    // The angle from its cosine and its sine (the course terms are the sine times the course's
    // sine and cosine): arccos(k) alone loses the angle near k = 1, which at single x87 precision
    // puts a leg of 9 NM 0.1 NM out.
    return std::atan2(std::sqrt(course_y * course_y + course_x * course_x), k) * (10800.0 / kPi);
}

GreatCircleFrom::Way::Offset GreatCircleFrom::Way::offset_nm() const {
    constexpr double kNmPerRadian = 10800.0 / kPi;
    // The course terms are the sine of the angle c between the positions times the course's
    // anticlockwise sine and cosine, so the offset is (-y, x) times c / sin c.
    const double s = course_y * course_y + course_x * course_x;  // sin^2 c
    double per_term = 0.0;
    if (k > 0.0 && s < 0.03) {
        // c / sin c = asin(r) / r in r^2, to 10 degrees (600 NM): the next term is below 1e-14.
        per_term = 1.0 + s * (1.0 / 6 + s * (3.0 / 40 + s * (5.0 / 112 + s * (35.0 / 1152 + s * (63.0 / 2816 +
                   s * (231.0 / 13312 + s * (143.0 / 10240)))))));
    } else if (s > 0.0) {
        const double r = std::sqrt(s);
        per_term = std::atan2(r, k) / r;  // as distance_nm takes the angle
    } else {
        return {0.0, distance_nm()};  // the origin itself, or its antipode straight north
    }
    return {-course_y * per_term * kNmPerRadian, course_x * per_term * kNmPerRadian};
}

void great_circle(double lat1, double lon1, double lat2, double lon2, double* distance_nm, double* course_rad) {
    const GreatCircleFrom::Way w = GreatCircleFrom(lat1, lon1).to(lat2, lon2);
    if (distance_nm != nullptr) *distance_nm = w.distance_nm();
    // atan2 lies between -pi and pi already; the fmod leaves it as it is.
    if (course_rad != nullptr) *course_rad = std::fmod(std::atan2(w.course_y, w.course_x), 2.0 * kPi);
}

}  // namespace orva
