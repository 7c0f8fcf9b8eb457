// The curated open-data fixture built into a database by orva-navdata's import: what the import
// makes of each hard case, the database check, and the fast search against the literal scan.
#include <cmath>
#include <set>

#include "fms/navdb_airport.h"
#include "navdb_fixture.h"
#include "tools/navdata/database_check.h"

namespace {

using namespace navdb_test;

// The four files are read into one SourceData, so the counts and lists checked afterwards are sums
// over all of them: the 3 skipped rows come from nav.dat and fix.dat together.
TEST(NavdataImport, ReadsEachGenerationAndLeavesOutWhatCannotBeRead) {
    navdata::SourceData data;
    std::string error;
    ASSERT_TRUE(navdata::read_nav_dat((fixture_dir() / "nav.dat").string(), data, error)) << error;
    ASSERT_TRUE(navdata::read_fix_dat((fixture_dir() / "fix.dat").string(), data, error)) << error;
    ASSERT_TRUE(navdata::read_apt_dat((fixture_dir() / "apt850.dat").string(), data, error)) << error;
    ASSERT_TRUE(navdata::read_apt_dat((fixture_dir() / "apt1000.dat").string(), data, error)) << error;
    EXPECT_EQ(data.skipped_rows, 3) << "a position off the earth, a short VOR row, a fix without ident";
    // The map holds pointers into data.navaids, so nothing may be added to data while it is in
    // use. If two navaids share an ident, the later one replaces the earlier here.
    std::map<std::string, const navdata::Navaid*> by_ident;
    for (const navdata::Navaid& n : data.navaids) by_ident[n.ident] = &n;
    EXPECT_EQ(by_ident.count("ZDM"), 0u) << "a DME alone is no kind of the database";
    EXPECT_EQ(by_ident.at("ALB")->type, "VOR-DME") << "its DME found by ident and frequency";
    EXPECT_EQ(by_ident.at("IZAA")->type, "ILS-GS-DME");
    EXPECT_EQ(by_ident.at("IZAB")->type, "ILS-GS");
    EXPECT_EQ(by_ident.at("IZAD")->type, "ILS") << "a localizer alone";
    EXPECT_EQ(by_ident.at("IZAA")->frequency, "109.50");
    EXPECT_EQ(by_ident.at("AB")->frequency, "396");
    EXPECT_EQ(by_ident.at("IZAE")->course_deg, 280);
    std::set<std::string> airports;
    for (const navdata::Airport& a : data.airports) airports.insert(a.ident);
    EXPECT_EQ(airports, (std::set<std::string>{"ZZAA", "ZZAAX", "ZZFJ", "ZZNP", "ZZSY", "ZZTN"}))
        << "heliports, seaplane bases and airports without runways are left out";
    // An airport missing from data.airports would pass this loop unseen; the comparison of the
    // whole set above is what rules that out.
    for (const navdata::Airport& a : data.airports) {
        if (a.ident == "ZZTN") {  // NOLINT
            EXPECT_EQ(a.atis, "118.72") << "1050 rows give kHz";
            EXPECT_EQ(a.runways.size(), 2u) << "a land and a water runway";
        }
        if (a.ident == "ZZAA") {
            EXPECT_EQ(a.atis, "118.72");
        }
    }
    // The reads meant to fail get their own SourceData, so whatever they leave behind cannot mix
    // with the data checked above. Giving nav.dat's reader a fix file tests the header check, and
    // the error text must name the generation it wanted.
    navdata::SourceData other;
    EXPECT_FALSE(navdata::read_nav_dat((fixture_dir() / "fix.dat").string(), other, error));
    EXPECT_NE(error.find("generation 600"), std::string::npos) << error;
    EXPECT_FALSE(navdata::read_apt_dat((fixture_dir() / "missing.dat").string(), other, error));
}

TEST(NavdataImport, TheBuiltDatabasePassesTheCheck) {
    navdata::CheckReport report;
    navdata::check_database(curated_database().string(), report);
    for (const std::string& p : report.problems) ADD_FAILURE() << p;
    EXPECT_EQ(report.problem_count, 0);
    // Facts are looked up by position below, so their number is asserted first; with fewer than
    // six the indexes 4 and 5 would read past the end.
    ASSERT_EQ(report.facts.size(), 6u);
    EXPECT_NE(report.facts[4].find("APT"), std::string::npos);
    EXPECT_NE(report.facts[5].find("read by column"), std::string::npos) << "as orva-navdata writes it";
}

// The damage is done to a copy, because the curated folder is built once and shared by the other
// tests of the program.
TEST(NavdataCheck, FindsWhatTheReaderWouldMisread) {
    TempFolder t;
    for (const char* name : {"idx.dat", "apt.dat", "vor.dat", "ndb.dat", "int.dat"}) {
        std::filesystem::copy_file(curated_database() / name, t.path() / name);
    }
    // A "\n" line among "\r\n" ones, a record number beyond its file, an index out of order.
    {
        // Binary mode keeps the single "\n" exactly as written. The inner block closes both
        // streams at its end, so the added lines are on disk before check_database opens the
        // files.
        std::ofstream out(t.path() / "int.dat", std::ios::binary | std::ios::app);
        out << "BADLN; BADLN\n";
        std::ofstream idx(t.path() / "idx.dat", std::ios::binary | std::ios::app);
        // This one line causes two of the expected problems: longitude -100 comes after lines
        // farther east, and record 99999 does not exist in int.dat.
        idx << "-100.000000  10.000000 INT99999\r\n";
    }
    navdata::CheckReport report;
    navdata::check_database(t.path().string(), report);
    std::string all;
    for (const std::string& p : report.problems) all += p + "\n";
    EXPECT_NE(all.find("int.dat line"), std::string::npos) << all;
    EXPECT_NE(all.find("must be sorted"), std::string::npos) << all;
    EXPECT_NE(all.find("INT99999"), std::string::npos) << all;
    EXPECT_GE(report.problem_count, 3);
}

TEST(NavdataCurated, AirportWithSeveralIlsGetsEachOnItsRunwayEnd) {
    Opened o(curated_database());
    ASSERT_TRUE(o.complete);
    RunwayEndRecord rw[30];
    NavaidRecord ils[30];
    // Each runway line gives two ends, so 6 means three runways. The order of the calls matters:
    // ils_for_runways takes the ends found here and sets the ils_index of each, which the loop
    // below follows into the ils table.
    const int n = navdb::airport_runways(*o.db, "ZZAA", rw, 30);
    ASSERT_EQ(n, 6);
    const int m = navdb::ils_for_runways(*o.db, rw, n, ils, 30);
    // Around the runways a ring of 120 fixes lies inside the 4 NM box, farther than the ILS: the
    // working table keeps the 100 nearest, so the ILS stay in it.
    ASSERT_EQ(m, 5);
    std::map<std::string, std::string> served;
    std::multiset<std::string> all_for;
    for (int i = 0; i < n; ++i) {
        // An end without an ILS has a negative ils_index and stays out of the map, so count() of 0
        // below means "no ILS", while at() throws and fails the test if an expected one is
        // missing.
        if (rw[i].ils_index >= 0) served[rw[i].runway_ident] = ils[rw[i].ils_index].ident;
    }
    EXPECT_EQ(served.at("28L"), "IZAB");
    EXPECT_EQ(served.at("10L"), "IZAC");
    EXPECT_EQ(served.at("16"), "IZAD") << "a name ending in the runway ident";
    EXPECT_EQ(served.at("28R"), "IZAA") << "of two ILS on one end the later in the table";
    EXPECT_EQ(served.count("10R"), 0u);
    EXPECT_EQ(served.count("34"), 0u);
    for (int i = 0; i < m; ++i) EXPECT_EQ(std::string(ils[i].ident).find(' '), std::string::npos) << "first word only";
    EXPECT_STREQ(rw[0].atis_frequency, "118.72");
    // This call overwrites rw, so it has to come after the checks on the ends of ZZAA.
    EXPECT_EQ(navdb::airport_runways(*o.db, "ZZAAX", rw, 30), 2);
}

TEST(NavdataCurated, RunwayAcrossTheAntimeridianAndSouthernAirports) {
    Opened o(curated_database());
    RunwayEndRecord rw[30];
    ASSERT_EQ(navdb::airport_runways(*o.db, "ZZFJ", rw, 30), 2);
    // The runway end may be stored as +180 or -180, which are the same meridian, so only the size
    // of the longitude is compared.
    EXPECT_NEAR(std::fabs(rw[0].longitude), 180.0, 1e-6);
    EXPECT_EQ(rw[0].heading_deg, 90);
    // A length taken the long way round the earth would lie far above these limits.
    EXPECT_GT(rw[0].length_ft, 3000);
    EXPECT_LT(rw[0].length_ft, 4000);
    ASSERT_EQ(navdb::airport_runways(*o.db, "ZZSY", rw, 30), 2);
    EXPECT_LT(rw[0].latitude, 0.0);
    EXPECT_GT(rw[0].longitude, 0.0);
    NavaidRecord ils[30];
    ASSERT_EQ(navdb::ils_for_runways(*o.db, rw, 2, ils, 30), 1);
    EXPECT_STREQ(ils[0].ident, "ISYE");
    std::vector<NavaidRecord> out;
    // 20 NM at this latitude is about 0.35 degrees of longitude, so the box runs from about 179.62
    // over the antimeridian to about -179.68. Entries from both sides have to come back from the
    // one search.
    search(*o.db, navdb::area_around(-16.8, 179.97, 20), out);
    std::set<std::string> idents;
    for (const NavaidRecord& r : out) idents.insert(trimmed(r.ident));
    for (const char* want : {"FE", "FW", "DAT", "DATEE", "DATEW", "ZZFJ"}) EXPECT_EQ(idents.count(want), 1u) << want;
}

// The fast search gives the literal scan's entries everywhere on the curated set: on a grid over
// the world, at the hard places, with the full table and with small tables that must choose.
TEST(NavdataCurated, FastSearchGivesTheLiteralEntries) {
    Opened o(curated_database());
    ASSERT_TRUE(o.complete);
    int compared = 0;
    // The grid has 16 latitudes, 28 longitudes and 4 ranges, which makes 1792 searches, most of
    // them far from the fixture's data.
    for (double lat = -88.0; lat <= 89.5; lat += 11.5) {
        for (double lon = -180.0; lon <= 180.0; lon += 13.0) {
            for (int range : {10, 160, 320, 2000}) {
                expect_same_as_literal(*o.db, navdb::area_around(lat, lon, range), 5000, "grid");
                ++compared;
            }
        }
    }
    const double places[][2] = {{47.45, 8.55}, {47.45, 8.52}, {-16.8, 179.99}, {-16.8, -179.99}, {80.3, 20.0},
                                {89.9, 100.0}, {-33.93, 151.17}, {46.9, 7.4}};
    for (const auto& p : places) {
        for (int range : {1, 4, 10, 40, 160, 320}) {
            // A capacity of 5000 leaves room for everything near, while 7 and 1 force a choice of
            // the nearest, where the two searches could differ in how they settle ties.
            for (int capacity : {5000, 100, 7, 1}) {
                expect_same_as_literal(*o.db, navdb::area_around(p[0], p[1], range), capacity,
                                       "place " + std::to_string(p[0]) + "," + std::to_string(p[1]) + " range " +
                                           std::to_string(range) + " capacity " + std::to_string(capacity));
                ++compared;
            }
        }
    }
    // Guards against loops that end early or never run: the grid gives 1792 comparisons and the
    // places 8 * 6 * 4 = 192, so 1984 in all.
    EXPECT_GT(compared, 900);
}

}  // namespace
