// The live cockpit: what drawing and encoding the pictures of the sample cockpit's four windows
// costs per frame, and how many frames a second the server hands to one and to four clients that
// ask as the page does (the state once a new frame has run, then every window's picture).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "bench/sample_cockpit.h"
#include "host/render/png.h"
#include "host/render/render.h"
#include "host/render/surfaces.h"
#include "host/serve/cockpit_server.h"
#include "host/serve/live_cockpit.h"
#include "host/serve/serve_command.h"

namespace {

using namespace orva;
using namespace orva::host;
using Clock = std::chrono::steady_clock;

// Arg 0: the pictures drawn; 1: drawn pictures encoded to PNG (what the encoder thread does
// for every window whose picture changed).
void BM_SampleCockpitPictures(benchmark::State& st) {
    // Declared before the host and the renderer, which both get its address, so that it is
    // destroyed after them. The state comes before the host for the same reason: the host is built
    // on a reference to it.
    render::DrawSurfaces surfaces;
    SimState state;
    Host host(state);
    host.surfaces = &surfaces;
    if (!orva::bench::open_sample_cockpit(host)) {
        st.SkipWithError("module or panel.cfg missing");
        return;
    }
    // These are the only frames run. The timed loop never calls host.frame(), so each iteration
    // works on the cockpit as these 40 frames leave it, and the iterations can be compared.
    host.run_frames(40);
    render::GaugeRenderer renderer(
        [](platform::Library lib, int32_t id, size_t* size) { return platform::library_bitmap(lib, id, size); },
        &surfaces);
    std::vector<render::Bitmap> drawn;
    // Drawn once, ahead of the timing, so that the encode case measures encode_png alone. In the
    // draw case these pictures go unused, but drawing them also gets each window's first render
    // out of the way.
    for (PanelWindow& w : host.windows()) drawn.push_back(renderer.render_window(w, false));
    size_t bytes = 0, pixels = 0;
    for (auto _ : st) {
        // Set back on each iteration, so that the counters give one pass over the windows and not
        // a sum that grows with the iteration count. In the draw case bytes stays 0, which is why
        // png_bytes is left out there.
        bytes = 0;
        pixels = 0;
        if (st.range(0) == 0) {
            for (PanelWindow& w : host.windows()) {
                render::Bitmap b = renderer.render_window(w, false);
                pixels += b.pixels.size();
                // The picture is thrown away, so the compiler has to be told that its pixels are
                // used.
                benchmark::DoNotOptimize(b.pixels.data());
            }
        } else {
            for (const render::Bitmap& b : drawn) {
                const std::vector<uint8_t> png = render::encode_png(b.view());
                bytes += png.size();
                pixels += b.pixels.size();
            }
        }
    }
    st.SetLabel(st.range(0) == 0 ? "draw, 4 windows" : "encode, 4 windows");
    st.counters["windows"] = static_cast<double>(host.windows().size());
    st.counters["pixels"] = static_cast<double>(pixels);
    if (bytes > 0) st.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SampleCockpitPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Args: clients, the panel's frame rate. Each client asks as the page does, for 3 s.
void BM_FramesServed(benchmark::State& st) {
    const int clients = static_cast<int>(st.range(0));
    const double rate = static_cast<double>(st.range(1));
    serve::LiveOptions o;
    o.scenario = serve::default_live_scenario();
    o.scenario["panel"] = std::string(ORVA_SOURCE_DIR) + "/cockpit/panel.cfg";
    o.scenario["frame_rate"] = rate;
    o.scenario_dir = ORVA_SOURCE_DIR;
    o.run.out_dir = (std::filesystem::path(ORVA_BINARY_DIR) / "bench_live_cockpit").string();
    o.run.module_override = ORVA_MODULE_PATH;
    o.run.standin_dir = ORVA_STANDIN_DIR;
    serve::LiveCockpit cockpit(o);
    std::string error;
    if (!cockpit.start(&error)) {
        st.SkipWithError(error.c_str());
        return;
    }
    serve::ServerOptions so;
    // Port 0 lets the system choose a free port, so a run does not collide with another server.
    // The number is known only after bind(), hence the clients ask server.port() for it.
    so.port = 0;
    serve::CockpitServer server(cockpit, so);
    if (!server.bind(&error)) {
        st.SkipWithError(error.c_str());
        return;
    }
    // run() keeps its thread until stop() is called, so it gets one of its own. No early return
    // may be added between here and the join below: destroying a joinable std::thread ends the
    // program.
    std::thread web([&] { server.run(); });
    const size_t windows = cockpit.window_count();
    double seconds = 0;
    // Atomic because the client threads add to them at the same time. They are zeroed once,
    // outside the timed loop, while seconds is overwritten by each iteration; the rates below hold
    // because the benchmark is registered with a single iteration.
    std::atomic<uint64_t> frames{0}, pictures{0}, bytes{0};
    uint64_t cockpit_frames = 0, encoded = 0;
    for (auto _ : st) {
        const uint64_t frames_before = cockpit.frames(), encoded_before = cockpit.pictures_encoded();
        const auto t0 = Clock::now();
        // The deadline is looked at only between rounds. A client that starts a round just before
        // it still finishes that round, so the time actually spent is measured after the joins
        // instead of being taken as 3 s.
        const auto end = t0 + std::chrono::seconds(3);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", server.port());
                http.set_read_timeout(5, 0);
                const std::string id = "bench" + std::to_string(c);
                // Starts at 0 and then holds the frame number of the last state received. It goes
                // back to the server as "after", and the picture requests of the same round carry
                // it too.
                uint64_t frame = 0;
                while (Clock::now() < end) {
                    auto s = http.Get("/api/state?client=" + id + "&after=" + std::to_string(frame));
                    // A failed request ends this client only. The others go on, and what it had
                    // counted so far stays in the totals.
                    if (!s || s->status != 200) return;
                    frame = nlohmann::json::parse(s->body)["state"]["frame"].get<uint64_t>();
                    for (size_t w = 0; w < windows; ++w) {
                        auto p = http.Get("/api/window/" + std::to_string(w) + ".png?frame=" + std::to_string(frame));
                        if (!p || p->status != 200) return;
                        ++pictures;
                        bytes += p->body.size();
                    }
                    // Counted once all the windows' pictures have arrived. A round broken off
                    // halfway adds to pictures and bytes but not to frames.
                    ++frames;
                }
            });
        for (std::thread& t : threads) t.join();
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        cockpit_frames = cockpit.frames() - frames_before;
        encoded = cockpit.pictures_encoded() - encoded_before;
        st.SetIterationTime(seconds);
    }
    // The order matters: stop the server so that run() returns, join its thread, and only then
    // stop the cockpit, which the server holds by reference and may still be reading.
    server.stop();
    web.join();
    cockpit.stop();
    st.SetLabel(std::to_string(clients) + (clients == 1 ? " client" : " clients") + " at " +
                std::to_string(static_cast<int>(rate)) + " Hz");
    // The clients share one frame count, so it is divided by their number as well as by the time:
    // 216 frames from 4 clients in 3 s give 216 / 4 / 3 = 18 per client.
    st.counters["fps_per_client"] = static_cast<double>(frames) / clients / seconds;
    st.counters["cockpit_fps"] = static_cast<double>(cockpit_frames) / seconds;
    st.counters["encoded_per_s"] = static_cast<double>(encoded) / seconds;
    st.counters["MB_per_s"] = static_cast<double>(bytes) / seconds / 1e6;
}
// The argument pairs are clients and frame rate. Manual time makes the reported figure the one
// given to SetIterationTime, and the single iteration keeps the library from repeating the 3 s run
// to settle its timing.
BENCHMARK(BM_FramesServed)
    ->Args({1, 18})
    ->Args({4, 18})
    ->Args({1, 120})
    ->Args({4, 120})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
