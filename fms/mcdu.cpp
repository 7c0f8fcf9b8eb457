// MCDU: 249 x 237 pixels, 249 mm. The pedestal's multipurpose control and display unit: twelve
// text lines over six line-select keys a side, and the page keys below.
// Reads:  var::simulation_time and, in its page builds (fms/mcdu_*), var::latitude,
//         var::longitude, var::heading, var::magnetic_variation, var::ap_altitude, var::wind_speed,
//         var::wind_direction, var::ground_velocity_along, var::gps_waypoint_distance,
//         var::gps_waypoint_ident, var::nav1_active; FSUIPC 0x3130 (flight number); the flight
//         plan and ETAs of the ND; the airport tables of the database; state::integ_light
// Sends:  key::nav1_active_set, key::vor1_course_set (auto-tune)
// Writes: state::mcdu_page, mcdu_selection, mcdu_list_page, mcdu_row_waypoint, mcdu_info_waypoint,
//         fpln_selected_waypoint, cruise_alt_status, cruise_alt_value, direct_mode, auto_tune,
//         navaid_names_on, navaid_freqs_on (their only writer besides the settings load)
#include "fms/mcdu.h"

#include <cstdarg>
#include <cstdio>

#include "fms/mcdu_pages.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/numeric.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace orva::mcdu {

// The page model behind the screen: for each page its labels, data lines, colours and one action
// per line key. Builds write into it every 0.2 s, but only for the page on screen; element
// callbacks copy that page to the gauge, and a line key runs the action found there. The gauge
// callback drives it all: any service may trigger a build, while the table's fixed text and
// actions are filled in at the first draw. The page number, sub-page and selected row live in
// shared state, so a key press changes those and the next build turns them into text.
McduPage g_pages[kPageCount];

namespace {

constexpr double kBuildPeriod = 0.2;  // seconds of simulator time between two builds of the page
constexpr double kInopTime = 1.0;

bool g_table_built = false;
// In both clocks 0 means not started: the first call that finds 0 stores the present time and the
// interval counts from there.
double g_build_time = 0.0;
double g_inop_time = 0.0;
// The page that INOP gives way to, refreshed on each draw that finds another page on screen.
int32_t g_saved_page = kInop;

// The page number in shared state is a plain integer. Anything outside the table reads as MENU, so
// the result can index g_pages without a further check.
Page current_page() {
    const int32_t p = state::mcdu_page;
    return p >= 0 && p < kPageCount ? static_cast<Page>(p) : kMenu;
}

bool valid_line(int line) { return line >= 1 && line <= kLines; }

// Only the page passed in is rebuilt; the others keep the text of their last build until they come
// on screen again.
void build_page(Page page, const McduSim& s) {
    switch (page) {
        case kInit: build_init(s); break;
        case kWind: build_wind(s); break;
        case kFlightPlan: build_flight_plan(s); break;
        case kProgress: build_progress(s); break;
        case kNavaidDisplay: build_navaid_display(s); break;
        case kAids: build_aids(s); break;
        case kNavaidInfo: build_navaid_info(s); break;
        case kAirportInfo: build_airport_info(s); break;
        case kStatus: build_status(s); break;
        case kInop:
        case kMenu:
        case kDataIndex: break;  // fixed pages
    }
}

// Wipes all pages before filling them, including what builds wrote before the first draw; the next
// build puts the changing text back.
void build_page_table() {
    for (McduPage& p : g_pages) {
        p = McduPage{};
        for (uint32_t& c : p.colour) c = kGreen;
        // A key without a job of its own leads to INOP. The fill functions below replace this for
        // the keys that have one, so they must run after this loop.
        for (LineAction& a : p.action) a = show_inop;
    }
    set_data(kInop, 1, "  INOP");
    // -1 marks a row without a waypoint, which waypoint_info ignores.
    for (int32_t& row : state::mcdu_writes::mcdu_row_waypoint) row = -1;
    fill_flight_plan_pages();
    fill_aids_pages();
}

// Every call: the page on screen rebuilt every 0.2 s, then the auto-tune step.
void build_cycle(double now) {
    sim::keep_not_after(g_build_time, now);
    // The first call only starts the clock: started at 10.0, the first build comes at 10.2.
    if (g_build_time == 0.0) g_build_time = now;
    if (!(now - g_build_time >= kBuildPeriod)) return;  // nor while the time is not a number
    // One reading serves both the page build and the auto-tune step, so they work from the same
    // position and frequency.
    const McduSim s = read_mcdu_sim();
    build_page(current_page(), s);
    Actions out;
    // Runs whatever page is on screen. It comes after the build because a build of AIRPORT INFO
    // may have just changed the frequency and course to tune; the resulting key events are
    // collected in out and sent by perform.
    autotune_step(s, out);
    perform(out);
    g_build_time = now;
}

// On the draw: the page table at the first one, and INOP back to the page it interrupted after a
// second.
void draw_service(double now) {
    if (!g_table_built) {
        build_page_table();
        g_table_built = true;
    }
    // While another page is showing, each draw remembers it and clears the clock, so every visit
    // to INOP gets its full second. If a draw at 10.0 is the first to find INOP over PROG, PROG
    // returns with the first draw at 11.0 or later. Pressing another line key meanwhile does not
    // extend this, since the page number does not change.
    if (state::mcdu_page != kInop) {
        g_inop_time = 0.0;
        g_saved_page = state::mcdu_page;
        return;
    }
    sim::keep_not_after(g_inop_time, now);
    if (g_inop_time == 0.0) g_inop_time = now;
    if (now - g_inop_time >= kInopTime) state::mcdu_writes::mcdu_page = g_saved_page;
}

// build_cycle runs on every service and limits its own rate. draw_service waits for the pre-draw
// service, so the table is filled before the elements copy from it.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    const double now = sim::time_seconds();
    build_cycle(now);
    if (service == panel::kPreUpdate) light_gauge_root(instance);
    if (service == panel::kPreDraw) draw_service(now);
}

