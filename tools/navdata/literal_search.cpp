#include "tools/navdata/literal_search.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

namespace orva::navdata {

std::vector<NavaidRecord> literal_search(navdb::Database& db, const navdb::SearchArea& area, int capacity) {
    const navdb::DoubleArithmetic exact;  // as the module's search
    std::vector<NavaidRecord> found;
    if (capacity <= 0 || db.index.handle == nullptr) return found;
    const navdb::LongitudeRanges ranges = navdb::longitude_ranges(area);
    if (ranges.count == 0) return found;
    const double east = ranges.east[ranges.count - 1];

    auto reader = std::make_unique<navdb::LineReader>();
    navdb::start_lines(*reader, db.index.handle, db.index.size, db.index.first_line);
    navdb::Line line;
    navdb::IndexLine item;
    std::unordered_set<std::string> airports;
    while (navdb::next_line(*reader, line)) {
        if (line.too_long || !navdb::parse_index_line(line.begin, line.end, item)) continue;
        if (item.longitude > east) break;
        if (!navdb::in_area(area, ranges, item.latitude, item.longitude)) continue;
        NavaidKind kind;
        int64_t record;
        if (!navdb::decode_code(item.code, kind, record)) break;
        NavaidRecord r{};
        navdb::read_record_uncached(db, kind, record, r);
        if (r.kind == NavaidKind::apt) {
            // The idents of the earlier airports, held in a set so that the figures measure the scan
            // and the reads, not a comparison with every earlier entry.
            char key[10];
            navdb::airport_key(r.ident, key);
            if (key[0] != '\0' && !airports.insert(key).second) continue;
        }
        r.latitude = item.latitude;
        r.longitude = item.longitude;
        found.push_back(r);
    }
    if (found.size() > static_cast<size_t>(capacity)) {
        // The nearest, of two as near the earlier; then back in index order.
        std::vector<size_t> order(found.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return navdb::distance_key(area, found[a].latitude, found[a].longitude) <
                   navdb::distance_key(area, found[b].latitude, found[b].longitude);
        });
        order.resize(static_cast<size_t>(capacity));
        std::sort(order.begin(), order.end());
        std::vector<NavaidRecord> nearest;
        for (size_t i : order) nearest.push_back(found[i]);
        found.swap(nearest);
    }
    return found;
}

}  // namespace orva::navdata
