/*
 * Draws the navigation map on a surface and refreshes the shared flight plan table on the way.
 * draw_map derives the scale from the surface size and range, blackens the surface, updates the
 * plan from the GPS block and then lays traffic, navaids and the plan on top. update_flight_plan
 * has to run before draw_flight_plan, which only joins the screen positions stored in the table.
 * Points go through offset_to, place and screen_point with one MapGeometry, so the layers agree.
 * Pens, fonts and the GPS block pointer outlive a draw and are dropped by delete_drawing_objects
 * and forget_gps_block.
 */
#include "nd/nd_map.h"

#include <cmath>
#include <cstring>

#include "module/gauge.h"
#include "module/map_symbols.h"
#include "module/nav_math.h"
#include "module/numeric.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "nd/nd_fields.h"

namespace orva::nd {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kFeetPerMetre = 3.2808;
constexpr uint32_t kLabelFlags = platform::kDrawTextVCenter | platform::kDrawTextCenter;  // 5

using platform::DrawContext;
using platform::DrawObject;
using platform::StockObject;

// ---- pens and fonts: made once, kept until post-install --------------------------------------
struct DrawingObjects {
    DrawObject green;
    DrawObject magenta;
    DrawObject white_dotted;
    DrawObject yellow;
    DrawObject grey;
    DrawObject tahoma;
    DrawObject glass;
    // Set after all seven objects have been asked for, without checking each one. Selections skips
    // a null object, and creation is not tried again until delete_drawing_objects has cleared
    // this.
    bool exist;
};
DrawingObjects g_objects = {};

void create_drawing_objects(const MapGeometry& g) {
    using platform::PenStyle;
    g_objects.green = platform::create_pen(PenStyle::solid, 1, rgb(64, 255, 64));
    g_objects.magenta = platform::create_pen(PenStyle::solid, 1, rgb(255, 0, 255));
    g_objects.white_dotted = platform::create_pen(PenStyle::dot, 1, rgb(255, 255, 255));
    g_objects.yellow = platform::create_pen(PenStyle::solid, 1, rgb(255, 255, 0));
    g_objects.grey = platform::create_pen(PenStyle::solid, 1, rgb(120, 120, 120));
    // The font heights come from the geometry of the first draw (12 and 10 at sy 1.0) and stay
    // until the objects are deleted, even if a later surface has another size.
    g_objects.tahoma = platform::create_font(trunc_sat(g.sy * 12.0), 400, "Tahoma");
    g_objects.glass = platform::create_font(trunc_sat(g.sy * 10.0), 400, "Glass Gauge");
    g_objects.exist = true;
}

// Selections on the surface's context that remember what it held first, so that the draw leaves
// the context as it found it: Windows refuses to delete a pen or font that is still selected.
class Selections {
  public:
    explicit Selections(DrawContext dc) : dc_(dc) {}
    Selections(const Selections&) = delete;
    Selections& operator=(const Selections&) = delete;
    ~Selections() {
        // A slot that was never used is still null and is passed over, so only what was changed is
        // put back.
        for (DrawObject& original : originals_) {
            if (original != nullptr) platform::select_object(dc_, original);
            original = nullptr;
        }
    }
    void pen(DrawObject p) { select(kPen, p); }
    void brush(DrawObject b) { select(kBrush, b); }
    void font(DrawObject f) { select(kFont, f); }

