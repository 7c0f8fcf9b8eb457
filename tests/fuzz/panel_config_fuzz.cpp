// Any bytes as a panel.cfg, and each of its lines as a gauge line: reading never fails, and what
// it reads holds together (windows in their order, gauges in index order, each gauge line read
// again alone to the same gauge).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/panel_config.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "panel.cfg fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orva::host;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PanelConfig cfg = parse_panel_config(text);
    bool seen_cockpit = false;
    for (size_t w = 0; w < cfg.windows.size(); ++w) {
        const WindowSection& s = cfg.windows[w];
        check(!(seen_cockpit && !s.virtual_cockpit), "a window after a virtual cockpit");
        seen_cockpit = seen_cockpit || s.virtual_cockpit;
        if (w > 0 && cfg.windows[w - 1].virtual_cockpit == s.virtual_cockpit)
            check(cfg.windows[w - 1].number <= s.number, "windows out of their number order");
        for (size_t g = 0; g < s.gauges.size(); ++g) {
            const GaugeLine& line = s.gauges[g];
            if (g > 0) check(s.gauges[g - 1].index <= line.index, "gauges out of their index order");
            check(!line.module.empty() && !line.gauge.empty(), "a gauge line without module or gauge");
            check(!line.width || *line.width >= 0, "a negative width taken");
        }
    }
    // A line on its own: what it reads, it reads again from its own parts.
    const std::string first_line = text.substr(0, text.find('\n'));
    if (const auto g = parse_gauge_line(first_line)) {
        std::string again = g->module + "!" + g->gauge + "," + std::to_string(g->x) + "," + std::to_string(g->y);
        if (g->width) again += "," + std::to_string(*g->width);
        if (g->width && g->height) again += "," + std::to_string(*g->height);
        const auto h = parse_gauge_line(again);
        check(h && h->module == g->module && h->gauge == g->gauge && h->x == g->x && h->y == g->y, "a gauge line read twice differs");
    }
    return 0;
}
