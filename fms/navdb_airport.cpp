/*
 * Turns an airport ident into its runway ends and then pairs those ends with the ILS near them.
 * airport_runways scans the text lines of db.apt and hands the matching ones to parse_runway_line,
 * which cuts a line into fields and fills two records. ils_for_runways takes those records
 * afterwards, since it needs their position, heading and ident, and writes its result back into
 * their ils_index. The field helpers pass pointer and length views into the line, so nothing is
 * copied until copy_bounded. The line reader and the ILS working table are static and shared by
 * successive calls, so calls must not overlap.
 */
#include "fms/navdb_airport.h"

#include <charconv>
#include <cstring>

#include "fms/navdb_search.h"
#include "module/text_utils.h"
#include "module/numeric.h"

namespace orva::navdb {
namespace {

constexpr double kIlsReachNm = 4.0;
// One byte, as in Latin-1. memchr compares as unsigned char, so the sign of char does not matter.
constexpr char kDegreeSign = static_cast<char>(0xB0);

// Overwritten by each ILS search; matches are copied out before the next one.
NavaidRecord g_working[kIlsWorkingCapacity];

bool blank(char c) { return c == ' ' || c == '\t'; }

// The field without the blanks around it.
Field trimmed(Field f) {
    while (f.length > 0 && blank(f.text[0])) {
        ++f.text;
        --f.length;
    }
    while (f.length > 0 && blank(f.text[f.length - 1])) --f.length;
    return f;
}

// The first blank-separated word of a field.
Field first_word(Field f) {
    f = trimmed(f);
    size_t n = 0;
    while (n < f.length && !blank(f.text[n])) ++n;
    return {f.text, n};
}

// Leading digits only, so "12.7" gives 12. An empty, non-numeric or out-of-range field gives 0.
int32_t read_int(Field f) {
    f = trimmed(f);
    size_t skip = f.length > 0 && f.text[0] == '+' ? 1 : 0;
    int32_t v = 0;
    const std::from_chars_result r = std::from_chars(f.text + skip, f.text + f.length, v);
    if (r.ec == std::errc::result_out_of_range) return 0;
    return r.ptr == f.text + skip ? 0 : v;
}

// A number as "%lf" reads it from the start of [p, end); false when there is none.
bool read_number(const char* p, const char* end, double& out) {
    while (p < end && blank(*p)) ++p;
    // from_chars accepts a minus but not a plus, so the plus is stepped over.
    if (p < end && *p == '+') ++p;
    const std::from_chars_result r = std::from_chars(p, end, out);
    return r.ec == std::errc{} && r.ptr != p;
}

// The second modulo brings negatives into range: -10 gives 350. 360 becomes 0, so both spellings
// of north compare equal.
int32_t heading_0_359(int32_t h) { return ((h % 360) + 360) % 360; }

// The parts of "A/B" (either may be empty).
void halves(Field f, Field& a, Field& b) {
    const void* slash = std::memchr(f.text, '/', f.length);
    if (slash == nullptr) {
        a = f;
        b = {f.text + f.length, 0};
        return;
    }
    // For "16L/34R" the slash is at 3, leaving "16L" and the 3 characters after it.
    const size_t at = static_cast<size_t>(static_cast<const char*>(slash) - f.text);
    a = {f.text, at};
    b = {f.text + at + 1, f.length - at - 1};
}

}  // namespace

bool parse_position(const char* field, size_t length, char negative, double& out) {
    if (length < 3) return false;
    const char* end = field + length;
    // The search starts after the hemisphere letter at index 1; the length check above keeps
    // length - 2 positive.
    const char* degree = static_cast<const char*>(std::memchr(field + 2, kDegreeSign, length - 2));
    if (degree == nullptr) return false;
    const char* minute = static_cast<const char*>(std::memchr(degree + 1, '\'', static_cast<size_t>(end - degree - 1)));
    if (minute == nullptr) return false;
    const char* second = static_cast<const char*>(std::memchr(minute + 1, '\'', static_cast<size_t>(end - minute - 1)));
    if (second == nullptr) return false;
    double d = 0, m = 0, s = 0;
    if (!read_number(field + 2, degree, d) || !read_number(degree + 1, minute, m) || !read_number(minute + 1, second, s)) {
        return false;
    }
    out = d + m / 60.0 + s / 3600.0;
    // Negated after the sum, so minutes and seconds count in the same direction as the degrees: S
    // 47 30 0 gives -47.5.
    if (field[1] == negative) out = -out;
    return true;
}

bool parse_runway_line(const char* line, size_t length, RunwayEndRecord& a, RunwayEndRecord& b) {
    Field f[10];
    const int count = split_record(line, length, f, 10);
    if (count < 8) return false;
    double latitude = 0, longitude = 0;
    // Both positions are read before a or b is touched, so a rejected line leaves the records as
    // they were.
    if (!parse_position(f[4].text, f[4].length, 'S', latitude) || !parse_position(f[5].text, f[5].length, 'W', longitude)) {
        return false;
    }
    std::memset(&a, 0, sizeof a);
    const Field ident = trimmed(f[0]);
    copy_bounded(a.airport_ident, sizeof a.airport_ident, ident.text, ident.length);
    const Field name = first_word(f[1]);
    copy_bounded(a.airport_name, sizeof a.airport_name, name.text, name.length);
    a.latitude = latitude;
    a.longitude = longitude;
    a.elevation_ft = read_int(f[6]);
    a.length_ft = read_int(f[7]);
    a.ils_index = -1;
    if (count >= 10) {
        const Field atis = first_word(f[9]);
        copy_bounded(a.atis_frequency, sizeof a.atis_frequency, atis.text, atis.length);
    }
    // Copied once the shared values are in and before ident and heading, which differ between the
    // ends.
    b = a;
    Field ident_a, ident_b, heading_a, heading_b;
    halves(f[2], ident_a, ident_b);
    halves(f[3], heading_a, heading_b);
    ident_a = trimmed(ident_a);
    ident_b = trimmed(ident_b);
    copy_bounded(a.runway_ident, sizeof a.runway_ident, ident_a.text, ident_a.length);
    copy_bounded(b.runway_ident, sizeof b.runway_ident, ident_b.text, ident_b.length);
    a.heading_deg = heading_0_359(read_int(heading_a));
    b.heading_deg = heading_0_359(read_int(heading_b));
    return true;
}

int airport_runways(Database& db, const char* ident, RunwayEndRecord* out, int capacity) {
    if (db.apt.handle == nullptr || ident == nullptr || out == nullptr || capacity < 2) return 0;
    char wanted[10];
    airport_key(ident, wanted);
    const size_t wanted_length = std::strlen(wanted);
    if (wanted_length == 0) return 0;
    static LineReader lines;
    start_lines(lines, db.apt.handle, db.apt.size, db.apt.first_line);
    int count = 0;
    bool matched = false;
    Line line;
    // Lines fill two slots at a time, so a capacity of 5 yields at most 4 ends.
    while (count + 2 <= capacity && next_line(lines, line)) {
        const size_t length = static_cast<size_t>(line.end - line.begin);
        const void* semicolon = std::memchr(line.begin, ';', length);
        Field first = trimmed({line.begin, semicolon != nullptr ? static_cast<size_t>(static_cast<const char*>(semicolon) - line.begin) : length});
        const bool match = first.length == wanted_length && std::memcmp(first.text, wanted, wanted_length) == 0;
        if (!match) {
            if (matched) break;
            continue;
        }
        // Set even if the line then fails to parse, so an unreadable line does not hide the
        // airport's later ones.
        matched = true;
        if (parse_runway_line(line.begin, length, out[count], out[count + 1])) count += 2;
    }
    return count;
}

int ils_for_runways(Database& db, RunwayEndRecord* runways, int runway_count, NavaidRecord* ils, int capacity) {
    if (runways == nullptr || ils == nullptr || runway_count <= 0 || capacity <= 0) return 0;
    // One search around the first end serves all of them.
    const SearchArea area = area_around(runways[0].latitude, runways[0].longitude, kIlsReachNm);
    const int found = nearby_search(db, area, g_working, kIlsWorkingCapacity);
    int count = 0;
    for (int r = 0; r < runway_count; ++r) {
        RunwayEndRecord& end = runways[r];
        if (end.runway_ident[0] == '\0') continue;  // an empty pattern is in every name
        for (int i = 0; i < found && count < capacity; ++i) {
            const NavaidRecord& e = g_working[i];
            if (e.kind != NavaidKind::ils || heading_0_359(e.course_deg) != heading_0_359(end.heading_deg)) continue;
            if (contains_text(e.name, end.runway_ident) == 0) continue;
            NavaidRecord& rec = ils[count];
            rec = e;
            // The word points into the working entry, not into rec, so the copy's source and
            // destination do not overlap.
            const Field word = first_word({e.ident, std::strlen(e.ident)});
            copy_bounded(rec.ident, sizeof rec.ident, word.text, word.length);
            // With several matches for one end, all are appended and the index of the last one
            // stays.
            end.ils_index = count++;
        }
    }
    return count;
}

}  // namespace orva::navdb
