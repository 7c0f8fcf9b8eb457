// The sample cockpit in a host, for the benchmarks: the built module loaded through its exported
// records, every gauge of cockpit/panel.cfg placed, every window open, its settings file in place.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/environment.h"
#include "host/host.h"
#include "host/panel_config.h"

namespace orva::bench {

// A simulator folder with an empty settings file, as every installation has: the module reads
// and writes its settings there instead of looking for the file every frame.
inline void lay_out_simulator_folder() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orva-bench-sim";
    std::error_code ec;
    std::filesystem::create_directories(folder / "Gauges", ec);
    std::ofstream(folder / "Gauges" / "Talvin Gauge Config.cfg") << "[ORVA]\n";
    host::set_simulator_folder(folder.string());
}

inline bool open_sample_cockpit(host::Host& host) {
    lay_out_simulator_folder();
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
