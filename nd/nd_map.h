// The ND's lower layer: the vector map the gauge draws itself on its drawing surface on every draw
// (traffic, navaids, the tuned ILS's course, the GPS flight plan), and the flight-plan table it
// fills from the simulator's GPS for the MCDU.
#pragma once

#include <array>
#include <cstdint>

#include "module/panel_interface.h"
#include "platform/platform.h"

namespace orva::nd {

// Display geometry from the drawing surface's size (200 x 209 at design size).
struct MapGeometry {
    int32_t width;
    int32_t height;
    double sx;  // horizontal and vertical scale against the design size
    double sy;
    int32_t s;  // symbol size
    int32_t cx;  // the aircraft (rose, arc) or the selected waypoint (plan)
    int32_t cy;
    int32_t rx;  // radius of the selected range
    int32_t ry;
    double px;  // pixels per nautical mile
    double py;
};
MapGeometry map_geometry(int32_t width, int32_t height, int32_t display_kind, int32_t range_nm);

struct ScreenPoint {
    int32_t x;
    int32_t y;
};
// A point at right_nm to the right and up_nm above the centre: d sin a and d cos a of a point d NM
// away at the clockwise angle a from the top of the screen.
ScreenPoint screen_point(const MapGeometry& g, double right_nm, double up_nm);

// What the map takes from the simulator, read once per draw.
struct MapSim {
    double latitude_deg;
    double longitude_deg;
    double altitude_ft;
    double true_heading_rad;  // the map's rotation
    double magnetic_heading_deg;
    double magnetic_variation_deg;
    uint32_t nav1_frequency_bcd;
    int32_t on_ground;
    int32_t gps_drives_nav;
    char active_waypoint[16];  // GPS active waypoint, trailing blanks removed
};
MapSim read_map_sim();

// The flight-plan table from the GPS block: positions, screen points about the aircraft (or, in
// PLAN, about the selected waypoint), legs and total. A block that is missing or smaller than the
// simulator's leaves the table as it was.
void update_flight_plan(const panel::GpsInfo* gps, const MapSim& sim, const MapGeometry& g);

// One whole map draw on `dc` at the surface's size; nothing without a context. Every pen, brush
// and font the draw selects is put back to what the context held before it returns.
void draw_map(platform::DrawContext dc, const panel::GpsInfo* gps, const MapSim& sim);

// The pens and fonts are made at the first draw and kept; post-install deletes them.
void delete_drawing_objects();
bool drawing_objects_exist();
// The five pens and two fonts, null while they do not exist (tests check their deletion).
std::array<platform::DrawObject, 7> drawing_objects();

// The GPS block, asked of the host on each draw until it gives one, then kept.
const panel::GpsInfo* gps_block();
void forget_gps_block();  // tests

}  // namespace orva::nd
