#include "raster/det_math.h"

namespace orva::raster {

namespace {

constexpr double kPi = 3.141592653589793;

bool finite(double v) { return v == v && v - v == 0.0; }

// Taylor series on |x| <= pi/4: error far below what a pixel can show.
double sin_small(double x) {
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int k = 1; k <= 9; ++k) {
        term = -term * x2 / static_cast<double>((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

double cos_small(double x) {
    const double x2 = x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 9; ++k) {
        term = -term * x2 / static_cast<double>((2 * k - 1) * (2 * k));
        sum += term;
    }
    return sum;
}

// atan on 0 <= t <= 1 via the half-angle reduction and a series on the small remainder.
double atan_unit(double t) {
    // Reduce t below tan(pi/12) with atan(t) = pi/6 + atan((t*sqrt3 - 1) / (sqrt3 + t)).
    const double sqrt3 = 1.7320508075688772;
    double base = 0.0;
    if (t > 0.2679491924311227) {
        t = (t * sqrt3 - 1.0) / (sqrt3 + t);
        base = kPi / 6.0;
    }
    const double t2 = t * t;
    double term = t;
    double sum = t;
    for (int k = 1; k <= 14; ++k) {
        term = -term * t2;
        sum += term / static_cast<double>(2 * k + 1);
    }
    return base + sum;
}

}  // namespace

void det_sin_cos_deg(double degrees, double* s, double* c) {
    if (!finite(degrees) || degrees > 1e12 || degrees < -1e12) {
        *s = 0.0;
        *c = 1.0;
        return;
    }
    // Reduce to [0, 360) exactly enough: the quotient is an integer-valued double.
    double turns = static_cast<double>(static_cast<long long>(degrees / 360.0));
    double a = degrees - turns * 360.0;
    if (a < 0.0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    // Octant reduction to |r| <= 45 degrees.
    int quadrant = static_cast<int>((a + 45.0) / 90.0);  // 0..4
    double r = (a - 90.0 * quadrant) * (kPi / 180.0);
    double sr = sin_small(r);
    double cr = cos_small(r);
    switch (quadrant & 3) {
        case 0: *s = sr; *c = cr; break;
        case 1: *s = cr; *c = -sr; break;
        case 2: *s = -sr; *c = -cr; break;
        default: *s = -cr; *c = sr; break;
    }
}

double det_atan2_deg(double y, double x) {
    if (!finite(x) || !finite(y)) return 0.0;
    if (x == 0.0 && y == 0.0) return 0.0;
    const double ax = x < 0 ? -x : x;
    const double ay = y < 0 ? -y : y;
    double a = ax >= ay ? atan_unit(ay / ax) : kPi / 2.0 - atan_unit(ax / ay);
    if (x < 0) a = kPi - a;
    if (y < 0) a = -a;
    double deg = a * (180.0 / kPi);
    if (deg <= -180.0) deg += 360.0;
    return deg;
}

}  // namespace orva::raster