// ---- the screen: element callbacks copy the page on screen -----------------------------------
template <int K>
double ORVA_STDCALL label_line(panel::ElementString* e) {
    const McduPage& p = g_pages[current_page()];
    show_text(e, p.label[K]);
    return 0;
}

template <int K>
double ORVA_STDCALL data_line(panel::ElementString* e) {
    const McduPage& p = g_pages[current_page()];
    // The same six elements serve every page, so the colour has to be set again along with the
    // text at each call.
    e->fg_color = p.colour[K];
    show_text(e, p.data[K]);
    return 0;
}

// ---- keys ------------------------------------------------------------------------------------------
void line_select(int32_t key) {
    // Keys 0 to 5 are the left column from the top, 6 to 11 the right one. The action receives the
    // key number, so a single function can serve a whole column, as waypoint_info and select_row
    // do.
    const LineAction action = g_pages[current_page()].action[key];
    if (action != nullptr) action(key);  // none before the first draw built the table
}

template <int K>
int32_t ORVA_STDCALL line_key(panel::MouseEvent*, uint32_t) {
    line_select(K);
    return 1;
}

// The selection is shared between pages that count differently: F-PLN uses rows 0 to 5, AIRPORT
// INFO the key numbers 1 to 4. -1 means none on both, which is why changing pages usually clears
// it.
void set_selection(int32_t row) { state::mcdu_writes::mcdu_selection = row; }

// A page key: its page, with no F-PLN row selected for PROG and F-PLN.
template <Page P, bool ClearsSelection = false>
int32_t ORVA_STDCALL page_key(panel::MouseEvent*, uint32_t) {
    go_to(P);
    if (ClearsSelection) set_selection(-1);
    return 1;
}
template <void (*Press)()>
int32_t ORVA_STDCALL press_key(panel::MouseEvent*, uint32_t) {
    Press();
    return 1;
}

// F-PLN and AIRPORT INFO page through one sub-page counter, stopping at 0. PROG and STATUS are two
// separate pages shown as 1/2 and 2/2, so here the page itself changes.
void prev_page() {
    const Page p = current_page();
    if (p == kFlightPlan || p == kAirportInfo) {
        if (state::mcdu_list_page > 0) state::mcdu_writes::mcdu_list_page = state::mcdu_list_page - 1;
    } else if (p == kStatus) {
        go_to(kProgress);
    }
}
void next_page() {
    const Page p = current_page();
    // No upper bound here: the page's build steps back into range.
    if (p == kFlightPlan || p == kAirportInfo) {
        // The test only keeps the addition from overflowing.
        if (state::mcdu_list_page < INT32_MAX) state::mcdu_writes::mcdu_list_page = state::mcdu_list_page + 1;
    } else if (p == kProgress) {
        go_to(kStatus);
    }
}

}  // namespace

