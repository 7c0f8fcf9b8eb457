// The MCDU's flight-plan pages: INIT (route ends, position, flight number, cruise level), WIND,
// F-PLN (the GPS plan the ND keeps, five legs a sub-page), PROG (last, active, next waypoints and
// the destination with distances and ETAs, or direct to the destination) and STATUS.
#include <cmath>
#include <cstring>

#include "ecam/fsuipc.h"
#include "fms/mcdu_pages.h"
#include "module/nav_math.h"
#include "module/numeric.h"
#include "module/settings.h"
#include "module/shared_state.h"

namespace orva::mcdu {

namespace out = state::mcdu_writes;

namespace {

// Turns the GPS plan and the sampled simulator values into the text of five pages, and carries out
// their line keys. The fixed labels and key actions are written once by fill_flight_plan_pages, so
// a build mostly rewrites what changes. While F-PLN and PROG are built they note in
// mcdu_row_waypoint which plan entry each row shows, and waypoint_info looks a pressed key up
// there. Key actions change shared state, not page text; the next build shows the result.
constexpr double kPi = 3.141592653589793;
constexpr uint32_t kFlightNumberOffset = 0x3130;  // FSUIPC: the ATC flight number, 15 bytes
// build_init reads into a buffer one byte longer, so the text ends in a zero even when all 15
// bytes are used.
constexpr uint32_t kFlightNumberBytes = 15;

// The sub-page of the last completed F-PLN build; a build that finds another number drops the
// selection.
int32_t g_fpln_previous_sub_page = 0;

void clear_row_map() {
    for (int32_t& row : out::mcdu_row_waypoint) row = -1;
}

// A time of day in minutes as "hh:mm", whatever the number of days it runs over.
struct Clock {
    int32_t hours;
    int32_t minutes;
};
// The remainder of a negative number is negative in C++, hence the second 1440: -10 gives 1430,
// shown as 23:50, and 1505 gives 65, shown as 01:05.
Clock clock_of(int64_t minutes) {
    const int64_t m = ((minutes % 1440) + 1440) % 1440;
    return {static_cast<int32_t>(m / 60), static_cast<int32_t>(m % 60)};
}

// Minutes to fly `nm` at the ground speed; none at or below 1 m/s.
int64_t travel_minutes(double nm, double ground_speed) {
    // Written as a negation so that a speed that is not a number also gives 0.
    if (!(ground_speed > 1.0)) return 0;
    // 1852 metres to the nautical mile; the fraction of a minute is dropped. 60 NM at 200 m/s
    // takes 555.6 seconds, or 9.26 minutes, and gives 9.
    return trunc_sat64(shown(nm) * 1852.0 / ground_speed / 60.0);
}

// ---- actions ------------------------------------------------------------------------------------
void toggle_cruise_altitude(int32_t) {
    if (state::cruise_alt_status != 0) {
        out::cruise_alt_status = 0;
        out::cruise_alt_value = 0;
    } else {
        out::cruise_alt_status = 1;
        // Switching on freezes the altitude selected at this moment. The action is handed only a
        // key number, so it takes its own reading of the simulator.
        out::cruise_alt_value = trunc_sat(read_mcdu_sim().selected_altitude);
    }
    // Both values are saved in either direction, so switching off also stores the cleared
    // altitude.
    write_setting_int("CruiseAltStatus", state::cruise_alt_status);
    write_setting_int("CruiseAltValue", state::cruise_alt_value);
}

// Also returns the shared sub-page counter to 0, which the PROG page key does not do.
void back_to_progress(int32_t) {
    go_to(kProgress);
    out::mcdu_selection = -1;
    out::mcdu_list_page = 0;
}

void toggle_direct_mode(int32_t) { toggle_stored(out::direct_mode, "DirectMode"); }

void select_row(int32_t key) {
    // The right keys 6 to 11 stand for rows 0 to 5, and pressing the selected row's key again
    // clears it: with row 2 selected, key 8 gives -1 and key 9 gives row 3. With no selection the
    // comparison is against 5, which no right key has.
    out::mcdu_selection = key == state::mcdu_selection + 6 ? -1 : key - 6;
}

// The waypoint of the row: the airports at the ends of the plan on AIRPORT INFO, any other on
// NAVAID INFO.
void waypoint_info(int32_t key) {
    if (key < 0 || key >= kLines) return;
    const int32_t i = state::mcdu_row_waypoint[key];
    // The plan may have become shorter since the build that filled the row map, so the entry is
    // checked again.
    if (i < 0 || i >= flight_plan_entries()) return;
    out::mcdu_list_page = 0;
    // AIRPORT INFO reads the same selection as a runway row, so a row left over from F-PLN must
    // not carry over.
    out::mcdu_selection = -1;
    out::mcdu_info_waypoint = i;
    // Only sets a flag; the database search happens in the next build of AIRPORT INFO, which uses
    // the waypoint stored just above.
    request_airport_search();
    // In a plan of five entries, 0 and 4 open AIRPORT INFO and 1 to 3 open NAVAID INFO.
    go_to(i == 0 || i == flight_plan_entries() - 1 ? kAirportInfo : kNavaidInfo);
}

}  // namespace

// ---- helpers shared by the pages ------------------------------------------------------------------
int32_t flight_plan_entries() { return clamp_int(state::flight_plan_count, 0, kFlightPlanCapacity); }

// An index outside the plan gives an empty ident. Callers rely on this when they ask for the last
// entry of an empty plan, which is index -1.
Ident flight_plan_ident(int32_t i) {
    Ident id{};
    if (i >= 0 && i < flight_plan_entries())
        copy_bounded(id.text, sizeof id.text, state::flight_plan[i].ident, sizeof state::flight_plan[i].ident);
    return id;
}

// Keeps values that are not finite out of the page text and out of the sums built from them.
double shown(double v) { return std::isfinite(v) ? v : 0.0; }

// ---- the page table ----------------------------------------------------------------------------
void fill_flight_plan_pages() {
    set_label(kInit, 1, " CO RTE               FROM/TO");
    set_label(kInit, 2, " ALTN RTE                ALTN");
    set_label(kInit, 3, " FLT NBR");
    set_label(kInit, 4, " LAT                     LONG");
    set_label(kInit, 5, " COST INDEX");
    set_label(kInit, 6, " CRZ FL");
    set_data(kInit, 2, "--- ---        ---");
    set_data(kInit, 5, "50");
    set_action(kInit, 5, toggle_cruise_altitude);

    set_label(kWind, 1, "  WIND DIR             SPEED");
    set_label(kWind, 2, "  FRONT WIND");
    set_label(kWind, 3, "  SIDE WIND");
    set_data(kWind, 6, "< BACK");
    set_colour(kWind, 6, kWhite);
    set_action(kWind, 5, back_to_progress);

    // Both keys beside a row concern the same waypoint: the left one opens its information, the
    // right one selects it.
    for (int k = 0; k < kLines; ++k) {
        set_action(kFlightPlan, k, waypoint_info);
        set_action(kFlightPlan, 6 + k, select_row);
    }

    set_label(kProgress, 1, "  LAST                   1/2");
    set_label(kProgress, 2, "  TO");
    set_label(kProgress, 3, "  NEXT");
    set_label(kProgress, 5, "------------------------------");
    set_data(kProgress, 6, "< DIRECT    WIND >");
    set_colour(kProgress, 6, kWhite);
    for (int k = 0; k < 5; ++k) set_action(kProgress, k, waypoint_info);
    set_action(kProgress, 5, toggle_direct_mode);
    set_action(kProgress, 11, go_to_page<kWind>);

    set_label(kStatus, 1, "  STATUS                 2/2");
}

void forget_flight_plan_pages() { g_fpln_previous_sub_page = 0; }

// ---- INIT -----------------------------------------------------------------------------------------
namespace {

// FROM/TO right under its label: nine blanks before two four-letter idents, fewer before longer
// ones, so a five-letter airport keeps the destination's last letter on the screen.
void route_ends(const char* from, const char* to) {
    char ends[kDataChars + 1];
    const int length = static_cast<int>(format_bounded(ends, sizeof ends, "%4s/%4s", from, to));
    const int blanks = kDataShown - length;
    // The width argument pads an empty string, which yields just the blanks. A negative width
    // would still pad, to its absolute value, so it is raised to 0.
    set_data(kInit, 1, "%*s%s", blanks < 0 ? 0 : blanks > 9 ? 9 : blanks, "", ends);
}

}  // namespace

void build_init(const McduSim& s) {
    if (state::flight_plan_valid != 0)
        route_ends(flight_plan_ident(0).text, flight_plan_ident(flight_plan_entries() - 1).text);
    else
        route_ends("----", "----");
    const double lat = shown(s.latitude), lon = shown(s.longitude);
    // The sign moves into the letter and the number is padded with zeros: -5.25 degrees of
    // latitude appears as S05.2500.
    set_data(kInit, 4, "%c%07.4f  %c%07.4f", lat >= 0 ? 'N' : 'S', std::fabs(lat), lon >= 0 ? 'E' : 'W', std::fabs(lon));
    if (state::cruise_alt_status != 0) {
        // A frozen cruise altitude is blue with an asterisk, 35000 feet giving 350*. Without one
        // the line follows the altitude now selected, in green.
        set_data(kInit, 6, "%03d*", state::cruise_alt_value / 100);
        set_colour(kInit, 6, kBlue);
    } else {
        set_data(kInit, 6, "%03d", trunc_sat(s.selected_altitude / 100.0));
        set_colour(kInit, 6, kGreen);
    }
    // The flight number from FSUIPC; without it the line keeps what it showed.
    char flight[kFlightNumberBytes + 1] = {};
    int32_t result = 0;
    if (fsuipc_open_shared(&result) != 0) {
        // Reading only queues the request; the bytes arrive when fsuipc_process succeeds, so the
        // line is written only after both calls have.
        if (fsuipc_read(kFlightNumberOffset, kFlightNumberBytes, flight, &result) != 0 && fsuipc_process(&result) != 0)
            set_data(kInit, 3, "%.15s", flight);
        // Pairs with the successful open, whether or not the read worked.
        fsuipc_close();
    }
}

// ---- WIND -----------------------------------------------------------------------------------------
void build_wind(const McduSim& s) {
    const double direction = shown(s.wind_direction), speed = shown(s.wind_speed);
    // The angle between wind and heading splits the speed into two parts. A 20-knot wind 45
    // degrees off the nose gives +14 in front and 14 from the side; from behind, the cosine turns
    // the first figure negative.
    const double angle = (direction - shown(s.heading)) * kPi / 180.0;
    set_data(kWind, 1, " %03d\xB0     % 3d KTS", trunc_sat(direction), trunc_sat(speed));
    set_data(kWind, 2, " %+d KTS", trunc_sat(speed * std::cos(angle)));
    // The side is not shown, so the sign is dropped.
    set_data(kWind, 3, "  %d KTS", trunc_sat(std::fabs(speed * std::sin(angle))));
}

// ---- F-PLN ----------------------------------------------------------------------------------------
void build_flight_plan(const McduSim&) {
    const int32_t n = flight_plan_entries();
    if (state::flight_plan_valid == 0 || n == 0) {
        set_data(kFlightPlan, 1, "NO FLT PLAN");
        set_colour(kFlightPlan, 1, kRed);
        return;
    }
    // Cleared before the rows are filled, so keys beside rows left empty below find no waypoint.
    clear_row_map();
    // Six rows a sub-page with one shared means a step of five. Twelve entries give last = 2, with
    // sub-pages 0 to 5, 5 to 10, and 10 to 11.
    const int32_t last = (n - 1) / 5;
    int32_t p = state::mcdu_list_page;
    if (p < 0) p = out::mcdu_list_page = 0;
    if (p > last) {  // one sub-page back per build, as after NEXT PAGE pressed too often
        out::mcdu_list_page = p - 1;
        return;
    }
    // A row number means another waypoint on another sub-page, so the selection does not survive
    // the change.
    if (p != g_fpln_previous_sub_page) out::mcdu_selection = -1;
    set_colour(kFlightPlan, 1, kGreen);
    set_label(kFlightPlan, 1, "  %d/%d                   ALT", p + 1, last + 1);
    // Six rows a sub-page; consecutive sub-pages share one waypoint.
    const int32_t first = 5 * p;
    const int32_t end = first + 6 < n ? first + 6 : n;
    for (int32_t i = first; i < end; ++i) {
        const int32_t r = i - first;
        const bool selected = r == state::mcdu_selection;
        // Passes the selected entry on as a plan index. Clearing the selection leaves the last one
        // stored.
        if (selected) out::fpln_selected_waypoint = i;
        out::mcdu_row_waypoint[r] = i;
        set_data(kFlightPlan, r + 1, "<%6s%c     SEL >", flight_plan_ident(i).text, selected ? '*' : ' ');
        set_colour(kFlightPlan, r + 1, selected ? kBlue : kGreen);
        // An entry's leg leads to the entry after it, so its course and distance go on the label
        // between the two rows. The last row of the sub-page has no row below it and gets none.
        if (i < end - 1) {
            const FlightPlanEntry& leg = state::flight_plan[i];
            set_label(kFlightPlan, r + 2, "  %03d\xB0     %6.1f NM", leg.leg_course_deg, shown(leg.leg_distance_nm));
        }
    }
    // The last entry of the plan holds the total distance in its leg field. It goes on the label
    // under the last row, which exists only when fewer than six rows are used.
    const int32_t rows = end - first;
    if (end == n && rows < 6)
        set_label(kFlightPlan, rows + 1, "  TOTAL    %6.1f NM", shown(state::flight_plan[n - 1].leg_distance_nm));
    // Blanks the lines left from a fuller sub-page. Labels start one line lower than the data so
    // that TOTAL survives: with two rows it stands on label 3, and labels 4 to 6 are cleared.
    for (int32_t r = rows; r < 6; ++r) {
        set_data(kFlightPlan, r + 1, "%s", "");
        set_label(kFlightPlan, r + 2, "%s", "");  // line 7 does not exist: ignored
    }
    g_fpln_previous_sub_page = p;
}

// ---- PROG -----------------------------------------------------------------------------------------
void build_progress(const McduSim& s) {
    const int32_t n = flight_plan_entries();
    if (state::flight_plan_valid == 0 || n == 0) {
        set_data(kProgress, 1, "NO FLT PLAN");
        set_colour(kProgress, 1, kRed);
        return;
    }
    set_colour(kProgress, 1, kGreen);
    int32_t active = -1;
    // An ident that occurs twice in the plan counts at its first place.
    for (int32_t i = 0; i < n && active < 0; ++i)
        if (std::strcmp(flight_plan_ident(i).text, s.active_waypoint) == 0) active = i;
    if (active <= 0) return;  // not in the plan, or still the first waypoint: PROG stands

    // Cleared only after the returns above, so while the old text stays on screen its keys still
    // lead to the right waypoints.
    clear_row_map();
    const double v = s.ground_speed;
    const Ident destination = flight_plan_ident(n - 1);
    // Direct mode blanks the four waypoint rows, and their map entries stay -1, so of the waypoint
    // keys only the destination's works.
    if (state::direct_mode != 0) {
        for (int line = 1; line <= 4; ++line) {
            set_data(kProgress, line, "%s", "");
            set_label(kProgress, line, "%s", "");
        }
        set_label(kProgress, 1, "                         1/2  ");
        double d = 0.0;
        const FlightPlanEntry& dest = state::flight_plan[n - 1];
        great_circle(s.latitude, s.longitude, dest.latitude, dest.longitude, &d, nullptr);
        out::mcdu_row_waypoint[4] = n - 1;
        // The present time plus the flight time along the great circle: 14:30 is 870 minutes, and
        // 45 more give 915, shown as 15:15. At or below 1 m/s it shows the present time.
        const Clock eta = clock_of(int64_t{state::time_of_day_minutes} + travel_minutes(d, v));
        set_data(kProgress, 5, "<%6s      %02d:%02d", destination.text, eta.hours, eta.minutes);
        set_label(kProgress, 6, "  DESTINATION   % 6.1f NM", shown(d));
        return;
    }

    // Direct mode writes over this label, so it has to be put back.
    set_label(kProgress, 1, "  LAST                   1/2");
    // The ETA at the active waypoint is the ND's; beyond it the time to fly the legs after it is
    // added (the distance to the active waypoint is already in that ETA).
    const int64_t active_eta = state::active_waypoint_eta_minutes;
    // sum runs from the present position, beyond_active from the active waypoint; the first feeds
    // the distances, the second the ETAs.
    double sum = 0.0;
    double beyond_active = 0.0;
    int32_t r = 0;
    // Row 0 is the waypoint before the active one, row 1 the active one, and later rows follow the
    // plan.
    for (int32_t i = active - 1; i < n; ++i, ++r) {
        if (r == 1) {
            // Metres to nautical miles: 50000 gives 27.0.
            sum += shown(s.waypoint_distance) * 0.00054;
        } else if (r >= 2) {
            // The leg into entry i is stored with the entry before it. With 27 NM to the active
            // waypoint and legs of 30 and 40 after it, sum becomes 57 and 97, beyond_active 30 and
            // 70.
            const double leg = shown(state::flight_plan[i - 1].leg_distance_nm);
            sum += leg;
            beyond_active += leg;
        }
        // Entries past the fourth row are not shown but must still be added, because the
        // destination line needs the whole distance.
        if (r >= 4) continue;
        out::mcdu_row_waypoint[r] = i;
        const Ident id = flight_plan_ident(i);
        if (r == 0) {
            set_data(kProgress, 1, "<%6s", id.text);
        } else {
            // With an active ETA of 10:00 and 200 m/s, waypoints 30 and 70 NM beyond it get 4 and
            // 10 minutes more: 10:04 and 10:10.
            const Clock eta = clock_of(active_eta + (r == 1 ? 0 : travel_minutes(beyond_active, v)));
            set_data(kProgress, r + 1, "<%6s      %02d:%02d", id.text, eta.hours, eta.minutes);
            if (r == 1)
                set_label(kProgress, 2, "  TO            % 6.1f NM", sum);
            else
                set_label(kProgress, r + 1, "  NEXT          % 6.1f NM", sum);
        }
    }
    // When the destination is itself the active waypoint, only rows 0 and 1 are filled and the
    // other two are blanked here.
    for (; r < 4; ++r) {  // rows past the end of the plan
        set_data(kProgress, r + 1, "%s", "");
        set_label(kProgress, r + 1, "%s", "");
    }
    const Clock eta = clock_of(active_eta + travel_minutes(beyond_active, v));
    set_data(kProgress, 5, "<%6s      %02d:%02d", destination.text, eta.hours, eta.minutes);
    set_label(kProgress, 6, "  DESTINATION   % 6.1f NM", sum);
    out::mcdu_row_waypoint[4] = n - 1;
}

// ---- STATUS ---------------------------------------------------------------------------------------
void build_status(const McduSim&) {
    // An earlier build may have left these lines red, so both start green and turn red again below
    // where something is missing.
    set_colour(kStatus, 2, kGreen);
    set_colour(kStatus, 3, kGreen);
    const int32_t level = state::cruise_alt_value / 100;
    const bool cruise_defined = state::cruise_alt_status != 0;
    const int32_t speed = trunc_sat(state::managed_speed_target);
    switch (state::flight_phase) {
        case 0:
            set_data(kStatus, 1, "    GROUND");
            set_label(kStatus, 2, "  FLT PLAN");
            set_data(kStatus, 2, "%s", state::flight_plan_valid != 0 ? "OK" : "NOT LOADED");
            if (state::flight_plan_valid == 0) set_colour(kStatus, 2, kRed);
            set_label(kStatus, 3, "  CRZ ALT");
            if (cruise_defined)
                set_data(kStatus, 3, "OK           FL%03d", level);
            else
                set_data(kStatus, 3, "NOT DEFINED");
            break;
        case 1:
            set_data(kStatus, 1, "    CLIMB");
            set_label(kStatus, 2, "  TARGET SPD");
            set_data(kStatus, 2, " %d KTS", speed);
            set_label(kStatus, 3, "  TARGET ALT");
            if (cruise_defined)
                set_data(kStatus, 3, " FL%03d", level);
            else
                set_data(kStatus, 3, " NOT DEFINED");
            break;
        case 2:
            set_data(kStatus, 1, "    CRUISE");
            set_label(kStatus, 2, "  CRZ SPD");
            // The target is held as an airspeed, so cruise at Mach 0.80 is recognised by comparing
            // it with the airspeed for that Mach number; any other target is shown in knots.
            if (nearly_equal(state::managed_speed_target, ias_for_mach(0.80)) != 0)
                set_data(kStatus, 2, "M%3.2f", 0.80);
            else
                set_data(kStatus, 2, "%03d KTS", speed);
            set_label(kStatus, 3, "  CRZ ALT");
            if (cruise_defined)
                set_data(kStatus, 3, "FL%03d", level);
            else
                set_data(kStatus, 3, "NOT DEFINED");
            break;
        case 3:
            set_data(kStatus, 1, "    DESCENT");
            set_label(kStatus, 2, "  TARGET SPD");
            set_data(kStatus, 2, " %d KTS", speed);
            // Descent has no third line, so what the phase before wrote there is cleared.
            set_label(kStatus, 3, "%s", "");
            set_data(kStatus, 3, "%s", "");
            return;
        default: return;  // an unknown phase leaves the page as it stands
    }
    // Reached by ground, climb and cruise, whose third line reads NOT DEFINED when no cruise
    // altitude is set.
    if (state::flight_phase != 3 && !cruise_defined) set_colour(kStatus, 3, kRed);
}

}  // namespace orva::mcdu
