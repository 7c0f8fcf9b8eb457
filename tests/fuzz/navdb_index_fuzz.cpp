// Any bytes as the index (idx.dat): the search never fails, and the fast search gives exactly the
// literal scan's entries, with the full table and with one that must choose.
#include <cstdint>
#include <memory>
#include <vector>

#include "fms/navdb_search.h"
#include "navdb_fuzz_folder.h"
#include "tools/navdata/literal_search.h"

// Only idx.dat changes between inputs and every call overwrites it, so nothing has to be restored
// at the end. The data files stay as prepare() wrote them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orva;
    navdb_fuzz::prepare();
    navdb_fuzz::write("idx.dat", data, size);
    static auto db = std::make_unique<navdb::Database>();
    navdb::open_folder(*db, navdb_fuzz::folder().c_str());
    static NavaidRecord out[kNearbyNavaidCapacity];
    const navdb::SearchArea areas[] = {navdb::area_around(47.3, 8.55, 40), navdb::area_around(-16.8, 179.99, 20),
                                       navdb::area_around(89.9, 0.0, 40), navdb::area_of_box(-90, 90, -180, 180, 0, 0),
                                       navdb::area_of_box(0, 10, 5, 10, 5, 7.5)};
    for (const navdb::SearchArea& area : areas) {
        // With room for 2 entries both searches must settle on the same two, in the same order,
        // because the results are compared position by position.
        for (int capacity : {5000, 2}) {
            const int n = navdb::nearby_search(*db, area, out, capacity);
            const std::vector<NavaidRecord> literal = navdata::literal_search(*db, area, capacity);
            // The equal count also keeps literal[i] in range in the loop below.
            navdb_fuzz::check(n >= 0 && n <= capacity && static_cast<size_t>(n) == literal.size(), "count differs from the literal scan");
            for (int i = 0; i < n; ++i) {
                // Runs before the strcmp calls, which need terminated texts.
                navdb_fuzz::check_record(out[i]);
                // Coordinates are compared by their bytes, so 0.0 against -0.0 counts as a
                // difference, while two NaNs of the same bits agree.
                navdb_fuzz::check(std::memcmp(&out[i].latitude, &literal[i].latitude, sizeof(double)) == 0 &&
                                      std::memcmp(&out[i].longitude, &literal[i].longitude, sizeof(double)) == 0 &&
                                      out[i].kind == literal[i].kind && std::strcmp(out[i].ident, literal[i].ident) == 0 &&
                                      std::strcmp(out[i].name, literal[i].name) == 0,
                                  "an entry differs from the literal scan");
            }
        }
    }
    // The database object is static and is opened again by the next call.
    navdb::close(*db);
    return 0;
}
