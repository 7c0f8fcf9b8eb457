// The artwork as the POSIX module carries it: every bitmap of the manifest read back through the
// exported directory, and the measured pictures checked against the instruments' geometry.
#include <gtest/gtest.h>

#include <cstring>

#include "module/bitmap_resources.h"
#include "platform/platform.h"
#include "resources/tests/artwork_check.h"
#include "resources/tests/dib.h"

namespace {

using orva::art::Report;
using orva::platform::Library;

// Loads the module once for the whole suite and hands its handle to the artwork checks, whose
// reports come back through EXPECT_REPORT. Two further tests use the handle directly: one walks
// the exported directory, the other compares five bitmaps with the files on disk. The contact
// sheet and generator tests stand outside the fixture, since they only read files under
// ORVA_ARTWORK_DIR. The handle is static because the suite hooks run without a test object, and
// the module must stay loaded while tests read pointers into it.
class Artwork : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lib_ = orva::platform::load_library(ORVA_MODULE_PATH); }
    static void TearDownTestSuite() {
        if (lib_ != nullptr) orva::platform::free_library(lib_);
        lib_ = nullptr;
    }
    // A fatal failure here makes googletest skip the test body, so no body runs with a null
    // handle.
    void SetUp() override { ASSERT_NE(lib_, nullptr) << "cannot load " << ORVA_MODULE_PATH; }
    static Library lib_;
};
Library Artwork::lib_ = nullptr;

// Evaluates the call once and keeps its report, so the check runs a single time although the
// report is used repeatedly. A failed report adds its summary as a non-fatal failure. The count is
// tested too, because a check that compared nothing would have no failures and look passed. The
// do/while makes the expansion one statement.
#define EXPECT_REPORT(call)                                              \
    do {                                                                 \
        const Report r = (call);                                         \
        if (!r.ok()) ADD_FAILURE() << orva::art::summary(r);             \
        EXPECT_GT(r.checks, 0);                                          \
    } while (0)

TEST_F(Artwork, EveryManifestBitmapHasItsSizeAndPictures) { EXPECT_REPORT(orva::art::check_manifest(lib_)); }
TEST_F(Artwork, GaugeRootsMatchTheGaugeTable) { EXPECT_REPORT(orva::art::check_roots(lib_)); }
TEST_F(Artwork, DeclaredElementsReferToFittingBitmaps) { EXPECT_REPORT(orva::art::check_elements(lib_)); }
TEST_F(Artwork, SpeedTapeMarksAt1Point3PixelsPerKnot) { EXPECT_REPORT(orva::art::check_speed_tape(lib_)); }
TEST_F(Artwork, AltitudeTapeMarksAtATenthPixelPerFoot) { EXPECT_REPORT(orva::art::check_altitude_tape(lib_)); }
TEST_F(Artwork, HeadingTapeMarksAt2PixelsPerDegreeAndWraps) { EXPECT_REPORT(orva::art::check_heading_tape(lib_)); }
TEST_F(Artwork, AltitudeDrumLabelsEvery20Feet) { EXPECT_REPORT(orva::art::check_altitude_drum(lib_)); }
TEST_F(Artwork, PitchLaddersAtTheirScale) { EXPECT_REPORT(orva::art::check_attitude_ladders(lib_)); }
TEST_F(Artwork, VerticalSpeedScaleMatchesThePointerTable) { EXPECT_REPORT(orva::art::check_vertical_speed_scale(lib_)); }
TEST_F(Artwork, DialGraduationsWhereTheNeedleTablesPoint) { EXPECT_REPORT(orva::art::check_dials(lib_)); }
TEST_F(Artwork, LeverDetentMarksWhereTheLeverStops) { EXPECT_REPORT(orva::art::check_flap_lever_detents(lib_)); }
TEST_F(Artwork, NeedlesDrawnAtTheirPivot) { EXPECT_REPORT(orva::art::check_needle_pivots(lib_)); }

