// Scenarios on the host's test module: the timeline's actions at their frames, the trace lines
// they leave, byte-identical repeats; the ORVA cockpit with its outside parts missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "fms/navdb.h"
#include "fms/navdb_search.h"
#include "host/scenario.h"

namespace orva::host {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Runs scenarios given as JSON, or as a file for the host program, and judges them by the trace
// lines, warnings, error and files they leave. Most tests copy one base scenario, change a part of
// it and pass it to run_scenario with a folder of their own, so runs do not disturb each other.
// The trace is parsed and filtered by line type, and its order is part of what is checked. The
// later tests use the real ORVA module, and several start the host program as a process to check
// its exit status and output.
fs::path out_dir(const std::string& name) {
    return fs::path(ORVA_BINARY_DIR) / "host" / "tests" / "scenario_out" / name;
}

// Throws on a line that is not valid JSON, which fails the test, so each use also checks the form
// of the trace.
std::vector<json> parse(const std::vector<std::string>& lines) {
    std::vector<json> out;
    for (const std::string& l : lines) out.push_back(json::parse(l));
    return out;
}

// Keeps the trace order, which the tests rely on when they index into the result.
std::vector<json> of_type(const std::vector<json>& lines, const std::string& type) {
    std::vector<json> out;
    for (const json& j : lines)
        if (j.value("type", "") == type) out.push_back(j);
    return out;
}

// Built anew on each call, so a test can change its copy freely. At frame_rate 18 the event at
// time 1.0 falls on frame 18, after the ramp that starts at frame 2 and lasts 10 frames.
json test_module_scenario() {
    return json::parse(R"({
      "name": "test module",
      "gauges": ["TEST!Test Gauge, 0, 0, hello, world"],
      "frame_rate": 18,
      "frames": 30,
      "trace_reads": "first",
      "state": {"900": 50, "24": 4240},
      "timeline": [
        {"frame": 2, "ramp": {"token": 900, "to": 150, "frames": 10}},
        {"frame": 3, "click": {"gauge": "Test Gauge", "x": 5, "y": 65}},
        {"frame": 4, "click": {"gauge": "Test Gauge", "x": 30, "y": 65, "hold_frames": 3}},
        {"frame": 10, "click": {"gauge": "Test Gauge", "x": 50, "y": 61, "flags": "right"}},
        {"frame": 11, "click": {"gauge": "Test Gauge", "x": 104, "y": 24}},
        {"time": 1.0, "set": {"900": 42}},
        {"frame": 20, "texts": {"gauge": "Test Gauge"}},
        {"frame": 20, "values": {"gauge": "Test Gauge"}},
        {"frame": 21, "snapshot": {"gauge": "Test Gauge", "file": "test.png"}},
        {"frame": 21, "snapshot": {"gauge": "Test Gauge", "file": "test_night.png", "night": true}}
      ]
    })");
}

// The override supplies the module, as the base scenario names none itself; the ORVA tests fill in
// their own options instead.
RunOptions options(const std::string& name) {
    RunOptions o;
    o.out_dir = out_dir(name).string();
    o.module_override = ORVA_TEST_MODULE_PATH;
    return o;
}

