// Times the nearby search against the literal scan at the measured places, on a database folder:
// the same figures as the benchmark, for the Windows build run under wine (Google Benchmark has no
// Windows package here). Exits 1 when the two searches ever give different entries.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fms/navdb.h"
#include "fms/navdb_search.h"
#include "tools/navdata/literal_search.h"
#include "tools/navdata/search_places.h"

namespace {

using namespace orva;
using clock_type = std::chrono::steady_clock;

// Two results match only when they hold the same entries in the same order. The coordinates are
// compared exactly, without a tolerance, so both searches must hand back the stored values
// unchanged. The count test comes first because the loop indexes b up to n.
bool same(const NavaidRecord* a, int n, const std::vector<NavaidRecord>& b) {
    if (static_cast<size_t>(n) != b.size()) return false;
    for (int i = 0; i < n; ++i) {
        if (a[i].latitude != b[i].latitude || a[i].longitude != b[i].longitude || a[i].kind != b[i].kind ||
            a[i].course_deg != b[i].course_deg || std::strcmp(a[i].ident, b[i].ident) != 0 ||
            std::strcmp(a[i].name, b[i].name) != 0 || std::strcmp(a[i].frequency, b[i].frequency) != 0) {
            return false;
        }
    }
    return true;
}

// Takes the median so that a few slow runs, such as the first on a cold cache, do not shift the
// figure. runs must be at least 1, or the final index would read an empty vector.
template <typename F>
double median_ms(int runs, F&& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = clock_type::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    // For an even count this is the upper of the two middle values: 50 runs give t[25] of 0..49.
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: orva-navdata-timing NAVDATA_FOLDER [RUNS]\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, which the max raises to one run.
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 50;
    auto db = std::make_unique<navdb::Database>();
    if (!navdb::open_folder(*db, argv[1])) {
        std::fprintf(stderr, "orva-navdata-timing: no database in %s\n", argv[1]);
        return 1;
    }
    // One buffer serves all searches; after the timing it holds the last run's entries, which
    // same() then checks.
    auto out = std::make_unique<NavaidRecord[]>(kNearbyNavaidCapacity);
    std::printf("%-14s %6s %8s %12s %12s %8s\n", "place", "range", "entries", "fast ms", "literal ms", "speedup");
    bool all_same = true;
    double worst_fast = 0, worst_ratio = 1e300;
    for (const navdata::SearchPlace& p : navdata::kSearchPlaces) {
        for (int range : navdata::kSearchRanges) {
            const navdb::SearchArea area = navdb::area_around(p.latitude, p.longitude, range);
            int n = 0;
            const double fast = median_ms(runs, [&] { n = navdb::nearby_search(*db, area, out.get(), kNearbyNavaidCapacity); });
            std::vector<NavaidRecord> literal;
            // The literal scan gets a tenth of the runs but at least three: 50 gives 5, 20 gives
            // 3.
            const double slow = median_ms(std::max(3, runs / 10), [&] { literal = navdata::literal_search(*db, area, kNearbyNavaidCapacity); });
            const bool ok = same(out.get(), n, literal);
            // A mismatch stays recorded while the loop goes on, so the table still shows every
            // place and range.
            all_same = all_same && ok;
            worst_fast = std::max(worst_fast, fast);
            worst_ratio = std::min(worst_ratio, slow / fast);
            std::printf("%-14s %3d NM %8d %12.3f %12.3f %7.0fx%s\n", p.name, range, n, fast, slow, slow / fast,
                        ok ? "" : "  ENTRIES DIFFER");
        }
    }
    std::printf("slowest fast search %.3f ms, smallest speedup %.0fx; %s\n", worst_fast, worst_ratio,
                all_same ? "every search gave the literal scan's entries" : "SOME SEARCHES DIFFER");
    navdb::close(*db);
    return all_same ? 0 : 1;
}
