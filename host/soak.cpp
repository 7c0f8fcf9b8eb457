#include "host/soak.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "host/draw_objects.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <malloc.h>
#include <time.h>
#endif

#if defined(ORVA_HOST_HAVE_RENDER)
#include "host/render/surfaces.h"
#endif

namespace fs = std::filesystem;

namespace orva::host {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Heap in use by the process: its allocator's busy bytes.
int64_t heap_in_use() {
#if defined(_WIN32)
    HANDLE heaps[64];
    const DWORD n = GetProcessHeaps(64, heaps);
    if (n == 0 || n > 64) return -1;
    int64_t busy = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY e{};
        while (HeapWalk(heaps[i], &e))
            if ((e.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) busy += static_cast<int64_t>(e.cbData);
        HeapUnlock(heaps[i]);
    }
    return busy;
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
#else
    return -1;
#endif
}

// The thread's own time in microseconds, or a negative number where it is not known.
double thread_cpu_us() {
#if defined(_WIN32)
    return -1;
#else
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return -1;
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
#endif
}

// The scenario's flight without what a soak does not time or judge: pictures, texts and values
// taken, expectations, the trace of reads.
json flight_of(const json& scenario) {
    json s = scenario;
    s.erase("expect");
    s["trace_reads"] = "none";
    if (auto it = s.find("timeline"); it != s.end() && it->is_array())
        for (json& e : *it)
            if (e.is_object())
                for (const char* k : {"snapshot", "texts", "values"}) e.erase(k);
    return s;
}

}  // namespace

SoakFigures run_soak(const SoakOptions& o) {
    SoakFigures f;
    std::string dir;
    const auto base = read_scenario_file(o.scenario, &dir, &f.error);
    if (!base) return f;
    RunOptions options = o.run;
    options.pixels = false;

    // The module as the run will load it, watched before any of its code draws.
    std::string module_path = options.module_override.empty() ? scenario_module_path(*base, dir) : options.module_override;
    if (module_path.empty()) {
        f.error = "no module: the scenario names none for this build and --module is not given";
        return f;
    }
    std::error_code ec;
    module_path = fs::absolute(module_path, ec).string();
    options.module_override = module_path;
    DrawObjectWatch watch(module_path);

    ScenarioRun run(flight_of(*base), dir, options);
    if (!run.start()) {
        f.error = run.error();
        return f;
    }
    Host& host = run.host();
    f.flight_frames = std::max<uint64_t>(run.length(), 1);
    for (const PanelWindow& w : host.windows())
        if (w.open) f.gauges += w.gauges.size();

    // A frame of the gauges: from the frame's start (the time set) to the aircraft's step.
    std::vector<float> durations;
    durations.reserve(o.frames);
    Clock::time_point t0{};
    double cpu0 = 0;
    double gauges_us = 0, gauges_cpu_us = -1;
    host.on_frame_start = [&] {
        cpu0 = thread_cpu_us();
        t0 = Clock::now();
    };
    auto step = host.on_step;
    host.on_step = [&](double dt) {
        gauges_us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        const double cpu1 = thread_cpu_us();
        gauges_cpu_us = cpu0 >= 0 && cpu1 >= 0 ? cpu1 - cpu0 : -1;
        if (step) step(dt);
    };

    size_t trace_lines = 0;
    auto sample = [&](uint64_t frame) {
        SoakSample s;
        s.frame = frame;
        s.heap_bytes = heap_in_use();
        const DrawObjectCount d = watch.count();
        if (d.known) s.draw_objects = d.live;
        s.draw_objects_made = d.made;
        s.key_events = host.key_events().size();
        s.trace_lines = trace_lines;
        s.problems = host.problems().size();
        s.named_variables = host.named_entries();
        s.text_tokens = host.state().side_entries();
#if defined(ORVA_HOST_HAVE_RENDER)
        if (const auto* surfaces = dynamic_cast<const render::DrawSurfaces*>(host.surfaces)) s.surfaces = surfaces->count();
#endif
        return s;
    };

    for (uint64_t i = 0; i < o.frames; ++i) {
        if (i > 0 && i % f.flight_frames == 0) {
            if (i == f.flight_frames) f.first = sample(i);
            trace_lines = 0;
            run.rewind();
            ++f.flights;
        }
        if (i == 0) ++f.flights;
        gauges_us = 0;
        if (!run.frame()) {
            f.error = run.error();
            break;
        }
        durations.push_back(static_cast<float>(gauges_us));
        if (gauges_cpu_us > f.worst_cpu_us) {
            f.worst_cpu_us = gauges_cpu_us;
            f.worst_cpu_frame = i;
        }
        // What a frame wrote is let go of: the trace in memory holds one frame at most.
        trace_lines = std::max(trace_lines, run.take_trace().size());
        ++f.frames;
    }
    if (f.frames <= f.flight_frames) f.first = sample(f.frames);
    f.last = sample(f.frames);
    host.on_frame_start = nullptr;
    host.on_step = step;
    run.finish();

    if (!durations.empty()) {
        const auto worst = std::max_element(durations.begin(), durations.end());
        f.worst_us = *worst;
        f.worst_frame = static_cast<uint64_t>(worst - durations.begin());
        std::vector<float> sorted = durations;
        auto nth = [&](double q) {
            const size_t k = std::min(sorted.size() - 1, static_cast<size_t>(q * double(sorted.size())));
            std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
            return double(sorted[k]);
        };
        f.median_us = nth(0.5);
        f.p99_us = nth(0.99);
    }

    // From the first flight's end to the last: nothing kept may grow. The heap may move by what
    // the allocator rounds (a string's capacity); a frame that keeps memory for good would grow
    // it by megabytes over a long run.
    constexpr int64_t kHeapSlack = 64 * 1024;
    auto grew = [&](const char* what, int64_t a, int64_t b, int64_t slack = 0) {
        if (b > a + slack) f.growth.push_back(std::string(what) + " " + std::to_string(a) + " -> " + std::to_string(b));
    };
    if (f.first.heap_bytes >= 0 && f.last.heap_bytes >= 0) grew("heap bytes", f.first.heap_bytes, f.last.heap_bytes, kHeapSlack);
    grew("draw objects", f.first.draw_objects, f.last.draw_objects);
    grew("key events kept", int64_t(f.first.key_events), int64_t(f.last.key_events));
    grew("trace lines of a frame", int64_t(f.first.trace_lines), int64_t(f.last.trace_lines));
    grew("host problems", int64_t(f.first.problems), int64_t(f.last.problems));
    grew("named variables", int64_t(f.first.named_variables), int64_t(f.last.named_variables));
    grew("simulator texts and records", int64_t(f.first.text_tokens), int64_t(f.last.text_tokens));
    grew("drawing surfaces", int64_t(f.first.surfaces), int64_t(f.last.surfaces));
    return f;
}

}  // namespace orva::host
