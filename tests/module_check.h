// Loads a gauge module file the way the simulator does (two exported records only) and checks
// its gauge table against the cockpit's. Shared by the native test and the Windows test program.
#pragma once

#include <string>
#include <vector>

namespace orva::check {

struct Result {
    std::vector<std::string> failures;
    int checks = 0;
    bool ok() const { return failures.empty(); }
};

Result check_module_file(const char* path);

}  // namespace orva::check
