// Runs under wine: the ND's map drawn 10^5 times with real GDI on a DIB section as the host makes
// it. Every draw leaves the context holding the pen, brush and font it had (Windows will not
// delete an object still selected), post-install deletes the ND's pens and fonts (a deleted handle
// has no object type), and the count of GDI objects the process holds is the same after the 10^5
// draws as after the first: the five pens and two fonts, and nothing else.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "host/render/surfaces.h"
#include "module/shared_state.h"
#include "nd/nd_elements.h"
#include "nd/nd_map.h"
#include "tests/small_sim.h"

namespace {

int failures = 0;

void expect(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

template <typename T>
T& writable(const T& shared) {
    return const_cast<T&>(shared);
}

// The GDI handles the process can still take. Wine does not count a process's GDI objects
// (GetGuiResources answers 0), so they are counted from the other side: pens are made until GDI
// refuses one, then deleted. What the process holds is the table's size less this.
long free_gdi_handles() {
    std::vector<HGDIOBJ> taken;
    taken.reserve(1 << 17);
    while (taken.size() < taken.capacity()) {
        HGDIOBJ o = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        if (o == nullptr) break;
        taken.push_back(o);
    }
    for (HGDIOBJ o : taken) DeleteObject(o);
    return static_cast<long>(taken.size());
}

}  // namespace

int main() {
    using namespace orva;
    testing::SmallSim sim;
    sim.value(var::latitude) = 47.0 * 40007000.0 / 360.0;
    sim.value(var::longitude) = 8.0 * 281474976710656.0 / 360.0;
    sim.value(var::altitude_m) = 3000.0;
    sim.value(var::true_heading) = 30.0;
    sim.value(var::nav1_active) = 0x1030;
    std::vector<panel::GpsWpInfo> plan = {testing::gps_waypoint("ORVAA", 47.0, 8.0), testing::gps_waypoint("ORVAB", 47.2, 8.1),
                                          testing::gps_waypoint("ORVAC", 47.3, 8.4)};
    sim.gps.dwSize = sizeof sim.gps;
    sim.gps.lWpCounts = static_cast<uint32_t>(plan.size());
    sim.gps.pWpData = plan.data();
    NavaidRecord& vor = writable(state::nearby_navaids)[0];
    vor = NavaidRecord{47.1, 8.1, "VVV", "", NavaidKind::vor, "113.60", 0};
    NavaidRecord& ils = writable(state::nearby_navaids)[1];
    ils = NavaidRecord{47.05, 8.0, "IAAA", "", NavaidKind::ils, "110.30", 250};
    writable(state::nearby_navaid_count) = 2;
    writable(state::traffic_table)[0] = TrafficRecord{7, 47.02f, 8.01f, 10200.0f, {}};
    writable(state::traffic_slot_count) = 1;
    writable(state::efis_cstr) = 1;
    writable(state::efis_vord) = 1;

    host::render::DrawSurfaces surfaces;
    void* hdc = nullptr;
    void* hbmp = nullptr;
    expect(surfaces.create(200, 209, &hdc, &hbmp), "a DIB section is made");
    if (hdc == nullptr) return 1;
    const HDC dc = static_cast<HDC>(hdc);
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);

    panel::GaugeHeader* nd = testing::gauge_named("ND");
    expect(nd != nullptr, "the ND is in Linkage");
    if (nd == nullptr) return 1;
    const long free_at_start = free_gdi_handles();
    nd::map_surface_of(nd)->hdc = hdc;
    nd->gauge_callback(nd, panel::kPreDraw, 0);
    expect(nd::drawing_objects_exist(), "the pens and fonts are made at the first draw");
    expect(state::flight_plan_count == 3, "the flight plan is read");
    const long held_after_one = free_at_start - free_gdi_handles();
    expect(held_after_one == 7, "the first draw holds five pens and two fonts");
    for (int i = 0; i < 100000; ++i) {
        writable(state::nd_mode) = i % 5;
        writable(state::nd_display_kind) = i % 5 == 3 ? 1 : (i % 5 == 4 ? 2 : 0);
        nd->gauge_callback(nd, panel::kPreDraw, 0);
        if (GetCurrentObject(dc, OBJ_PEN) != pen || GetCurrentObject(dc, OBJ_BRUSH) != brush ||
            GetCurrentObject(dc, OBJ_FONT) != font) {
            expect(false, "each draw puts the context's pen, brush and font back");
            break;
        }
    }
    const long held_after_all = free_at_start - free_gdi_handles();
    expect(held_after_all == held_after_one, "10^5 draws hold no more GDI objects than the first");
    const auto objects = nd::drawing_objects();
    for (platform::DrawObject o : objects) expect(GetObjectType(static_cast<HGDIOBJ>(o)) != 0, "the ND's pens and fonts live");
    nd->gauge_callback(nd, panel::kPostInstall, 0);
    expect(!nd::drawing_objects_exist(), "post-install forgets the pens and fonts");
    // GDI refuses to delete what a context still holds: the handles would still name objects.
    for (platform::DrawObject o : objects) expect(GetObjectType(static_cast<HGDIOBJ>(o)) == 0, "post-install deleted them");
    const long held_after_post_install = free_at_start - free_gdi_handles();
    expect(held_after_post_install == 0, "post-install gives every GDI object back");
    std::printf("GDI objects the ND holds: %ld after the first draw, %ld after 100000 draws, %ld after post-install "
                "(%ld handles free at the start)\n",
                held_after_one, held_after_all, held_after_post_install, free_at_start);
    nd::map_surface_of(nd)->hdc = nullptr;
    surfaces.destroy(hdc, hbmp);
    std::printf("%s\n", failures == 0 ? "nd gdi ok" : "nd gdi FAILED");
    return failures == 0 ? 0 : 1;
}
