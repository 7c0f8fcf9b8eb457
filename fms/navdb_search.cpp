#include "fms/navdb_search.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "module/numeric.h"

namespace orva::navdb {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEarthRadiusM = 6367311.808;
constexpr double kMetresPerNm = 1852.0;

struct Candidate {
    double key;
    double latitude;
    double longitude;
    int64_t record;
    uint32_t seq;  // index order
    NavaidKind kind;
};

// The heap's top is the candidate to give up first: the farthest, and of two as far the later.
bool nearer(const Candidate& a, const Candidate& b) { return a.key < b.key || (a.key == b.key && a.seq < b.seq); }

Candidate g_kept[kNearbyNavaidCapacity];

// Airport idents met in this search. Far more than any box holds; when full, later idents are
// no longer remembered.
constexpr uint32_t kSeenSlots = 16384;
char g_seen[kSeenSlots][10];
uint32_t g_seen_stamp[kSeenSlots];
uint32_t g_stamp = 0;
uint32_t g_seen_count = 0;

void forget_idents() {
    if (++g_stamp == 0) {  // wrapped: old stamps would look current
        std::memset(g_seen_stamp, 0, sizeof g_seen_stamp);
        g_stamp = 1;
    }
    g_seen_count = 0;
}

// True when the ident is new (or empty, which is never a duplicate).
bool first_time(const char* ident) {
    char key[10];
    airport_key(ident, key);
    if (key[0] == '\0') return true;
    uint32_t h = 2166136261u;
    for (const char* p = key; *p != '\0'; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    for (uint32_t probe = 0; probe < kSeenSlots; ++probe) {
        const uint32_t slot = (h + probe) & (kSeenSlots - 1);
        if (g_seen_stamp[slot] != g_stamp) {
            if (g_seen_count + 1 >= kSeenSlots) return true;
            g_seen_stamp[slot] = g_stamp;
            std::memcpy(g_seen[slot], key, sizeof key);
            ++g_seen_count;
            return true;
        }
        if (std::strcmp(g_seen[slot], key) == 0) return false;
    }
    return true;
}

LineReader g_lines;

}  // namespace

void airport_key(const char* ident, char (&key)[10]) {
    const char* p = ident;
    while (*p == ' ' || *p == '\t') ++p;
    size_t n = std::strlen(p);
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
    copy_bounded(key, sizeof key, p, n);
}

SearchArea area_of_box(double south, double north, double west, double east, double centre_latitude,
                       double centre_longitude) {
    SearchArea a{};
    a.south = south;
    a.north = north;
    a.west = west;
    a.east = east;
    a.centre_latitude = centre_latitude;
    a.centre_longitude = centre_longitude;
    a.centre_cos = std::cos(centre_latitude * kPi / 180.0);
    a.empty = !(south <= north) || !(west <= east) || !std::isfinite(centre_latitude) ||
              !std::isfinite(centre_longitude) || std::isnan(south) || std::isnan(west);
    return a;
}

SearchArea area_around(double latitude, double longitude, double range_nm) {
    const double reach = range_nm * kMetresPerNm;
    const double half_height = reach / kEarthRadiusM * 180.0 / kPi;
    const double half_width = reach / (std::cos(latitude * kPi / 180.0) * kEarthRadiusM) * 180.0 / kPi;
    double south = std::min(latitude - half_height, latitude + half_height);
    double north = std::max(latitude - half_height, latitude + half_height);
    double west = std::min(longitude - half_width, longitude + half_width);
    double east = std::max(longitude - half_width, longitude + half_width);
    if (south < -90.0) south = -90.0;
    if (north > 90.0) north = 90.0;
    // Within reach of a pole every longitude is near; so it is where the width passes a half turn.
    if (north >= 90.0 || south <= -90.0 || !(std::fabs(half_width) < 180.0)) {
        west = -180.0;
        east = 180.0;
    }
    if (!std::isfinite(range_nm)) return area_of_box(NAN, NAN, NAN, NAN, latitude, longitude);
    return area_of_box(south, north, west, east, latitude, longitude);
}

LongitudeRanges longitude_ranges(const SearchArea& a) {
    LongitudeRanges r{};
    if (a.empty || !std::isfinite(a.west) || !std::isfinite(a.east)) return r;
    if (a.east - a.west >= 360.0) {
        r.count = 1;
        r.west[0] = -180.0;
        r.east[0] = 180.0;
        return r;
    }
    const double shift = 360.0 * std::floor((a.west + 180.0) / 360.0);
    const double west = a.west - shift;  // in [-180, 180)
    const double east = a.east - shift;
    if (east <= 180.0) {
        r.count = 1;
        r.west[0] = west;
        r.east[0] = east;
    } else {
        r.count = 2;
        r.west[0] = -180.0;
        r.east[0] = east - 360.0;
        r.west[1] = west;
        r.east[1] = 180.0;
    }
    return r;
}

bool in_area(const SearchArea& a, const LongitudeRanges& r, double latitude, double longitude) {
    if (!(a.south <= latitude && latitude <= a.north)) return false;
    for (int i = 0; i < r.count; ++i) {
        if (r.west[i] <= longitude && longitude <= r.east[i]) return true;
    }
    return false;
}

double distance_key(const SearchArea& a, double latitude, double longitude) {
    double east = longitude - a.centre_longitude;
    if (east > 180.0) east -= 360.0;
    if (east < -180.0) east += 360.0;
    const double north = latitude - a.centre_latitude;
    const double x = east * a.centre_cos;
    return north * north + x * x;
}

int nearby_search(Database& db, const SearchArea& area, NavaidRecord* out, int capacity) {
    if (out == nullptr || capacity <= 0 || db.index.handle == nullptr) return 0;
    if (capacity > kNearbyNavaidCapacity) capacity = kNearbyNavaidCapacity;
    const LongitudeRanges ranges = longitude_ranges(area);
    if (ranges.count == 0) return 0;
    drop_caches(db);
    forget_idents();

    int kept = 0;
    uint32_t seq = 0;
    bool ended = false;
    // One index line inside the box; false when its code ends the search.
    auto take = [&](const IndexLine& item) {
        NavaidKind kind;
        int64_t record;
        if (!decode_code(item.code, kind, record)) return false;
        if (kind == NavaidKind::apt) {
            NavaidRecord airport;
            read_record(db, kind, record, airport);
            if (!first_time(airport.ident)) return true;
        }
        const Candidate c{distance_key(area, item.latitude, item.longitude), item.latitude, item.longitude, record,
                          seq++, kind};
        if (kept < capacity) {
            g_kept[kept++] = c;
            std::push_heap(g_kept, g_kept + kept, nearer);
        } else if (nearer(c, g_kept[0])) {
            std::pop_heap(g_kept, g_kept + kept, nearer);
            g_kept[kept - 1] = c;
            std::push_heap(g_kept, g_kept + kept, nearer);
        }
        return true;
    };

    const IndexFile& idx = db.index;
    Line line;
    IndexLine item;
    if (idx.sorted) {
        // Each range from the first line of its tenth of a degree to the first line east of it.
        for (int r = 0; r < ranges.count && !ended; ++r) {
            const double west = ranges.west[r];
            const double east = ranges.east[r];
            int cell = static_cast<int>(std::floor((west + 180.0) * 10.0));
            cell = cell < 0 ? 0 : (cell > kLongitudeCells ? kLongitudeCells : cell);
            while (cell > 0 && (cell - 1800) / 10.0 > west) --cell;
            start_lines(g_lines, idx.handle, idx.size, idx.cell_start[cell]);
            while (next_line(g_lines, line)) {
                if (line.too_long || !parse_index_line(line.begin, line.end, item)) continue;
                if (item.longitude > east) break;
                if (item.longitude < west || !(area.south <= item.latitude && item.latitude <= area.north)) continue;
                if (!take(item)) {
                    ended = true;
                    break;
                }
            }
        }
    } else {
        // Out of order: the whole index from its first line, up to a line east of the box.
        const double east = ranges.east[ranges.count - 1];
        start_lines(g_lines, idx.handle, idx.size, idx.first_line);
        while (next_line(g_lines, line)) {
            if (line.too_long || !parse_index_line(line.begin, line.end, item)) continue;
            if (item.longitude > east) break;
            if (!in_area(area, ranges, item.latitude, item.longitude)) continue;
            if (!take(item)) break;
        }
    }

    // Back into index order, then the data lines of the kept items.
    std::sort(g_kept, g_kept + kept, [](const Candidate& a, const Candidate& b) { return a.seq < b.seq; });
    for (int i = 0; i < kept; ++i) {
        read_record(db, g_kept[i].kind, g_kept[i].record, out[i]);
        out[i].latitude = g_kept[i].latitude;
        out[i].longitude = g_kept[i].longitude;
    }
    return kept;
}

}  // namespace orva::navdb
