// What the host sets up in the process for the module's outside parts: environment variables
// and, on Windows, the registry value that names the simulator folder.
#pragma once

#include <string>

namespace orva::host {

void set_environment(const char* name, const std::string& value);
// The registry value "EXE Path" (posix: ORVA_REGISTRY_EXE_PATH) names `folder`; an empty folder
// removes it, so the module falls back to its current directory.
void set_simulator_folder(const std::string& folder);
// Libraries the module loads by name are also looked for in `dir` (after the host's own folder).
void offer_libraries_from(const std::string& dir);
// From now on, libraries the module loads by name come only from the system (Windows would
// otherwise also find the stand-ins next to the host's own program). For the rest of the process.
void restrict_library_search_to_system();

}  // namespace orva::host
