// The NavData gauge driven as the simulator drives it, on a database of real files in the scratch
// simulator folder: the first draw opens and searches, a search every 25 s or when the range grows,
// the files closed by a post-install and opened again, the folder found late, a database without
// one of its files, and AIRPORT INFO's runway and ILS reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fms/navdata.h"
#include "fms/navdata_database.h"
#include "guidance/efis.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module_fixture.h"

namespace {

using namespace orva;
using module_test::shared;
using module_test::write_file;
namespace fs = std::filesystem;

constexpr double kLatUnits = 40007000.0 / 360.0;
constexpr double kLonUnits = 281474976710656.0 / 360.0;

std::string index_line(double lon, double lat, const std::string& code) {
    char text[64];
    std::snprintf(text, sizeof text, "%11.6f %10.6f %-9s", lon, lat, code.c_str());
    return text;
}

std::string lines(const char* header, const std::vector<std::string>& data) {
    std::string out = std::string(header) + "\r\n";
    for (const std::string& l : data) out += l + "\r\n";
    return out;
}

// One airport with two runways and an ILS on each end of the first (one of them on a runway whose
// ident ends its name), a VOR at the airport, an NDB 30 NM west and a fix 100 NM north.
void write_database(const fs::path& folder) {
    fs::create_directories(folder);
    write_file(folder / "idx.dat", lines("index", {index_line(7.40, 47.00, "NDB0"), index_line(7.93, 47.00, "VOR0"),
                                                   index_line(7.95, 47.01, "VOR1"), index_line(8.00, 47.00, "APT0"),
                                                   index_line(8.00, 47.00, "VOR2"), index_line(8.01, 47.00, "APT1"),
                                                   index_line(8.05, 48.66, "INT0")}));
    write_file(folder / "apt.dat",
               lines("airports", {"ZZAA ; Zeta Alpha Intl     ; 09/27    ; 092/272; N47\xB0" "00'00.00'; E008\xB0" "00'00.00';  1400; 11500;  150; 118.725",
                                  "ZZAA ; Zeta Alpha Intl     ; 14/32    ; 140/320; N47\xB0" "00'00.00'; E008\xB0" "00'36.00';  1400;  8000;  150; 118.725"}));
    write_file(folder / "vor.dat", lines("vor", {"IZAA ; ZZAA 09 ILS          ; ILS-GS  ; 109.50; 092",
                                                 "IZAB ; ZZAA ILS-CAT-I 27    ; ILS     ; 110.30; 272",
                                                 "ZAA  ; ZETA ALPHA VOR-DME    ; VOR-DME ; 113.60; 000"}));
    write_file(folder / "ndb.dat", lines("ndb", {"WE   ; WEST NDB              ; 396 "}));
    write_file(folder / "int.dat", lines("fixes", {"NORTH; NORTH"}));
}

class NavdataGaugeTest : public module_test::ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        settings_reset();
        navdata::navdata_reset();
        write_database(folder_ / "NavData");
        at(47.0, 8.0);
    }
    void TearDown() override {
        navdata::navdata_reset();
        settings_reset();
        ModuleTest::TearDown();
    }
    void at(double lat, double lon) {
        var(var::latitude) = lat * kLatUnits;
        var(var::longitude) = lon * kLonUnits;
    }
    // A panel opening: install, post-install.
    void open_panel() {
        service("NavData", panel::kPreInstall);
        service("NavData", panel::kPostInstall);
    }
    void draw(double t) {
        set_time(t);
        service("NavData", panel::kPreUpdate);
        service("NavData", panel::kPreDraw);
    }
    std::vector<std::string> idents() const {
        std::vector<std::string> out;
        for (int i = 0; i < state::nearby_navaid_count; ++i) {
            std::string s = state::nearby_navaids[i].ident;
            while (!s.empty() && s.back() == ' ') s.pop_back();
            out.push_back(s);
        }
        return out;
    }
};

using Idents = std::vector<std::string>;

