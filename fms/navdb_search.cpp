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

// The items of the box met so far, in index order. When the buffer fills, only the `capacity`
// nearest stay (of two as near, the earlier in index order), and from then on an item is taken
// only when it is nearer than the farthest of those: the nearest are chosen in linear time, and
// the result is already in index order.
struct Candidate {
    double key;  // distance_key
    double latitude;
    double longitude;
    int32_t record;  // numbers beyond any file kept beyond it
    NavaidKind kind;
};
constexpr int kCandidateCapacity = 2 * kNearbyNavaidCapacity;
Candidate g_candidates[kCandidateCapacity];
double g_keys[kCandidateCapacity];

class NearestItems {
  public:
    explicit NearestItems(int capacity) : capacity_(capacity) {}
    void add(const Candidate& c) {
        if (limited_ && !(c.key < farthest_key_)) return;  // a later item as far is never kept
        if (count_ == kCandidateCapacity) keep_nearest();
        g_keys[count_] = c.key;
        g_candidates[count_++] = c;
    }
    // The kept items, in index order.
    int finish() {
        if (count_ > capacity_) keep_nearest();
        return count_;
    }

  private:
    // The capacity nearest: those nearer than the capacity-th distance, then as many as that far as
    // there is room for, in index order.
    void keep_nearest() {
        std::nth_element(g_keys, g_keys + capacity_ - 1, g_keys + count_);
        const double limit = g_keys[capacity_ - 1];
        // Those as far as the limit beyond the room left for them are the last ones of that distance.
        int room_at_limit = capacity_;
        for (int i = 0; i < capacity_; ++i) room_at_limit -= g_keys[i] < limit;
        int kept = 0;
        for (int i = 0; i < count_; ++i) {  // without branches: they would go either way
            const Candidate c = g_candidates[i];
            const int at_limit = (c.key == limit) & (room_at_limit > 0);
            room_at_limit -= at_limit;
            g_candidates[kept] = c;
            g_keys[kept] = c.key;
            kept += (c.key < limit) | at_limit;
        }
        farthest_key_ = limit;
        limited_ = true;
        count_ = kept;
    }

    int capacity_;
    int count_ = 0;
    bool limited_ = false;
    double farthest_key_ = 0;
};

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

// True when the airport key (zero-padded, as read_airport_key leaves it) is new, or empty, which
// is never a duplicate.
bool first_time(const char (&key)[10]) {
    if (key[0] == '\0') return true;
    uint64_t head;
    uint16_t tail;
    std::memcpy(&head, key, 8);
    std::memcpy(&tail, key + 8, 2);
    const uint32_t h = static_cast<uint32_t>(((head ^ tail) * 0x9E3779B97F4A7C15ULL) >> 40);
    for (uint32_t probe = 0; probe < kSeenSlots; ++probe) {
        const uint32_t slot = (h + probe) & (kSeenSlots - 1);
        if (g_seen_stamp[slot] != g_stamp) {
            if (g_seen_count + 1 >= kSeenSlots) return true;
            g_seen_stamp[slot] = g_stamp;
            std::memcpy(g_seen[slot], key, sizeof key);
            ++g_seen_count;
            return true;
        }
        if (std::memcmp(g_seen[slot], key, sizeof key) == 0) return false;
    }
    return true;
}

LineReader g_lines;

// An index line that may lie between `south` and `north`, read as parse_index_line reads it (the
// common form in one pass); false when it cannot be read or lies outside.
bool read_index_line(const Line& line, double south, double north, IndexItem& item) {
    if (line.too_long) return false;
    switch (plain_index_line(line.begin, line.end, south, north, item)) {
        case PlainLine::read:
            return true;
        case PlainLine::outside:
            return false;
        case PlainLine::other:
            break;
    }
    IndexLine full;
    if (!parse_index_line(line.begin, line.end, full)) return false;
    index_item(full, item);
    return true;
}