// ---- the page model's helpers ------------------------------------------------------------------
void set_data(Page page, int line, const char* fmt, ...) {
    // Lines count from 1 and a line outside 1 to kLines is ignored. Page builds rely on this when
    // they write the label below the last row.
    if (!valid_line(line)) return;
    va_list args;
    va_start(args, fmt);
    char* out = g_pages[page].data[line - 1].text;
    // Longer text is cut to kDataChars characters and still ends in a zero, so the buffer needs
    // one byte more than that. A formatting error leaves the line empty.
    if (std::vsnprintf(out, kDataChars + 1, fmt, args) < 0) out[0] = '\0';
    va_end(args);
}

void set_label(Page page, int line, const char* fmt, ...) {
    if (!valid_line(line)) return;
    va_list args;
    va_start(args, fmt);
    char* out = g_pages[page].label[line - 1].text;
    if (std::vsnprintf(out, kLabelChars + 1, fmt, args) < 0) out[0] = '\0';
    va_end(args);
}

// Lines count from 1 here as in set_data, while set_action below takes keys counted from 0.
void set_colour(Page page, int line, uint32_t colour) {
    if (valid_line(line)) g_pages[page].colour[line - 1] = colour;
}

void set_action(Page page, int key, LineAction action) {
    if (key >= 0 && key < kKeys) g_pages[page].action[key] = action;
}

void show_inop(int32_t) { go_to(kInop); }

// Any value other than 0 counts as on and becomes 0. The setting is written at once, so state and
// settings stay in step.
void toggle_stored(int32_t& value, const char* settings_key) {
    value = value != 0 ? 0 : 1;
    write_setting_int(settings_key, value);
}

void go_to(Page page) { state::mcdu_writes::mcdu_page = page; }

McduSim read_mcdu_sim() {
    McduSim s{};
    // A full circle of latitude is 40007000 of the simulator's units, so 10001750 gives 90
    // degrees.
    s.latitude = sim::value(var::latitude) * 360.0 / 40007000.0;
    // Longitude divides the circle into 2^48 parts, so 2^47 gives 180 degrees.
    s.longitude = sim::value(var::longitude) * 360.0 / 281474976710656.0;
    s.heading = sim::value(var::heading);
    s.magnetic_variation = sim::value(var::magnetic_variation);
    s.selected_altitude = sim::value(var::ap_altitude);
    s.wind_speed = sim::value(var::wind_speed);
    s.wind_direction = sim::value(var::wind_direction);
    // Feet per second to metres per second, the unit travel_minutes expects: 328.08 becomes 100.
    s.ground_speed = sim::value(var::ground_velocity_along) / 3.2808;
    s.waypoint_distance = sim::value(var::gps_waypoint_distance);
    sim::text(var::gps_waypoint_ident, s.active_waypoint, sizeof s.active_waypoint);
    // Kept as raw bits because autotune_step compares it with a BCD frequency of its own.
    s.nav1_frequency = sim::bits(var::nav1_active);
    return s;
}

// Stops at the first row, and does nothing when no row is selected.
void up_arrow_key() {
    if (current_page() == kFlightPlan && state::mcdu_selection > 0) set_selection(state::mcdu_selection - 1);
}

void down_arrow_key() {
    // From no selection (-1) the first row.
    if (current_page() == kFlightPlan && state::mcdu_selection < 5) set_selection(state::mcdu_selection + 1);
}

// Line keys have no action after this until the next draw fills the table again.
void mcdu_reset() {
    for (McduPage& p : g_pages) p = McduPage{};
    g_table_built = false;
    g_build_time = 0.0;
    g_inop_time = 0.0;
    g_saved_page = kInop;
    forget_flight_plan_pages();
    forget_aids_pages();
}

// Declared ahead because the elements refer to the header, while the header's definition at the
// end needs the elements and the mouse table.
extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
constexpr uint32_t kBlack = rgb(0, 0, 0);

// The screen shines by itself: its lines are drawn bright whatever the panel lighting.
constexpr panel::ElementString label_element(int k, panel::StringCallback cb) {
    return string(header, {.x = 35, .y = 12 + 29 * k, .width = 180, .height = 12, .length = kLabelShown, .callback = cb,
                           .font = "Lucida Console", .weight = 400, .fg = kWhite, .bg = kBlack,
                           .image_flags = panel::kImageBright});
}
constexpr panel::ElementString data_element(int k, panel::StringCallback cb) {
    // The green is only a starting value; data_line sets the colour at each call.
    return string(header, {.x = 35, .y = 25 + 29 * k, .width = 180, .height = 16, .length = kDataShown, .callback = cb,
                           .font = "Lucida Console", .weight = 700, .fg = kGreen, .bg = kBlack,
                           .image_flags = panel::kImageBright});
}

