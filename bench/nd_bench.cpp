// One draw of the navigation display's map with the tables full: 5000 navaids, 100 GPS
// waypoints and 96 traffic targets, ROSE NAV with every overlay and the flight plan shown. Once
// with the drawing calls only (the posix port logs nothing and draws no pixel: what the gauge and
// its calls cost) and once with the rasteriser drawing every pixel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "module/shared_state.h"
#include "nd/nd_elements.h"
#include "nd/nd_map.h"
#include "platform/posix/surface.h"
#include "tests/small_sim.h"

namespace {

using namespace orva;

using testing::SmallSim;

template <typename T>
T& writable(const T& shared) {
    return const_cast<T&>(shared);
}

// The aircraft at 50N 8.5E heading 045; everything spread over the 40 NM around it.
void fill(SmallSim& s, std::vector<panel::GpsWpInfo>& waypoints) {
    const double lat = 50.0, lon = 8.5;
    s.value(var::latitude) = lat * 40007000.0 / 360.0;
    s.value(var::longitude) = lon * 281474976710656.0 / 360.0;
    s.value(var::altitude_m) = 3000.0;
    s.value(var::true_heading) = 45.0;
    s.value(var::heading) = 44.0;
    s.value(var::magnetic_variation) = 1.0;
    s.value(var::nav1_active) = 0x1030;
    s.value(var::gps_drives_nav) = 1;
    s.text(var::gps_waypoint_ident, "WP050");
    auto spread = [&](int i, int n, double* la, double* lo) {
        const double a = i * 2.399963;  // the golden angle: evenly over the disc
        const double r = 40.0 * std::sqrt((i + 0.5) / n) / 60.0;
        *la = lat + r * std::cos(a);
        *lo = lon + r * std::sin(a) / std::cos(lat * M_PI / 180.0);
    };
    auto& navaids = writable(state::nearby_navaids);
    for (int i = 0; i < kNearbyNavaidCapacity; ++i) {
        NavaidRecord& n = navaids[i];
        n = NavaidRecord{};
        spread(i, kNearbyNavaidCapacity, &n.latitude, &n.longitude);
        n.kind = static_cast<NavaidKind>(i % 5);
        std::snprintf(n.ident, sizeof n.ident, "N%04d", i);
        std::snprintf(n.frequency, sizeof n.frequency, i % 5 == 1 ? "110.30" : "1%02d.%02d", i % 40, i % 100);
        n.course_deg = 250;
    }
    writable(state::nearby_navaid_count) = kNearbyNavaidCapacity;
    waypoints.clear();
    for (int i = 0; i < kFlightPlanCapacity; ++i) {
        double la = 0, lo = 0;
        spread(i * 50, kFlightPlanCapacity * 50, &la, &lo);
        char ident[8];
        std::snprintf(ident, sizeof ident, "WP%03d", i);
        waypoints.push_back(testing::gps_waypoint(ident, la, lo));
    }
    s.gps.dwSize = sizeof s.gps;
    s.gps.lWpCounts = kFlightPlanCapacity;
    s.gps.pWpData = waypoints.data();
    auto& traffic = writable(state::traffic_table);
    for (int i = 0; i < kTrafficCapacity; ++i) {
        double la = 0, lo = 0;
        spread(i * 7, kTrafficCapacity * 7, &la, &lo);
        traffic[i] = TrafficRecord{i + 1, static_cast<float>(la), static_cast<float>(lo), 9000.0f + i * 37.0f, {}};
    }
    writable(state::traffic_slot_count) = kTrafficCapacity;
    writable(state::traffic_slot_size) = 40;
    writable(state::nd_mode) = 2;
    writable(state::nd_display_kind) = 0;
    writable(state::nd_range_nm) = 40;
    for (const int32_t* f : {&state::efis_cstr, &state::efis_wpt, &state::efis_vord, &state::efis_ndb, &state::efis_arpt})
        writable(*f) = 1;
}

void nd_draw(benchmark::State& st, bool pixels) {
    SmallSim sim;
    std::vector<panel::GpsWpInfo> waypoints;
    fill(sim, waypoints);
    platform::posix::Surface* surface = platform::posix::create_surface(200, 209, 0);
    surface->no_pixels = pixels ? 0 : 1;
    panel::GaugeHeader* header = testing::gauge_named("ND");
    panel::ElementStatic* map = nd::map_surface_of(header);
    map->hdc = surface;
    nd::forget_gps_block();
    const panel::GaugeCallback draw = header->gauge_callback;
    draw(header, panel::kPreDraw, 0);  // pens and fonts made, the GPS block found
    for (auto _ : st) {
        draw(header, panel::kPreDraw, 0);
        benchmark::ClobberMemory();
    }
    // The port keeps no log here and counts every call as dropped: the calls of one draw.
    platform::posix::clear_surface_log(surface);
    draw(header, panel::kPreDraw, 0);
    st.counters["calls_per_draw"] = surface->log_dropped;
    st.counters["waypoints"] = state::flight_plan_count;
    draw(header, panel::kPostInstall, 0);
    map->hdc = nullptr;
    platform::posix::destroy_surface(surface);
}

// A frame of one ND in flight with an empty sky and no database: every element callback, then the
// map (what the display adds to the cockpit's frame).
void BM_NdFrameEmptyMap(benchmark::State& st) {
    SmallSim sim;
    std::vector<panel::GpsWpInfo> waypoints;
    fill(sim, waypoints);
    writable(state::nearby_navaid_count) = 0;
    writable(state::traffic_slot_count) = 0;
    sim.gps.lWpCounts = 6;
    platform::posix::Surface* surface = platform::posix::create_surface(200, 209, 0);
    surface->no_pixels = 1;
    panel::GaugeHeader* header = testing::gauge_named("ND");
    nd::map_surface_of(header)->hdc = surface;
    nd::forget_gps_block();
    char text[64] = {};
    std::vector<panel::ElementHeader*> elements;
    for (panel::ElementHeader** e = (*header->elements_list)->next_element; *e != nullptr; ++e) elements.push_back(*e);
    auto refresh = [&](panel::ElementHeader* e) {
        switch (e->element_type) {
            case panel::ElementKind::string: {
                auto* s = reinterpret_cast<panel::ElementString*>(e);
                s->string = text;
                s->update_cb(s);
                break;
            }
            case panel::ElementKind::icon: {
                auto* i = reinterpret_cast<panel::ElementIcon*>(e);
                i->update_cb(i);
                break;
            }
            case panel::ElementKind::needle: {
                auto* n = reinterpret_cast<panel::ElementNeedle*>(e);
                n->update_cb(n);
                break;
            }
            case panel::ElementKind::slider: {
                auto* s = reinterpret_cast<panel::ElementSlider*>(e);
                if (s->update_y_cb) s->update_y_cb(s);
                break;
            }
            case panel::ElementKind::sprite: {
                auto* s = reinterpret_cast<panel::ElementSprite*>(e);
                if (s->update_y_cb) s->update_y_cb(s);
                if (s->update_0_cb) s->update_0_cb(s);
                break;
            }
            default: break;
        }
    };
    for (auto _ : st) {
        for (panel::ElementHeader* e : elements) refresh(e);
        header->gauge_callback(header, panel::kPreDraw, 0);
        benchmark::ClobberMemory();
    }
    for (panel::ElementHeader* e : elements)
        if (e->element_type == panel::ElementKind::string) reinterpret_cast<panel::ElementString*>(e)->string = nullptr;
    header->gauge_callback(header, panel::kPostInstall, 0);
    nd::map_surface_of(header)->hdc = nullptr;
    platform::posix::destroy_surface(surface);
}
BENCHMARK(BM_NdFrameEmptyMap)->Unit(benchmark::kMicrosecond);

void BM_NdDrawCalls(benchmark::State& st) { nd_draw(st, false); }
void BM_NdDrawWithPixels(benchmark::State& st) { nd_draw(st, true); }
BENCHMARK(BM_NdDrawCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NdDrawWithPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
