// Runs under wine: pedestal decisions that compare a simulator value with one the module forms
// itself, taken with the FPU at single precision as a simulator's 3D layer may leave the panel
// thread. The simulator's values come from its own code, at its own precision.
#include <cstdio>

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
    return failures == 0 ? 0 : 1;
}
