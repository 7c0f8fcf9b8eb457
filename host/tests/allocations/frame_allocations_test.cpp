// Nothing allocated frame after frame: the sample cockpit flies the demo approach (the model
// moving every value the gauges read, the FCU's modes and the gear clicked on the way) and the
// heap calls of the whole process are counted while the gauges run, once the first frames are
// past: from the GPS block the host publishes before the gauges to the model's step after them.
// Frames on which the host had something of its own to write (a key event, a sound call, a
// setting the module saved, a warning: trace lines) are left out; every other frame must
// allocate nothing.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "host/scenario.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {

bool g_counting = false;
uint64_t g_allocations = 0;
void* g_first_caller = nullptr;  // who made the first allocation counted

void counted(void* caller) {
    if (!g_counting) return;
    if (g_allocations++ == 0) g_first_caller = caller;
}

}  // namespace

// The process's own heap calls, counted while a frame runs; the program itself, the module and
// every library reach them.
extern "C" void* malloc(size_t n) {
    counted(__builtin_return_address(0));
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t count, size_t n) {
    counted(__builtin_return_address(0));
    return __libc_calloc(count, n);
}
extern "C" void* realloc(void* p, size_t n) {
    counted(__builtin_return_address(0));
    return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }

namespace orva::host {
namespace {

std::string where(void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0) return "unknown";
    std::string s = info.dli_fname != nullptr ? info.dli_fname : "?";
    if (info.dli_sname != nullptr) s += std::string(" ") + info.dli_sname;
    return s;
}

TEST(FrameAllocations, TheCockpitFliesWithoutAllocating) {
    std::ifstream in(std::string(ORVA_SOURCE_DIR) + "/scenarios/demo_flight.json");
    nlohmann::json scenario = nlohmann::json::parse(in);
    // The flight's clicks and keys, not its pictures and text captures.
    nlohmann::json timeline = nlohmann::json::array();
    for (const auto& e : scenario["timeline"])
        if (!e.contains("snapshot") && !e.contains("texts")) timeline.push_back(e);
    scenario["timeline"] = timeline;
    scenario["module"] = ORVA_MODULE_PATH;
    scenario["trace_reads"] = "none";
    scenario["duration"] = 45;  // on past the approach: the settings saved every ten seconds
    RunOptions options;
    options.out_dir = ::testing::TempDir() + "orva-frame-allocations";
    options.standin_dir = ORVA_STANDIN_DIR;
    ScenarioRun run(scenario, std::string(ORVA_SOURCE_DIR) + "/scenarios", options);
    ASSERT_TRUE(run.start()) << run.error();

    constexpr uint64_t kSettled = 40;  // the settings load, first draws and pages built
    bool settled = false;
    Host& host = run.host();
    ASSERT_TRUE(host.gps && host.on_step);
    host.gps = [gps = host.gps, &settled] {
        const panel::GpsInfo* block = gps();
        g_counting = settled;
        return block;
    };
    host.on_step = [step = host.on_step](double dt) {
        g_counting = false;
        step(dt);
    };
    uint64_t checked = 0;
    std::map<uint64_t, uint64_t> allocating;  // frame -> allocations
    void* first_caller = nullptr;
    for (uint64_t f = 0; f < run.length(); ++f) {
        g_allocations = 0;
        settled = f >= kSettled;
        const bool ok = run.frame();
        g_counting = false;
        ASSERT_TRUE(ok) << run.error();
        const bool host_wrote = !run.take_trace().empty();
        if (f < kSettled || host_wrote) continue;
        ++checked;
        if (g_allocations != 0) {
            if (allocating.empty()) first_caller = g_first_caller;
            allocating[f] = g_allocations;
        }
    }
    EXPECT_GT(checked, run.length() / 2);
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames allocate, the first frame " << allocating.begin()->first
                                    << " " << allocating.begin()->second << " times, first from " << where(first_caller);
    run.finish();
}

}  // namespace
}  // namespace orva::host
