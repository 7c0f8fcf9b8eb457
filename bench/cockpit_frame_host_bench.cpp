// Cost of one frame of the whole sample cockpit: the real module loaded through its exported
// records, all 41 gauges placed and every window open (code 6, element refresh and callbacks,
// code 10 per gauge, the ND's map drawn on its surface without pixels).
#include <benchmark/benchmark.h>

#include "bench/sample_cockpit.h"
#include "host/render/surfaces.h"

namespace {

using namespace orva::host;

void BM_SampleCockpitFrame(benchmark::State& st) {
    orva::host::render::DrawSurfaces surfaces(false);
    SimState state;
    Host host(state);
    host.surfaces = &surfaces;
    if (!orva::bench::open_sample_cockpit(host)) {
        st.SkipWithError("module or panel.cfg missing");
        return;
    }
    host.run_frames(40);  // past the settings load and the first draws
    for (auto _ : st) host.frame();
    st.counters["gauges"] = static_cast<double>(host.instances().size());
    st.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleCockpitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
