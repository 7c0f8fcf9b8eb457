// Running a scenario in the host tests: the real module built with them and the sound stand-in,
// the output under the build tree's out/NAME.
#pragma once

#include <string>

#include "host/scenario.h"

namespace orva::host {

inline RunOptions scenario_options(const std::string& out_name) {
    RunOptions options;
    options.out_dir = std::string(ORVA_BINARY_DIR) + "/out/" + out_name;
    options.module_override = ORVA_MODULE_PATH;
#ifdef ORVA_STANDIN_DIR
    options.standin_dir = ORVA_STANDIN_DIR;
#endif
    return options;
}

// A shipped scenario, scenarios/NAME.json.
inline RunResult run_shipped_scenario(const std::string& name) {
    return run_scenario_file(std::string(ORVA_SOURCE_DIR) + "/scenarios/" + name + ".json", scenario_options(name));
}

}  // namespace orva::host