  private:
    enum Slot { kPen, kBrush, kFont };
    void select(Slot slot, DrawObject object) {
        if (object == nullptr) return;
        DrawObject previous = platform::select_object(dc_, object);
        // Only the first object replaced in a slot belongs to the context; later ones are the
        // map's own selections and must not overwrite it.
        if (originals_[slot] == nullptr) originals_[slot] = previous;
    }
    DrawContext dc_;
    DrawObject originals_[3] = {nullptr, nullptr, nullptr};
};

// ---- positions ------------------------------------------------------------------------------
// A leg: its distance and clockwise true course, 0 to 2 pi.
struct Leg {
    double distance_nm;
    double course_rad;
};

Leg leg_between(double lat1, double lon1, double lat2, double lon2) {
    double d = 0.0;
    double angle = 0.0;
    great_circle(lat1, lon1, lat2, lon2, &d, &angle);
    // great_circle's angle runs counter-clockwise, so it is taken from a full turn: 3/2 pi becomes
    // 1/2 pi, due east. The fmod turns the full turn that angle 0 would give back into 0.
    return {d, std::fmod(kTwoPi - angle, kTwoPi)};
}

// A point of the map seen from the aircraft (or the plan's centre): NM east and north along its
// great circle, the distance times the sine and cosine of its clockwise course.
GreatCircleFrom::Way::Offset offset_to(const GreatCircleFrom& from, const GreatCircleFrom::Point& point) {
    return from.to(point).offset_nm();
}

GreatCircleFrom::Way::Offset offset_to(const GreatCircleFrom& from, double lat, double lon) {
    return offset_to(from, GreatCircleFrom::point(lat, lon));
}

// Each navaid's latitude terms, kept from draw to draw: the table changes every 25 s at most, and
// an entry whose position is not the one kept is taken again.
struct KeptPoint {
    bool kept;
    double latitude;
    double longitude;
    GreatCircleFrom::Point point;
};
// Indexed by the navaid's place in the shared table, so both must have the same capacity.
KeptPoint g_navaid_points[kNearbyNavaidCapacity] = {};

const GreatCircleFrom::Point& navaid_point(int32_t i, const NavaidRecord& n) {
    KeptPoint& k = g_navaid_points[i];
    // The kept flag is needed because a zeroed entry would otherwise match a navaid at latitude 0,
    // longitude 0 and return a point that was never worked out.
    if (!(k.kept && k.latitude == n.latitude && k.longitude == n.longitude)) {
        k.kept = true;
        k.latitude = n.latitude;
        k.longitude = n.longitude;
        k.point = GreatCircleFrom::point(n.latitude, n.longitude);
    }
    return k.point;
}

// The map's turn: heading up, or north up in plan.
struct Rotation {
    double sin;
    double cos;
};

Rotation rotation(const MapSim& sim, bool plan) {
    // Sine 0 and cosine 1 leave the offsets unturned, which puts north at the top.
    if (plan) return {0.0, 1.0};
    return {std::sin(sim.true_heading_rad), std::cos(sim.true_heading_rad)};
}

// The point at its course less the map's turn, clockwise from the top of the screen.
ScreenPoint place(const MapGeometry& g, const GreatCircleFrom::Way::Offset& o, const Rotation& r) {
    // On heading 90 (sine 1, cosine 0) a point 10 NM east comes out as 0 right and 10 up, straight
    // ahead.
    return screen_point(g, o.east_nm * r.cos - o.north_nm * r.sin, o.north_nm * r.cos + o.east_nm * r.sin);
}

// The 48.16 fixed point of the GPS block, low 16 bits cleared, over 2^32.
double fixed_to_double(const void* field) {
    // Copied as bytes so that the field is read as one 64-bit integer whatever type the GPS
    // structure gives it. A raw value of 2^32 gives 1.0.
    int64_t raw = 0;
    std::memcpy(&raw, field, sizeof raw);
    return static_cast<double>(raw & ~int64_t{0xFFFF}) / 4294967296.0;
}

// The mode decides the map's turn and centre, while the layers test nd_display_kind == 2 to leave
// out symbols.
bool is_plan() { return state::nd_mode == 4; }

// ---- the layers -------------------------------------------------------------------------------
void draw_traffic(DrawContext dc, Selections& sel, const MapSim& sim, const MapGeometry& g,
                  const GreatCircleFrom& aircraft) {
    // The alert is worked out afresh on each draw: cleared here and set again by the first target
    // close enough, so it goes out once none is left.
    state::nd_writes::traffic_alert = 0;
    const bool plan = state::nd_display_kind == 2;
    const Rotation turn = rotation(sim, is_plan());
    const int32_t slots = state::traffic_slot_count < kTrafficCapacity ? state::traffic_slot_count : kTrafficCapacity;
    for (int32_t i = 0; i < slots; ++i) {
        const TrafficRecord& t = state::traffic_table[i];
        // An id of 0 marks an empty slot. Slots may be empty between used ones, so the loop goes
        // on instead of stopping.
        if (t.id == 0) continue;
        // FSUIPC fills these as it likes; a target without a position is not on the map.
        if (!std::isfinite(t.latitude) || !std::isfinite(t.longitude) || !std::isfinite(t.altitude_ft)) continue;
        const GreatCircleFrom::Way::Offset o = offset_to(aircraft, t.latitude, t.longitude);
        const ScreenPoint at = place(g, o, turn);
        // The offsets are the distance times sine and cosine, so their hypotenuse gives the great
        // circle distance back.
        const double distance_nm = std::hypot(o.east_nm, o.north_nm);
        const double relative_ft = static_cast<double>(t.altitude_ft) - sim.altitude_ft;
        bool near = false;
        // Within 1000 ft, a target nearer than 10 NM gets the highlighted colours; the alert needs
        // less than 5 NM and the aircraft off the ground.
        if (std::fabs(relative_ft) < 1000.0) {
            if (distance_nm < 10.0) near = true;
            if (distance_nm < 5.0 && sim.on_ground == 0) state::nd_writes::traffic_alert = 1;
        }
        // Placed after the alert test on purpose of order: plan shows no traffic symbols, yet the
        // alert must still be set there.
        if (plan) continue;
        if (near) {
            sel.pen(platform::stock_object(StockObject::white_pen));
            platform::set_text_colour(dc, rgb(255, 135, 50));
        } else {
            sel.pen(g_objects.grey);
            platform::set_text_colour(dc, rgb(120, 120, 120));
        }
        draw_diamond(dc, at.x, at.y, g.s);
        char label[16];
        // Hundreds of feet with a sign, cut towards zero: 1250 ft above gives "+12", 50 ft below
        // gives "+0". The label box is then made as wide as the text, 7 units for each character.
        const size_t n = format_bounded(label, sizeof label, "%+02d", trunc_sat(relative_ft / 100.0));
        platform::Rect r{};
        r.left = at.x + g.s;
        r.top = at.y - 2 * g.s;
        r.right = r.left + trunc_sat(static_cast<double>(n) * 7.0 * g.sx);
        r.bottom = r.top + trunc_sat(14.0 * g.sy);
        platform::draw_text(dc, label, -1, &r, kLabelFlags);
    }
}

void draw_navaids(DrawContext dc, Selections& sel, const MapSim& sim, const MapGeometry& g,
                  const GreatCircleFrom& aircraft) {
    sel.pen(g_objects.magenta);
    sel.font(g_objects.glass);
    platform::set_text_colour(dc, rgb(255, 0, 255));
    char nav1[8];
    bcd_frequency_text(sim.nav1_frequency_bcd, nav1, sizeof nav1);
    // Magnetic heading plus variation is the true heading, in whole degrees. It is taken from the
    // ILS course below: heading 80 with variation 10 gives 90, and a course of 120 is drawn at 30.
    const int32_t relative_to = trunc_sat(sim.magnetic_heading_deg + sim.magnetic_variation_deg);
    // Heading up without a test, because draw_map leaves this layer out when the display kind is
    // 2.
    const Rotation turn = rotation(sim, false);
    bool ils_drawn = false;
    // The count is shared data; the clamp keeps the index inside both the navaid table and
    // g_navaid_points.
    const int32_t count = clamp_int(state::nearby_navaid_count, 0, kNearbyNavaidCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const NavaidRecord& n = state::nearby_navaids[i];
        // Only what is shown is placed.
        bool shown = false;
        switch (n.kind) {
            case NavaidKind::vor: shown = state::efis_vord == 1; break;
            case NavaidKind::ndb: shown = state::efis_ndb == 1; break;
            case NavaidKind::apt: shown = state::efis_arpt == 1; break;
            case NavaidKind::intersection: shown = state::efis_wpt == 1; break;
            // One course line, for the first ILS on the tuned frequency; an ILS has no symbol.
            case NavaidKind::ils: shown = !ils_drawn && same_frequency_text(n.frequency, sizeof n.frequency, nav1); break;
        }
        if (!shown) continue;
        const ScreenPoint at = place(g, offset_to(aircraft, navaid_point(i, n)), turn);
        switch (n.kind) {
            case NavaidKind::vor: draw_circle_ticks_symbol(dc, at.x, at.y, n.ident, n.frequency, g.s, g.sx, g.sy); break;
            case NavaidKind::ndb: draw_circle_symbol(dc, at.x, at.y, n.ident, n.frequency, g.s, g.sx, g.sy); break;
            case NavaidKind::apt: draw_star_symbol(dc, at.x, at.y, n.ident, n.frequency, g.s, g.sx, g.sy); break;
            case NavaidKind::intersection: draw_triangle_symbol(dc, at.x, at.y, n.ident, g.s, g.sx, g.sy); break;
            case NavaidKind::ils:
                sel.pen(g_objects.white_dotted);
                draw_centred_line(dc, at.x, at.y, n.course_deg - relative_to, g.width, g.height);
                // The other symbols rely on the magenta pen chosen at the start, so it has to be
                // put back after the dotted line.
                sel.pen(g_objects.magenta);
                ils_drawn = true;
                break;
        }
    }
}

void draw_flight_plan(DrawContext dc, Selections& sel, const MapSim& sim, const MapGeometry& g) {
    sel.font(g_objects.tahoma);
    const int32_t count = clamp_int(state::flight_plan_count, 0, kFlightPlanCapacity);
    const auto& plan = state::flight_plan;
    // The colour of the legs tells whether the GPS drives the navigation: green if so, yellow if
    // not.
    sel.pen(sim.gps_drives_nav != 0 ? g_objects.green : g_objects.yellow);
    // The legs are drawn before the symbols so that the symbols and idents lie on top. With fewer
    // than two waypoints no line is drawn.
    for (int32_t i = 1; i < count; ++i) {
        platform::move_to(dc, plan[i - 1].screen_x, plan[i - 1].screen_y);
        platform::line_to(dc, plan[i].screen_x, plan[i].screen_y);
    }
    for (int32_t i = 0; i < count; ++i) {
        const FlightPlanEntry& e = plan[i];
        const int32_t x = e.screen_x, y = e.screen_y, s2 = 2 * g.s;
        // The first waypoint gets a square and the last a circle, so a plan of one waypoint gets
        // both. They do not cover the legs because draw_map has selected the hollow brush.
        if (i == 0 || i == count - 1) {
            sel.pen(g_objects.magenta);
            if (i == 0) platform::rectangle(dc, x - s2, y - s2, x + s2, y + s2);
            if (i == count - 1) platform::ellipse(dc, x - s2, y - s2, x + s2, y + s2);
        }
        char ident[sizeof e.ident];
        copy_bounded(ident, sizeof ident, e.ident, sizeof e.ident);
        // Without the test for an empty active ident, an entry with an empty ident would count as
        // active. The match is by ident alone, so a waypoint that appears twice in the plan is
        // highlighted in both places.
        const bool active = sim.active_waypoint[0] != '\0' && std::strcmp(ident, sim.active_waypoint) == 0;
        if (active) {
            sel.pen(platform::stock_object(StockObject::white_pen));
            platform::set_text_colour(dc, rgb(255, 255, 255));
        } else {
            sel.pen(g_objects.green);
            platform::set_text_colour(dc, rgb(64, 255, 64));
        }
        draw_diamond(dc, x, y, g.s);
        platform::Rect r{};
        r.left = x + g.s + trunc_sat(2.0 * g.sx);
        r.top = y - s2;
        r.right = r.left + trunc_sat(static_cast<double>(std::strlen(ident)) * 7.0 * g.sx);
        r.bottom = r.top + trunc_sat(14.0 * g.sy);
        platform::draw_text(dc, ident, -1, &r, kLabelFlags);
    }
}

const panel::GpsInfo* g_gps = nullptr;

}  // namespace

