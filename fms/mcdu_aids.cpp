// The MCDU's menu, data and aids pages: MCDU MENU, DATA INDEX, NAVAID DISPLAY (the ND's map
// labels), AIDS (the ILS auto-tune switch), NAVAID INFO, and AIRPORT INFO with the runways and
// ILS of the departure or destination from the database. The runway chosen there gives the ILS
// that the auto-tune step puts on NAV1 within 40 NM of the destination.
#include <cstring>

#include "fms/mcdu_pages.h"
#include "fms/navdata_database.h"
#include "module/nav_math.h"
#include "module/numeric.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sim_names.h"
#include "module/text_utils.h"

namespace orva::mcdu {

namespace out = state::mcdu_writes;

namespace {

constexpr double kAutoTuneRangeNm = 40.0;
constexpr int kRunwayRows = 4;  // runway ends per sub-page

bool g_search_request = false;
int32_t g_last_runway_sub_page = 0;
int32_t g_airport_previous_sub_page = 0;
// The runway end highlighted last: not reset by a new search, so the same entry stays chosen when
// the other airport is shown.
int32_t g_runway_row = -1;
char g_autotune_frequency[12] = {};  // "110.35"; empty without an ILS
int32_t g_autotune_course = 0;       // degrees magnetic, 0..359

int32_t degrees_0_359(int32_t d) { return ((d % 360) + 360) % 360; }

bool digit(char c) { return c >= '0' && c <= '9'; }

// "1dd.dd": a radio frequency in MHz with two decimals.
bool two_decimal_mhz(const char* t) {
    return std::strlen(t) == 6 && t[0] == '1' && digit(t[1]) && digit(t[2]) && t[3] == '.' && digit(t[4]) && digit(t[5]);
}

// The ATIS frequency as AIRPORT INFO shows it: two decimals stand for the 25-kHz channel (118.72
// is 118.725, 118.10 is 118.100); none shows "- N/A"; any other text (118.725, as the database
// may hold it) as it stands.
FixedText<16> atis_text(const char* atis) {
    FixedText<16> t;
    if (atis[0] == '\0' || std::strncmp(atis, "000.00", 6) == 0) {
        format_bounded(t.text, sizeof t.text, "- N/A");
    } else if (two_decimal_mhz(atis)) {
        format_bounded(t.text, sizeof t.text, "%s%c", atis, atis[5] == '2' || atis[5] == '7' ? '5' : '0');
    } else {
        format_bounded(t.text, sizeof t.text, "%s", atis);
    }
    return t;
}

// ---- actions ------------------------------------------------------------------------------------
void toggle_names(int32_t) { toggle_stored(out::navaid_names_on, "NavaidNames"); }
void toggle_frequencies(int32_t) { toggle_stored(out::navaid_freqs_on, "NavaidFreqs"); }
void toggle_auto_tune(int32_t) { toggle_stored(out::auto_tune, "AutoTune"); }

void select_runway(int32_t key) { out::mcdu_selection = key; }

void all_keys_inop(Page page) {
    for (int k = 0; k < kKeys; ++k) set_action(page, k, show_inop);
}

void switch_line(Page page, int line, bool on, const char* text) {
    set_data(page, line, "%s%s", text, on ? "*" : "");
    set_colour(page, line, on ? kBlue : kGreen);
}

void search_airport() {
    const int32_t count = navdata::search_airport(flight_plan_ident(state::mcdu_info_waypoint).text);
    g_last_runway_sub_page = (count - 1) / kRunwayRows;  // 0 for none
}

// One runway end on row r (1..4): its line and the heading line under it.
void runway_row(int32_t r, int32_t e, bool highlighted, const McduSim& s) {
    const RunwayEndRecord& end = state::airport_runways[e];
    const int32_t i = end.ils_index >= 0 && end.ils_index < clamp_int(state::airport_ils_count, 0, kAirportRecordCapacity)
                          ? end.ils_index
                          : -1;
    const NavaidRecord* ils = i >= 0 ? &state::airport_ils[i] : nullptr;
    // The database pads its fields with blanks.
    char frequency[sizeof ils->frequency] = {};
    if (ils != nullptr) copy_bounded(frequency, sizeof frequency, ils->frequency, sizeof ils->frequency);
    trim_trailing_spaces(frequency);
    if (highlighted) {
        g_runway_row = e;
        copy_bounded(g_autotune_frequency, sizeof g_autotune_frequency, frequency, sizeof frequency);
        g_autotune_course = ils != nullptr ? degrees_0_359(trunc_sat(ils->course_deg - shown(s.magnetic_variation))) : 0;
    }
    char runway[14];
    format_bounded(runway, sizeof runway, "< RWY %s%c               ", end.runway_ident, highlighted ? '*' : ' ');
    set_data(kAirportInfo, r + 1, "%s %s", runway, ils != nullptr ? ils->ident : "");
    set_colour(kAirportInfo, r + 1, highlighted ? kBlue : kGreen);
    char heading[21];
    const int32_t magnetic = degrees_0_359(trunc_sat(end.heading_deg - shown(s.magnetic_variation)));
    format_bounded(heading, sizeof heading, " %03d\xB0(%03d\xB0)  %dFT               ", magnetic, end.heading_deg,
                  end.length_ft);
    set_label(kAirportInfo, r + 2, "%s  %s", heading, frequency);
    set_action(kAirportInfo, r, select_runway);
}

}  // namespace

void request_airport_search() { g_search_request = true; }

void forget_aids_pages() {
    g_search_request = false;
    g_last_runway_sub_page = 0;
    g_airport_previous_sub_page = 0;
    g_runway_row = -1;
    g_autotune_frequency[0] = '\0';
    g_autotune_course = 0;
}

// ---- the page table ----------------------------------------------------------------------------
void fill_aids_pages() {
    set_label(kMenu, 1, "     MCDU MENU");
    set_data(kMenu, 1, "< FMGC");
    set_data(kMenu, 2, "< AIDS");
    set_data(kMenu, 3, "< CONFIG");
    set_action(kMenu, 0, go_to_page<kInit>);
    set_action(kMenu, 1, go_to_page<kAids>);
    set_action(kMenu, 2, go_to_page<kNavaidDisplay>);

    set_label(kDataIndex, 1, "     DATA INDEX");
    set_data(kDataIndex, 1, "< AIRPORTS");
    set_data(kDataIndex, 2, "< VOR");
    set_data(kDataIndex, 3, "< NDB");

    set_label(kNavaidDisplay, 1, "  NAVAID DISPLAY");
    set_action(kNavaidDisplay, 0, toggle_names);
    set_action(kNavaidDisplay, 1, toggle_frequencies);

    set_label(kAids, 1, "  AIDS");
    set_action(kAids, 0, toggle_auto_tune);

    set_label(kNavaidInfo, 1, "  NAVAID INFO");
    set_label(kAirportInfo, 1, "  AIRPORT INFO");
}

// ---- builds ---------------------------------------------------------------------------------------
void build_navaid_display(const McduSim&) {
    switch_line(kNavaidDisplay, 1, state::navaid_names_on != 0, "< NAME");
    switch_line(kNavaidDisplay, 2, state::navaid_freqs_on != 0, "< FREQUENCY");
}

void build_aids(const McduSim&) { switch_line(kAids, 1, state::auto_tune != 0, "< AUTO TUNE"); }

void build_navaid_info(const McduSim&) {
    const Ident id = flight_plan_ident(state::mcdu_info_waypoint);
    set_data(kNavaidInfo, 1, id.text[0] != '\0' ? " %s" : "%s", id.text);
}

void build_airport_info(const McduSim& s) {
    if (g_search_request) {  // the search completes within this build
        all_keys_inop(kAirportInfo);
        set_data(kAirportInfo, 1, " SEARCHING");
        search_airport();
        g_search_request = false;
    }
    int32_t p = state::mcdu_list_page;
    if (p < 0) p = out::mcdu_list_page = 0;
    if (p > g_last_runway_sub_page) {
        out::mcdu_list_page = p - 1;
        return;
    }
    if (p != g_airport_previous_sub_page) out::mcdu_selection = -1;
    const int32_t count = clamp_int(state::airport_runway_count, 0, kAirportRecordCapacity);
    if (count == 0) {
        set_data(kAirportInfo, 2, "NOT FOUND");
    } else {
        const RunwayEndRecord& first = state::airport_runways[0];
        char name[25];
        format_bounded(name, sizeof name, "  %-22s", first.airport_name);
        set_label(kAirportInfo, 1, "%s %d/%d", name, p + 1, g_last_runway_sub_page + 1);
        set_data(kAirportInfo, 1, " %s", flight_plan_ident(state::mcdu_info_waypoint).text);
        set_label(kAirportInfo, 2, "  ATIS %s - ELEV %d FT", atis_text(first.atis_frequency).text, first.elevation_ft);
        // A row chosen with its key wins over the entry remembered from before.
        int32_t highlighted = g_runway_row;
        const int32_t chosen = state::mcdu_selection - 1 + kRunwayRows * p;
        if (state::mcdu_selection >= 1 && state::mcdu_selection <= kRunwayRows && chosen < count) highlighted = chosen;
        for (int32_t r = 1; r <= kRunwayRows; ++r) {
            const int32_t e = r - 1 + kRunwayRows * p;
            if (e < count) {
                runway_row(r, e, e == highlighted, s);
            } else {
                set_data(kAirportInfo, r + 1, "%s", "");
                set_label(kAirportInfo, r + 2, "%s", "");
                set_action(kAirportInfo, r, show_inop);
            }
        }
    }
    set_action(kAirportInfo, 5, show_inop);
    for (int k = 6; k < kKeys; ++k) set_action(kAirportInfo, k, show_inop);
    g_airport_previous_sub_page = p;
}

// ---- auto-tune ------------------------------------------------------------------------------------
void autotune_step(const McduSim& s, Actions& actions) {
    const int32_t n = flight_plan_entries();
    if (state::auto_tune == 0 || n < 1) return;
    const FlightPlanEntry& destination = state::flight_plan[n - 1];
    double d = 0.0;
    great_circle(s.latitude, s.longitude, destination.latitude, destination.longitude, &d, nullptr);
    if (!(d < kAutoTuneRangeNm) || !two_decimal_mhz(g_autotune_frequency)) return;
    const char* f = g_autotune_frequency;  // 1XY.ZW: the BCD digits X, Y, Z, W
    const uint32_t bcd = static_cast<uint32_t>((f[1] - '0') << 12 | (f[2] - '0') << 8 | (f[4] - '0') << 4 | (f[5] - '0'));
    if (bcd == s.nav1_frequency) return;
    actions.key(key::nav1_active_set, static_cast<int32_t>(bcd));
    actions.key(key::vor1_course_set, g_autotune_course);
}

}  // namespace orva::mcdu