TEST_F(NavdataGaugeTest, FirstDrawOpensAndSearchesThenEvery25SecondsOrWhenTheRangeGrows) {
    use_settings_file();
    open_panel();
    EXPECT_EQ(state::nearby_navaid_count, 0) << "nothing before the first draw";
    draw(100.0);
    ASSERT_TRUE(navdata::navdata_cycle().files_open);
    EXPECT_EQ(state::navdata_refresh_request, 0);
    // 40 NM around the airport: the NDB 30 NM west is in, the fix 100 NM north is not; the airport once.
    EXPECT_EQ(idents(), (Idents{"WE", "IZAA", "IZAB", "ZZAA", "ZAA"}));
    EXPECT_EQ(state::nearby_navaids[3].kind, NavaidKind::apt);
    EXPECT_STREQ(state::nearby_navaids[3].frequency, "118.72");
    EXPECT_EQ(state::nearby_navaids[1].kind, NavaidKind::ils);
    EXPECT_EQ(state::nearby_navaids[1].course_deg, 92);
    EXPECT_DOUBLE_EQ(state::nearby_navaids[0].longitude, 7.4);

    // Flown 60 NM north: the table stays until 25 s after the last search.
    at(48.0, 8.0);
    draw(124.9);
    EXPECT_EQ(state::nearby_navaid_count, 5);
    draw(125.0);
    EXPECT_EQ(idents(), (Idents{"NORTH"}));

    // A smaller range does not search; a larger one does at the next draw.
    at(47.0, 8.0);
    nd_range_down();
    draw(126.0);
    EXPECT_EQ(idents(), (Idents{"NORTH"}));
    nd_range_up();
    nd_range_up();  // 80 NM
    EXPECT_EQ(state::navdata_refresh_request, 1);
    draw(127.0);
    EXPECT_EQ(state::nearby_navaid_count, 5);
    EXPECT_EQ(state::navdata_refresh_request, 0);
    shared(state::nd_range_nm) = 160;
    shared(state::navdata_refresh_request) = 1;
    draw(128.0);
    EXPECT_EQ(state::nearby_navaid_count, 6) << "the fix 100 NM north within 160 NM";
    EXPECT_EQ(navdata::navdata_cycle().search_time, 128.0);

    // A flight reloaded at an earlier time: the timer starts from there instead of stalling.
    draw(50.0);
    at(48.66, 8.05);
    shared(state::nd_range_nm) = 10;
    draw(74.9);
    EXPECT_EQ(state::nearby_navaid_count, 6);
    draw(75.0);
    EXPECT_EQ(idents(), (Idents{"NORTH"}));
}

TEST_F(NavdataGaugeTest, PostInstallClosesTheFilesAndTheNextDrawOpensThemKeepingTheTable) {
    use_settings_file();
    open_panel();
    draw(10.0);
    ASSERT_EQ(state::nearby_navaid_count, 5);
    open_panel();  // the panel opened again
    EXPECT_FALSE(navdata::navdata_cycle().files_open);
    EXPECT_EQ(navdata::database(), nullptr);
    EXPECT_EQ(state::nearby_navaid_count, 5) << "the table keeps its contents";
    EXPECT_EQ(navdata::search_airport("ZZAA"), 0) << "AIRPORT INFO finds nothing with the files closed";
    draw(11.0);
    EXPECT_TRUE(navdata::navdata_cycle().files_open);
    EXPECT_EQ(navdata::navdata_cycle().search_time, 10.0) << "reopening is no search";
    EXPECT_EQ(navdata::search_airport("ZZAA"), 4);
}

// Mended: as written, a draw before the simulator folder is known made the database unavailable
// for the session; it is tried again at the next draw, and the waiting draws neither use up the
// refresh request nor restart the timer.
TEST_F(NavdataGaugeTest, DrawsBeforeTheSimulatorFolderIsKnownWaitForIt) {
    fs::remove(config_);
    open_panel();
    for (double t = 1.0; t <= 40.0; t += 1.0) draw(t);
    EXPECT_FALSE(navdata::navdata_cycle().files_open);
    EXPECT_FALSE(navdata::navdata_cycle().unavailable);
    EXPECT_EQ(state::navdata_refresh_request, 1);
    EXPECT_EQ(navdata::navdata_cycle().search_time, 0.0);
    EXPECT_EQ(state::nearby_navaid_count, 0);

    write_file(config_, "[ORVA]\n");
    service("KB", panel::kPreDraw);  // the KB draw finds the settings file, and with it the folder
    ASSERT_EQ(state::settings_file_found, 1);
    draw(41.0);
    EXPECT_TRUE(navdata::navdata_cycle().files_open);
    EXPECT_EQ(state::nearby_navaid_count, 5) << "searched at once: the request was kept";
}