MapGeometry map_geometry(int32_t width, int32_t height, int32_t display_kind, int32_t range_nm) {
    MapGeometry g{};
    g.width = width;
    g.height = height;
    g.sx = width / 200.0;
    g.sy = height / 209.0;
    g.s = trunc_sat(g.sx * 3.0);
    // Only kind 1 is the arc, with its centre low on the surface and a larger radius; the other
    // kinds share the centred rose geometry.
    const bool arc = display_kind == 1;
    g.cx = trunc_sat(g.sx * 100.0);
    g.cy = trunc_sat(g.sy * (arc ? 178.0 : 109.0));
    g.rx = trunc_sat(g.sx * (arc ? 139.0 : 79.0));
    g.ry = trunc_sat(g.sy * (arc ? 139.0 : 79.0));
    // The selector gives 10..320; anything else would divide by nothing.
    const double range = range_nm > 0 ? range_nm : 10;
    // Pixels per mile along each axis. On a 200 x 209 surface the arc at 40 NM gives 139 / 40 =
    // 3.475, so a point 10 NM ahead lies 34 pixels above the centre, at y = 144.
    g.px = g.rx / range;
    g.py = g.ry / range;
    return g;
}

ScreenPoint screen_point(const MapGeometry& g, double right_nm, double up_nm) {
    // Screen y grows downwards, so up is subtracted. Truncating the offset before it is added to
    // the centre makes it round towards the centre on every side.
    return {g.cx + trunc_sat(right_nm * g.px), g.cy - trunc_sat(up_nm * g.py)};
}

