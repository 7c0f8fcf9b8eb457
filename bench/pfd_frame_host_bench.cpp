// Cost of one frame of the primary flight display and the four standby instruments in the
// reference host, in flight with every symbol moving: code 6, the refresh of all their elements
// through their callbacks, code 10. Its share of the cockpit's frame budget.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/panel_config.h"
#include "module/sim_names.h"

namespace {

using namespace orva;
using namespace orva::host;

void BM_PfdAndStandbyFrame(benchmark::State& st) {
    SimState state;
    Host host(state);
    std::string error;
    if (host.load_module(ORVA_MODULE_PATH, &error) == nullptr) {
        st.SkipWithError("module missing");
        return;
    }
    const PanelConfig cfg = parse_panel_config(
        "[Window00]\nsize_mm=400,300\nvisible=1\nident=MAIN_PANEL\n"
        "gauge00=ORVA!PFD, 0,0,215,200,0\ngauge01=ORVA!Airspeed, 220,0\ngauge02=ORVA!Standby Attitude, 220,70\n"
        "gauge03=ORVA!Stdby Altimeter, 220,160\ngauge04=ORVA!DDRMI, 300,0\n");
    host.load_panel(cfg);
    for (PanelWindow& w : host.windows()) host.open_window(w);
    // Descending in a turn on the ILS, every tape, mark and text in use.
    const std::pair<panel::Token, double> flight[] = {
        {var::on_ground, 0}, {var::indicated_airspeed, 160}, {var::mach, 0.27 * 20480}, {var::pitch, 1.5},
        {var::bank, 12}, {var::indicated_altitude, 3900}, {var::vertical_speed, -800 / 60.0 / 3.2808 * 256},
        {var::heading, 88}, {var::ap_heading, 95}, {var::ap_altitude, 4000}, {var::ap_airspeed, 160},
        {var::ap_airspeed_hold, 1}, {var::ground_velocity_along, 270}, {var::ground_velocity_across, 12},
        {var::radio_height, 700}, {var::localizer_received, 1}, {var::glide_slope_received, 1},
        {var::nav1_signal, 1}, {var::nav1_dme_distance, 8.5}, {var::ap_master, 1}, {var::autothrottle_armed, 1},
    };
    for (const auto& [token, value] : flight) state.set_number(token, value);
    state.set_text(var::nav1_ils_ident, "IORV");
    host.run_frames(200);  // past the start-up splash and the standby altimeter's start-up display
    for (auto _ : st) {
        state.set_number(var::indicated_airspeed, 160 + 0.1 * static_cast<double>(host.frame_number() % 50));
        host.frame();
    }
    st.counters["gauges"] = static_cast<double>(host.instances().size());
}
BENCHMARK(BM_PfdAndStandbyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
