// ND: 212 x 209 pixels, 212 mm. The navigation display: the vector map drawn on its surface under
// the compass, pointers, marks and data fields (nd_elements.h, nd_map.h).
// Reads:  var::latitude, var::longitude, var::altitude_m, var::true_heading, var::heading,
//         var::magnetic_variation, var::nav1_active, var::on_ground, var::gps_drives_nav,
//         var::gps_waypoint_ident, the GPS block "FS2002 GPS DATA"; state::nd_mode,
//         nd_display_kind, nd_range_nm, efis_*, traffic_table, traffic_slot_count, nearby_navaids,
//         nearby_navaid_count, fpln_selected_waypoint, navaid_names_on, navaid_freqs_on
// Writes: state::flight_plan, flight_plan_count, flight_plan_valid, traffic_alert,
//         time_of_day_minutes, active_waypoint_eta_minutes (its only writer)
#include "module/gauge.h"
#include "nd/nd_elements.h"
#include "nd/nd_map.h"

namespace orva::nd {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPostInstall) {
        delete_drawing_objects();
    } else if (service == panel::kPreDraw) {
        panel::ElementStatic* surface = map_surface_of(instance);
        if (surface == nullptr || surface->hdc == nullptr) return;
        const MapSim sim = read_map_sim();
        draw_map(surface->hdc, gps_block(), sim);
        // The host shows the new picture.
        surface->header.image_flags &= ~panel::kImageOnScreen;
    }
}

}  // namespace

extern GaugeHeader header;

constinit NdElements elements{header, kNdVariant};
constinit ElementHeader* root = &elements.background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("ND", root, 212, mouse, callback);

}  // namespace orva::nd
