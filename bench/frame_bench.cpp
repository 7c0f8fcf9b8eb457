// Cost of one frame's update service across every gauge of the module.
#include <benchmark/benchmark.h>

#include "module/gauge.h"
#include "module/linkage.h"

namespace {

void BM_UpdateServiceAllGauges(benchmark::State& st) {
    for (auto _ : st) {
        for (orva::GaugeHeader** g = Linkage.gauges; *g != nullptr; ++g) {
            if ((*g)->gauge_callback != nullptr) (*g)->gauge_callback(*g, orva::panel::kPreUpdate, 0);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdateServiceAllGauges);

}  // namespace
