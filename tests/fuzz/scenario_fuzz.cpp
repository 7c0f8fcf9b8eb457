// Any bytes as a scenario file for the host: read as JSON, the run set up as far as the module
// (the simulator folder laid out, the timeline, expectations, aircraft and state read), which
// either starts or names what it refuses; the aircraft model set up from the scenario's
// "aircraft" and flown for a few steps; the expectations judged on a trace. Checks: no crash, no
// sanitizer finding, no file written outside the run's folder.
//
// The scenario's "navdata" and "installed" name folders of this machine to read: left out, so
// an input cannot make every run copy some large folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/expectations.h"
#include "host/model/aircraft_model.h"
#include "host/scenario.h"

namespace fs = std::filesystem;

namespace {

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "scenario fuzz: %s\n", what.c_str());
        std::abort();
    }
}

struct Scratch {
    fs::path root;
    Scratch() {
        std::string base = fs::exists("/dev/shm") ? "/dev/shm/orva-fuzz-scenario-XXXXXX" : "/tmp/orva-fuzz-scenario-XXXXXX";
        if (mkdtemp(base.data()) == nullptr) std::abort();
        root = base;
        fs::create_directories(root / "scenario");
        fs::create_directories(root / "out");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Every file below the folder, by path: a run writes only into its own output folder.
size_t entries_outside(const fs::path& root, const fs::path& out) {
    size_t n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path p = it->path();
        const auto rel = p.lexically_relative(out);
        if (rel.empty() || *rel.begin() == "..") {
            if (p != out && p != root / "scenario") ++n;
        }
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using json = nlohmann::json;
    static Scratch scratch;
    json scenario = json::parse(data, data + size, nullptr, false, true);
    if (scenario.is_discarded() || !scenario.is_object()) return 0;
    if (auto it = scenario.find("simulator_folder"); it != scenario.end() && it->is_object()) {
        it->erase("navdata");
        it->erase("installed");
    }
    scenario.erase("panel");  // a path to read from this machine, as above

    orva::host::RunOptions options;
    options.out_dir = (scratch.root / "out").string();
    options.module_override = (scratch.root / "no-module.so").string();  // the run stops at the module
    const orva::host::RunResult r = orva::host::run_scenario(scenario, (scratch.root / "scenario").string(), options);
    check(!r.ok && !r.error.empty(), "a run without its module started");
    check(entries_outside(scratch.root, scratch.root / "out") == 0, "a file written outside the run's folder");

    // The aircraft model from whatever the scenario says, for a few steps.
    if (auto it = scenario.find("aircraft"); it != scenario.end() && it->is_object()) {
        orva::host::SimState state;
        orva::host::AircraftModel model(state);
        try {
            model.configure(*it);
        } catch (const json::exception&) {
            return 0;  // a value of the wrong type: the run refuses the scenario with a message
        }
        for (int i = 0; i < 8; ++i) model.step(1.0 / 18.0);
        (void)model.gps_block();
    }

    // The expectations, judged on a trace made of the scenario's own texts.
    if (auto it = scenario.find("expect"); it != scenario.end()) {
        std::string why;
        if (orva::host::read_expectations(*it, &why)) {
            std::vector<std::string> trace = {R"({"type":"start","name":"x"})", R"({"type":"key","frame":1,"id":"0x100bc","value":0})",
                                              R"({"type":"end","frames":2})"};
            if (auto t = scenario.find("trace"); t != scenario.end() && t->is_array())
                for (const json& line : *t) trace.push_back(line.dump());
            (void)orva::host::unmet_expectations(*it, trace);
        }
    }
    return 0;
}
