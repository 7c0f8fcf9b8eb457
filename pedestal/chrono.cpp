// Chrono: 65 x 77 pixels, 65 mm. The glareshield CHRONO pushbutton: starts, stops and resets the
// navigation display's chronometer, kept across flights in the settings file. The SIDE STICK
// PRIORITY legend of the picture has no function.
// Reads:  var::simulation_time; state::chrono_mode, state::chrono_start_time, state::integ_light
// Sends:  sound button press
// Writes: state::chrono_mode, state::chrono_start_time (with the settings load), setting "ChronoMode"
#include <cmath>

#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "pedestal/clock_logic.h"

namespace orva::chrono {

using namespace orva::pedestal;

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service != panel::kPreUpdate) return;
    light_gauge_root(instance);
    // A reloaded flight put time back: the running chronometer starts again from now.
    const double now = sim::time_seconds();
    if (state::chrono_mode == kChronoRunning && std::isfinite(now)) sim::keep_not_after(state::chrono_writes::chrono_start_time, now);
}

int32_t ORVA_STDCALL chrono_press(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) {
        chrono_key(state::chrono_writes::chrono_mode, state::chrono_writes::chrono_start_time, sim::time_seconds(), out);
    });
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7248, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({18, 7, 28, 26}, panel::Cursor::hand, panel::kMouseLeftSingle, chrono_press),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Chrono", root, 65, mouse, callback);

}  // namespace orva::chrono
