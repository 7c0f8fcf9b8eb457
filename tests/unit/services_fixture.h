// A minimal simulator for the shared-services tests: a service table in ImportTable that serves
// numbers by token (variable 604 is the clock) and logs key events; a scratch simulator folder
// with a Gauges subfolder; the gauges found by name in Linkage, called as the host calls them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "module/linkage.h"
#include "module/sim.h"

namespace services_test {

using namespace orva;

struct TestSim {
    // Looking up a token that no test has set creates it with 0, so an unset variable reads as 0.
    std::map<panel::Token, double> numbers;
    std::vector<std::pair<uint32_t, uint32_t>> keys;
};
// The service table holds plain function pointers, which carry no state, so the functions reach
// the running test's simulator through this pointer. It is set from SetUp to TearDown and null
// outside them.
inline TestSim* g_sim = nullptr;

inline void ORVA_STDCALL initialize_var(panel::ModuleVar* v) { v->var_type = panel::kVarFloat64; }
inline void ORVA_STDCALL lookup_var(panel::ModuleVar* v) {
    v->var_old = v->var_value;
    v->var_value.raw = 0;
    v->var_value.n = g_sim->numbers[v->id];
}
inline uint32_t ORVA_STDCALL trigger_key_event(uint32_t id, uint32_t value) {
    g_sim->keys.emplace_back(id, value);
    return 0;
}
inline void ORVA_STDCALL initialize_var_by_name(panel::ModuleVar* v, const char*) { v->var_ptr = nullptr; }

// The records keep the simulator's 4-byte packing: pointers in them are read with memcpy.
template <typename T>
T field(const void* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Compares names exactly, case included, and skips empty slots. Returns null when no gauge has the
// name.
inline panel::GaugeHeader* gauge(const char* name) {
    for (size_t i = 0; i < kGaugeCount; ++i) {
        auto* g = field<panel::GaugeHeader*>(&Linkage.gauges[i]);
        if (g != nullptr && std::strcmp(field<const char*>(&g->gauge_name), name) == 0) return g;
    }
    return nullptr;
}

inline void call(const char* name, int32_t service) {
    panel::GaugeHeader* g = gauge(name);
    // A failed ASSERT leaves this function but not the test that called it: the gauge is not
    // called and the test goes on.
    ASSERT_NE(g, nullptr) << name;
    const auto callback = field<panel::GaugeCallback>(&g->gauge_callback);
    ASSERT_NE(callback, nullptr) << name;
    callback(g, service, 0);
}

inline std::string read_file(const std::filesystem::path& p) {
    // Binary mode keeps "\r\n" as stored, so tests can compare whole files exactly. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_sim = &sim_;
        table_.initialize_var = initialize_var;
        table_.lookup_var = lookup_var;
        table_.trigger_key_event = trigger_key_event;
        table_.initialize_var_by_name = initialize_var_by_name;
        ImportTable.panels.table = &table_;

        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/orva-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "Gauges");
        config_ = folder_ / "Gauges" / "Talvin Gauge Config.cfg";
        ::setenv("ORVA_REGISTRY_EXE_PATH", folder_.c_str(), 1);
        old_cwd_ = std::filesystem::current_path();
    }
    void TearDown() override {
        // A test may have moved into the scratch folder, so the old directory is restored before
        // that folder is deleted.
        std::filesystem::current_path(old_cwd_);
        ::unsetenv("ORVA_REGISTRY_EXE_PATH");
        ImportTable.panels.table = nullptr;
        g_sim = nullptr;
        // With an error code passed in, a failed removal is ignored and does not throw out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    double& var(panel::Token t) { return sim_.numbers[t]; }
    void set_time(double t) { sim_.numbers[sim::kSimulationTime] = t; }

    TestSim sim_;
    panel::PanelsTable table_{};
    std::filesystem::path folder_;
    std::filesystem::path config_;
    std::filesystem::path old_cwd_;
};

}  // namespace services_test
