// The whole-flight soak: the demo flight flown again and again in the sample cockpit for 10^5
// frames (ORVA_SOAK_FRAMES to change), every gauge placed and every window open. It prints the
// median and the worst frame of the gauges (element and gauge callbacks, the ND's map drawn
// without pixels; not the aircraft model), and heap, GDI objects and the host's tables at the end
// of the first flight and at the end, which must not have grown. One iteration: the whole soak.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/soak.h"

namespace {

using namespace orva::host;

void BM_WholeFlightSoak(benchmark::State& st) {
    SoakOptions o;
    o.scenario = std::string(ORVA_SOURCE_DIR) + "/scenarios/demo_flight_by_clicks.json";
    o.run.module_override = ORVA_MODULE_PATH;
    o.run.out_dir = (std::filesystem::temp_directory_path() / "orva_soak_bench").string();
    if (const char* f = std::getenv("ORVA_SOAK_FRAMES")) o.frames = std::strtoull(f, nullptr, 10);
    SoakFigures f;
    for (auto _ : st) f = run_soak(o);
    if (!f.error.empty()) {
        st.SkipWithError(f.error.c_str());
        return;
    }
    st.counters["frames"] = static_cast<double>(f.frames);
    st.counters["flights"] = static_cast<double>(f.flights);
    st.counters["gauges"] = static_cast<double>(f.gauges);
    st.counters["median_us"] = f.median_us;
    st.counters["p99_us"] = f.p99_us;
    st.counters["worst_us"] = f.worst_us;
    st.counters["worst_cpu_us"] = f.worst_cpu_us;
    st.counters["heap_first_kB"] = static_cast<double>(f.first.heap_bytes) / 1024.0;
    st.counters["heap_end_kB"] = static_cast<double>(f.last.heap_bytes) / 1024.0;
    st.counters["gdi_first"] = static_cast<double>(f.first.draw_objects);
    st.counters["gdi_end"] = static_cast<double>(f.last.draw_objects);
    std::printf("soak: %llu frames (%llu flights of %llu), %zu gauges: median %.2f us, worst %.2f us at frame %llu (on the thread's clock %.2f us at frame %llu); "
                "heap %lld -> %lld bytes, GDI objects %lld -> %lld, trace lines of a frame %zu -> %zu, named "
                "variables %zu -> %zu%s\n",
                static_cast<unsigned long long>(f.frames), static_cast<unsigned long long>(f.flights),
                static_cast<unsigned long long>(f.flight_frames), f.gauges, f.median_us, f.worst_us,
                static_cast<unsigned long long>(f.worst_frame), f.worst_cpu_us,
                static_cast<unsigned long long>(f.worst_cpu_frame), static_cast<long long>(f.first.heap_bytes),
                static_cast<long long>(f.last.heap_bytes), static_cast<long long>(f.first.draw_objects),
                static_cast<long long>(f.last.draw_objects), f.first.trace_lines, f.last.trace_lines,
                f.first.named_variables, f.last.named_variables, f.growth.empty() ? "" : "; GREW:");
    for (const std::string& g : f.growth) std::printf("  grew: %s\n", g.c_str());
    if (!f.growth.empty()) st.SkipWithError("something grew over the soak");
}
BENCHMARK(BM_WholeFlightSoak)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