TEST(Scenario, TimelineActionsHappenAtTheirFramesAndAreTraced) {
    RunResult r = run_scenario(test_module_scenario(), ORVA_SOURCE_DIR, options("timeline"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.frames, 30u);
    const auto lines = parse(r.trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["type"], "start");
    EXPECT_EQ(lines.front()["gauges"], 1);
    EXPECT_EQ(lines.back()["type"], "end");

    const auto keys = of_type(lines, "key");
    // Click at frame 3; press at frame 4 and repeats on frames 5, 6, 7 (released at frame 7
    // before its repeat); right click 10; direct key event 11; 61 passes 100 during the ramp.
    std::vector<std::tuple<uint32_t, uint32_t, uint64_t>> got;
    for (const json& k : keys)
        got.emplace_back(std::stoul(k["id"].get<std::string>(), nullptr, 16), k["value"].get<uint32_t>(),
                         k["frame"].get<uint64_t>());
    // The ramp climbs by (150 - 50) / 10 = 10 a frame, so 110 is its first step above 100. The
    // list is compared whole, so an extra or a late event fails as well.
    const std::vector<std::tuple<uint32_t, uint32_t, uint64_t>> want = {
        {0x11001, 5005, 3}, {0x11002, 1, 4}, {0x11002, 2, 5}, {0x11002, 3, 6},
        {0x11005, 110, 9},  {0x11003, 4, 10}, {0x11004, 0, 11}};
    EXPECT_EQ(got, want);

    // The module's own reads, first of each token: time, NAV1 (BCD 0x1090), latitude.
    const auto reads = of_type(lines, "read");
    // With trace_reads set to "first" a token is traced at its first read only, however often the
    // gauge reads it over the 30 frames.
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0]["token"], 604);
    EXPECT_EQ(reads[1]["token"], 24);
    // 4240 is the number set in the scenario's state: 0x1090 = 4096 + 9 * 16.
    EXPECT_EQ(reads[1]["value"], 4240);
    EXPECT_EQ(reads[1]["gauge"], "Test Gauge");
    EXPECT_EQ(reads[2]["token"], 71);

    const auto texts = of_type(lines, "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["text"], "42");  // set at 1 s (frame 18) after the ramp ended
    EXPECT_EQ(texts[1]["text"], "hello, world");
    EXPECT_EQ(texts[0]["frame"], 20);

    const auto values = of_type(lines, "value");
    // The lines follow the order of the gauge's elements, so adding or moving an element in the
    // test module shifts this count and the indexes below.
    ASSERT_EQ(values.size(), 11u);
    EXPECT_EQ(values[8]["hidden"], true);   // the hidden icon
    EXPECT_EQ(values[1]["value"], 42.0);    // the needle

    const auto shots = of_type(lines, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
#if defined(ORVA_HOST_HAVE_RENDER)
    EXPECT_TRUE(shots[0]["ok"].get<bool>());
    EXPECT_TRUE(fs::exists(out_dir("timeline") / "test.png"));
    EXPECT_NE(shots[0]["crc32"], shots[1]["crc32"]);  // the night view differs
#endif
    // Read in binary mode to compare the bytes as written: the file must equal the trace in memory
    // with a newline after each line, the last one included.
    std::ifstream file(out_dir("timeline") / "trace.jsonl", std::ios::binary);
    std::stringstream ss;
    ss << file.rdbuf();
    std::string joined;
    for (const std::string& l : r.trace) joined += l + "\n";
    EXPECT_EQ(ss.str(), joined);
}

// The two runs write to different folders, so a trace line that held the output path or the clock
// time would break the match.
TEST(Scenario, SameScenarioSameBytes) {
    RunResult a = run_scenario(test_module_scenario(), ORVA_SOURCE_DIR, options("repeat_a"));
    RunResult b = run_scenario(test_module_scenario(), ORVA_SOURCE_DIR, options("repeat_b"));
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.trace, b.trace);
}

TEST(Scenario, ErrorsAreReportedNotCrashed) {
    RunOptions o = options("errors");
    o.module_override = "/nonexistent/module.gau";
    RunResult r = run_scenario(test_module_scenario(), ORVA_SOURCE_DIR, o);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());

    RunOptions none = options("errors");
    // With the override gone no module is named anywhere, which must be reported and not guessed.
    none.module_override.clear();
    RunResult n = run_scenario(test_module_scenario(), ORVA_SOURCE_DIR, none);
    EXPECT_FALSE(n.ok);
    EXPECT_NE(n.error.find("no module"), std::string::npos) << n.error;

    json bad = test_module_scenario();
    bad["frame_rate"] = 0;
    EXPECT_FALSE(run_scenario(bad, ORVA_SOURCE_DIR, options("errors")).ok);

    json unknown = test_module_scenario();
    // A gauge the module does not have and an unreadable gauge line each cost only a warning, in
    // the order of the list; the run itself still succeeds.
    unknown["gauges"] = json::array({"TEST!No Such Gauge, 0, 0", "not a gauge line"});
    RunResult u = run_scenario(unknown, ORVA_SOURCE_DIR, options("errors"));
    ASSERT_TRUE(u.ok);
    ASSERT_GE(u.warnings.size(), 2u);
    EXPECT_NE(u.warnings[0].find("No Such Gauge"), std::string::npos) << u.warnings[0];
    EXPECT_NE(u.warnings[1].find("not a gauge line"), std::string::npos) << u.warnings[1];
}

