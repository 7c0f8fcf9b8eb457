// The action list: carried out in order, and a list that cannot take an action says so.
#include <gtest/gtest.h>

#include "module/actions.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;

class ActionList : public ModuleTest {};

TEST_F(ActionList, CarriedOutInListOrder) {
    use_settings_file();
    Actions out;
    out.key(key::ap_master_toggle);
    out.setting("FD", 1);
    out.key(key::ap_altitude_set, 12000);
    perform(out);
    EXPECT_EQ(sim_.keys, (std::vector<std::pair<uint32_t, int32_t>>{{key::ap_master_toggle, 0}, {key::ap_altitude_set, 12000}}));
    EXPECT_EQ(setting("FD"), 1);
    EXPECT_FALSE(out.overflowed);
}

TEST_F(ActionList, AnActionBeyondTheCapacityIsFlaggedAndCounted) {
    const uint32_t before = action_overflows();
    Actions out;
    for (int i = 0; i < Actions::kCapacity; ++i) out.key(key::ap_heading_inc);
    EXPECT_FALSE(out.overflowed);
    out.key(key::ap_heading_dec);
    EXPECT_TRUE(out.overflowed);
    EXPECT_EQ(out.count, Actions::kCapacity);
    EXPECT_EQ(out.items[Actions::kCapacity - 1].id, key::ap_heading_inc);  // the first ones kept
    EXPECT_EQ(action_overflows(), before + 1);
    overflows_ = action_overflows();  // this case overflows on purpose
}

}  // namespace
