// The hostile simulator on the host's test module: it finds what a gauge written without care does
// (a lag a value that is not a number poisons for good, an identifier copied past its element, a
// key event with what x86 makes of a NaN), keeps known findings apart, and finds nothing in the
// careful gauges. And the text it hands out unterminated ends where no reader may go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/hostile.h"
#include "host/memory.h"

namespace orva::host {
namespace {

namespace fs = std::filesystem;

class Hostile : public ::testing::Test {
  protected:
    HostileReport fly(const std::vector<std::string>& gauges, std::vector<std::string> known = {}) {
        // A folder of each test's own: ctest runs them at once.
        const fs::path dir = fs::path(ORVA_BINARY_DIR) / "host" / "tests" /
                             ("hostile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        nlohmann::json scenario = {{"module", ORVA_TEST_MODULE_PATH}, {"gauges", gauges}};
        std::ofstream(dir / "cockpit.json") << scenario.dump();
        HostileOptions o;
        o.scenario = (dir / "cockpit.json").string();
        o.run.out_dir = (dir / "out").string();
        o.rounds = 1;
        o.storm_frames = 24;
        o.known = std::move(known);
        return run_hostile_simulator(o);
    }
    static std::vector<std::string> keys(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines) out.push_back(l.substr(1, l.find("] ") - 1));
        return out;
    }
};

const char* const kCarelessFindings[] = {
    "non-finite Careless Gauge element 1 value",
    "recovery Careless Gauge element 1",
    "host gauge \"Careless Gauge\" element 2 (string at 2,40): a text written past its 4 characters",
    "key indefinite 69639",
};

TEST_F(Hostile, FindsWhatACarelessGaugeDoes) {
    const HostileReport r = fly({"TestGauges!Careless Gauge, 0, 0"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_FALSE(r.ok());
    const std::vector<std::string> found = keys(r.distinct);
    for (const char* k : kCarelessFindings)
        EXPECT_NE(std::find(found.begin(), found.end(), k), found.end()) << k;
    EXPECT_EQ(found.size(), std::size(kCarelessFindings));
    EXPECT_GT(r.text_overruns, 0u);
    EXPECT_GT(r.values, 1000u) << "every named token through its values";
    EXPECT_GT(r.clicks, 0u);
    EXPECT_EQ(r.storm_frames, 48u);
}

TEST_F(Hostile, KnownFindingsAreReportedAndOneThatDoesNotComeIsSaid) {
    std::vector<std::string> known(std::begin(kCarelessFindings), std::end(kCarelessFindings));
    HostileReport r = fly({"TestGauges!Careless Gauge, 0, 0"}, known);
    EXPECT_TRUE(r.ok()) << (r.distinct.empty() ? "" : r.distinct.front());
    EXPECT_EQ(r.known.size(), known.size());

    known.push_back("non-finite Careless Gauge element 0 value");
    r = fly({"TestGauges!Careless Gauge, 0, 0"}, known);
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(r.no_longer_found.size(), 1u);
    EXPECT_EQ(r.no_longer_found[0], known.back());
}

TEST_F(Hostile, CarefulGaugesGiveNothing) {
    const HostileReport r = fly({"TestGauges!Needle Rate, 0, 0", "TestGauges!Small/Gauge B, 60, 0"});
    EXPECT_TRUE(r.ok()) << (r.distinct.empty() ? r.error : r.distinct.front());
    EXPECT_GT(r.recoveries, 100u);
}

#if !defined(_WIN32)
TEST(GuardedBytesDeathTest, ReadingPastTheTextFaults) {
    GuardedBytes text(256);
    ASSERT_NE(text.data(), nullptr);
    text.data()[255] = 'X';  // the last byte is there
    EXPECT_DEATH({ [[maybe_unused]] volatile char c = text.data()[256]; }, "");
}
#endif

}  // namespace
}  // namespace orva::host
