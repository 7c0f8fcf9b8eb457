// Every frame of a whole flight timed: the demo flight worked by clicks, from the gate through
// take-off, cruise and the approach to the stop on the runway at 18 frames a second, with the
// sample cockpit's 41 gauges, the aircraft model and the scenario's timeline (clicks, keys, set
// values). Its pictures and text captures are left out: they are the host's work, not a frame's.
// Prints the median and the worst frame in the thread's own processor time (on a shared machine
// the wall clock also counts the time others ran), the worst in wall time, and the frame the
// worst one was.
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

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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

    std::vector<double> frame_us;
    uint64_t worst_frame = 0;
    double worst_wall_us = 0.0;
    for (auto _ : st) {
        RunOptions options;
        options.out_dir = out.string();
        options.standin_dir = ORVA_STANDIN_DIR;
        ScenarioRun run(scenario, ORVA_SOURCE_DIR "/scenarios", options);
        if (!run.start()) {
            st.SkipWithError(run.error().c_str());
            return;
        }
        frame_us.assign(run.length(), 0.0);
        worst_wall_us = 0.0;
        double total_s = 0.0;
        for (uint64_t f = 0; f < run.length(); ++f) {
            const auto wall = std::chrono::steady_clock::now();
            const double cpu = thread_seconds();
            run.frame();
            const double took = thread_seconds() - cpu;
            const std::chrono::duration<double, std::micro> wall_took = std::chrono::steady_clock::now() - wall;
            frame_us[f] = took * 1e6;
            worst_wall_us = std::max(worst_wall_us, wall_took.count());
            total_s += took;
        }
        run.finish();
        st.SetIterationTime(total_s);
        worst_frame = static_cast<uint64_t>(std::max_element(frame_us.begin(), frame_us.end()) - frame_us.begin());
    }
    if (frame_us.empty()) return;
    const double worst = frame_us[worst_frame];
    std::nth_element(frame_us.begin(), frame_us.begin() + frame_us.size() / 2, frame_us.end());
    st.counters["frames"] = static_cast<double>(frame_us.size());
    st.counters["median_us"] = frame_us[frame_us.size() / 2];
    st.counters["worst_us"] = worst;
    st.counters["worst_wall_us"] = worst_wall_us;
    st.counters["worst_frame"] = static_cast<double>(worst_frame);
}
BENCHMARK(BM_WholeFlightFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