// Bad values stop the run with a message before anything is written where it must not be: no
// exception escapes, no endless run, no file outside the output folder.
TEST(Scenario, BadValuesFailWithAMessage) {
    // The patch is a JSON merge patch: an object is merged key by key, an array replaces the old
    // one whole, and null removes a key. {"frames": null, "duration": -1} thus takes the frame
    // count away so that the duration decides the length. A null pointer marks the one row whose
    // scenario is built in the loop.
    struct Case {
        const char* what;
        const char* patch;     // merged into the test module scenario
        const char* message;   // part of the error
    };
    const Case cases[] = {
        {"text frame rate", R"({"frame_rate": "fast"})", "type must be number"},
        {"negative duration", R"({"frames": null, "duration": -1})", "duration"},
        {"endless duration", R"({"frames": null, "duration": 1e12})", "duration"},
        {"negative frames", R"({"frames": -5})", "frames"},
        {"text click x", R"({"timeline": [{"frame": 1, "click": {"gauge": "Test Gauge", "x": "a"}}]})",
         "timeline event 0"},
        {"negative event frame", R"({"timeline": [{"frame": -1, "set": {"900": 1}}]})", "timeline event 0"},
        {"event not an object", R"({"timeline": [{"frame": 1}, 7]})", "timeline event 1"},
        {"snapshot up and out", R"({"timeline": [{"frame": 1, "snapshot": {"gauge": "Test Gauge", "file": "../../out.png"}}]})",
         "inside the output folder"},
        {"snapshot absolute", R"({"timeline": [{"frame": 1, "snapshot": {"gauge": "Test Gauge", "file": "/tmp/out.png"}}]})",
         "inside the output folder"},
        {"snapshot drive", R"({"timeline": [{"frame": 1, "snapshot": {"gauge": "Test Gauge", "file": "C:out.png"}}]})",
         "inside the output folder"},
        {"snapshot through dots", R"({"timeline": [{"frame": 1, "snapshot": {"gauge": "Test Gauge", "file": ".../x.png"}}]})",
         "inside the output folder"},
        {"sound up and out", R"({"simulator_folder": {"sounds": ["Sound\\..\\..\\..\\..\\out.wav"]}})", "sounds"},
        {"navdata file up and out", R"({"simulator_folder": {"navdata_files": {"../../out.dat": "x"}}})", "navdata_files"},
        {"long snapshot name", nullptr, "inside the output folder"},
        {"missing navdata folder", R"({"simulator_folder": {"navdata": "no/such/folder"}})", "navdata"},
        {"missing installed folder", R"({"simulator_folder": {"installed": "no/such/folder"}})", "installed: no folder"},
        {"sounds added to an installed folder", R"({"simulator_folder": {"installed": "host", "sounds": ["Sound\\x.wav"]}})",
         "nothing is added"},
        {"database taken from an installed folder", R"({"simulator_folder": {"installed": "host"}, "faults": {"no_database": true}})",
         "nothing is taken"},
        {"database sources added to an installed folder", R"({"simulator_folder": {"installed": "host", "navdata_sources": {}}})",
         "nothing is added"},
        {"missing database source", R"({"simulator_folder": {"navdata_sources": {"nav": "no/such/nav.dat"}}})",
         "navdata_sources: nav.dat: cannot open"},
        {"database source of another file", R"({"simulator_folder": {"navdata_sources": {"nav": "tests/navdb/data/fix.dat"}}})",
         "generation 600"},
        {"unknown database source", R"({"simulator_folder": {"navdata_sources": {"navaids": "tests/navdb/data/nav.dat"}}})",
         "not one of nav, fix and apt"},
        {"database source not named", R"({"simulator_folder": {"navdata_sources": {"apt": [7]}}})", "apt must name files"},
    };
    // The run's folder lies two levels below the scanned one, so that files which climb out are
    // still seen: "../../out.png" from bad_values/out/run would land in bad_values itself, and so
    // would the sound path, which climbs four levels from sim/Sound.
    const fs::path base = out_dir("bad_values");
    for (const Case& c : cases) {
        // Starts each row from nothing, so that a file left by an earlier row or an earlier test
        // run is not blamed on this one.
        fs::remove_all(base);
        json sc = test_module_scenario();
        if (c.patch != nullptr) {
            sc.merge_patch(json::parse(c.patch));
        } else {
            // A name of 304 characters, longer than the 255 that common file systems allow for one
            // name.
            sc["timeline"] = json::array({{{"frame", 1}, {"snapshot", {{"gauge", "Test Gauge"}, {"file", std::string(300, 'a') + ".png"}}}}});
        }
        RunOptions o = options("bad_values/out/run");
        RunResult r = run_scenario(sc, ORVA_SOURCE_DIR, o);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
        // Nothing beside the run's own folder.
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            // The path relative to the base must be the parent folder itself or begin with
            // "out/run"; rfind with position 0 is a test for that beginning.
            const std::string p = entry.path().lexically_relative(base).generic_string();
            EXPECT_TRUE(p == "out" || p.rfind("out/run", 0) == 0) << c.what << ": " << p;
        }
    }
}

