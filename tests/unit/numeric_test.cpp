#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// A whole number that a conversion left a hair below reads as that number on every floating-point
// unit; anything further from it is truncated.
TEST(TruncReading, AHairFromAWholeNumberIsThatNumber) {
    const double metres = 4000.0 / 3.2808;
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {3999.9999999996, 4000}, {4000.0000000004, 4000}, {metres * 3.2808, 4000}, {3999.99, 3999},
        {3999.999998, 3999},     {-3999.9999999996, -4000}, {-12.99, -12},       {std::nan(""), 0},
        {1e300, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(orva::trunc_reading(c.in), c.out) << c.in;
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

// Texts formatted again from the same values are copied from the last time: what comes out must
// be what a fresh format gives, whatever changed between two calls (the characters behind a %s
// or of a format built in a buffer, a width by *, the buffer size).
TEST(FormatBounded, ARepeatedTextIsWhatAFreshFormatGives) {
    char ident[8] = "ZU";
    char fmt[16] = "%03d";
    const char unterminated[3] = {'A', 'B', 'C'};
    auto expect_fresh = [](char* got, size_t capacity, size_t n, const char* what, auto... args) {
        char want[64];
        std::snprintf(want, capacity, args...);
        EXPECT_STREQ(got, want) << what;
        EXPECT_EQ(n, std::strlen(want)) << what;
    };
    for (int round = 0; round < 3; ++round) {  // the first fills, the others repeat
        char out[32];
        size_t n = orva::format_bounded(out, sizeof out, "%s%c", ident, 'L');
        expect_fresh(out, sizeof out, n, "ident", "%s%c", ident, 'L');
        ident[1] = round == 1 ? 'X' : 'U';  // same pointer, other characters
        n = orva::format_bounded(out, sizeof out, fmt, 7);
        expect_fresh(out, sizeof out, n, "built format", fmt, 7);
        fmt[2] = round == 1 ? '5' : '3';
        n = orva::format_bounded(out, sizeof out, "%*d|%-*.*f", 4 + round % 2, 12, 8, 2, 1.5);
        expect_fresh(out, sizeof out, n, "star", "%*d|%-*.*f", 4 + round % 2, 12, 8, 2, 1.5);
        n = orva::format_bounded(out, sizeof out, "%.3s", unterminated);
        expect_fresh(out, sizeof out, n, "bounded string", "%.3s", unterminated);
        n = orva::format_bounded(out, 4 + round % 2, "%05d", 123);
        expect_fresh(out, 4 + round % 2, n, "capacity", "%05d", 123);
        n = orva::format_bounded(out, sizeof out, "%04.1f %ld %lld %x %%", round == 2 ? -0.0 : 0.0, 5L, -6LL, 255u);
        expect_fresh(out, sizeof out, n, "kinds", "%04.1f %ld %lld %x %%", round == 2 ? -0.0 : 0.0, 5L, -6LL, 255u);
    }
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