MapSim read_map_sim() {
    MapSim s{};
    // The value counts metres along a meridian circle of 40007000 m, so 10001750 gives 90 degrees.
    s.latitude_deg = sim::value(var::latitude) * 360.0 / 40007000.0;
    // The divisor is 2^48, a full circle: 2^46 gives 90 degrees. The GPS block's longitude uses
    // 2^32 instead, because fixed_to_double has already divided it.
    s.longitude_deg = sim::value(var::longitude) * 360.0 / 281474976710656.0;
    s.altitude_ft = sim::value(var::altitude_m) * kFeetPerMetre;
    s.true_heading_rad = sim::value(var::true_heading) * kPi / 180.0;
    s.magnetic_heading_deg = sim::value(var::heading);
    s.magnetic_variation_deg = sim::value(var::magnetic_variation);
    s.nav1_frequency_bcd = sim::bits(var::nav1_active);
    s.on_ground = sim::flag(var::on_ground);
    s.gps_drives_nav = sim::flag(var::gps_drives_nav);
    sim::text(var::gps_waypoint_ident, s.active_waypoint, sizeof s.active_waypoint);
    // draw_flight_plan compares this with the plan's idents character by character, so trailing
    // blanks would prevent a match.
    trim_trailing_spaces(s.active_waypoint);
    return s;
}

