// Trigonometry from additions, multiplications and divisions only, so the Linux build and the
// Windows build (whose C libraries round sin, cos and atan differently in the last bit) compute
// the same flight to the bit. Accurate to about 1e-15 over the ranges the model uses.
#pragma once

#include <cmath>

namespace orva::host::det {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;

// sin and cos of x in [-pi/4, pi/4] by their Taylor series (enough terms for double precision).
inline double sin_core(double x) {
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 11; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

inline double cos_core(double x) {
    const double x2 = x * x;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 11; ++n) {
        term *= -x2 / ((2.0 * n - 1.0) * (2.0 * n));
        sum += term;
    }
    return sum;
}

inline void sincos(double x, double& s, double& c) {
    if (!(x == x)) {
        s = c = x;
        return;
    }
    // Reduce to [-pi/4, pi/4] around a multiple k of pi/2.
    const double k = std::floor(x / kHalfPi + 0.5);
    const double r = (x - k * 1.5707963267341256) - k * 6.077100506506192e-11;
    const double sr = sin_core(r), cr = cos_core(r);
    const long q = static_cast<long>(std::fmod(k, 4.0) + 4.0) % 4;
    switch (q) {
        case 0: s = sr; c = cr; break;
        case 1: s = cr; c = -sr; break;
        case 2: s = -sr; c = -cr; break;
        default: s = -cr; c = sr; break;
    }
}

inline double sin(double x) {
    double s, c;
    sincos(x, s, c);
    return s;
}

inline double cos(double x) {
    double s, c;
    sincos(x, s, c);
    return c;
}

inline double tan(double x) {
    double s, c;
    sincos(x, s, c);
    return s / c;
}

// atan for |x| <= 1 by argument halving and the series.
inline double atan_unit(double x) {
    // Two halvings: atan(x) = 2 atan(x / (1 + sqrt(1 + x^2))).
    double y = x;
    for (int i = 0; i < 3; ++i) y = y / (1.0 + std::sqrt(1.0 + y * y));
    const double y2 = y * y;
    double term = y, sum = y;
    for (int n = 1; n <= 12; ++n) {
        term *= -y2;
        sum += term / (2.0 * n + 1.0);
    }
    return sum * 8.0;
}

inline double atan(double x) {
    if (!(x == x)) return x;
    if (x > 1.0) return kHalfPi - atan_unit(1.0 / x);
    if (x < -1.0) return -kHalfPi - atan_unit(1.0 / x);
    return atan_unit(x);
}

inline double atan2(double y, double x) {
    if (x > 0) return atan(y / x);
    if (x < 0) return y >= 0 ? atan(y / x) + kPi : atan(y / x) - kPi;
    if (y > 0) return kHalfPi;
    if (y < 0) return -kHalfPi;
    return 0.0;
}

inline double hypot(double a, double b) { return std::sqrt(a * a + b * b); }

}  // namespace orva::host::det
