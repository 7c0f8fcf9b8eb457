/*
 * Turns table entries into angles, maps a value through them and limits how far a needle moves in
 * a tick. write_table_angles must run before needle_angle, which reads the stored degrees and
 * never computes them. Both cap the table through table_entries.
 */
#include "host/needle.h"

#include "raster/det_math.h"

namespace orva::host {
namespace {

constexpr uint32_t kMaxEntries = 1024;

// Infinity minus itself is not a number, so the second test refuses it.
bool finite(double v) { return v == v && v - v == 0.0; }

}  // namespace

uint32_t table_entries(const panel::ElementNeedle& n) {
    if (n.nonlinearity_table == nullptr) return 0;
    return n.nonlinearity_table_size > kMaxEntries ? kMaxEntries : n.nonlinearity_table_size;
}

void write_table_angles(panel::ElementNeedle& n) {
    const uint32_t count = table_entries(n);
    panel::Nonlinearity* t = n.nonlinearity_table;
    const panel::PixPoint pivot = n.header.position;
    double previous = 0.0;
    for (uint32_t i = 0; i < count; ++i) {
        double a = raster::det_atan2_deg(static_cast<double>(t[i].pt.y) - pivot.y,
                                         static_cast<double>(t[i].pt.x) - pivot.x);
        if (i > 0) {
            // From 170 to -170 the raw step is -340; adding 360 makes it 20, so the entry is
            // stored as 190 and interpolation does not swing back through 0.
            double step = a - previous;
            while (step > 180.0) step -= 360.0;
            while (step <= -180.0) step += 360.0;
            a = previous + step;
        }
        t[i].degrees = a;
        previous = a;
    }
}

double needle_angle(const panel::ElementNeedle& n, double value) {
    if (!finite(value)) value = 0.0;
    const uint32_t count = table_entries(n);
    if (count == 0) return value;
    const panel::Nonlinearity* t = n.nonlinearity_table;
    if (count == 1 || !finite(t[0].value)) return t[0].degrees;
    double a0 = t[0].degrees;
    double v0 = t[0].value;
    if (value == v0) return a0;
    for (uint32_t i = 1; i < count; ++i) {
        const double a1 = t[i].degrees;
        const double v1 = t[i].value;
        const bool rising = v1 >= v0;
        // Values beyond the first entry stop there, beyond the last one at the last.
        if (i == 1 && (rising ? value < v0 : value > v0)) return a0;
        // Both ends belong to the segment and the first match returns, so a value shared by two
        // neighbouring entries takes the angle of the earlier one.
        if (rising ? (value >= v0 && value <= v1) : (value <= v0 && value >= v1)) {
            if (v1 == v0) return a1;
            return a0 + (a1 - a0) * (value - v0) / (v1 - v0);
        }
        if (i + 1 == count) return a1;
        a0 = a1;
        v0 = v1;
    }
    return a0;
}

double needle_step(double theta, double goal, int32_t max_degrees_per_tick) {
    // From 10 toward 50 at 6 a tick gives 16; an angle that is not finite jumps to the goal.
    if (!finite(theta) || max_degrees_per_tick <= 0) return goal;
    const double limit = max_degrees_per_tick;
    if (goal > theta + limit) return theta + limit;
    if (goal < theta - limit) return theta - limit;
    return goal;
}

}  // namespace orva::host