void update_flight_plan(const panel::GpsInfo* gps, const MapSim& sim, const MapGeometry& g) {
    // With no block, or one too short, the shared table and its count stay as they were, and
    // draw_map goes on with the plan of an earlier draw.
    if (gps == nullptr || gps->dwSize < sizeof(panel::GpsInfo)) return;
    auto& plan = state::nd_writes::flight_plan;
    const uint32_t waypoints = gps->lWpCounts;
    // Compared while still unsigned, so that a huge count becomes the capacity and not a negative
    // number.
    const int32_t count = waypoints < kFlightPlanCapacity ? static_cast<int32_t>(waypoints) : kFlightPlanCapacity;
    const panel::GpsWpInfo* records = gps->pWpData;
    // Positions and idents first, so that in PLAN every point is placed about the selected
    // waypoint's position of this draw. A record that fails a test leaves its entry as it was.
    bool taken[kFlightPlanCapacity] = {};
    for (int32_t i = 0; i < count && records != nullptr; ++i) {
        const panel::GpsWpInfo& r = records[i];
        // The records are stepped through by the size of this structure, so unlike the block
        // itself, each must report exactly that size.
        if (r.dwSize != sizeof(panel::GpsWpInfo)) continue;
        plan[i].latitude = fixed_to_double(&r.vPosition.lat) * 360.0 / 40007000.0;
        plan[i].longitude = fixed_to_double(&r.vPosition.lon) * 360.0 / 4294967296.0;
        // The ident ends with its record, terminated or not.
        copy_bounded(plan[i].ident, sizeof plan[i].ident, r.szName, sizeof r.szName);
        taken[i] = true;
    }
    const bool plan_mode = is_plan();
    // PLAN centres on the MCDU's selected waypoint; one the plan no longer has gives entry 0.
    const int32_t selected = state::fpln_selected_waypoint;
    // This refers to the table entry itself, so it sees the position stored by the loop above. A
    // selection outside the plan, negative ones included, falls back to entry 0.
    const FlightPlanEntry& centre = plan[selected >= 0 && selected < count ? selected : 0];
    const GreatCircleFrom from = plan_mode ? GreatCircleFrom(centre.latitude, centre.longitude)
                                           : GreatCircleFrom(sim.latitude_deg, sim.longitude_deg);
    const Rotation turn = rotation(sim, plan_mode);
    for (int32_t i = 0; i < count; ++i) {
        if (!taken[i]) continue;
        const ScreenPoint at = place(g, offset_to(from, plan[i].latitude, plan[i].longitude), turn);
        plan[i].screen_x = at.x;
        plan[i].screen_y = at.y;
    }
    state::nd_writes::flight_plan_count = count;
    state::nd_writes::flight_plan_valid = count != 0 ? 1 : 0;
    double total = 0.0;
    // Each entry holds the leg to the next one, so the last has no leg of its own and takes the
    // total: legs of 10 and 20 NM leave 10, 20 and 30 in the three entries.
    for (int32_t i = 0; i + 1 < count; ++i) {
        const Leg leg = leg_between(plan[i].latitude, plan[i].longitude, plan[i + 1].latitude, plan[i + 1].longitude);
        plan[i].leg_distance_nm = leg.distance_nm;
        plan[i].leg_course_deg = trunc_sat(leg.course_rad * 180.0 / kPi);
        total += leg.distance_nm;
    }
    // With no waypoints this is entry 0, which gets a total of 0 and a course of 0.
    FlightPlanEntry& last = plan[count > 0 ? count - 1 : 0];
    last.leg_distance_nm = total;
    last.leg_course_deg = 0;
}

