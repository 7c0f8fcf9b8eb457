// The module reaches the simulator only through the table the host writes into ImportTable.
#include <gtest/gtest.h>

#include "module/linkage.h"
#include "module/sim.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using module_test::ModuleTest;

// Checks the sim:: accessors against the fixture's simulated host. A test stores a value through
// var(), reads it back by token, and uses the counters in sim_ to see what host calls that cost.
// Sent keys come back in sim_.keys. The last two tests do without the fixture: one empties the
// import table itself, and the other checks only the name tables.
class SimTest : public ModuleTest {};

TEST_F(SimTest, ReadsNumbersAndLowWordIntegersWithOneInitialisePerToken) {
    var(var::indicated_airspeed) = 251.75;
    var(var::nav1_active) = 0x1090;  // BCD 110.90, served in the low word
    var(var::autobrake) = 3;         // an integer code, signed low word
    set_time(12.5);
    EXPECT_EQ(sim::number(var::indicated_airspeed), 251.75);
    EXPECT_EQ(sim::bits(var::nav1_active), 0x1090u);
    EXPECT_EQ(sim::integer(var::nav1_active), 0x1090);
    EXPECT_EQ(sim::value(var::nav1_active), double(0x1090));
    EXPECT_EQ(sim::value(var::autobrake), 3.0);
    EXPECT_EQ(sim::time_seconds(), 12.5);
    // Each token has been read once by now, so the second airspeed read below may not add an
    // initialise.
    const int first = sim_.initialized;
    var(var::indicated_airspeed) = 140.0;
    EXPECT_EQ(sim::number(var::indicated_airspeed), 140.0);  // every read is immediate
    EXPECT_EQ(sim_.initialized, first);
    // Six reads come before the count and one after it, each with at least one host lookup.
    EXPECT_GE(sim_.lookups, 7);
}

TEST_F(SimTest, OutOfTableTokensReadZeroWithoutCallingTheHost) {
    // Compared with its earlier value, so lookups made before this point do not matter.
    const int before = sim_.lookups;
    EXPECT_EQ(sim::number(0), 0.0);
    EXPECT_EQ(sim::number(-5), 0.0);
    EXPECT_EQ(sim::integer(100000), 0);
    EXPECT_EQ(sim_.lookups, before);
}

TEST_F(SimTest, KeyEventsCarryTheirValue) {
    sim::send_key(key::ap_master_toggle);
    sim::send_key(key::ap_altitude_set, 13345);
    ASSERT_EQ(sim_.keys.size(), 2u);
    // A key sent without a value arrives with 0.
    EXPECT_EQ(sim_.keys[0], std::make_pair(key::ap_master_toggle, 0));
    EXPECT_EQ(sim_.keys[1], std::make_pair(key::ap_altitude_set, 13345));
}

TEST_F(SimTest, NamedVariableIsNullUntilPublished) {
    EXPECT_EQ(sim::named_variable("FS2002 GPS DATA"), nullptr);
    sim_.publish_gps = true;
    EXPECT_EQ(sim::named_variable("FS2002 GPS DATA"), &sim_.gps);
}

TEST(SimWithoutHost, EverythingIsInertBeforeTheHostFillsTheTable) {
    ImportTable.panels.table = nullptr;
    EXPECT_EQ(sim::number(var::indicated_airspeed), 0.0);
    sim::send_key(key::gear_toggle);
    EXPECT_EQ(sim::named_variable("FS2002 GPS DATA"), nullptr);
}

// The names table: each name finds its number and each number its name, in both directions.
TEST(SimNames, LookupsByNumberAndByNameAgree) {
    for (const VarName& row : kVarNames) {
        // Addresses are compared, so two rows sharing a token or a name would fail here.
        ASSERT_EQ(find_var(row.token), &row) << row.name;
        ASSERT_EQ(find_var(row.name), &row) << row.name;
    }
    for (const KeyName& row : kKeyNames) {
        ASSERT_EQ(find_key(row.event), &row) << row.name;
        ASSERT_EQ(find_key(row.name), &row) << row.name;
        EXPECT_GE(row.event, 0x10000u) << row.name;
    }
    EXPECT_EQ(find_var(panel::Token{5}), nullptr);
    EXPECT_EQ(find_var("airspeed"), nullptr);
    EXPECT_EQ(find_key(0x10000u), nullptr);
    EXPECT_EQ(find_key(""), nullptr);
}

}  // namespace