// The directory is what a host walks: sorted, and each entry a complete packed DIB.
TEST_F(Artwork, DirectoryIsSortedAndHoldsPackedDibs) {
    const auto* dir =
        static_cast<const orva::BitmapDirectory*>(orva::platform::library_symbol(lib_, kBitmapDirectorySymbol));
    ASSERT_NE(dir, nullptr);
    ASSERT_GT(dir->count, 200u);
    for (uint32_t i = 0; i < dir->count; ++i) {
        const orva::BitmapResource& e = dir->entries[i];
        // Strictly less, so a repeated id fails as well as one out of order; the first entry has
        // no predecessor.
        if (i > 0) EXPECT_LT(dir->entries[i - 1].id, e.id);
        const orva::art::Dib d(e.dib, e.size);
        EXPECT_TRUE(d.valid()) << e.id;
        EXPECT_TRUE(d.bits() == 8 || d.bits() == 24) << e.id;
    }
}

// The bytes embedded are the bytes the generator wrote (file minus its 14-byte header).
TEST_F(Artwork, EmbeddedBytesAreTheGeneratedFiles) {
    for (int id : {4256, 4320, 5280, 10240, 9472}) {
        size_t size = 0;
        const uint8_t* dib = orva::platform::library_bitmap(lib_, id, &size);
        ASSERT_NE(dib, nullptr) << id;
        const std::string path = std::string(ORVA_ARTWORK_DIR) + "/bmp/" + std::to_string(id) + ".bmp";
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        // One byte more than the header plus the bitmap, so that a file that is too long shows.
        // For size 1000 the buffer holds 1015: a matching file reads 1014 bytes, a longer one
        // 1015, which the count below rejects.
        std::vector<uint8_t> file(size + 15);
        const size_t n = std::fread(file.data(), 1, file.size(), f);
        std::fclose(f);
        // Fatal, because the comparison below needs all size bytes after the header to have been
        // read.
        ASSERT_EQ(n, size + 14) << id;
        EXPECT_EQ(std::memcmp(file.data() + 14, dib, size), 0) << id;
    }
}

}  // namespace

namespace {

// The build leaves one contact sheet per gauge, a real PNG, for a reviewer to look at.
TEST(ContactSheets, OnePngPerGauge) {
    const char* gauges[] = {"Baro", "FCU", "MCP", "FD", "Airspeed", "Stdby_Altimeter", "Lights", "Landing_Gear",
                            "Gear_Lever", "Parking_Brake", "Spoilers", "Radio", "XPNDR", "Audio", "Clock", "DDRMI",
                            "EWD", "EWD_for_VC", "Flaps", "Warnings", "Rudder_Trim", "Page_Keys", "Engine_Starters",
                            "Standby_Attitude", "SD", "Throttle", "SD_Bottom", "Alpha-Floor", "Heat", "AC_Elec",
                            "Fuel_Hyd", "Fire", "ADIRS", "PFD", "ND", "ND_Fake", "ND_for_VC", "Chrono", "NavData",
                            "MCDU", "KB"};
    static_assert(std::size(gauges) == 41);
    for (const char* g : gauges) {
        const std::string path = std::string(ORVA_ARTWORK_DIR) + "/contact/" + g + ".png";
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        // Zeroed, so a file shorter than eight bytes still leaves defined contents to compare
        // below.
        unsigned char sig[8] = {};
        const size_t n = std::fread(sig, 1, sizeof sig, f);
        std::fclose(f);
        EXPECT_EQ(n, sizeof sig) << path;
        EXPECT_EQ(std::memcmp(sig, "\x89PNG\r\n\x1a\n", 8), 0) << path;
    }
}

}  // namespace

namespace {

// Every number has its own drawing program; none falls back to the plain placeholder.
TEST(Generator, DrawsEveryBitmapFromItsOwnProgram) {
    const std::string path = std::string(ORVA_ARTWORK_DIR) + "/stamp";
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    int bitmaps = -1, placeholders = -1;
    // fscanf returns the number of conversions it stored, so 2 means both counts were read; the
    // word between them must match for the second to be reached.
    const int n = std::fscanf(f, "%d bitmaps %d placeholders", &bitmaps, &placeholders);
    std::fclose(f);
    ASSERT_EQ(n, 2);
    EXPECT_GT(bitmaps, 200);
    EXPECT_EQ(placeholders, 0);
}

}  // namespace