void draw_map(DrawContext dc, const panel::GpsInfo* gps, const MapSim& sim) {
    if (dc == nullptr) return;
    int32_t width = 200, height = 209;
    // If the size cannot be read or is not positive, the nominal 200 x 209 is used, which makes
    // both scales 1.
    if (!platform::surface_size(dc, &width, &height) || width <= 0 || height <= 0) {
        width = 200;
        height = 209;
    }
    const MapGeometry g = map_geometry(width, height, state::nd_display_kind, state::nd_range_nm);
    if (!g_objects.exist) create_drawing_objects(g);

    // Declared before the first selection; its destructor gives the context its own pen, brush and
    // font back when the draw ends.
    Selections sel(dc);
    sel.brush(platform::stock_object(StockObject::black_brush));
    // The rectangle's outline uses the pen, so it must be black as well for the whole surface to
    // be cleared.
    sel.pen(platform::stock_object(StockObject::black_pen));
    platform::rectangle(dc, 0, 0, width, height);
    sel.brush(platform::stock_object(StockObject::hollow_brush));
    platform::set_background_mode(dc, platform::kBackgroundTransparent);
    sel.font(g_objects.tahoma);

    // Runs on each draw, even when the plan layer is not shown, so the shared table keeps up with
    // the GPS block.
    update_flight_plan(gps, sim, g);
    // Traffic is measured from the aircraft even in plan, where the flight plan is centred on a
    // waypoint.
    const GreatCircleFrom aircraft(sim.latitude_deg, sim.longitude_deg);
    draw_traffic(dc, sel, sim, g, aircraft);
    if (state::nd_display_kind != 2) draw_navaids(dc, sel, sim, g, aircraft);
    const int32_t mode = state::nd_mode;
    // Modes 2 and 3 show the plan only with the constraint switch at 1; mode 4 shows it
    // regardless.
    if (((mode == 2 || mode == 3) && state::efis_cstr == 1) || mode == 4) draw_flight_plan(dc, sel, sim, g);
}

void delete_drawing_objects() {
    if (!g_objects.exist) return;
    for (DrawObject o : drawing_objects()) platform::delete_object(o);
    // Clearing the whole structure drops the deleted handles and resets exist, so the next draw
    // creates a new set.
    g_objects = {};
}

bool drawing_objects_exist() { return g_objects.exist; }

// delete_drawing_objects works from this list, so an object added to DrawingObjects must be added
// here too or it is never deleted.
std::array<DrawObject, 7> drawing_objects() {
    return {g_objects.green, g_objects.magenta, g_objects.white_dotted, g_objects.yellow, g_objects.grey,
            g_objects.tahoma, g_objects.glass};
}

const panel::GpsInfo* gps_block() {
    // Only a found block is remembered: while the lookup gives null, each call tries again.
    if (g_gps == nullptr) g_gps = static_cast<const panel::GpsInfo*>(sim::named_variable("FS2002 GPS DATA"));
    return g_gps;
}

// Makes the next gps_block call look the block up again instead of returning the old pointer.
void forget_gps_block() { g_gps = nullptr; }

}  // namespace orva::nd
