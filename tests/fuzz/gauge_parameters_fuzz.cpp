// Any bytes as the parameter text of every gauge that reads one from its panel.cfg line: the
// Throttle's reverse lever scale, the E/WD's flap angles, the Warnings' stall threshold and the
// PFD's radio altimeter offset. The built module is loaded once by the reference host, the four
// gauges placed; each input is their text, the window opened (install reads it), two frames run
// with the aircraft's values at the edges of their ranges, the window closed. Checks: no element
// value that is not a number, no text past its element, nothing the host would refuse.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host.h"
#include "module/sim_names.h"

namespace {

using namespace orva;
using namespace orva::host;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "gauge parameters fuzz: %s\n", what.c_str());
        std::abort();
    }
}

struct Cockpit {
    SimState state;
    Host host{state};
    PanelWindow* window = nullptr;

    Cockpit() {
        std::string error;
        LoadedModule* m = host.load_module(ORVA_MODULE_PATH, &error);
        check(m != nullptr, error);
        window = &host.add_window("Parameters", 0);
        for (const char* name : {"Throttle", "E/WD", "Warnings", "PFD"})
            check(host.place(*m, name, *window, 0, 0, std::nullopt, std::nullopt, {}, &error) != nullptr, error);
    }
};

bool finite_values(const GaugeInstance& g) {
    for (const auto& [e, v] : g.values) {
        switch (e->element_type) {
            case panel::ElementKind::needle:
                if (!std::isfinite(v.value) || !std::isfinite(v.angle)) return false;
                break;
            case panel::ElementKind::slider:
            case panel::ElementKind::moving_image:
                if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
                break;
            case panel::ElementKind::sprite:
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.angle)) return false;
                break;
            case panel::ElementKind::icon:
            case panel::ElementKind::string:
                if (!std::isfinite(v.value)) return false;
                break;
            default: break;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Cockpit c;
    // The panel.cfg line's text: up to its first zero byte, a line at most 4096 long.
    std::string text(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
    text.resize(std::strlen(text.c_str()));
    for (GaugeInstance* g : c.window->gauges) {
        g->parameters = text;
        g->header.parameters = text.empty() ? nullptr : g->parameters.c_str();
    }
    // The levers, flaps and speeds the parameters act on, at the ends of their travel (the levers
    // also far beyond it).
    const bool far = size > 0 && (data[0] & 1) != 0;
    const double lever = size > 0 && (data[0] & 2) != 0 ? -1e300 : far ? -1.0 : 1.0;
    for (panel::Token t : {var::engine1_throttle, var::engine2_throttle}) c.state.set_number(t, lever);
    c.state.set_number(var::flaps_position, far ? 16384.0 : 0.0);
    c.state.set_number(var::flaps_handle, far ? 16384.0 : 0.0);
    c.state.set_number(var::radio_height, far ? 0.0 : 3000.0);
    c.state.set_number(var::stall_margin, far ? 0.0 : 32767.0);
    c.host.open_window(*c.window);
    c.host.run_frames(2);
    for (GaugeInstance* g : c.window->gauges)
        check(finite_values(*g), g->gauge_name + ": an element value that is not a number with the text \"" + text + "\"");
    check(c.host.text_overruns() == 0, "a text past its element");
    check(c.host.problems().empty(), c.host.problems().empty() ? "" : c.host.problems().front());
    c.host.close_window(*c.window);
    c.host.clear_key_events();  // nothing piles up over millions of inputs
    return 0;
}