// The row number and the callback's template argument must agree, or a line would show another
// row's text.
constinit panel::ElementString label0 = label_element(0, label_line<0>);
constinit panel::ElementString data0 = data_element(0, data_line<0>);
constinit panel::ElementString label1 = label_element(1, label_line<1>);
constinit panel::ElementString data1 = data_element(1, data_line<1>);
constinit panel::ElementString label2 = label_element(2, label_line<2>);
constinit panel::ElementString data2 = data_element(2, data_line<2>);
constinit panel::ElementString label3 = label_element(3, label_line<3>);
constinit panel::ElementString data3 = data_element(3, data_line<3>);
constinit panel::ElementString label4 = label_element(4, label_line<4>);
constinit panel::ElementString data4 = data_element(4, data_line<4>);
constinit panel::ElementString label5 = label_element(5, label_line<5>);
constinit panel::ElementString data5 = data_element(5, data_line<5>);

constinit ElementHeader* children[] = {
    &label0.header, &data0.header, &label1.header, &data1.header, &label2.header, &data2.header,
    &label3.header, &data3.header, &label4.header, &data4.header, &label5.header, &data5.header, nullptr,
};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 9472, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// ---- hot spots ----------------------------------------------------------------------------------
using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;
// Tops of the line-key hot spots, within two pixels of the data lines at 25 + 29k, so each key
// sits beside the line it acts on.
constexpr int32_t kRowY[kLines] = {27, 55, 84, 113, 142, 170};

// The first twelve handlers follow the key numbering of the action table: left column 0 to 5,
// right column 6 to 11.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({5, kRowY[0], 24, 14}, Cursor::hand, kLeft, line_key<0>),
    mouse_handler({5, kRowY[1], 24, 14}, Cursor::hand, kLeft, line_key<1>),
    mouse_handler({5, kRowY[2], 24, 14}, Cursor::hand, kLeft, line_key<2>),
    mouse_handler({5, kRowY[3], 24, 14}, Cursor::hand, kLeft, line_key<3>),
    mouse_handler({5, kRowY[4], 24, 14}, Cursor::hand, kLeft, line_key<4>),
    mouse_handler({5, kRowY[5], 24, 14}, Cursor::hand, kLeft, line_key<5>),
    mouse_handler({220, kRowY[0], 24, 14}, Cursor::hand, kLeft, line_key<6>),
    mouse_handler({220, kRowY[1], 24, 14}, Cursor::hand, kLeft, line_key<7>),
    mouse_handler({220, kRowY[2], 24, 14}, Cursor::hand, kLeft, line_key<8>),
    mouse_handler({220, kRowY[3], 24, 14}, Cursor::hand, kLeft, line_key<9>),
    mouse_handler({220, kRowY[4], 24, 14}, Cursor::hand, kLeft, line_key<10>),
    mouse_handler({220, kRowY[5], 24, 14}, Cursor::hand, kLeft, line_key<11>),
    mouse_handler({55, 191, 33, 20}, Cursor::hand, kLeft, page_key<kProgress, true>),
    mouse_handler({91, 191, 33, 20}, Cursor::hand, kLeft, page_key<kInit>),
    mouse_handler({126, 191, 33, 20}, Cursor::hand, kLeft, press_key<prev_page>),
    mouse_handler({162, 191, 33, 20}, Cursor::hand, kLeft, press_key<up_arrow_key>),
    mouse_handler({19, 213, 33, 20}, Cursor::hand, kLeft, page_key<kFlightPlan, true>),
    mouse_handler({91, 213, 33, 20}, Cursor::hand, kLeft, page_key<kDataIndex>),
    mouse_handler({126, 213, 33, 20}, Cursor::hand, kLeft, press_key<next_page>),
    mouse_handler({162, 213, 33, 20}, Cursor::hand, kLeft, press_key<down_arrow_key>),
    mouse_handler({197, 213, 33, 20}, Cursor::hand, kLeft, page_key<kMenu>),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("MCDU", root, 249, mouse, callback);

}  // namespace orva::mcdu
