// Cost of the E/WD's frame with FSUIPC answering: the warning engine on every call, the element
// refresh, and on draw the exchange (open, the fixed values, 96 traffic slots) through the host's
// stand-in window; alone and in the whole sample cockpit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/fsuipc/fsuipc_standin.h"
#include "host/host.h"
#include "host/model/aircraft_model.h"
#include "host/panel_config.h"

namespace {

using namespace orva::host;

// A busy sky: the table full.
nlohmann::json with_traffic() {
    nlohmann::json a = {{"on_ground", false}, {"engines_running", true}, {"thrust_lever", 0.6}};
    nlohmann::json traffic = nlohmann::json::array();
    for (int i = 0; i < 96; ++i)
        traffic.push_back({{"id", 5000 + i}, {"lat", 47.0 + i * 0.01}, {"lon", 8.0}, {"alt_ft", 3000 + 100 * i}});
    a["traffic"] = traffic;
    return a;
}

// The simulator's own step is not the cockpit's frame: it runs with the clock stopped, so FSUIPC
// has moved targets to report on every frame and the time is the gauges' and the stand-in's.
void step_untimed(benchmark::State& st, AircraftModel& model) {
    st.PauseTiming();
    model.step(1.0 / 18.0);
    st.ResumeTiming();
}

void BM_EwdFrameWithFsuipc(benchmark::State& st) {
    SimState state;
    AircraftModel model(state);
    model.configure(with_traffic());
    FsuipcStandIn fsuipc(model);
    Host host(state);
    std::string error;
    LoadedModule* module = host.load_module(ORVA_MODULE_PATH, &error);
    if (module == nullptr || !fsuipc.start()) {
        st.SkipWithError("module or FSUIPC window missing");
        return;
    }
    PanelWindow& w = host.add_window("Main Panel", 0);
    host.place(*module, "E/WD", w, 0, 0);
    host.open_window(w);
    host.run_frames(80);  // past the banner
    const uint32_t before = fsuipc.exchanges();
    for (auto _ : st) {
        host.frame();
        step_untimed(st, model);
    }
    st.counters["exchanges_per_frame"] =
        static_cast<double>(fsuipc.exchanges() - before) / static_cast<double>(std::max<uint64_t>(st.iterations(), 1));
}
BENCHMARK(BM_EwdFrameWithFsuipc)->Unit(benchmark::kMicrosecond);

void BM_SampleCockpitFrameWithFsuipc(benchmark::State& st) {
    SimState state;
    AircraftModel model(state);
    model.configure(with_traffic());
    FsuipcStandIn fsuipc(model);
    Host host(state);
    std::string error;
    LoadedModule* module = host.load_module(ORVA_MODULE_PATH, &error);
    auto cfg = read_panel_config(std::string(ORVA_SOURCE_DIR) + "/cockpit/panel.cfg");
    if (module == nullptr || !cfg || !fsuipc.start()) {
        st.SkipWithError("module, panel.cfg or FSUIPC window missing");
        return;
    }
    std::vector<std::string> errors;
    host.load_panel(*cfg, &errors);
    for (PanelWindow& w : host.windows()) host.open_window(w);
    host.run_frames(40);
    for (auto _ : st) {
        host.frame();
        step_untimed(st, model);
    }
    st.counters["gauges"] = static_cast<double>(host.instances().size());
}
BENCHMARK(BM_SampleCockpitFrameWithFsuipc)->Unit(benchmark::kMicrosecond);

}  // namespace
