// The throttle axis as the cockpit reads it: percent of lever travel, truncated toward zero.
#include <gtest/gtest.h>

#include "ecam/fsuipc_values.h"

namespace {

TEST(ThrottleAxis, PercentOfLeverTravel) {
    const struct {
        int16_t raw;
        int16_t percent;
    } cases[] = {
        {-16384, 0},  // -0.59 truncates toward zero
        {-16193, 0}, {-16000, 0}, {0, 50}, {9716, 80}, {16192, 100}, {16383, 100},
    };
    for (const auto& c : cases) EXPECT_EQ(orva::thrust_lever_percent_from_axis(c.raw), c.percent) << c.raw;
}

}  // namespace
