// The MCDU's cost with a full flight plan (100 waypoints): a frame as the simulator runs it
// (update, the twelve screen lines, draw; the page on screen built on every fourth frame at 18
// frames a second), and a frame that builds the page every time, the worst one, for F-PLN,
// PROG and AIRPORT INFO (six runway ends with their ILS) with the auto-tune step on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "fms/mcdu.h"
#include "module/gauge.h"
#include "module/linkage.h"
#include "module/shared_state.h"
#include "tests/small_sim.h"

namespace {

using namespace orva;

template <typename T>
T& writable(const T& shared) {
    return const_cast<T&>(shared);
}

GaugeHeader* mcdu_header() {
    for (GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g)
        if (std::strcmp((*g)->gauge_name, "MCDU") == 0) return *g;
    return nullptr;
}

void fill(testing::SmallSim& s) {
    s.value(var::latitude) = 47.4 * 40007000.0 / 360.0;
    s.value(var::longitude) = 8.5 * 281474976710656.0 / 360.0;
    s.value(var::ground_velocity_along) = 450.0;
    s.value(var::gps_waypoint_distance) = 20000.0;
    s.value(var::nav1_active) = 0x1030;
    s.text(var::gps_waypoint_ident, "WP050");
    auto& plan = writable(state::flight_plan);
    for (int i = 0; i < kFlightPlanCapacity; ++i) {
        plan[i] = FlightPlanEntry{};
        std::snprintf(plan[i].ident, sizeof plan[i].ident, "WP%03d", i);
        plan[i].latitude = 47.0 + 0.01 * i;
        plan[i].longitude = 8.0 + 0.01 * i;
        plan[i].leg_distance_nm = 12.5;
        plan[i].leg_course_deg = 45;
    }
    writable(state::flight_plan_count) = kFlightPlanCapacity;
    writable(state::flight_plan_valid) = 1;
    auto& runways = writable(state::airport_runways);
    auto& ils = writable(state::airport_ils);
    for (int e = 0; e < 6; ++e) {
        runways[e] = RunwayEndRecord{};
        std::snprintf(runways[e].airport_name, sizeof runways[e].airport_name, "Zeta");
        std::snprintf(runways[e].runway_ident, sizeof runways[e].runway_ident, "%02d", 10 + e);
        std::snprintf(runways[e].atis_frequency, sizeof runways[e].atis_frequency, "118.72");
        runways[e].heading_deg = 100 + e;
        runways[e].length_ft = 10000;
        runways[e].ils_index = e;
        ils[e] = NavaidRecord{};
        std::snprintf(ils[e].ident, sizeof ils[e].ident, "IZA%d", e);
        std::snprintf(ils[e].frequency, sizeof ils[e].frequency, "110.%02d", 10 + e);
        ils[e].course_deg = 100 + e;
    }
    writable(state::airport_runway_count) = 6;
    writable(state::airport_ils_count) = 6;
    writable(state::auto_tune) = 1;
    writable(state::mcdu_selection) = 1;  // AIRPORT INFO: the first runway end chosen
}

// Frames of `step` seconds on page `page`: update, the screen's lines, draw.
void run(benchmark::State& st, double step) {
    testing::SmallSim s;
    fill(s);
    mcdu::mcdu_reset();
    GaugeHeader* g = mcdu_header();
    if (g == nullptr) {
        st.SkipWithError("no MCDU");
        return;
    }
    char buffers[12][40];
    ElementHeader* root = *g->elements_list;
    double now = 100.0;
    auto frame = [&] {
        now += step;
        s.value(var::simulation_time) = now;
        g->gauge_callback(g, panel::kPreUpdate, 0);
        for (int i = 0; i < 12; ++i) {
            auto* e = reinterpret_cast<panel::ElementString*>(root->next_element[i]);
            e->string = buffers[i];
            e->update_cb(e);
        }
        g->gauge_callback(g, panel::kPreDraw, 0);
    };
    frame();  // the page table
    writable(state::mcdu_page) = static_cast<int32_t>(st.range(0));
    for (int i = 0; i < 8; ++i) frame();
    for (auto _ : st) {
        frame();
        benchmark::DoNotOptimize(buffers);
    }
    mcdu::mcdu_reset();
}

void BM_McduFrame(benchmark::State& st) { run(st, 1.0 / 18.0); }
void BM_McduFrameBuildingThePage(benchmark::State& st) { run(st, 0.25); }

// 4 F-PLN, 5 PROG, 10 AIRPORT INFO
BENCHMARK(BM_McduFrame)->Arg(4)->Arg(5)->Arg(10);
BENCHMARK(BM_McduFrameBuildingThePage)->Arg(4)->Arg(5)->Arg(10);

}  // namespace