// A scenario's open navigation data becomes the simulator folder's database, as orva-navdata
// builds it: five files that open and answer a search.
TEST(Scenario, DatabaseSourcesBuildTheNavDataFolder) {
    // The nav and fix sources are given as one file each and apt as a list, so both forms are
    // covered.
    json sc = test_module_scenario();
    sc["simulator_folder"] = json::parse(R"({"navdata_sources": {"nav": "tests/navdb/data/nav.dat", "fix": "tests/navdb/data/fix.dat",
                                             "apt": ["tests/navdb/data/apt850.dat", "tests/navdb/data/apt1000.dat"]}})");
    RunResult r = run_scenario(sc, ORVA_SOURCE_DIR, options("navdata_sources"));
    ASSERT_TRUE(r.ok) << r.error;
    auto db = std::make_unique<navdb::Database>();
    ASSERT_TRUE(navdb::open_folder(*db, (out_dir("navdata_sources") / "sim" / "NavData").string().c_str()));
    // The size must match the limit of 50 passed to the search, which fills the records in place.
    // Cutting the vector to the returned count keeps the unused blank records out of the check
    // below.
    std::vector<NavaidRecord> found(50);
    const int n = navdb::nearby_search(*db, navdb::area_around(47.45, 8.55, 10), found.data(), 50);
    found.resize(static_cast<size_t>(n));
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const NavaidRecord& f) { return std::string(f.ident).rfind("IZAA", 0) == 0; }));
    // Closed before the next run, which works on the same folder.
    navdb::close(*db);
    // The fault leaves it empty.
    sc["faults"] = {{"no_database", true}};
    // Uses the same output folder on purpose: the database built by the first run must be gone,
    // not merely left unbuilt.
    r = run_scenario(sc, ORVA_SOURCE_DIR, options("navdata_sources"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(fs::is_empty(out_dir("navdata_sources") / "sim" / "NavData"));
}

// Placements beyond any screen are refused with a warning; the picture of the window is taken.
TEST(Scenario, AbsurdPlacementsAreRefused) {
    json sc = test_module_scenario();
    // The first gauge is far too large. The second starts 3647 short of the largest 32-bit number,
    // 2147483647, so adding a width beyond that would overflow. The third lies partly left of the
    // window, which is allowed, and it is the one gauge counted at the start.
    sc["gauges"] = json::array({"TEST!Test Gauge, 0, 0, 2000000000, 2000000000", "TEST!Test Gauge, 2147480000, 0",
                                "TEST!Test Gauge, -60, 10"});
    sc["timeline"] = json::array({{{"frame", 1}, {"snapshot", {{"window", "Main Panel"}, {"file", "shots\\w.png"}}}}});
    // Removed first so that the picture found at the end can only come from this run.
    fs::remove_all(out_dir("absurd"));
    RunResult r = run_scenario(sc, ORVA_SOURCE_DIR, options("absurd"));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.warnings.size(), 2u);
    for (const std::string& w : r.warnings) EXPECT_NE(w.find("beyond"), std::string::npos) << w;
    const auto lines = parse(r.trace);
    EXPECT_EQ(of_type(lines, "start").at(0)["gauges"], 1);
    const auto shots = of_type(lines, "snapshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0]["ok"].get<bool>());
    EXPECT_TRUE(fs::exists(out_dir("absurd") / "shots" / "w.png"));  // a backslash is a folder on every build
}

// Timeline targets that do not exist leave a warning in the trace, not a line saying they ran.
TEST(Scenario, MissingTargetsAreWarnedAbout) {
    json sc = test_module_scenario();
    // The fault name is misspelt deliberately: an unknown fault must be warned about, not ignored.
    sc["faults"] = {{"no_fsuipcc", true}};
    sc["open"] = json::array({"Nowhere"});
    sc["timeline"] = json::array({{{"frame", 1}, {"open_window", "Elsewhere"}},
                                  {{"frame", 2}, {"close_window", "Elsewhere"}},
                                  {{"frame", 3}, {"texts", {{"gauge", "No Gauge"}}}},
                                  {{"frame", 4}, {"key_down", 300}},
                                  {{"frame", 4}, {"ramp", {{"token", 900}, {"to", 5}, {"seconds", -2}}}},
                                  {{"frame", 4}, {"sim_key", {{"id", "lots"}}}},
                                  {{"frame", 5}, {"click", {{"gauge", "Test Gauge"}, {"x", 5}, {"y", 65}, {"flags", "wobble"}}}}});
    RunResult r = run_scenario(sc, ORVA_SOURCE_DIR, options("missing_targets"));
    ASSERT_TRUE(r.ok) << r.error;
    const auto lines = parse(r.trace);
    EXPECT_TRUE(of_type(lines, "window").empty());
    const auto warnings = of_type(lines, "warning");
    EXPECT_TRUE(of_type(lines, "keyboard").empty());
    EXPECT_TRUE(of_type(lines, "sim_key").empty());
    EXPECT_TRUE(of_type(lines, "key").empty());  // the click with unknown flags reached nothing
    // One word for each warning, in order: the fault and the "open" list are handled before the
    // timeline, whose events follow by frame and, within frame 4, in the order written. The
    // warning at index 2 is therefore the first from the timeline, at frame 1.
    const std::vector<std::string> want = {"no_fsuipcc", "Nowhere", "Elsewhere", "close", "No Gauge",
                                           "scan code",  "ramp",    "sim_key",   "wobble"};
    ASSERT_EQ(warnings.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NE(warnings[i]["what"].get<std::string>().find(want[i]), std::string::npos) << warnings[i].dump();
    EXPECT_EQ(warnings[2]["frame"], 1);
}

// Flag words map to bit masks: "left_repeat" is the left bit 0x20000000 with 0x00200000 added, and
// "any" sets the top three bits. An unknown word gives 0, which no valid word here does. parse_u32
// accepts a JSON number or a text but refuses a text with trailing letters, a value beyond 32 bits
// such as 0x1ffffffff, and other JSON types.
TEST(Scenario, MouseFlagsAndNumbers) {
    EXPECT_EQ(parse_mouse_flags("left"), 0x20000000u);
    EXPECT_EQ(parse_mouse_flags("left_repeat"), 0x20200000u);
    EXPECT_EQ(parse_mouse_flags("any"), 0xE0000000u);
    EXPECT_EQ(parse_mouse_flags("0x80000000"), 0x80000000u);
    EXPECT_EQ(parse_mouse_flags("wobble"), 0u);
    uint32_t v = 0;
    EXPECT_TRUE(parse_u32("0x100bb", &v));
    EXPECT_EQ(v, 0x100bbu);
    EXPECT_TRUE(parse_u32(65536, &v));
    EXPECT_FALSE(parse_u32("0x1ffffffff", &v));
    EXPECT_FALSE(parse_u32("12abc", &v));
    EXPECT_FALSE(parse_u32(json::array(), &v));
}

// The real cockpit with FSUIPC, the sound files, the database and the settings file missing.
TEST(Scenario, OrvaRunsToTheEndWithItsOutsidePartsMissing) {
    RunOptions o;
    o.out_dir = out_dir("outside_parts_missing").string();
    o.module_override = ORVA_MODULE_PATH;
#if defined(ORVA_STANDIN_DIR)
    o.standin_dir = ORVA_STANDIN_DIR;
#endif
    RunResult r = run_scenario_file(std::string(ORVA_SOURCE_DIR) + "/scenarios/outside_parts_missing.json", o);
    ASSERT_TRUE(r.ok) << r.error;
    const auto lines = parse(r.trace);
    EXPECT_EQ(lines.back()["type"], "end");
    EXPECT_EQ(lines.back()["frames"], 252);
    EXPECT_EQ(lines.back()["fsuipc_exchanges"], 0);  // no FSUIPC window: nothing answered
    EXPECT_TRUE(of_type(lines, "setting").empty());  // no settings file: nothing written
    // Loads may be attempted, but each must return 0, and a sound that did not load must never be
    // played.
    for (const json& s : of_type(lines, "sound")) {
        if (s["call"] == "load") {
            EXPECT_EQ(s["result"], 0) << s.dump();  // no sound file loads
        }
        EXPECT_NE(s["call"], "play") << s.dump();
    }
    // The run must not create the settings file that was missing at its start.
    EXPECT_FALSE(fs::exists(out_dir("outside_parts_missing") / "sim" / "Gauges" / "Talvin Gauge Config.cfg"));
    EXPECT_EQ(of_type(lines, "key").size(), 2u);  // the two direct hot spots clicked
}

// Without the sound library the FCU's sound table stays empty: no call reaches a library, and
// the run goes to the end. With it, the same run loads its sounds. Each run in its own process:
// a library loaded by an earlier test stays loaded in this one.
TEST(Scenario, WithoutTheSoundLibraryNothingIsLoaded) {
#if defined(ORVA_STANDIN_DIR)
    json sc = json::parse(R"({
      "gauges": ["ORVA!FCU, 0, 0"],
      "frames": 20,
      "simulator_folder": {"sounds": ["Sound\\MURN_ORVA_CLICK.wav"]},
      "timeline": [{"frame": 5, "click": {"gauge": "FCU", "x": 87, "y": 84}}]
    })");
    // Writes the scenario with the fault switched on or off, runs the host program on it and
    // returns the parsed trace. The captured sc is shared by both calls, so the fault is set each
    // time, also to false.
    auto run = [&](bool library) {
        const fs::path dir = out_dir(library ? "with_sound_library" : "without_sound_library");
        fs::create_directories(dir);
        sc["faults"] = {{"no_sound_library", !library}};
        const fs::path file = dir / "scenario.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program reads it.
        std::ofstream(file) << sc.dump();
        const std::string cmd = std::string(ORVA_HOST_EXE) + " run \"" + file.string() + "\" --module " +
                                ORVA_MODULE_PATH + " --standins " + ORVA_STANDIN_DIR + " --out \"" +
                                (dir / "out").string() + "\" --quiet";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dir / "out" / "trace.jsonl");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return parse(lines);
    };
    // The run with the library shows that this scenario does produce sound lines; without that,
    // their absence in the second run would prove nothing.
    EXPECT_FALSE(of_type(run(true), "sound").empty());
    const auto lines = run(false);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(of_type(lines, "sound").empty());
    EXPECT_EQ(lines.back()["type"], "end");
    EXPECT_EQ(of_type(lines, "key").size(), 1u);  // the hot spot still works
#else
    GTEST_SKIP() << "no sound stand-in in this build";
#endif
}

