// Cost of the E/WD's frame with FSUIPC answering: the warning engine on every call, the element
// refresh, and on draw the exchange (open, the fixed values, 96 traffic slots) through the host's
// stand-in window; alone and in the whole sample cockpit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/sample_cockpit.h"
#include "host/fsuipc/fsuipc_standin.h"
#include "host/model/aircraft_model.h"

namespace {

using namespace orva::host;

// A host with the module loaded and FSUIPC answering from an aircraft in a busy sky (the table
// full). The simulator's own step is not the cockpit's frame: it runs with the clock stopped, so
// FSUIPC has moved targets to report on every frame and the time is the gauges' and the stand-in's.
struct WithFsuipc {
    SimState state;
    AircraftModel model{state};
    FsuipcStandIn fsuipc{model};
    Host host{state};

    WithFsuipc() {
        nlohmann::json a = {{"on_ground", false}, {"engines_running", true}, {"thrust_lever", 0.6}};
        nlohmann::json traffic = nlohmann::json::array();
        for (int i = 0; i < 96; ++i)
            traffic.push_back({{"id", 5000 + i}, {"lat", 47.0 + i * 0.01}, {"lon", 8.0}, {"alt_ft", 3000 + 100 * i}});
        a["traffic"] = traffic;
        model.configure(a);
    }
    void run(benchmark::State& st) {
        host.run_frames(80);  // past the settings load, the first draws and the E/WD's banner
        const uint32_t before = fsuipc.exchanges();
        for (auto _ : st) {
            host.frame();
            st.PauseTiming();
            model.step(1.0 / 18.0);
            st.ResumeTiming();
        }
        st.counters["exchanges_per_frame"] =
            static_cast<double>(fsuipc.exchanges() - before) / static_cast<double>(std::max<uint64_t>(st.iterations(), 1));
        st.counters["gauges"] = static_cast<double>(host.instances().size());
    }
};

void BM_EwdFrameWithFsuipc(benchmark::State& st) {
    WithFsuipc w;
    std::string error;
    LoadedModule* module = w.host.load_module(ORVA_MODULE_PATH, &error);
    if (module == nullptr || !w.fsuipc.start()) {
        st.SkipWithError("module or FSUIPC window missing");
        return;
    }
    PanelWindow& window = w.host.add_window("Main Panel", 0);
    w.host.place(*module, "E/WD", window, 0, 0);
    w.host.open_window(window);
    w.run(st);
}
BENCHMARK(BM_EwdFrameWithFsuipc)->Unit(benchmark::kMicrosecond);

void BM_SampleCockpitFrameWithFsuipc(benchmark::State& st) {
    WithFsuipc w;
    if (!orva::bench::open_sample_cockpit(w.host) || !w.fsuipc.start()) {
        st.SkipWithError("module, panel.cfg or FSUIPC window missing");
        return;
    }
    w.run(st);
}
BENCHMARK(BM_SampleCockpitFrameWithFsuipc)->Unit(benchmark::kMicrosecond);

}  // namespace
