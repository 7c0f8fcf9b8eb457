/*
 * Turns raw simulator values into the short texts and numbers of the display's data fields. The
 * functions keep no state: what must last between draws, such as a stopped chronometer's time,
 * comes in as an argument and goes back as the result. Numbers pass through saturating truncation
 * and a clamp before they are formatted, so that the text keeps its width. corner_texts puts a
 * whole corner together from the frequency, station and distance helpers.
 */
#include "nd/nd_fields.h"

#include <cmath>
#include <cstring>

#include "module/text_utils.h"

namespace orva::nd {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kKnotsPerFootPerSecond = 0.5926355;

// A number for a field of three digits (or two and a sign).
int32_t field_number(double v) { return clamp_int(trunc_sat(v), -99, 999); }

// The nibble is not checked against 9, so callers must pass real BCD.
int32_t digit(uint32_t bcd, int shift) { return static_cast<int32_t>((bcd >> shift) & 0xFu); }

// A host text, bounded, without its trailing blanks.
FieldText trimmed(const char* text) {
    FieldText t;
    copy_bounded(t.text, sizeof t.text, text, sizeof t.text);
    trim_trailing_spaces(t.text);
    return t;
}

// C++ division leaves a negative remainder for a negative value; this brings it back into 0 to m -
// 1, so -1 with m = 60 gives 59.
int32_t floor_mod(int32_t v, int32_t m) {
    const int32_t r = v % m;
    return r < 0 ? r + m : r;
}

}  // namespace

// The leading 1 is a literal, as the BCD word has room only for the four digits after it. The ILS
// search of the map compares this exact form.
void bcd_frequency_text(uint32_t bcd, char* out, size_t capacity) {
    format_bounded(out, capacity, "1%d%d.%d%d", digit(bcd, 12), digit(bcd, 8), digit(bcd, 4), digit(bcd, 0));
}

FieldText nav_frequency_text(uint32_t bcd) {
    FieldText t;
    bcd_frequency_text(bcd, t.text, sizeof t.text);
    return t;
}

// For example adf 0x0350 with ext 0x0105 gives "1350.5". The top digit of adf is not read.
FieldText adf_frequency_text(uint32_t adf, uint32_t ext) {
    FieldText t;
    format_bounded(t.text, sizeof t.text, "%d%d%d%d.%d", digit(ext, 8), digit(adf, 8), digit(adf, 4), digit(adf, 0),
                   digit(ext, 0));
    return t;
}

// The record need not be terminated: the scan stops at record_max. Only the record is trimmed
// here, so tuned must come without blanks. The match is by character, so "110.3" does not equal
// "110.30".
bool same_frequency_text(const char* record, size_t record_max, const char* tuned) {
    if (record == nullptr || tuned == nullptr) return false;
    size_t begin = 0;
    size_t end = 0;
    while (end < record_max && record[end] != '\0') ++end;
    while (begin < end && record[begin] == ' ') ++begin;
    while (end > begin && record[end - 1] == ' ') --end;
    const size_t n = std::strlen(tuned);
    return n == end - begin && std::memcmp(record + begin, tuned, n) == 0;
}

FieldText ground_speed_text(double ground_velocity_fps) {
    return three_digits_text(ground_velocity_fps * kKnotsPerFootPerSecond);
}

double true_airspeed_kt(double ground_velocity_fps, double wind_speed_kt, double wind_direction_deg,
                        double heading_deg) {
    // The wind direction is where the wind comes from, so a headwind adds: 400 kt over the ground
    // on heading 90 with 50 kt from 90 gives 450, and from 270 gives 350.
    const double tas = ground_velocity_fps * kKnotsPerFootPerSecond +
                       wind_speed_kt * std::cos(wind_direction_deg * kPi / 180.0 - heading_deg * kPi / 180.0);
    return tas > 0.0 ? tas : 0.0;  // and 0 for a value that is not a number
}

// Cut off, not rounded, then limited: 7.9 gives "007", -5 gives "-05", 1200 gives "999".
FieldText three_digits_text(double value) {
    FieldText t;
    format_bounded(t.text, sizeof t.text, "%03d", field_number(value));
    return t;
}

// The angle is not brought into 0 to 360: wind 10 on heading 350 gives -160, the same turn as 200.
double wind_arrow_angle(double wind_direction_deg, double heading_deg) {
    return wind_direction_deg - heading_deg + 180.0;
}

FieldText waypoint_ident_text(const char* ident) {
    const FieldText id = trimmed(ident);
    FieldText t;
    format_bounded(t.text, sizeof t.text, "%5s", id.text);
    return t;
}

FieldText waypoint_bearing_text(double track_rad) {
    FieldText t;
    format_bounded(t.text, sizeof t.text, "%03d\xB0", field_number(track_rad * 180.0 / kPi));
    return t;
}

FieldText waypoint_distance_text(double distance_m) {
    // The factor lies just above 1/1852, so exactly one mile (1852 m) comes to 1.00008 and
    // truncates to 1 instead of 0.
    const int32_t nm = trunc_sat(distance_m * 0.00054);
    FieldText t;
    // Five characters: the unit gives way to the fourth digit.
    if (nm < 1000)
        format_bounded(t.text, sizeof t.text, "%03dNM", nm < -99 ? -99 : nm);
    else
        format_bounded(t.text, sizeof t.text, "%d", nm > 99999 ? 99999 : nm);
    return t;
}

