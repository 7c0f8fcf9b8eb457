// The MCDU's page model: twelve pages of six data lines (large, bold), six label lines (small,
// above each data line), a colour per data line and twelve line-select actions. Page builds
// write the texts every 0.2 s of simulator time for the page on screen; the screen's element
// callbacks only copy them.
#pragma once

#include <cstdint>

#include "module/actions.h"
#include "module/numeric.h"

namespace orva::mcdu {

enum Page : int32_t {
    kInop = 0,
    kMenu = 1,
    kInit = 2,
    kWind = 3,
    kFlightPlan = 4,
    kProgress = 5,
    kDataIndex = 6,
    kNavaidDisplay = 7,
    kAids = 8,
    kNavaidInfo = 9,
    kAirportInfo = 10,
    kStatus = 11,
};
inline constexpr int kPageCount = 12;
inline constexpr int kLines = 6;
inline constexpr int kKeys = 12;  // L1..L6 are keys 0..5, R1..R6 keys 6..11
inline constexpr int kDataChars = 19;
inline constexpr int kLabelChars = 34;
// What the screen's lines show of them; the rest is cut.
inline constexpr int kDataShown = 18;
inline constexpr int kLabelShown = 30;

// Windows colour values, red in the low byte.
inline constexpr uint32_t kGreen = 0x40FF40;
inline constexpr uint32_t kBlue = 0xD17812;  // selected, or switched on
inline constexpr uint32_t kRed = 0x1E1EFF;
inline constexpr uint32_t kWhite = 0xFFFFFF;

// A line-select action gets the number of the key pressed.
using LineAction = void (*)(int32_t key);

struct McduPage {
    FixedText<kDataChars + 1> data[kLines];
    FixedText<kLabelChars + 1> label[kLines];
    uint32_t colour[kLines];
    LineAction action[kKeys];
};

extern McduPage g_pages[kPageCount];

// Lines are counted from 1 at the top, as the pages are described in the cockpit.
void set_data(Page page, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void set_label(Page page, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void set_colour(Page page, int line, uint32_t colour);
void set_action(Page page, int key, LineAction action);

// What the pages read from the simulator, once per build.
struct McduSim {
    double latitude;   // degrees
    double longitude;  // degrees
    double heading;    // magnetic, degrees
    double magnetic_variation;
    double selected_altitude;  // feet
    double wind_speed;         // knots
    double wind_direction;     // degrees, from
    double ground_speed;       // metres per second
    double waypoint_distance;  // metres to the GPS active waypoint
    char active_waypoint[16];  // ident of the GPS active waypoint
    uint32_t nav1_frequency;   // BCD
};
McduSim read_mcdu_sim();

// The standard actions of the page tables.
void show_inop(int32_t key);
// A switch of the pages on or off, and written to the settings file.
void toggle_stored(int32_t& value, const char* settings_key);
void go_to(Page page);
template <Page P>
void go_to_page(int32_t) {
    go_to(P);
}

// ---- flight-plan pages: INIT, WIND, F-PLN, PROG, STATUS ----------------------------------------
void fill_flight_plan_pages();  // fixed texts, colours and actions
void build_init(const McduSim& s);
void build_wind(const McduSim& s);
void build_flight_plan(const McduSim& s);
void build_progress(const McduSim& s);
void build_status(const McduSim& s);
void forget_flight_plan_pages();  // back to the state at load: for tests

// ---- menu, data and aids pages, airport information, auto-tuning ----------------------------------
void fill_aids_pages();
void build_navaid_display(const McduSim& s);
void build_aids(const McduSim& s);
void build_navaid_info(const McduSim& s);
void build_airport_info(const McduSim& s);
// The ILS of the chosen runway onto NAV1 within 40 NM of the destination.
void autotune_step(const McduSim& s, Actions& out);
// Asks the next AIRPORT INFO build to search the database for the waypoint shown.
void request_airport_search();
void forget_aids_pages();

// ---- small shared helpers --------------------------------------------------------------------------
// The ident of flight-plan entry i (bounded, the table's text may be unterminated), or "" when i
// is not an entry of the plan.
struct Ident {
    char text[16];
};
Ident flight_plan_ident(int32_t i);
// Entries of the plan in use: flight_plan_count within the table.
int32_t flight_plan_entries();
// A number for a display line: non-finite values show as 0.
double shown(double v);

}  // namespace orva::mcdu
