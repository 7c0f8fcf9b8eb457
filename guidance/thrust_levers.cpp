#include "guidance/thrust_levers.h"

#include <cmath>
#include <cstdlib>

#include "module/numeric.h"

namespace orva::guidance {

double reverse_scale_from_parameters(const char* parameters) {
    if (parameters == nullptr) return 1.0;
    char* end = nullptr;
    const double v = std::strtod(parameters, &end);
    if (end == parameters || !std::isfinite(v)) return 1.0;
    return v;
}

double lever_position(int32_t autothrottle_armed, int32_t thrust_lever_percent, double throttle, double reverse_scale) {
    if (autothrottle_armed != 0) return thrust_lever_percent / 100.0;
    // A throttle that is no number, or a reverse scaled beyond every number, draws no lever.
    return finite_or(throttle >= 0 ? throttle : throttle * reverse_scale, 0.0);
}

}  // namespace orva::guidance
