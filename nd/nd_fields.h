// The ND's data fields as values in, texts out: ground speed, airspeed and wind, the GPS
// waypoint with its ETA, the VOR and ILS blocks, the chronometer and the bearing-pointer corners.
// Every text fits its field: a value too wide for it is shown as the widest it can be.
#pragma once

#include <cstddef>
#include <cstdint>

#include "module/numeric.h"

namespace orva::nd {

using FieldText = FixedText<16>;

// "1XY.ZW" of four BCD digits (0x1130 is 111.30).
void bcd_frequency_text(uint32_t bcd, char* out, size_t capacity);
FieldText nav_frequency_text(uint32_t bcd);
// "TUHT.t" of the ADF's BCD words: thousands in the third group of `ext`, tenths in its lowest.
FieldText adf_frequency_text(uint32_t adf, uint32_t ext);
// A database frequency text against a tuned one, both without their padding blanks.
bool same_frequency_text(const char* record, size_t record_max, const char* tuned);

// ---- top left: always shown ----
FieldText ground_speed_text(double ground_velocity_fps);
// Ground speed plus the wind along the heading; never below 0.
double true_airspeed_kt(double ground_velocity_fps, double wind_speed_kt, double wind_direction_deg,
                        double heading_deg);
FieldText three_digits_text(double value);  // "%03d", truncated
// Where the wind blows, relative to the heading, clockwise.
double wind_arrow_angle(double wind_direction_deg, double heading_deg);

// ---- top right, ROSE NAV and ARC: the GPS waypoint ----
FieldText waypoint_ident_text(const char* ident);    // trailing blanks off, right-aligned in 5
FieldText waypoint_bearing_text(double track_rad);   // "%03d" and the degree sign
FieldText waypoint_distance_text(double distance_m);  // "%03dNM"; from 1000 NM the number alone
struct WaypointTimes {
    int32_t time_of_day_minutes;
    int32_t eta_minutes;  // minutes of the day, may pass 1439
};
WaypointTimes waypoint_times(double clock_hour, double clock_minute, double distance_m, double ground_velocity_fps);
FieldText clock_minutes_text(int32_t minutes);  // "HH:MM" of minutes of the day, past midnight wrapped

// ---- top right, ROSE VOR: the station whose DME is nearer (2 on a tie) ----
int32_t nearer_station(double nav1_dme_nm, double nav2_dme_nm);
FieldText course_text(double degrees);        // "CRS %03d"
FieldText trimmed_ident_text(const char* ident, int32_t width);  // blanks off, right-aligned

// ---- top right, ROSE LS ----
FieldText ils_ident_text(const char* ident);  // "ILS %3s"; a longer ident is kept whole

// ---- chronometer ----
// Elapsed whole seconds by mode: 0 reset, 1 running, 2 stopped (kept, or taken once while 0).
int32_t chrono_elapsed(int32_t mode, double now, double start, int32_t kept);
FieldText chrono_text(int32_t elapsed_s);  // MM'SS below an hour, then HHhMM up to 99H59

// ---- bottom corners: left NAV1 side, right NAV2 side; selector 0 off, 1 ADF, 2 VOR ----
struct CornerInput {
    int32_t selector;
    bool right;
    const char* adf_ident;
    const char* vor_ident;
    uint32_t adf_bcd;
    uint32_t adf_ext_bcd;
    uint32_t nav_bcd;
    double dme_nm;
    // The texts to make: each field of a corner has its own callback and asks for its own.
    bool station = true;
    bool distance = true;
};
struct CornerTexts {
    int32_t symbol;  // picture of the source symbol, -1 hidden
    FieldText source;
    FieldText station;
    FieldText distance;
};
CornerTexts corner_texts(const CornerInput& in);
FieldText dme_text(double nm);  // "%04.1fNM", from 100 NM whole miles

}  // namespace orva::nd
