// The simulator's GPS block as the ND takes it: any header (size, counts), the waypoint array
// present or null, records of any bytes (sizes, positions, idents without a terminator), any
// display mode and selected waypoint. The flight-plan table keeps to its 100 entries with
// terminated idents and finite legs, and the map draws from it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "module/shared_state.h"
#include "nd/nd_map.h"
#include "platform/posix/surface.h"

namespace {

using namespace orva;

void fail(const char* what, int i) {
    std::fprintf(stderr, "GPS block: %s (entry %d)\n", what, i);
    std::abort();
}

double sane_or(const uint8_t* p, double fallback, double limit) {
    double v = 0;
    std::memcpy(&v, p, sizeof v);
    return std::isfinite(v) && std::fabs(v) <= limit ? v : fallback;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The header, a byte of choices, the selected waypoint, the aircraft's position, the records.
    constexpr size_t kHeader = offsetof(panel::GpsInfo, pWpData);
    uint8_t head[kHeader + 2 + 16] = {};
    if (size > 0) std::memcpy(head, data, size < sizeof head ? size : sizeof head);
    panel::GpsInfo gps{};
    std::memcpy(&gps, head, kHeader);
    const uint8_t choices = head[kHeader];
    const int32_t selected = static_cast<int8_t>(head[kHeader + 1]);

    // The simulator's array holds the records it counts (at most the 100 the ND takes); a
    // reader that takes one more is caught.
    const size_t supplied = gps.lWpCounts < kFlightPlanCapacity ? gps.lWpCounts : kFlightPlanCapacity;
    std::vector<panel::GpsWpInfo> records(supplied);
    const size_t rest = size > sizeof head ? size - sizeof head : 0;
    for (size_t i = 0; i < supplied && rest > 0; ++i)
        for (size_t b = 0; b < sizeof(panel::GpsWpInfo); ++b)
            reinterpret_cast<uint8_t*>(&records[i])[b] = data[sizeof head + (i * sizeof(panel::GpsWpInfo) + b) % rest];
    gps.pWpData = (choices & 1) != 0 || records.empty() ? nullptr : records.data();

    state::efis_writes::nd_mode = (choices >> 1) % 5;
    state::mcdu_writes::fpln_selected_waypoint = selected;
    nd::MapSim sim{};
    sim.latitude_deg = sane_or(head + kHeader + 2, 47.0, 90.0);
    sim.longitude_deg = sane_or(head + kHeader + 10, 8.0, 180.0);
    sim.altitude_ft = 10000.0;
    sim.true_heading_rad = (choices >> 4) * 0.4;
    const nd::MapGeometry g = nd::map_geometry(200, 209, state::nd_mode == 3 ? 1 : 0, 40);
    nd::update_flight_plan(&gps, sim, g);

    const int32_t count = state::flight_plan_count;
    if (count < 0 || count > kFlightPlanCapacity) fail("count beyond the table", count);
    for (int32_t i = 0; i < count; ++i) {
        const FlightPlanEntry& e = state::flight_plan[i];
        if (std::memchr(e.ident, '\0', sizeof e.ident) == nullptr) fail("ident without its end", i);
        if (!std::isfinite(e.latitude) || !std::isfinite(e.longitude)) fail("position not finite", i);
        if (!(e.leg_distance_nm >= 0.0) || !std::isfinite(e.leg_distance_nm)) fail("leg not a distance", i);
        if (e.leg_course_deg < -360 || e.leg_course_deg > 360) fail("leg course beyond a turn", i);
    }

    // The map from that table, on a surface that takes the calls without pixels.
    static platform::posix::Surface* surface = [] {
        platform::posix::Surface* s = platform::posix::create_surface(200, 209, 0);
        s->no_pixels = 1;
        return s;
    }();
    nd::draw_map(surface, &gps, sim);
    return 0;
}
