#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "module/numeric.h"

namespace {

TEST(TruncSat, TruncatesTowardZeroAndSaturates) {
    struct Case {
        double in;
        int32_t out;
    };
    const Case cases[] = {
        {0.0, 0},
        {12.99, 12},
        {-12.99, -12},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<int32_t>::max()},
        {-1e300, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::min()},
        {2147483647.9, std::numeric_limits<int32_t>::max()},
        {-2147483648.5, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(orva::trunc_sat(c.in), c.out) << c.in;
    static_assert(orva::trunc_sat(-0.5) == 0);
}

TEST(FormatBounded, NeverOverrunsAndReportsWhatItWrote) {
    char buf[6];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(orva::format_bounded(buf, sizeof buf, "%0+5d", -12000), 5u);
    EXPECT_STREQ(buf, "-1200");
    EXPECT_EQ(orva::format_bounded(buf, sizeof buf, "%03d", 7), 3u);
    EXPECT_STREQ(buf, "007");
    EXPECT_EQ(orva::format_bounded(buf, 0, "%d", 1), 0u);
}

TEST(CopyBounded, TakesHostTextThatMayBeNullUnterminatedOrLong) {
    char out[5];
    EXPECT_EQ(orva::copy_bounded(out, sizeof out, nullptr, 100), 0u);
    EXPECT_STREQ(out, "");
    const char unterminated[3] = {'A', 'B', 'C'};
    EXPECT_EQ(orva::copy_bounded(out, sizeof out, unterminated, sizeof unterminated), 3u);
    EXPECT_STREQ(out, "ABC");
    EXPECT_EQ(orva::copy_bounded(out, sizeof out, "LONGER TEXT", 100), 4u);
    EXPECT_STREQ(out, "LONG");
}

}  // namespace
