// The radios' stations from a navigation database folder: the curated open-data fixture built as
// orva-navdata builds it, its VOR, NDB and ILS read back with their frequencies, the ILS with the
// runway end it serves, and the receivers tuned to them in flight.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "host/model/aircraft_model.h"
#include "host/model/navdata_stations.h"
#include "module/sim_names.h"
#include "tools/navdata/open_data_import.h"

namespace {

using namespace orva;
using orva::host::AircraftModel;
using orva::host::Navaid;
using orva::host::SimState;
namespace fs = std::filesystem;

// The curated fixture built into a database once per test program.
const std::string& curated_database() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/orva-stations-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        const fs::path data(ORVA_NAVDB_FIXTURE_DIR);
        navdata::SourceData sources;
        navdata::BuildSummary summary;
        std::string error;
        const bool ok = navdata::read_nav_dat((data / "nav.dat").string(), sources, error) &&
                        navdata::read_fix_dat((data / "fix.dat").string(), sources, error) &&
                        navdata::read_apt_dat((data / "apt850.dat").string(), sources, error) &&
                        navdata::write_database(sources, folder, summary, error);
        if (!ok) ADD_FAILURE() << error;
        std::atexit([] { fs::remove_all(folder); });
    }
    return folder;
}

std::map<std::string, Navaid> by_ident(const std::vector<Navaid>& stations) {
    std::map<std::string, Navaid> out;
    for (const Navaid& n : stations) out[n.ident] = n;
    return out;
}

TEST(DatabaseStations, VorNdbAndIlsWithTheRunwayEndsTheyServe) {
    const auto stations = by_ident(host::database_stations(curated_database()));
    ASSERT_EQ(stations.count("ALB"), 1u);
    EXPECT_EQ(stations.at("ALB").bcd, 0x1260u);
    EXPECT_FALSE(stations.at("ALB").ils);
    EXPECT_FALSE(stations.at("ALB").ndb);
    EXPECT_DOUBLE_EQ(stations.at("ALB").lat_deg, 47.0);
    ASSERT_EQ(stations.count("AB"), 1u);
    EXPECT_TRUE(stations.at("AB").ndb);
    EXPECT_EQ(stations.at("AB").bcd, 0x396u);
    EXPECT_EQ(stations.at("AB").bcd_ext, 0u);
    EXPECT_EQ(stations.count("ALFIX"), 0u) << "fixes are no stations";
    EXPECT_EQ(stations.count("ZDM"), 0u) << "nor is a DME alone";

    ASSERT_EQ(stations.count("IZAA"), 1u);
    const Navaid& ils = stations.at("IZAA");
    EXPECT_TRUE(ils.ils);
    EXPECT_EQ(ils.bcd, 0x0950u);
    const host::Runway& r = ils.ils_runway;
    EXPECT_TRUE(r.has_ils);
    EXPECT_EQ(r.ident, "28R");
    EXPECT_EQ(r.ils_bcd, 0x0950u);
    EXPECT_EQ(r.heading_true, 280.0);
    EXPECT_EQ(r.elevation_ft, 1400.0);
    // The threshold at the runway's east end, 28R of the airport's first runway line.
    EXPECT_NEAR(r.lat_deg, 47.44721, 0.001);
    EXPECT_NEAR(r.lon_deg, 8.57290, 0.001);
    EXPECT_NEAR(r.length_m, 3500.0, 100.0);
    ASSERT_EQ(stations.count("ISYE"), 1u);
    EXPECT_EQ(stations.at("ISYE").ils_runway.ident, "16R");
    EXPECT_EQ(stations.at("ISYE").ils_runway.elevation_ft, 21.0);

    // Without the airport lines: a 3000 m runway ending at the localizer.
    const fs::path without = fs::path(curated_database()) / "without-airports";
    fs::create_directories(without);
    for (const char* f : {"idx.dat", "vor.dat", "ndb.dat", "int.dat"}) {
        fs::copy_file(fs::path(curated_database()) / f, without / f, fs::copy_options::overwrite_existing);
    }
    const auto alone = by_ident(host::database_stations(without.string()));
    ASSERT_EQ(alone.count("IZAA"), 1u);
    EXPECT_EQ(alone.at("IZAA").ils_runway.length_m, 3000.0);
    EXPECT_NEAR(alone.at("IZAA").ils_runway.lon_deg, 8.52316654 + 3000.0 * 0.98481 / (111319.5 * 0.67655), 0.001)
        << "3000 m east of the localizer";
    EXPECT_EQ(alone.count("ALB"), 1u);

    EXPECT_TRUE(host::database_stations("/nonexistent/NavData").empty());
}

// A scenario without its own ILS or stations: NAV1 on the database's ILS of 28R flies its
// localizer and glide slope; NAV2 and the ADF find the VOR and the NDB; a station of the scenario's
// own list on a frequency wins over the database's.
TEST(DatabaseStations, ReceiversTunedToDatabaseStations) {
    SimState s;
    AircraftModel m(s);
    m.use_navdata(curated_database());
    // 8 NM east of the 28R threshold on its extended centre line, on the glide path, heading 280.
    m.configure(nlohmann::json::parse(R"({
      "on_ground": false, "engines_running": true, "magvar": 2.0, "ias": 140, "vs_fpm": 0,
      "position": {"lat": 47.42409, "lon": 8.76668, "alt_ft": 3950, "heading_true": 280}
    })"));
    s.set_integer(var::nav1_active, 0x0950);
    s.set_integer(var::nav2_active, 0x1260);
    m.apply_key(key::adf_set, 0x3960);
    m.step(1.0 / 18.0);
    EXPECT_EQ(s.number(var::localizer_received), 1.0);
    EXPECT_EQ(s.number(var::glide_slope_received), 1.0);
    EXPECT_NEAR(s.number(var::nav1_course_deviation), 0.0, 0.05);
    EXPECT_NEAR(s.number(var::glide_slope_deviation), 0.0, 0.25);
    EXPECT_EQ(s.text(var::nav1_ident), "IZAA");
    EXPECT_EQ(s.number(var::nav1_course), 278.0) << "the true course less the variation";
    EXPECT_NEAR(s.number(var::nav1_dme), 8.0, 0.3);
    EXPECT_EQ(s.text(var::nav2_ident), "ALB");
    EXPECT_GT(s.number(var::nav2_dme), 20.0);
    EXPECT_EQ(s.text(var::adf_ident), "AB");

    // Off to the north of the centre line: the course lies to the left.
    s.set_number(var::latitude, AircraftModel::lat_units(47.45));
    m.step(1.0 / 18.0);
    EXPECT_LT(s.number(var::nav1_course_deviation), -0.2);

    SimState s2;
    AircraftModel own(s2);
    own.use_navdata(curated_database());
    own.configure(nlohmann::json::parse(R"({
      "position": {"lat": 47.2, "lon": 8.3, "alt_ft": 5000, "heading_true": 90},
      "navaids": [{"ident": "OWN", "kind": "vor", "frequency_mhz": 112.60, "lat": 47.3, "lon": 8.3}]
    })"));
    s2.set_integer(var::nav2_active, 0x1260);
    own.step(1.0 / 18.0);
    EXPECT_EQ(s2.text(var::nav2_ident), "OWN");
}

}  // namespace