WaypointTimes waypoint_times(double clock_hour, double clock_minute, double distance_m, double ground_velocity_fps) {
    const double v = ground_velocity_fps / 3.2808;  // metres per second
    // At 1 m/s or less no flying time is added and the ETA equals the time of day, which avoids
    // dividing by zero. At 328.08 ft/s (100 m/s), 63000 m take 630 s, so 23:55 (1435) gives an ETA
    // of 1445.
    const double t = v > 1.0 ? distance_m / v : 0.0;
    // Summed in 64 bits because each term may already be saturated at the 32-bit limit.
    const int64_t tod = int64_t{trunc_sat(clock_hour)} * 60 + trunc_sat(clock_minute);
    const int64_t eta = tod + trunc_sat(t / 60.0);
    auto clamp32 = [](int64_t x) { return static_cast<int32_t>(x < INT32_MIN ? INT32_MIN : (x > INT32_MAX ? INT32_MAX : x)); };
    return {clamp32(tod), clamp32(eta)};
}

FieldText clock_minutes_text(int32_t minutes) {
    FieldText t;
    // Rounding down keeps hours and minutes in step below zero: -1 gives hour -1 and minute 59,
    // shown as "23:59".
    const int32_t hours = minutes / 60 - (minutes % 60 < 0 ? 1 : 0);  // rounded down
    format_bounded(t.text, sizeof t.text, "%02d:%02d", floor_mod(hours, 24), floor_mod(minutes, 60));
    return t;
}

int32_t nearer_station(double nav1_dme_nm, double nav2_dme_nm) { return nav1_dme_nm >= nav2_dme_nm ? 2 : 1; }

FieldText course_text(double degrees) {
    FieldText t;
    format_bounded(t.text, sizeof t.text, "CRS %03d", field_number(degrees));
    return t;
}

FieldText trimmed_ident_text(const char* ident, int32_t width) {
    const FieldText id = trimmed(ident);
    FieldText t;
    format_bounded(t.text, sizeof t.text, "%*s", width, id.text);
    return t;
}

FieldText ils_ident_text(const char* ident) {
    const FieldText id = trimmed(ident);
    const size_t n = std::strlen(id.text);
    FieldText t;
    // Seven characters: a four-letter ident keeps every letter and loses the blank.
    if (n <= 3)
        format_bounded(t.text, sizeof t.text, "ILS %3s", id.text);
    else if (n == 4)
        format_bounded(t.text, sizeof t.text, "ILS%s", id.text);
    else
        format_bounded(t.text, sizeof t.text, "%.7s", id.text);
    return t;
}

// In mode 2 the caller has to store the result and pass it back as kept, otherwise the stopped
// time goes on running. With start 100, now 165.4 and kept 0 the result is 65; once 65 is passed
// back, now no longer matters.
int32_t chrono_elapsed(int32_t mode, double now, double start, int32_t kept) {
    // Time put back (a reloaded flight) gives no negative time; a time that is no number none at
    // all, so a stopped chronometer takes its time from the next one that is.
    const double since = now - start;
    const int32_t running = std::isfinite(since) && trunc_sat(since) > 0 ? trunc_sat(since) : 0;
    switch (mode) {
        case 0: return 0;
        case 1: return running;
        case 2: return kept != 0 ? kept : running;
        default: return kept;
    }
}

FieldText chrono_text(int32_t elapsed_s) {
    const int32_t e = elapsed_s > 0 ? elapsed_s : 0;
    const int32_t m = e / 60;
    FieldText t;
    // 3599 s still gives "59'59", 3600 s gives "01H00".
    if (m < 60)
        format_bounded(t.text, sizeof t.text, "%02d'%02d", m, e % 60);
    else if (e / 3600 <= 99)
        format_bounded(t.text, sizeof t.text, "%02dH%02d", e / 3600, m % 60);
    else
        format_bounded(t.text, sizeof t.text, "99H59");  // the field holds no third digit of hours
    return t;
}

FieldText dme_text(double nm) {
    FieldText t;
    // The returned length decides the form: 5.2 gives "05.2NM", six characters, and stays; 123.7
    // would need seven and becomes "123NM".
    if (format_bounded(t.text, sizeof t.text, "%04.1fNM", nm) > 6) {
        const int32_t whole = trunc_sat(nm);
        format_bounded(t.text, sizeof t.text, "%dNM", whole > 9999 ? 9999 : whole);
    }
    return t;
}

// The station of a corner: the ident (the right one trimmed and right-aligned in six), else the
// tuned frequency.
FieldText station_text(const char* ident, bool right, const FieldText& frequency) {
    // On the right an ident of blanks alone counts as missing. On the left only a null or empty
    // one does, and the text is copied with its blanks.
    if (right) return trimmed(ident).text[0] != '\0' ? trimmed_ident_text(ident, 6) : frequency;
    if (ident == nullptr || ident[0] == '\0') return frequency;
    FieldText t;
    copy_bounded(t.text, sizeof t.text, ident, sizeof t.text);
    return t;
}

CornerTexts corner_texts(const CornerInput& in) {
    // Cleared first, so a text that was not asked for, or that the selector does not have, stays
    // empty. Any selector but 1 and 2 keeps symbol -1 and the dashes.
    CornerTexts c{};
    c.symbol = -1;
    const char* source = "----";
    if (in.selector == 1) {
        c.symbol = 2;
        source = in.right ? " ADF" : "ADF ";
        if (in.station) c.station = station_text(in.adf_ident, in.right, adf_frequency_text(in.adf_bcd, in.adf_ext_bcd));
    } else if (in.selector == 2) {
        c.symbol = in.right ? 1 : 0;
        source = in.right ? "VOR2" : "VOR1";
        if (in.station) c.station = station_text(in.vor_ident, in.right, nav_frequency_text(in.nav_bcd));
        // A DME of 0 or less leaves the distance blank.
        if (in.distance && in.dme_nm > 0.0) c.distance = dme_text(in.dme_nm);
    }
    copy_bounded(c.source.text, sizeof c.source.text, source, sizeof c.source.text);
    return c;
}

}  // namespace orva::nd
