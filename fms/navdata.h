// The NavData gauge's cycle: the files opened on its first draw (fms/navdata_database.h), the table
// of items around the aircraft refreshed every 25 s of simulator time or when the ND range grows.
#pragma once

#include <cstdint>

namespace orva::navdata {

// What a draw decides on.
struct NavdataCycle {
    bool files_open = false;   // opened, and not closed since by a post-install
    bool unavailable = false;  // a file missing or without data lines: no nearby search for the module's life
    double search_time = 0.0;  // simulator time of the last nearby search, 0 before the first
};

// The simulator values the NavData draw reads, taken once per draw.
struct NavdataSim {
    double latitude_deg = 0;
    double longitude_deg = 0;
    double now = 0;  // simulator time, seconds
};
NavdataSim read_navdata_sim();

inline constexpr double kRefreshSeconds = 25.0;

// The nearby table is due every 25 s of simulator time, or at once when asked; it is searched only
// with the files open and the database usable (a draw that finds the files closed keeps the request
// and the timer for the draw that has them).
bool search_due(const NavdataCycle& cycle, double now, int32_t refresh_request);

// The NavData draw: opens the files when they are not open (again at every draw while the simulator
// folder is not known), then refreshes the nearby table when it is due.
void navdata_draw();
// The NavData post-install: closes the files; the next draw opens them again.
void navdata_post_install();

// The cycle as the next draw sees it, for tests; back to its state at module load.
NavdataCycle navdata_cycle();
void navdata_reset();

}  // namespace orva::navdata
