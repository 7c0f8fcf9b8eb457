// A scenario's own expectations: patterns of trace lines it must show, counted or in order,
// judged on the whole trace; an unmet one is said in words and fails the command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

#include "host/expectations.h"
#include "host/scenario.h"

namespace orva::host {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Two clicks of the test module's gauge: key 0x11001 by its handler, 0x11004 by the host itself.
json clicks(const json& expect) {
    // Only the expect member differs between the tests, so a change of outcome comes from the
    // expectations alone. The run gives one key line for 0x11001, one for 0x11004 two frames
    // later, then the text "40", which the gauge shows from state 900.
    json sc = json::parse(R"({
      "gauges": ["TEST!Test Gauge, 0, 0"],
      "frames": 10,
      "state": {"900": 40},
      "timeline": [
        {"frame": 2, "click": {"gauge": "Test Gauge", "x": 5, "y": 65}},
        {"frame": 4, "click": {"gauge": "Test Gauge", "x": 104, "y": 24}},
        {"frame": 6, "texts": {"gauge": "Test Gauge", "elements": [2]}}
      ]
    })");
    sc["expect"] = expect;
    return sc;
}

// The scenario names no module, so the override supplies it. The name keeps the output of one test
// apart from that of another.
RunResult run(const json& sc, const std::string& name) {
    RunOptions o;
    o.out_dir = (fs::path(ORVA_BINARY_DIR) / "host" / "tests" / "expect_out" / name).string();
    o.module_override = ORVA_TEST_MODULE_PATH;
    return run_scenario(sc, ORVA_SOURCE_DIR, o);
}

TEST(Expectations, MetOnesPassAndUnmetOnesAreSaidInWords) {
    // An entry in lines is judged by how many trace lines match it, wherever they stand; without a
    // count one match is enough, and a count of 0 demands none. The sequence entries must match in
    // the order given.
    const RunResult met = run(clicks(json::parse(R"({
      "lines": [{"type": "key", "id": "0x11001", "value": 5005, "count": 1}, {"type": "key", "hot_spot": true},
                {"type": "sound", "count": 0}, {"type": "end", "key_events": 2}],
      "sequence": [{"type": "key", "id": "0x11001"}, {"type": "key", "id": "0x11004"},
                   {"type": "text", "text": "40"}]
    })")), "met");
    ASSERT_TRUE(met.ok) << met.error;
    EXPECT_TRUE(met.unmet.empty()) << met.unmet.front();
    // The verdict is expected on the last line but one of the trace, so the index needs at least
    // two lines.
    const json verdict = json::parse(met.trace[met.trace.size() - 2]);
    EXPECT_EQ(verdict["type"], "expect");
    EXPECT_EQ(verdict["met"], true);

    // Three of these entries fail. The third one in lines is met, because the click at 5,65 falls
    // in frame 2, and so it is missing from the wanted list.
    const RunResult unmet = run(clicks(json::parse(R"({
      "lines": [{"type": "key", "id": "0x11001", "count": 2}, {"type": "key", "id": "0x99999"},
                {"type": "key", "id": "0x11001", "frame": 2}],
      "sequence": [{"type": "key", "id": "0x11004"}, {"type": "key", "id": "0x11001"}]
    })")), "unmet");
    // An unmet expectation leaves ok true: the run itself worked, and only the unmet list tells
    // the difference.
    ASSERT_TRUE(unmet.ok) << unmet.error;
    // Each text shows the pattern without its count, its members in alphabetical order as the JSON
    // library writes them. Failures from lines come before those from sequence, and the comparison
    // holds that order too.
    const std::vector<std::string> want = {
        R"({"id":"0x11001","type":"key"}: 1 lines, expected 2)",
        R"({"id":"0x99999","type":"key"}: 0 lines, expected at least 1)",
        R"(sequence entry 1 {"id":"0x11001","type":"key"}: not after entry 0)",
    };
    EXPECT_EQ(unmet.unmet, want);
    size_t unmet_lines = 0;
    for (const std::string& l : unmet.trace) unmet_lines += json::parse(l)["type"] == "unmet";
    EXPECT_EQ(unmet_lines, 3u);
}

TEST(Expectations, MalformedSectionsStopTheRunBeforeItStarts) {
    // Each message is only a part of the error, searched for within it, so the wording around it
    // may change.
    const struct {
        const char* expect;
        const char* message;
    } cases[] = {
        {R"([])", "expect must be an object"},
        {R"({"lines": 3})", "expect.lines must be a list"},
        {R"({"lines": [{}]})", "expect.lines entry 0 must be an object"},
        {R"({"lines": [{"type": "key", "count": -1}]})", "count is a whole number"},
        {R"({"sequence": [{"type": "key", "count": 1}]})", "only in expect.lines"},
        {R"({"lines": [{"type": ["key"]}]})", "field type must be"},
        {R"({"always": []})", "unknown member \"always\""},
    };
    for (const auto& c : cases) {
        const RunResult r = run(clicks(json::parse(c.expect)), "malformed");
        EXPECT_FALSE(r.ok) << c.expect;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.expect << ": " << r.error;
    }
}

TEST(Expectations, AnUnmetExpectationFailsTheCommand) {
    const fs::path dir = fs::path(ORVA_BINARY_DIR) / "host" / "tests" / "expect_out" / "command";
    fs::create_directories(dir);
    // The host click sends 0x11004 once, so a count of 1 exits with 0 and a count of 3 with 1. The
    // failing case must stay last: each pass overwrites err.txt, which is read after the loop.
    for (const auto& [count, status] : {std::pair{1, 0}, std::pair{3, 1}}) {
        const fs::path file = dir / "clicks.json";
        json sc = clicks(json::parse(R"({"lines": [{"type": "key", "id": "0x11004"}]})"));
        sc["expect"]["lines"][0]["count"] = count;
        sc["module"] = ORVA_TEST_MODULE_PATH;
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the command opens it.
        std::ofstream(file) << sc.dump();
        const std::string cmd = std::string(ORVA_HOST_EXE) + " run \"" + file.string() + "\" --out \"" +
                                (dir / "out").string() + "\" --quiet 2> \"" + (dir / "err.txt").string() + "\"";
        // std::system returns a wait status here, so the exit code has to be taken out of it
        // before comparing.
        EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), status) << count;
    }
    std::ifstream err(dir / "err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("expectation not met: {\"id\":\"0x11004\",\"type\":\"key\"}: 1 lines, expected 3"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace orva::host
