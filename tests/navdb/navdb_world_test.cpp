// A world database built from the open data of Debian's flightgear-data-base package, when it is
// installed: it passes the check and the fast search gives the literal scan's entries at the
// measured places and on a grid.
#include "navdb_fixture.h"
#include "tools/navdata/database_check.h"
#include "tools/navdata/search_places.h"

namespace {

using namespace navdb_test;

const fs::path kOpenData = "/usr/share/games/flightgear";

TEST(NavdataWorld, BuiltFromOpenDataChecksAndSearchesLikeTheLiteralScan) {
    const fs::path nav = kOpenData / "Navaids/nav.dat.gz", fix = kOpenData / "Navaids/fix.dat.gz",
                   apt = kOpenData / "Airports/apt.dat.gz";
    if (!fs::exists(nav) || !fs::exists(fix) || !fs::exists(apt)) {
        GTEST_SKIP() << "no open navigation data here: install Debian's flightgear-data-base for this test";
    }
    TempFolder t;
    navdata::SourceData data;
    std::string error;
    navdata::BuildSummary s;
    ASSERT_TRUE(navdata::read_nav_dat(nav.string(), data, error) && navdata::read_fix_dat(fix.string(), data, error) &&
                navdata::read_apt_dat(apt.string(), data, error) && navdata::write_database(data, t.path().string(), s, error))
        << error;
    EXPECT_GT(s.index_lines, 150000);
    EXPECT_GT(s.airports, 20000);
    EXPECT_GT(s.ils, 3000);
    navdata::CheckReport report;
    navdata::check_database(t.path().string(), report);
    for (const std::string& p : report.problems) ADD_FAILURE() << p;

    Opened o(t.path());
    ASSERT_TRUE(o.complete);
    for (const navdata::SearchPlace& p : navdata::kSearchPlaces) {
        for (int range : navdata::kSearchRanges) {
            expect_same_as_literal(*o.db, navdb::area_around(p.latitude, p.longitude, range), 5000,
                                   std::string(p.name) + " " + std::to_string(range));
        }
    }
    for (double lat = -75.0; lat <= 85.0; lat += 20.0) {
        for (double lon = -170.0; lon <= 180.0; lon += 50.0) {
            expect_same_as_literal(*o.db, navdb::area_around(lat, lon, 160), 5000, "grid " + std::to_string(lat) + "," + std::to_string(lon));
        }
    }
    // A table of 100 that must choose, as the ILS search uses it, at a busy airport.
    expect_same_as_literal(*o.db, navdb::area_around(50.03, 8.57, 4), 100, "busy airport");
}

}  // namespace
