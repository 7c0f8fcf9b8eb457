// The nearby search on a world database built by orva-navdata from the open data of Debian's
// flightgear-data-base package (skipped with a message when it is not installed): at 10, 40, 160
// and 320 NM around the measured places, with the literal full scan's time beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fms/navdb.h"
#include "fms/navdb_search.h"
#include "tools/navdata/literal_search.h"
#include "tools/navdata/search_places.h"
#include "tools/navdata/open_data_import.h"

namespace {

using namespace orva;
namespace fs = std::filesystem;

// Root of the installed data. The navaid, fix and airport files below it must all be there before
// anything is built.
const char* const kOpenData = "/usr/share/games/flightgear";

// The world database, built once per run into the build tree.
navdb::Database* world(std::string& why_not) {
    // Statics, because each place and range asks for the database again and the library may call a
    // benchmark function several times. The tried flag makes a failure stick as well: later calls
    // return the same message without reading the files again.
    static std::unique_ptr<navdb::Database> db;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const fs::path nav = fs::path(kOpenData) / "Navaids/nav.dat.gz";
        const fs::path fix = fs::path(kOpenData) / "Navaids/fix.dat.gz";
        const fs::path apt = fs::path(kOpenData) / "Airports/apt.dat.gz";
        if (!fs::exists(nav) || !fs::exists(fix) || !fs::exists(apt)) {
            error = "no open navigation data: install Debian's flightgear-data-base";
        } else {
            const fs::path folder = fs::temp_directory_path() / "orva-bench-world" / "NavData";
            fs::create_directories(folder);
            navdata::SourceData data;
            navdata::BuildSummary summary;
            // The steps run from left to right and stop at the first that fails, so the database
            // is written only when all three files were read. A step that fails without a message
            // gets the general one below.
            if (!navdata::read_nav_dat(nav.string(), data, error) || !navdata::read_fix_dat(fix.string(), data, error) ||
                !navdata::read_apt_dat(apt.string(), data, error) ||
                !navdata::write_database(data, folder.string(), summary, error)) {
                if (error.empty()) error = "the world database could not be built";
            } else {
                db = std::make_unique<navdb::Database>();
                // When opening fails, db still points to an object. The error text is what marks
                // the failure, and the return below gives out the pointer only while that text is
                // empty.
                if (!navdb::open_folder(*db, folder.string().c_str())) error = "the world database does not open";
            }
        }
    }
    why_not = error;
    return error.empty() ? db.get() : nullptr;
}

// Entries are compared position by position, so the same set in another order counts as different.
// The latitude is compared by its bits, which is stricter than ==: 0.0 and -0.0 differ here. The
// other numbers are compared by value and the texts up to their terminator.
bool same(const NavaidRecord* a, int n, const std::vector<NavaidRecord>& b) {
    if (static_cast<size_t>(n) != b.size()) return false;
    for (int i = 0; i < n; ++i) {
        if (std::memcmp(&a[i].latitude, &b[i].latitude, sizeof(double)) != 0 || a[i].longitude != b[i].longitude ||
            a[i].kind != b[i].kind || std::strcmp(a[i].ident, b[i].ident) != 0 || std::strcmp(a[i].name, b[i].name) != 0 ||
            std::strcmp(a[i].frequency, b[i].frequency) != 0 || a[i].course_deg != b[i].course_deg) {
            return false;
        }
    }
    return true;
}

void nearby_search(benchmark::State& state, navdata::SearchPlace place) {
    std::string why_not;
    navdb::Database* db = world(why_not);
    if (db == nullptr) {
        state.SkipWithError(why_not.c_str());
        return;
    }
    const int range = static_cast<int>(state.range(0));
    const navdb::SearchArea area = navdb::area_around(place.latitude, place.longitude, range);
    // Static, to keep an array of kNearbyNavaidCapacity records off the stack. Each call
    // overwrites it from the start, and only the first n entries count.
    static NavaidRecord out[kNearbyNavaidCapacity];

    // The literal scan, timed by hand: the median of a few runs.
    std::vector<double> literal_ms;
    // Holds the result of the last of the five runs, the reference for the comparison after the
    // timed loop.
    std::vector<NavaidRecord> literal;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        literal = navdata::literal_search(*db, area, kNearbyNavaidCapacity);
        literal_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // With five sorted times, index 2 is the median: 9, 7, 30, 8, 7 ms become 7, 7, 8, 9, 30 and
    // give 8, so one slow run does not move the figure.
    std::sort(literal_ms.begin(), literal_ms.end());

    int n = 0;
    double fast_total_ms = 0;
    // The search is timed by hand here as well, because the speedup counter needs the fast time
    // inside this function. The sum is divided by the iteration count after the loop.
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        n = navdb::nearby_search(*db, area, out, kNearbyNavaidCapacity);
        benchmark::DoNotOptimize(n);
        fast_total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Checked outside the timed loop, so the comparison costs the measurement nothing. It sees the
    // entries of the last iteration.
    if (!same(out, n, literal)) state.SkipWithError("the fast search and the literal scan give different entries");
    // Side by side: the fast search's mean, the literal scan's median, and how many times faster.
    const double fast_ms = fast_total_ms / static_cast<double>(state.iterations());
    state.counters["entries"] = n;
    state.counters["fast_ms"] = fast_ms;
    state.counters["literal_ms"] = literal_ms[2];
    // Literal median over fast mean: 8 ms against 0.2 ms gives 40.
    state.counters["speedup"] = literal_ms[2] / fast_ms;
}

// Registers one benchmark per place while the program's statics are initialised, so they are known
// before main runs them. The bool exists only to give the lambda a reason to run, hence
// maybe_unused.
[[maybe_unused]] const bool registered = [] {
    for (const navdata::SearchPlace& p : navdata::kSearchPlaces) {
        auto* b = benchmark::RegisterBenchmark((std::string("NavdbNearbySearch/") + p.name).c_str(), nearby_search, p);
        // Each range becomes a separate run of the same place, read back as state.range(0) in
        // nearby_search.
        for (int range : navdata::kSearchRanges) b->Arg(range);
        b->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
