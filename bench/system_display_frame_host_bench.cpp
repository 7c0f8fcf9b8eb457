// Cost of one frame of the lower ECAM on its own, through the host as in the sample cockpit: the
// SD with its 78 elements, the bottom band, the control panel and the master lights, in cruise
// with ALL stepping the pages.
#include <benchmark/benchmark.h>

#include <string>

#include "host/host.h"

namespace {

using namespace orva;
using namespace orva::host;

void BM_SystemDisplayFrame(benchmark::State& st) {
    SimState state;
    Host host(state);
    std::string error;
    LoadedModule* module = host.load_module(ORVA_MODULE_PATH, &error);
    if (module == nullptr) {
        st.SkipWithError(error.c_str());
        return;
    }
    PanelWindow& window = host.add_window("Main Panel", 0);
    const struct {
        const char* name;
        int32_t x, y;
    } gauges[] = {{"SD", 0, 200}, {"SD Bottom", 0, 348}, {"Page Keys", 220, 0}, {"Warnings", 450, 0}};
    for (const auto& g : gauges)
        if (host.place(*module, g.name, window, g.x, g.y, std::nullopt, std::nullopt, {}, &error) == nullptr) {
            st.SkipWithError(error.c_str());
            return;
        }
    host.open_window(window);
    state.set_number(var::on_ground, 0);
    host.run_frames(40);
    host.click_window(window, 220 + 195, 56, panel::kMouseLeftSingle);  // ALL
    for (auto _ : st) host.frame();
    st.counters["gauges"] = static_cast<double>(host.instances().size());
}
BENCHMARK(BM_SystemDisplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
