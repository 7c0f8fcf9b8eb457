// Element callbacks of the navigation displays. Reads: var::heading, var::ap_heading,
// var::ap_heading_hold, var::on_ground, var::adf_relative_bearing, var::vor1_relative_bearing,
// var::vor2_relative_bearing, var::gps_desired_track, var::gps_drives_nav, var::nav1_course,
// var::nav1_to_from, var::nav1_course_deviation, var::glide_slope_deviation,
// var::glide_slope_received, var::nav1_signal, the field tokens of nd_fields.h;
// state::nd_mode, nd_display_kind, nd_range_index, nav1_selector, nav2_selector, drift_angle,
// chrono_mode, chrono_start_time, active_waypoint_eta_minutes.
// Writes: state::time_of_day_minutes, state::active_waypoint_eta_minutes (the ND's ETA field).
#include "nd/nd_elements.h"

#include <cmath>

#include "module/shared_state.h"
#include "module/sim.h"
#include "nd/nd_fields.h"

namespace orva::nd {

namespace {

// Used by read_course to turn the GPS track from radians into degrees, so 1.5708 becomes 90.
constexpr double kPi = 3.141592653589793;

// Seconds last shown by the ND's chronometer. They must outlive the callback because
// chrono_elapsed takes the previous value as an input on the next refresh.
int32_t g_nd_chrono_elapsed = 0;
// The same for the VC display, kept apart so that neither display's refresh changes the count the
// other one works from.
int32_t g_vc_chrono_elapsed = 0;

// Works for any record that has a header member, which is why one template serves icons, sprites,
// needles, sliders and strings. Callers state when the element is visible, and the flag is
// inverted here because the host's header stores hidden.
template <typename Element>
void show_when(Element* e, bool shown) {
    set_hidden(&e->header, !shown);
}

void show(panel::ElementString* e, const FieldText& t) { show_text(e, t); }
// Wraps a fixed label in a FieldText, so that labels and computed fields reach show_text by the
// same path.
void show(panel::ElementString* e, const char* fixed) {
    FieldText t;
    copy_bounded(t.text, sizeof t.text, fixed, sizeof t.text);
    show_text(e, t);
}

// Angles and offsets of the pointers: a value that is not a number turns nothing.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Which picture the display draws: 0 is the rose, 1 the arc and 2 the plan view. Elements made for
// one picture hide themselves in the others, so records for all three can stay in the tree
// together.
int32_t kind() { return state::nd_display_kind; }
bool rose() { return kind() == 0; }
bool arc() { return kind() == 1; }

double heading() { return sim::value(var::heading); }

// The glide slope shows while NAV1 receives it.
bool glide_slope_shown() { return sim::flag(var::nav1_signal) != 0 && sim::flag(var::glide_slope_received) != 0; }

// The course the pointer shows: the GPS track while the GPS drives NAV1, else NAV1's course; the
// deviation bar turns round on a FROM indication of the receiver.
struct Course {
    // Where the course pointer points, in degrees and not yet relative to the aircraft's heading.
    double course_deg;
    // Equal to course_deg, or 180 more on a FROM indication. It is not wrapped, so a course of 200
    // gives 380, which is the same direction once turned.
    double bar_deg;
    bool shown;
};
// Read afresh by both the pointer and the bar, so the two agree on source and visibility. With
// NAV1 on course 90 and a negative to/from value the bar gets 270 while the pointer stays at 90;
// with the GPS driving, the to/from value is ignored. Mode 0 shows the course for either source,
// mode 1 only for the GPS, and other modes hide it.
Course read_course() {
    Course c{};
    const bool gps = sim::flag(var::gps_drives_nav) != 0;
    c.course_deg = gps ? sim::value(var::gps_desired_track) * 180.0 / kPi : sim::value(var::nav1_course);
    c.bar_deg = c.course_deg + (!gps && sim::value(var::nav1_to_from) < 0.0 ? 180.0 : 0.0);
    const int32_t mode = state::nd_mode;
    c.shown = mode == 0 || (mode == 1 && gps);
    return c;
}

// Chooses between the two heading targets: cyan while the autopilot holds the heading, magenta
// otherwise. Each pair of targets tests this flag in opposite senses, so both are never visible
// together.
bool heading_hold() { return sim::flag(var::ap_heading_hold) != 0; }
bool airborne() { return sim::flag(var::on_ground) == 0; }

// Turns the range index, which counts from 1, into a picture number from 0. Index 1 gives 0 and
// index 6 gives 5; the clamp keeps 0 or 9 within the six pictures of the label icons.
int32_t range_picture() { return clamp_int(state::nd_range_index - 1, 0, 5); }

// Modes 2 and 3 use the upper right corner for the waypoint, mode 1 for the VOR and mode 0 for the
// ILS. The fields of these blocks overlap on the screen, so the conditions must stay mutually
// exclusive.
bool waypoint_block() { return state::nd_mode == 2 || state::nd_mode == 3; }
bool vor_block() { return state::nd_mode == 1; }

// The ROSE VOR block shows the receiver whose DME is nearer.
int32_t vor_station() { return nearer_station(sim::value(var::nav1_dme), sim::value(var::nav2_dme)); }

struct TextVar {
    char text[16];
};
// The text comes back by value, so the array in text_of(x).text lives only until the end of the
// full expression. Callers format it within that expression; keeping the pointer for a later
// statement would leave it dangling.
TextVar text_of(panel::Token token) {
    TextVar t{};
    sim::text(token, t.text, sizeof t.text);
    return t;
}

// A bottom corner, reading only what its selector shows.
CornerTexts corner(bool right, bool station, bool distance) {
    // The right corner follows the NAV2 selector and the left one the NAV1 selector; the value 1
    // stands for the ADF and 2 for the VOR.
    const int32_t selector = right ? state::nav2_selector : state::nav1_selector;
    // Both buffers are declared out here because the input record holds pointers to them until
    // corner_texts has returned. They start zeroed, so a source that is not read below is passed
    // as an empty string.
    TextVar adf{}, vor{};
    CornerInput in{};
    in.selector = selector;
    in.right = right;
    in.station = station;
    in.distance = distance;
    // Both corners read the same ADF receiver. Its frequency comes in two BCD parts, and both have
    // to be passed on.
    if (station && selector == 1) {
        adf = text_of(var::adf_ident);
        in.adf_bcd = sim::bits(var::adf_frequency);
        in.adf_ext_bcd = sim::bits(var::adf_frequency_ext);
    }
    // With the VOR selected the side decides the receiver: NAV2 on the right, NAV1 on the left.
    if (station && selector == 2) {
        vor = text_of(right ? var::nav2_ident : var::nav1_ident);
        in.nav_bcd = sim::bits(right ? var::nav2_active : var::nav1_active);
    }
    // Only a VOR selection reads a distance; for the ADF or an unused selector the input keeps its
    // zero.
    if (distance && selector == 2) in.dme_nm = sim::value(right ? var::nav2_dme : var::nav1_dme);
    in.adf_ident = adf.text;
    in.vor_ident = vor.text;
    return corner_texts(in);
}

// The elapsed argument is both input and result: the previous count goes into chrono_elapsed and
// the new one replaces it. Each display must therefore pass its own variable.
double chronometer_field(panel::ElementString* e, int32_t& elapsed) {
    elapsed = chrono_elapsed(state::chrono_mode, sim::time_seconds(), state::chrono_start_time, elapsed);
    show(e, chrono_text(elapsed));
    return elapsed;
}

}  // namespace

int32_t& nd_chrono_elapsed() { return g_nd_chrono_elapsed; }
int32_t& vc_chrono_elapsed() { return g_vc_chrono_elapsed; }

// Goes from the instance to its root and takes the first child, which NdElements fills with the
// map surface. Null is returned if the root or its child list is missing, and the ND's pre-draw
// step then skips the map.
panel::ElementStatic* map_surface_of(GaugeHeader* instance) {
    ElementHeader* root = instance_root(instance);
    if (root == nullptr || root->next_element == nullptr || root->next_element[0] == nullptr) return nullptr;
    ElementHeader* first = root->next_element[0];
    // The kind must be checked before the cast, which treats the header's address as that of the
    // whole static image record.
    if (first->element_type != panel::ElementKind::static_image) return nullptr;
    return reinterpret_cast<panel::ElementStatic*>(first);
}

// ---- upper layer --------------------------------------------------------------------------------
double ORVA_STDCALL glide_slope_scale(panel::ElementIcon* e) {
    show_when(e, glide_slope_shown());
    return 0;
}
double ORVA_STDCALL glide_slope_diamond(panel::ElementSlider* e) {
    const bool shown = glide_slope_shown();
    show_when(e, shown);
    // While the scale is hidden the deviation is not read and the diamond rests at 0.
    return finite(shown ? sim::value(var::glide_slope_deviation) : 0.0);
}
double ORVA_STDCALL plan_compass(panel::ElementIcon* e) {
    show_when(e, kind() == 2);
    return 0;
}
double ORVA_STDCALL arc_card(panel::ElementSprite* e) {
    show_when(e, arc());
    // The card turns against the heading. Sprites turn anticlockwise for positive angles, so
    // heading 90 goes in unchanged; rose_card is a needle and needs the negated heading for the
    // same movement.
    return finite(heading());
}
double ORVA_STDCALL arc_range_labels(panel::ElementIcon* e) {
    show_when(e, arc());
    return range_picture();
}
double ORVA_STDCALL rose_card(panel::ElementNeedle* e) {
    show_when(e, rose());
    return finite(-heading());
}
double ORVA_STDCALL rose_range_labels(panel::ElementIcon* e) {
    // The plan view borrows the rose's range labels; the VC variant below leaves them out there.
    show_when(e, kind() == 0 || kind() == 2);
    return range_picture();
}
double ORVA_STDCALL rose_range_labels_vc(panel::ElementIcon* e) {
    show_when(e, rose());
    return range_picture();
}
double ORVA_STDCALL adf_arc(panel::ElementSprite* e) {
    // One pointer serves both selectors, since there is a single ADF: it shows when either side
    // selects it.
    show_when(e, arc() && (state::nav1_selector == 1 || state::nav2_selector == 1));
    return finite(sim::value(var::adf_relative_bearing));
}
double ORVA_STDCALL adf_rose(panel::ElementNeedle* e) {
    show_when(e, rose() && (state::nav1_selector == 1 || state::nav2_selector == 1));
    // Pointers on the rose take the bearing less 90, so a station dead ahead gives -90 and one off
    // the right wing gives 0. The arc sprites take the bearing without this offset.
    return finite(sim::value(var::adf_relative_bearing) - 90.0);
}
double ORVA_STDCALL vor1_arc(panel::ElementSprite* e) {
    show_when(e, arc() && state::nav1_selector == 2);
    return finite(sim::value(var::vor1_relative_bearing));
}
double ORVA_STDCALL vor2_arc(panel::ElementSprite* e) {
    show_when(e, arc() && state::nav2_selector == 2);
    return finite(sim::value(var::vor2_relative_bearing));
}
double ORVA_STDCALL vor2_rose(panel::ElementNeedle* e) {
    show_when(e, rose() && state::nav2_selector == 2);
    return finite(sim::value(var::vor2_relative_bearing) - 90.0);
}
double ORVA_STDCALL vor1_rose(panel::ElementNeedle* e) {
    show_when(e, rose() && state::nav1_selector == 2);
    return finite(sim::value(var::vor1_relative_bearing) - 90.0);
}
double ORVA_STDCALL deviation_bar_angle(panel::ElementSprite* e) {
    const Course c = read_course();
    show_when(e, c.shown);
    // With course 90 and heading 60 this is -60 on a TO indication and 120 on FROM, half a turn
    // apart.
    return finite(c.bar_deg - heading() - 90.0);
}
// Second callback of the same sprite as deviation_bar_angle, which already sets its visibility, so
// nothing is hidden or shown here. The record's scale_y turns the value into pixels.
double ORVA_STDCALL deviation_bar_shift(panel::ElementSprite*) { return finite(sim::value(var::nav1_course_deviation)); }
double ORVA_STDCALL course_pointer(panel::ElementNeedle* e) {
    const Course c = read_course();
    show_when(e, c.shown);
    // Uses course_deg and not bar_deg: the pointer keeps its direction when the bar turns round.
    return finite(c.course_deg - heading() - 90.0);
}
double ORVA_STDCALL arc_heading_target_magenta(panel::ElementSprite* e) {
    show_when(e, arc() && !heading_hold());
    // With heading 90 and a selected heading of 120 this gives -30, which a sprite draws 30
    // degrees clockwise of the top. The difference needs no wrapping: heading 350 and target 10
    // give 340, the same position as -20.
    return finite(heading() - sim::value(var::ap_heading));
}
double ORVA_STDCALL arc_heading_target_cyan(panel::ElementSprite* e) {
    show_when(e, arc() && heading_hold());
    return finite(heading() - sim::value(var::ap_heading));
}
double ORVA_STDCALL arc_track(panel::ElementSprite* e) {
    show_when(e, arc() && airborne());
    return finite(state::drift_angle);
}
double ORVA_STDCALL rose_heading_target_magenta(panel::ElementNeedle* e) {
    show_when(e, rose() && !heading_hold());
    // The operands are the other way round from the arc version because needles turn clockwise:
    // heading 90 and target 120 give 30, less the 90 offset of the rose bitmaps.
    return finite(sim::value(var::ap_heading) - heading() - 90.0);
}
double ORVA_STDCALL rose_heading_target_cyan(panel::ElementNeedle* e) {
    show_when(e, rose() && heading_hold());
    return finite(sim::value(var::ap_heading) - heading() - 90.0);
}
double ORVA_STDCALL rose_track(panel::ElementNeedle* e) {
    show_when(e, rose() && airborne());
    return finite(state::drift_angle - 90.0);
}
double ORVA_STDCALL arc_frame(panel::ElementIcon* e) {
    show_when(e, arc());
    return 0;
}
double ORVA_STDCALL rose_frame(panel::ElementIcon* e) {
    show_when(e, rose());
    return 0;
}

// ---- data fields ------------------------------------------------------------------------------
double ORVA_STDCALL gs_label(panel::ElementString* e) {
    show(e, "GS");
    return 0;
}
double ORVA_STDCALL ground_speed(panel::ElementString* e) {
    const double v = sim::value(var::ground_velocity_along);
    // The formatter gets the raw value and finite guards only the number returned to the host. The
    // other numeric fields follow the same pattern.
    show(e, ground_speed_text(v));
    return finite(v);
}
double ORVA_STDCALL tas_label(panel::ElementString* e) {
    show(e, "TAS");
    return 0;
}
double ORVA_STDCALL true_airspeed(panel::ElementString* e) {
    // Worked out from ground speed, wind and heading; no airspeed variable is read.
    const double tas = true_airspeed_kt(sim::value(var::ground_velocity_along), sim::value(var::wind_speed),
                                        sim::value(var::wind_direction), heading());
    show(e, three_digits_text(tas));
    return finite(tas);
}
double ORVA_STDCALL wind_direction(panel::ElementString* e) {
    const double v = sim::value(var::wind_direction);
    show(e, three_digits_text(v));
    return finite(v);
}
double ORVA_STDCALL wind_slash(panel::ElementString* e) {
    show(e, "/");
    return 0;
}
double ORVA_STDCALL wind_speed(panel::ElementString* e) {
    const double v = sim::value(var::wind_speed);
    show(e, three_digits_text(v));
    return finite(v);
}
double ORVA_STDCALL waypoint_ident(panel::ElementString* e) {
    show_when(e, waypoint_block());
    show(e, waypoint_ident_text(text_of(var::gps_waypoint_ident).text));
    return 0;
}
double ORVA_STDCALL waypoint_bearing(panel::ElementString* e) {
    show_when(e, waypoint_block());
    const double track = sim::value(var::gps_desired_track);
    // The track goes in as the simulator gives it, in radians, without the conversion read_course
    // makes.
    show(e, waypoint_bearing_text(track));
    return finite(track);
}
double ORVA_STDCALL waypoint_distance(panel::ElementString* e) {
    show_when(e, waypoint_block());
    const double metres = sim::value(var::gps_waypoint_distance);
    show(e, waypoint_distance_text(metres));
    return finite(metres);
}
double ORVA_STDCALL waypoint_eta(panel::ElementString* e) {
    // The MCDU's times, on every refresh, also while the block is hidden.
    const WaypointTimes t = waypoint_times(sim::value(var::local_hour), sim::value(var::local_minute),
                                           sim::value(var::gps_waypoint_distance), sim::value(var::ground_velocity_along));
    // Stored before the visibility is decided, because the VC display's field reads the stored
    // arrival time instead of working it out.
    state::nd_writes::time_of_day_minutes = t.time_of_day_minutes;
    state::nd_writes::active_waypoint_eta_minutes = t.eta_minutes;
    show_when(e, waypoint_block());
    show(e, clock_minutes_text(t.eta_minutes));
    return finite(t.eta_minutes);
}
double ORVA_STDCALL waypoint_eta_vc(panel::ElementString* e) {
    show_when(e, waypoint_block());
    show(e, clock_minutes_text(state::active_waypoint_eta_minutes));
    return finite(state::active_waypoint_eta_minutes);
}
double ORVA_STDCALL vor_receiver(panel::ElementString* e) {
    show_when(e, vor_block());
    // Each field of the VOR block asks vor_station for itself, so all four must use the same test:
    // 2 means NAV2 and anything else NAV1.
    show(e, vor_station() == 2 ? "VOR2" : "VOR1");
    return 0;
}
double ORVA_STDCALL vor_frequency(panel::ElementString* e) {
    show_when(e, vor_block());
    show(e, nav_frequency_text(sim::bits(vor_station() == 2 ? var::nav2_active : var::nav1_active)));
    return 0;
}
double ORVA_STDCALL vor_course(panel::ElementString* e) {
    show_when(e, vor_block());
    const double course = sim::value(vor_station() == 2 ? var::vor2_relative_bearing : var::vor1_relative_bearing);
    show(e, course_text(course));
    return finite(course);
}
double ORVA_STDCALL vor_ident(panel::ElementString* e) {
    show_when(e, vor_block());
    show(e, trimmed_ident_text(text_of(vor_station() == 2 ? var::nav2_ident : var::nav1_ident).text, 3));
    return 0;
}
double ORVA_STDCALL ils_ident(panel::ElementString* e) {
    show_when(e, state::nd_mode == 0);
    show(e, ils_ident_text(text_of(var::nav1_ils_ident).text));
    return 0;
}
double ORVA_STDCALL ils_course(panel::ElementString* e) {
    // The course also needs a received signal, while the ident above depends on the mode alone.
    show_when(e, state::nd_mode == 0 && sim::flag(var::nav1_signal) != 0);
    const double course = sim::value(var::nav1_course);
    show(e, course_text(course));
    return finite(course);
}
double ORVA_STDCALL chronometer(panel::ElementString* e) { return chronometer_field(e, g_nd_chrono_elapsed); }
double ORVA_STDCALL chronometer_vc(panel::ElementString* e) { return chronometer_field(e, g_vc_chrono_elapsed); }

double ORVA_STDCALL left_source(panel::ElementString* e) {
    // With both flags false, corner reads no ident, frequency or distance; the source name and the
    // symbol depend only on the selector and the side.
    show(e, corner(false, false, false).source);
    return 0;
}
double ORVA_STDCALL left_station(panel::ElementString* e) {
    show(e, corner(false, true, false).station);
    return 0;
}
double ORVA_STDCALL left_distance(panel::ElementString* e) {
    show(e, corner(false, false, true).distance);
    return 0;
}
double ORVA_STDCALL right_source(panel::ElementString* e) {
    show(e, corner(true, false, false).source);
    return 0;
}
double ORVA_STDCALL right_station(panel::ElementString* e) {
    show(e, corner(true, true, false).station);
    return 0;
}
double ORVA_STDCALL right_distance(panel::ElementString* e) {
    show(e, corner(true, false, true).distance);
    return 0;
}
double ORVA_STDCALL left_symbol(panel::ElementIcon* e) {
    const int32_t picture = corner(false, false, false).symbol;
    show_when(e, picture >= 0);
    // A negative picture number means that the selector has no symbol. The icon is then hidden and
    // 0 is returned, so that the host still gets a valid picture index.
    return picture >= 0 ? picture : 0;
}
double ORVA_STDCALL right_symbol(panel::ElementIcon* e) {
    const int32_t picture = corner(true, false, false).symbol;
    show_when(e, picture >= 0);
    return picture >= 0 ? picture : 0;
}
double ORVA_STDCALL wind_arrow(panel::ElementNeedle* e) {
    const double speed = sim::value(var::wind_speed);
    // In calm air the arrow has no direction to show, so a speed of exactly 0 hides it.
    show_when(e, speed != 0.0);
    return finite(wind_arrow_angle(sim::value(var::wind_direction), heading()));
}

}  // namespace orva::nd
