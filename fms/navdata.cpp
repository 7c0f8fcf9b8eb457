// NavData: 33 x 16 pixels, 10 mm. An invisible service gauge, placed once: it opens the navigation
// database's files (which the MCDU's AIRPORT INFO reads too) and refreshes the table of items
// around the aircraft on its draw.
// Reads:  var::latitude, var::longitude, var::simulation_time; state::nd_range_nm,
//         state::navdata_refresh_request, state::settings_file_found and the simulator folder
// Writes: state::nearby_navaids, state::nearby_navaid_count, state::navdata_refresh_request (cleared
//         when it searches; the EFIS range selector raises it)
#include "fms/navdata.h"

#include "fms/navdata_database.h"
#include "fms/navdb_search.h"
#include "module/gauge.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace orva::navdata {

namespace {

constexpr double kLatitudeUnitsPerCircle = 40007000.0;
constexpr double kLongitudeUnitsPerCircle = 281474976710656.0;  // 2^48

double g_search_time = 0.0;  // simulator time of the last nearby search, 0 before the first

void ORVA_STDCALL callback(GaugeHeader*, int32_t service, uint32_t) {
    if (service == panel::kPreDraw) navdata_draw();
    // Closed at post-install, so a panel reloaded after the files changed reads them afresh.
    if (service == panel::kPostInstall) navdata_post_install();
}

}  // namespace

NavdataSim read_navdata_sim() {
    NavdataSim s;
    s.latitude_deg = sim::value(var::latitude) * 360.0 / kLatitudeUnitsPerCircle;
    s.longitude_deg = sim::value(var::longitude) * 360.0 / kLongitudeUnitsPerCircle;
    s.now = sim::time_seconds();
    return s;
}

bool search_due(const NavdataCycle& cycle, double now, int32_t refresh_request) {
    if (!cycle.files_open || cycle.unavailable) return false;
    return refresh_request != 0 || now - cycle.search_time >= kRefreshSeconds;
}

void navdata_draw() {
    if (!open_database()) return;  // the request and the timer wait for the files
    const navdb::DoubleArithmetic exact;  // the box as at any x87 precision the simulator leaves
    const NavdataSim in = read_navdata_sim();
    if (g_search_time == 0.0) g_search_time = in.now;
    sim::keep_not_after(g_search_time, in.now);
    if (!search_due(navdata_cycle(), in.now, state::navdata_refresh_request)) return;
    state::navdata_writes::navdata_refresh_request = 0;
    g_search_time = in.now;
    const navdb::SearchArea area = navdb::area_around(in.latitude_deg, in.longitude_deg, state::nd_range_nm);
    state::navdata_writes::nearby_navaid_count =
        navdb::nearby_search(*database(), area, state::navdata_writes::nearby_navaids, kNearbyNavaidCapacity);
}

void navdata_post_install() { close_database(); }

NavdataCycle navdata_cycle() { return {database() != nullptr, database_unavailable(), g_search_time}; }

void navdata_reset() {
    reset_database();
    g_search_time = 0.0;
}

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8960, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("NavData", root, 10, mouse, callback);

}  // namespace orva::navdata
