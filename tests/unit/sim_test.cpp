// The module reaches the simulator only through the table the host writes into ImportTable.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "module/linkage.h"
#include "module/sim.h"

namespace {

using namespace orva;
using namespace orva::panel;

struct FakeHost {
    std::map<Token, double> numbers;
    std::map<Token, int32_t> integers;
    std::vector<std::pair<uint32_t, uint32_t>> keys;
    int initialized = 0;
    int lookups = 0;
    GpsInfo gps{};
    bool publish_gps = false;
};
FakeHost* g_host = nullptr;

void ORVA_STDCALL initialize_var(ModuleVar* v) {
    ++g_host->initialized;
    v->var_type = g_host->integers.count(v->id) ? 19 : kVarFloat64;
}
void ORVA_STDCALL lookup_var(ModuleVar* v) {
    ++g_host->lookups;
    v->var_old = v->var_value;
    v->var_value.raw = 0;
    if (auto it = g_host->integers.find(v->id); it != g_host->integers.end())
        v->var_value.b = it->second;
    else
        v->var_value.n = g_host->numbers[v->id];
}
uint32_t ORVA_STDCALL trigger_key_event(uint32_t id, uint32_t value) {
    g_host->keys.emplace_back(id, value);
    return 0;
}
void ORVA_STDCALL initialize_var_by_name(ModuleVar* v, const char* name) {
    std::memset(v, 0xAB, sizeof *v);  // the host may write the whole record
    v->var_ptr = (g_host->publish_gps && std::strcmp(name, "FS2002 GPS DATA") == 0) ? &g_host->gps : nullptr;
}

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_host = &host_;
        table_.initialize_var = initialize_var;
        table_.lookup_var = lookup_var;
        table_.trigger_key_event = trigger_key_event;
        table_.initialize_var_by_name = initialize_var_by_name;
        ImportTable.panels.table = &table_;
    }
    void TearDown() override {
        ImportTable.panels.table = nullptr;
        g_host = nullptr;
    }
    FakeHost host_;
    PanelsTable table_{};
};

TEST_F(SimTest, ReadsNumbersAndLowWordIntegersWithOneInitialisePerToken) {
    host_.numbers[61] = 251.75;
    host_.integers[24] = 0x1090;  // BCD 110.90
    host_.numbers[sim::kSimulationTime] = 12.5;
    EXPECT_EQ(sim::number(61), 251.75);
    EXPECT_EQ(sim::bits(24), 0x1090u);
    EXPECT_EQ(sim::integer(24), 0x1090);
    EXPECT_EQ(sim::time_seconds(), 12.5);
    const int first = host_.initialized;
    host_.numbers[61] = 140.0;
    EXPECT_EQ(sim::number(61), 140.0);  // every read is immediate
    EXPECT_EQ(host_.initialized, first);
    EXPECT_GE(host_.lookups, 5);
}

TEST_F(SimTest, OutOfTableTokensReadZeroWithoutCallingTheHost) {
    const int before = host_.lookups;
    EXPECT_EQ(sim::number(0), 0.0);
    EXPECT_EQ(sim::number(-5), 0.0);
    EXPECT_EQ(sim::integer(100000), 0);
    EXPECT_EQ(host_.lookups, before);
}

TEST_F(SimTest, KeyEventsCarryTheirValue) {
    sim::send_key(0x1002c);
    sim::send_key(0x1024c, 13345);
    ASSERT_EQ(host_.keys.size(), 2u);
    EXPECT_EQ(host_.keys[0], std::make_pair(0x1002cu, 0u));
    EXPECT_EQ(host_.keys[1], std::make_pair(0x1024cu, 13345u));
}

TEST_F(SimTest, NamedVariableIsNullUntilPublished) {
    EXPECT_EQ(sim::named_variable("FS2002 GPS DATA"), nullptr);
    host_.publish_gps = true;
    EXPECT_EQ(sim::named_variable("FS2002 GPS DATA"), &host_.gps);
}

TEST(SimWithoutHost, EverythingIsInertBeforeTheHostFillsTheTable) {
    ImportTable.panels.table = nullptr;
    EXPECT_EQ(sim::number(61), 0.0);
    sim::send_key(0x10022);
    EXPECT_EQ(sim::named_variable("FS2002 GPS DATA"), nullptr);
}

}  // namespace
