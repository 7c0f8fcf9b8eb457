// Any bytes as one data file (the first byte picks apt.dat, vor.dat, ndb.dat or int.dat): opening,
// the nearby search, the runways of an airport and their ILS never fail and keep every text inside
// its field.
#include <cstdint>
#include <memory>

#include "fms/navdb_airport.h"
#include "fms/navdb_search.h"
#include "navdb_fuzz_folder.h"

// Each input spoils one data file of an otherwise valid folder, so a failing check points at the
// reading of that file. The index is not among the four choices and keeps its valid lines, so the
// searches still reach the records of the replaced file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orva;
    navdb_fuzz::prepare();
    if (size == 0) return 0;
    const char* names[] = {"apt.dat", "vor.dat", "ndb.dat", "int.dat"};
    // A first byte of 5 gives 5 % 4 = 1, vor.dat. An input of this one byte leaves the file empty.
    const char* name = names[data[0] % 4];
    navdb_fuzz::write(name, data + 1, size - 1);
    static auto db = std::make_unique<navdb::Database>();
    navdb::open_folder(*db, navdb_fuzz::folder().c_str());
    static NavaidRecord out[kNearbyNavaidCapacity];
    for (const navdb::SearchArea& area : {navdb::area_around(47.3, 8.55, 40), navdb::area_around(-16.8, 179.99, 20)}) {
        const int n = navdb::nearby_search(*db, area, out, kNearbyNavaidCapacity);
        // The valid index holds nine entry lines, and a search may return each at most once.
        navdb_fuzz::check(n >= 0 && n <= 9, "more entries than index lines");
        for (int i = 0; i < n; ++i) navdb_fuzz::check_record(out[i]);
    }
    RunwayEndRecord runways[kAirportRecordCapacity];
    NavaidRecord ils[kAirportRecordCapacity];
    for (const char* ident : {"ZZAA", "ZZBB", "ZZFJ", ""}) {
        const int n = navdb::airport_runways(*db, ident, runways, kAirportRecordCapacity);
        // A runway line yields both of its ends, so the count must be even.
        navdb_fuzz::check(n >= 0 && n <= kAirportRecordCapacity && n % 2 == 0, "runway count");
        for (int i = 0; i < n; ++i) {
            navdb_fuzz::check(runways[i].heading_deg >= 0 && runways[i].heading_deg < 360, "heading outside 0..359");
            navdb_fuzz::check(std::memchr(runways[i].runway_ident, 0, sizeof runways[i].runway_ident) != nullptr, "runway ident");
            navdb_fuzz::check(std::memchr(runways[i].atis_frequency, 0, sizeof runways[i].atis_frequency) != nullptr, "ATIS");
        }
        const int m = navdb::ils_for_runways(*db, runways, n, ils, kAirportRecordCapacity);
        navdb_fuzz::check(m >= 0 && m <= kAirportRecordCapacity, "ILS count");
        // With m = 0 only -1 passes; otherwise the index must point into ils.
        for (int i = 0; i < n; ++i) navdb_fuzz::check(runways[i].ils_index >= -1 && runways[i].ils_index < m, "ILS index");
    }
    navdb::close(*db);
    // The next input may pick another file and must find this one valid again.
    navdb_fuzz::restore(name);
    return 0;
}
