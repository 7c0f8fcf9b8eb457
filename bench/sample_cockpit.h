// The sample cockpit in a host, for the benchmarks: the built module loaded through its exported
// records, every gauge of cockpit/panel.cfg placed, every window open.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "host/panel_config.h"

namespace orva::bench {

inline bool open_sample_cockpit(host::Host& host) {
    std::string error;
    host::LoadedModule* module = host.load_module(ORVA_MODULE_PATH, &error);
    auto cfg = host::read_panel_config(std::string(ORVA_SOURCE_DIR) + "/cockpit/panel.cfg");
    if (module == nullptr || !cfg) return false;
    std::vector<std::string> errors;
    host.load_panel(*cfg, &errors);
    for (host::PanelWindow& w : host.windows()) host.open_window(w);
    return true;
}

}  // namespace orva::bench