TEST_F(NavdataGaugeTest, DatabaseWithoutAFileSearchesNothingButAirportInfoStillReadsApt) {
    fs::remove(folder_ / "NavData" / "int.dat");
    use_settings_file();
    open_panel();
    for (double t = 1.0; t <= 60.0; t += 1.0) draw(t);
    EXPECT_TRUE(navdata::navdata_cycle().unavailable);
    EXPECT_EQ(state::nearby_navaid_count, 0);
    EXPECT_EQ(navdata::search_airport("ZZAA"), 4);
    EXPECT_EQ(state::airport_ils_count, 0) << "the ILS come from the nearby search";
    EXPECT_EQ(state::airport_runways[0].ils_index, -1);
    // Nor does the next panel make it usable again.
    write_database(folder_ / "NavData");
    open_panel();
    draw(100.0);
    EXPECT_TRUE(navdata::navdata_cycle().unavailable);
    EXPECT_EQ(state::nearby_navaid_count, 0);
}

// AIRPORT INFO: the runway ends in file order, end A before end B, each with the ILS on its
// heading whose name holds its ident.
TEST_F(NavdataGaugeTest, AirportRunwaysAndTheirIls) {
    use_settings_file();
    open_panel();
    draw(1.0);
    ASSERT_EQ(navdata::search_airport(" ZZAA "), 4);
    EXPECT_EQ(state::airport_runway_count, 4);
    const char* ends[] = {"09", "27", "14", "32"};
    const int headings[] = {92, 272, 140, 320};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(state::airport_runways[i].runway_ident, ends[i]);
        EXPECT_EQ(state::airport_runways[i].heading_deg, headings[i]);
        EXPECT_STREQ(state::airport_runways[i].airport_name, "Zeta");
        EXPECT_EQ(state::airport_runways[i].elevation_ft, 1400);
    }
    EXPECT_NEAR(state::airport_runways[2].longitude, 8.01, 1e-9);
    ASSERT_EQ(state::airport_ils_count, 2);
    EXPECT_EQ(state::airport_runways[0].ils_index, 0);
    EXPECT_EQ(state::airport_runways[1].ils_index, 1) << "27 at the end of its ILS's name";
    EXPECT_EQ(state::airport_runways[2].ils_index, -1);
    EXPECT_STREQ(state::airport_ils[0].ident, "IZAA");
    EXPECT_STREQ(state::airport_ils[0].frequency, "109.50");
    EXPECT_STREQ(state::airport_ils[1].frequency, "110.30");
    EXPECT_EQ(state::airport_ils[1].course_deg, 272);
    EXPECT_EQ(navdata::search_airport("ZZA"), 0) << "the ident exactly, not a prefix";
}

TEST(NavdataSearchDue, OnlyWithTheFilesOpenAndTheDatabaseUsable) {
    struct Case {
        bool open, unavailable;
        double search_time, now;
        int32_t request;
        bool due;
    } cases[] = {
        {true, false, 100.0, 100.0, 1, true},     {true, false, 100.0, 124.9, 0, false},
        {true, false, 100.0, 125.0, 0, true},     {false, false, 100.0, 200.0, 1, false},
        {true, true, 100.0, 200.0, 1, false},     {true, false, 9.9e6, 9.9e6 + 25.0, 0, true},
    };
    for (const Case& c : cases) {
        navdata::NavdataCycle cycle;
        cycle.files_open = c.open;
        cycle.unavailable = c.unavailable;
        cycle.search_time = c.search_time;
        EXPECT_EQ(navdata::search_due(cycle, c.now, c.request), c.due) << c.now;
    }
}

}  // namespace
