// Runs under wine: module decisions taken with the FPU at single precision, as a simulator's 3D
// layer may leave the panel thread: the flap lever compares a simulator value with one the module
// forms itself (the simulator's values come from its own code, at its own precision), and the fuel
// used adds a small step every frame for a whole flight.
#include <cmath>
#include <cstdio>

#include "ecam/ewd_logic.h"
#include "host/fpu.h"
#include "pedestal/lever_logic.h"

int main() {
    using namespace orva::host::fpu;
    if (!available()) {
        std::puts("single_precision_check: no x87 arithmetic in this build");
        return 0;
    }
    set_module_precision(Precision::single);
    struct Case {
        double handle;  // the flap handle as the simulator spaces its six positions
        double drawn;   // where the lever is drawn
    };
    const Case cases[] = {
        {16384.0 / 5, 4096},  {2 * 16384.0 / 5, 4096}, {3 * 16384.0 / 5, 8192}, {4 * 16384.0 / 5, 12288},
        {0, 0},               {16384, 16384},           {5000, 5000},
    };
    int failures = 0;
    for (const Case& c : cases) {
        double drawn;
        {
            ModuleCall at_single_precision;
            drawn = orva::pedestal::flap_lever_drawn(c.handle, 6);
        }
        if (drawn != c.drawn) {
            std::fprintf(stderr, "single_precision_check: flap handle %.6f drawn at %.6f, not %.0f\n", c.handle, drawn,
                         c.drawn);
            ++failures;
        }
    }
    // Forty minutes at 2400 kg/h, 18 frames a second: every whole kilogram as at full precision.
    orva::ecam::FuelUsedClock single_clock, full_clock;
    double single_used = 0, full_used = 0;
    for (int frame = 0; frame <= 40 * 60 * 18; ++frame) {
        const double now = 1000.0 + frame / 18.0;
        {
            ModuleCall at_single_precision;
            orva::ecam::integrate_fuel_used(2400.0, true, now, single_clock, single_used);
        }
        orva::ecam::integrate_fuel_used(2400.0, true, now, full_clock, full_used);
        if (std::trunc(single_used) != std::trunc(full_used)) {
            std::fprintf(stderr, "single_precision_check: fuel used %.6f kg, %.6f kg at full precision (frame %d)\n",
                         single_used, full_used, frame);
            ++failures;
            break;
        }
    }
    return failures == 0 ? 0 : 1;
}
