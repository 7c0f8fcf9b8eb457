// Runs under wine: loads the cross-built ORVA.gau with LoadLibrary and reads every bitmap back
// through FindResource/LoadResource, then checks the measured pictures.
#include <cstdio>

#include "platform/platform.h"
#include "resources/tests/artwork_check.h"

// Runs each check of the table on the module named by the first argument, prints one line per
// check and turns the outcome into the exit status: 0 when all pass, 1 when the load or a check
// fails, 2 when the argument is missing.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artwork_windows_check ORVA.gau\n");
        return 2;
    }
    orva::platform::Library lib = orva::platform::load_library(argv[1]);
    if (lib == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    using Check = orva::art::Report (*)(orva::platform::Library);
    const struct {
        const char* name;
        Check check;
    } checks[] = {
        {"manifest", orva::art::check_manifest},
        {"roots", orva::art::check_roots},
        {"elements", orva::art::check_elements},
        {"speed tape", orva::art::check_speed_tape},
        {"altitude tape", orva::art::check_altitude_tape},
        {"heading tape", orva::art::check_heading_tape},
        {"drum", orva::art::check_altitude_drum},
        {"ladders", orva::art::check_attitude_ladders},
        {"vertical speed", orva::art::check_vertical_speed_scale},
        {"dials", orva::art::check_dials},
        {"levers", orva::art::check_flap_lever_detents},
        {"needle pivots", orva::art::check_needle_pivots},
    };
    int failed = 0;
    // A failing check does not stop the loop, so one run shows every summary.
    for (const auto& c : checks) {
        const orva::art::Report r = c.check(lib);
        std::printf("%-16s %s\n", c.name, orva::art::summary(r).c_str());
        failed += r.ok() ? 0 : 1;
    }
    orva::platform::free_library(lib);
    // The count is folded to 0 or 1; returned as it is, two failing checks would give 2, the
    // status for a missing argument.
    return failed == 0 ? 0 : 1;
}
