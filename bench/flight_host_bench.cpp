// Every frame of a whole flight timed: the demo flight worked by clicks, from the gate through
// take-off, cruise and the approach to the stop on the runway at 18 frames a second, with the
// sample cockpit's 41 gauges, the aircraft model and the scenario's timeline (clicks, keys, set
// values). Its pictures and text captures are left out: they are the host's work.
//
// A frame's gauges are timed from the GPS block the host publishes before them to the model's
// step after them: every gauge callback, element refresh and the ND's map draw on surfaces
// without pixels, as in the cockpit frame benchmark. Figures: the median and the worst frame in the thread's own processor
// time (on a shared machine the wall clock also counts the time others ran), the worst in wall
// time, the frame the worst one was, and the median of the whole step of the run (the timeline,
// the model, the trace and the outside logs with the gauges).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/scenario.h"

namespace {

using namespace orva::host;
using nlohmann::json;

double thread_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}
double wall_us() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

constexpr const char* kFlight = ORVA_SOURCE_DIR "/scenarios/demo_flight_by_clicks.json";

void BM_WholeFlightFrames(benchmark::State& st) {
    std::ifstream in(kFlight);
    json scenario = json::parse(in, nullptr, false);
    if (scenario.is_discarded()) {
        st.SkipWithError("no flight scenario");
        return;
    }
    json timeline = json::array();
    for (const json& e : scenario["timeline"])
        if (!e.contains("snapshot") && !e.contains("texts")) timeline.push_back(e);
    scenario["timeline"] = timeline;
    scenario["module"] = ORVA_MODULE_PATH;
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "orva-bench-flight";

    std::vector<double> gauges_us, step_us;
    double worst_wall = 0.0;
    for (auto _ : st) {
        RunOptions options;
        options.out_dir = out.string();
        options.standin_dir = ORVA_STANDIN_DIR;
        options.pixels = false;
        ScenarioRun run(scenario, ORVA_SOURCE_DIR "/scenarios", options);
        if (!run.start()) {
            st.SkipWithError(run.error().c_str());
            return;
        }
        Host& host = run.host();
        double cpu0 = 0.0, wall0 = 0.0, cpu = 0.0, wall = 0.0;
        host.gps = [gps = host.gps, &cpu0, &wall0] {
            const auto* block = gps();
            wall0 = wall_us();
            cpu0 = thread_us();
            return block;
        };
        host.on_step = [step = host.on_step, &cpu0, &wall0, &cpu, &wall](double dt) {
            cpu = thread_us() - cpu0;
            wall = wall_us() - wall0;
            step(dt);
        };
        gauges_us.assign(run.length(), 0.0);
        step_us.assign(run.length(), 0.0);
        worst_wall = 0.0;
        double total_s = 0.0;
        for (uint64_t f = 0; f < run.length(); ++f) {
            const double t0 = thread_us();
            run.frame();
            step_us[f] = thread_us() - t0;
            gauges_us[f] = cpu;
            worst_wall = std::max(worst_wall, wall);
            total_s += cpu * 1e-6;
        }
        run.finish();
        st.SetIterationTime(total_s);
    }
    if (gauges_us.empty()) return;
    const auto worst = std::max_element(gauges_us.begin(), gauges_us.end());
    st.counters["frames"] = static_cast<double>(gauges_us.size());
    st.counters["worst_frame"] = static_cast<double>(worst - gauges_us.begin());
    st.counters["worst_us"] = *worst;
    st.counters["worst_wall_us"] = worst_wall;
    st.counters["median_us"] = median(gauges_us);
    st.counters["step_median_us"] = median(step_us);
}
BENCHMARK(BM_WholeFlightFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