// The integral lighting loaded from the settings file: the FCU background turns bright on the
// next frame and is redrawn once; frames without a change redraw nothing.
TEST(Scenario, IntegralLightingRedrawsTheBackgroundOnce) {
    // At 16 frames a second the 64 frames last 4 s, which leaves about half of the run after the 2
    // s wait to show that no further redraw follows.
    json sc = json::parse(R"({
      "gauges": ["ORVA!FCU, 0, 0", "ORVA!KB, 0, 120"],
      "frame_rate": 16,
      "frames": 64,
      "simulator_folder": {"settings": "[ORVA]\nIntegLight=1\n"}
    })");
    RunOptions o;
    o.out_dir = out_dir("integral_lighting").string();
    o.module_override = ORVA_MODULE_PATH;
    std::vector<std::pair<bool, uint32_t>> seen;  // per frame: bright, redraws of the FCU background
    // Called with the live host during the run, since the trace alone does not give the redraw
    // count of each frame. The 64 entries expected below confirm one call per frame.
    o.on_frame = [&](Host& host, uint64_t) {
        GaugeInstance* fcu = host.find_instance("FCU");
        const panel::ElementHeader* root = fcu->root();
        seen.emplace_back((root->image_flags & panel::kImageBright) != 0, fcu->find(root)->redraws);
    };
    RunResult r = run_scenario(sc, ORVA_SOURCE_DIR, o);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(seen.size(), 64u);
    EXPECT_FALSE(seen.front().first);
    EXPECT_EQ(seen.front().second, 1u);  // drawn once when the window opened
    EXPECT_TRUE(seen.back().first);      // loaded 2 s after the first FCU update
    EXPECT_EQ(seen.back().second, 2u);   // and redrawn exactly once for it
    size_t changes = 0;
    // Counts the switches between dark and bright. The first frame is dark and the last bright, so
    // exactly one switch means the flag never flickered between them.
    for (size_t i = 1; i < seen.size(); ++i) changes += seen[i].first != seen[i - 1].first;
    EXPECT_EQ(changes, 1u);
}

