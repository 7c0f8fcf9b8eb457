// Checks of the embedded artwork, run against a loaded module: the POSIX shared object through its
// bitmap directory, or ORVA.gau under wine through its resources. Shared by both test programs.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace orva::art {

struct Report {
    std::vector<std::string> failures;
    int checks = 0;
    bool ok() const { return failures.empty(); }
    void expect(bool condition, const std::string& what) {
        ++checks;
        if (!condition) failures.push_back(what);
    }
};

// Every number of the manifest exists with its size; icons with all their pictures, moving images
// and sprites with their mask one number higher.
Report check_manifest(platform::Library lib);
// The 41 gauges of the linkage list have the root bitmaps of the gauge table, at their sizes.
Report check_roots(platform::Library lib);
// Every bitmap any declared element refers to exists and agrees with the manifest.
Report check_elements(platform::Library lib);

// Geometry of the measured pictures.
Report check_speed_tape(platform::Library lib);
Report check_altitude_tape(platform::Library lib);
Report check_heading_tape(platform::Library lib);
Report check_altitude_drum(platform::Library lib);
Report check_attitude_ladders(platform::Library lib);
Report check_vertical_speed_scale(platform::Library lib);
Report check_dials(platform::Library lib);
Report check_flap_lever_detents(platform::Library lib);
Report check_needle_pivots(platform::Library lib);

std::string summary(const Report& r);

}  // namespace orva::art
