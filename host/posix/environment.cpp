#include <cstdlib>

#include "host/environment.h"

namespace orva::host {

void set_environment(const char* name, const std::string& value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

void set_simulator_folder(const std::string& folder) { set_environment("ORVA_REGISTRY_EXE_PATH", folder); }

void offer_libraries_from(const std::string& dir) { set_environment("ORVA_LIBRARY_DIR", dir); }

// The loader looks in ORVA_LIBRARY_DIR only when it is set: unsetting it is enough.
void restrict_library_search_to_system() {}

}  // namespace orva::host