TEST(Scenario, HelpNamesEveryCommandAndOption) {
    const std::string out = (out_dir("help") / "help.txt").string();
    // The shell opens the redirected file before the program starts and creates no folders, so the
    // folder must exist first.
    fs::create_directories(out_dir("help"));
    ASSERT_EQ(std::system((std::string(ORVA_HOST_EXE) + " --help > \"" + out + "\"").c_str()), 0);
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    for (const char* word : {"list MODULE", "run SCENARIO", "render MODULE GAUGE OUT.png", "panel MODULE PANEL.cfg DIR",
                             "--out", "--module",
                             "--standins", "--quiet", "--params", "--frames", "--rate", "--width", "--height",
                             "--night", "--set", "--fpu-precision"})
        EXPECT_NE(ss.str().find(word), std::string::npos) << word;
    // An unknown command must end with a failure status; its output is discarded to keep the test
    // log short.
    EXPECT_NE(std::system((std::string(ORVA_HOST_EXE) + " bogus > /dev/null 2>&1").c_str()), 0);
}

// Numbers on the command line are read whole: a bad one is a usage error (status 2), not 0.
TEST(Scenario, CommandLineNumbersAreCheckedWhole) {
    const fs::path dir = out_dir("command_numbers");
    fs::create_directories(dir);
    const std::string png = (dir / "pfd.png").string();
    struct Case {
        const char* options;
        int status;
    };
    // Rejected values are of two kinds: text that is not wholly a number, such as "2x", and
    // numbers out of range, such as a rate of 0 or a width of 99999999. Valid rows stand among
    // them to show that the option itself works.
    const Case cases[] = {
        {"--frames 2", 0},       {"--frames abc", 2}, {"--frames 2x", 2},    {"--frames -1", 2},
        {"--rate 0", 2},         {"--rate 20", 0},    {"--width -3", 2},     {"--width 99999999", 2},
        {"--set 61=150", 0},     {"--set 61x", 2},    {"--set abc=3", 2},    {"--set 61=fast", 2},
        // The x87 precision belongs to the 32-bit Windows host; this build's module computes with SSE.
        {"--fpu-precision single", 2}, {"--fpu-precision half", 2},
    };
    for (const Case& c : cases) {
        const std::string cmd = std::string(ORVA_HOST_EXE) + " render " + ORVA_MODULE_PATH + " PFD \"" + png + "\" " +
                                c.options + " > /dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        // std::system returns a wait status here, not the exit code: an exit with 2 arrives as
        // 512, and WEXITSTATUS takes the 2 out of it.
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.options;
    }
}

TEST(Scenario, PanelCommandWritesEveryWindow) {
    const fs::path dir = out_dir("panel_command");
    // Old pictures would satisfy the size checks below. The folder is not made again here, so the
    // command has to create it.
    fs::remove_all(dir);
    const std::string cmd = std::string(ORVA_HOST_EXE) + " panel " + ORVA_MODULE_PATH + " \"" + ORVA_SOURCE_DIR +
                            "/cockpit/panel.cfg\" \"" + dir.string() + "\" --frames 2 > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The files are named after the panel's sections, not its titles, and file_size throws if one
    // is absent, which also fails the test.
    for (const char* w : {"Window00", "Window01", "Window02", "VCockpit01"})
        EXPECT_GT(fs::file_size(dir / (std::string(w) + ".png")), 100u) << w;
}

}  // namespace
}  // namespace orva::host
