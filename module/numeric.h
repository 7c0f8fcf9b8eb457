// Saturating conversions and bounded text formatting: simulator values can be anything.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace orva {

// Truncates toward zero; NaN gives 0 and out-of-range values clamp to the int32 range.
constexpr int32_t trunc_sat(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A reading truncated to whole units, where a value within a millionth of a whole number is that
// number: a height converted from metres and back lands a hair either side of it, and which side
// depends on the floating-point unit (the x87's wider registers under the simulator).
constexpr int32_t trunc_reading(double v) {
    const double whole = static_cast<double>(trunc_sat(v + (v < 0 ? -0.5 : 0.5)));
    return (v - whole < 1e-6 && whole - v < 1e-6) ? trunc_sat(whole) : trunc_sat(v);
}

constexpr int64_t trunc_sat64(double v) {
    if (!(v == v)) return 0;
    if (v >= 9.2233720368547748e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// A value the simulator sent, or 0 when it is not a finite number.
constexpr double finite_or_zero(double v) { return v == v && v - v == 0.0 ? v : 0.0; }

constexpr int32_t clamp_int(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The value when it is a finite number, else the fallback: what an element hands the simulator.
constexpr double finite_or(double v, double fallback) { return v - v == 0.0 ? v : fallback; }

// snprintf into a fixed buffer; always terminated, never overruns, returns the length written
// (not the length that would have been written).
size_t format_bounded(char* out, size_t capacity, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

template <size_t N>
struct FixedText {
    char text[N] = {};
    constexpr const char* c_str() const { return text; }
};

// Copies a host-owned text that may be null, unterminated or long: at most capacity - 1 chars.
size_t copy_bounded(char* out, size_t capacity, const char* src, size_t src_max);

// One number at the start of a gauge's parameter text (leading blanks skipped, at most 63
// characters looked at): `fallback` for a missing text, no number, or one that is not finite.
double parameter_number(const char* text, double fallback);

}  // namespace orva
