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

// The kept items: a heap of keys whose top is the one to give up first (the farthest, and of two
// as far the later in index order), each naming the slot of its item.
struct Kept {
    double key;
    uint32_t seq;  // index order
    uint32_t slot;
};
struct Item {
    double latitude;
    double longitude;
    int64_t record;
    NavaidKind kind;
};

bool nearer(const Kept& a, const Kept& b) { return a.key < b.key || (a.key == b.key && a.seq < b.seq); }

Kept g_kept[kNearbyNavaidCapacity];
Item g_items[kNearbyNavaidCapacity];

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

// True when the airport key is new (or empty, which is never a duplicate).
bool first_time(const char (&key)[10]) {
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

// Approximate positions are within this of the exact ones, whatever the floating-point precision.
constexpr double kMargin = 1e-3;

enum class Look { outside, read };

// An index line met in a range: left out when clearly outside it (by more than the margin), else
// read exactly into `item` (false when it cannot be read).
Look look_at(const Line& line, double west, double east, double south, double north, IndexLine& item, bool& readable) {
    QuickLine q;
    if (!line.too_long && quick_index_line(line.begin, line.end, q)) {
        if (q.longitude < west - kMargin) return Look::outside;
        // A line east of the range may end it: it is read exactly.
        if (q.longitude <= east + kMargin && (q.latitude < south - kMargin || q.latitude > north + kMargin)) {
            return Look::outside;
        }
        if (q.exact) {
            readable = finish_quick_line(q, line.end, item);
            return Look::read;
        }
    }
    readable = !line.too_long && parse_index_line(line.begin, line.end, item);
    return Look::read;
}

// The latitude bands a box may touch.
uint64_t bands_between(double south, double north) {
    const int first = latitude_band(south - kMargin);
    const int last = latitude_band(north + kMargin);
    uint64_t mask = 0;
    for (int b = first; b <= last; ++b) mask |= uint64_t{1} << b;
    return mask;
}

}  // namespace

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
            char key[10];
            read_airport_key(db, record, key);
            if (!first_time(key)) return true;
        }
        const Kept k{distance_key(area, item.latitude, item.longitude), seq++, 0};
        if (kept < capacity) {
            g_kept[kept] = k;
            g_kept[kept].slot = static_cast<uint32_t>(kept);
            g_items[kept] = {item.latitude, item.longitude, record, kind};
            ++kept;
            std::push_heap(g_kept, g_kept + kept, nearer);
        } else if (nearer(k, g_kept[0])) {
            std::pop_heap(g_kept, g_kept + kept, nearer);
            const uint32_t slot = g_kept[kept - 1].slot;
            g_kept[kept - 1] = k;
            g_kept[kept - 1].slot = slot;
            g_items[slot] = {item.latitude, item.longitude, record, kind};
            std::push_heap(g_kept, g_kept + kept, nearer);
        }
        return true;
    };

    const IndexFile& idx = db.index;
    const uint64_t bands = bands_between(area.south, area.north);
    Line line;
    IndexLine item;
    if (idx.sorted) {
        // Each range from the first line of its tenth of a degree to the first line east of it,
        // leaving out the tenths that hold nothing at the box's latitudes.
        for (int r = 0; r < ranges.count && !ended; ++r) {
            const double west = ranges.west[r];
            const double east = ranges.east[r];
            int cell = static_cast<int>(std::floor((west + 180.0) * 10.0));
            cell = cell < 0 ? 0 : (cell >= kLongitudeCells ? kLongitudeCells - 1 : cell);
            while (cell > 0 && cell_west(cell) > west) --cell;
            start_lines(g_lines, idx.handle, idx.size, idx.cell_start[cell]);
            bool east_of_range = false;
            for (const int first = cell; cell < kLongitudeCells && !east_of_range && !ended; ++cell) {
                if (cell > first && cell_west(cell) > east) break;  // every line of it lies further east
                if ((idx.cell_bands[cell] & bands) == 0) continue;
                seek_lines(g_lines, idx.cell_start[cell]);
                const int64_t cell_end = idx.cell_start[cell + 1];
                while (next_line(g_lines, line) && line.offset < cell_end) {
                    bool readable = false;
                    if (look_at(line, west, east, area.south, area.north, item, readable) == Look::outside || !readable) {
                        continue;
                    }
                    if (item.longitude > east) {
                        east_of_range = true;
                        break;
                    }
                    if (item.longitude < west || !(area.south <= item.latitude && item.latitude <= area.north)) continue;
                    if (!take(item)) {
                        ended = true;
                        break;
                    }
                }
            }
        }
    } else {
        // Out of order: the whole index from its first line, up to a line east of the box.
        const double east = ranges.east[ranges.count - 1];
        start_lines(g_lines, idx.handle, idx.size, idx.first_line);
        while (next_line(g_lines, line)) {
            bool readable = false;
            if (look_at(line, -INFINITY, INFINITY, area.south, area.north, item, readable) == Look::outside || !readable) {
                continue;
            }
            if (item.longitude > east) break;
            if (!in_area(area, ranges, item.latitude, item.longitude)) continue;
            if (!take(item)) break;
        }
    }

    // Back into index order, then the data lines of the kept items.
    std::sort(g_kept, g_kept + kept, [](const Kept& a, const Kept& b) { return a.seq < b.seq; });
    for (int i = 0; i < kept; ++i) {
        const Item& it = g_items[g_kept[i].slot];
        read_record(db, it.kind, it.record, out[i]);
        out[i].latitude = it.latitude;
        out[i].longitude = it.longitude;
    }
    return kept;
}

}  // namespace orva::navdb
