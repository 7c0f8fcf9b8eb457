// Cost of one frame of the twelve pedestal and cockpit panels on their own, through the host as in
// the sample cockpit: their share of a whole cockpit's frame, rolling on the runway with the
// autobrake armed, ground spoilers armed and both chronometers running.
#include <benchmark/benchmark.h>

#include <string>

#include "host/host.h"

namespace {

using namespace orva;
using namespace orva::host;

constexpr const char* kPanels[] = {"Radio",    "XPNDR", "Audio",       "Landing Gear", "Gear Lever", "Parking Brake",
                                   "Lights",   "Spoilers", "Flaps",    "Rudder Trim",  "Clock",      "Chrono"};

void BM_PedestalPanelsFrame(benchmark::State& st) {
    SimState state;
    Host host(state);
    std::string error;
    LoadedModule* module = host.load_module(ORVA_MODULE_PATH, &error);
    if (module == nullptr) {
        st.SkipWithError(error.c_str());
        return;
    }
    PanelWindow& window = host.add_window("Pedestal", 1);
    int32_t y = 0;
    for (const char* name : kPanels) {
        if (host.place(*module, name, window, 0, y, std::nullopt, std::nullopt, {}, &error) == nullptr) {
            st.SkipWithError(error.c_str());
            return;
        }
        y += 110;
    }
    host.open_window(window);
    state.set_number(var::on_ground, 1);
    state.set_number(var::spoilers_armed, 1);
    state.set_number(var::ground_speed, 20);  // below the ground spoilers' speed: nothing sent
    state.set_number(var::landing_lights, 1);
    host.run_frames(40);
    for (auto _ : st) host.frame();
    st.counters["gauges"] = static_cast<double>(host.instances().size());
}
BENCHMARK(BM_PedestalPanelsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