// The latitude bands a box may touch.
uint64_t bands_between(double south, double north) {
    const int first = latitude_band(south);
    const int last = latitude_band(north);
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
    const DoubleArithmetic exact;  // the entries do not depend on the caller's x87 precision
    if (out == nullptr || capacity <= 0 || db.index.handle == nullptr) return 0;
    if (capacity > kNearbyNavaidCapacity) capacity = kNearbyNavaidCapacity;
    const LongitudeRanges ranges = longitude_ranges(area);
    if (ranges.count == 0) return 0;
    drop_caches(db);
    forget_idents();

    NearestItems nearest(capacity);
    bool ended = false;
    // One index line inside the box; false when its code ends the search.
    auto take = [&](const IndexItem& item) {
        if (!item.known_kind) return false;
        if (item.kind == NavaidKind::apt) {
            char key[10];
            read_airport_key(db, item.record, key);
            if (!first_time(key)) return true;
        }
        const int32_t record = item.record > INT32_MAX ? INT32_MAX : static_cast<int32_t>(item.record);
        nearest.add({distance_key(area, item.latitude, item.longitude), item.latitude, item.longitude, record, item.kind});
        return true;
    };

    const IndexFile& idx = db.index;
    const uint64_t bands = bands_between(area.south, area.north);
    Line line;
    IndexItem item;
    if (idx.sorted) {
        // Each range from the first line of its tenth of a degree to the first line east of it,
        // leaving out the tenths that hold nothing at the box's latitudes.
        for (int r = 0; r < ranges.count && !ended; ++r) {
            const double west = ranges.west[r];
            const double east = ranges.east[r];
            int cell = static_cast<int>(std::floor((west + 180.0) * 10.0));
            cell = cell < 0 ? 0 : (cell >= kLongitudeCells ? kLongitudeCells - 1 : cell);
            while (cell > 0 && cell_west(cell) > west) --cell;
            // The range's lines end with its last tenth's: no read goes further.
            int last = static_cast<int>(std::floor((east + 180.0) * 10.0));
            last = last < cell ? cell : (last >= kLongitudeCells ? kLongitudeCells - 1 : last);
            while (last + 1 < kLongitudeCells && cell_west(last + 1) <= east) ++last;
            while (last > cell && cell_west(last) > east) --last;
            const int64_t range_end = idx.cell_start[last + 1];
            start_lines(g_lines, idx.handle, idx.size, idx.cell_start[cell]);
            const FixedBox box = idx.layout.fixed ? fixed_box(idx.layout, area.south, area.north, west, east) : FixedBox{};
            bool east_of_range = false;
            for (const int first = cell; cell < kLongitudeCells && !east_of_range && !ended; ++cell) {
                if (cell > first && cell_west(cell) > east) break;  // every line of it lies further east
                if ((idx.cell_bands[cell] & bands) == 0) continue;
                const int64_t cell_end = idx.cell_start[cell + 1];
                if (idx.layout.fixed) {
                    // Lines of one length: read by column, a buffer of them at a time.
                    const int64_t length = idx.layout.line_length;
                    for (int64_t at = idx.cell_start[cell]; at < cell_end && !east_of_range && !ended;) {
                        int64_t got = 0;
                        const char* bytes = bytes_at(g_lines, at, cell_end - at, range_end - at, got);
                        if (got < length) break;  // the file is shorter than measured
                        const char* const stop = bytes + got / length * length;
                        for (const char* l = bytes; l < stop; l += length) {
                            switch (fixed_index_line(idx.layout, l, box, item)) {
                                case FixedLine::outside:
                                    continue;
                                case FixedLine::east:
                                    east_of_range = true;
                                    break;
                                case FixedLine::inside:
                                    break;
                                case FixedLine::other: {
                                    IndexLine full;
                                    if (!parse_index_line(l, l + length, full)) continue;
                                    index_item(full, item);
                                    if (item.longitude > east) east_of_range = true;
                                    if (item.longitude < west || !(area.south <= item.latitude && item.latitude <= area.north)) {
                                        continue;
                                    }
                                    break;
                                }
                            }
                            if (east_of_range) break;
                            if (!take(item)) {
                                ended = true;
                                break;
                            }
                        }
                        at += stop - bytes;
                    }
                    continue;
                }
                seek_lines(g_lines, idx.cell_start[cell]);
                while (next_line(g_lines, line) && line.offset < cell_end) {
                    if (!read_index_line(line, area.south, area.north, item)) continue;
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
            // Every readable line is read in full: the first east of the box ends the scan whatever
            // its latitude.
            if (!read_index_line(line, -INFINITY, INFINITY, item)) continue;
            if (item.longitude > east) break;
            if (!in_area(area, ranges, item.latitude, item.longitude)) continue;
            if (!take(item)) break;
        }
    }

    // The data lines of the kept items.
    const int kept = nearest.finish();
    for (int i = 0; i < kept; ++i) {
        const Candidate& c = g_candidates[i];
        read_record(db, c.kind, c.record, out[i]);
        out[i].latitude = c.latitude;
        out[i].longitude = c.longitude;
    }
    return kept;
}

}  // namespace orva::navdb
