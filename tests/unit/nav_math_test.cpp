#include "module/nav_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "module_fixture.h"

namespace {

using namespace orva;
constexpr double kPi = 3.141592653589793;

// The callers turn the anticlockwise angle into a clockwise true course.
double true_course(double angle) { return std::fmod(2.0 * kPi - angle, 2.0 * kPi); }

TEST(GreatCircle, SixtyMilesEastOnTheEquator) {
    double d = 0.0, c = 0.0;
    great_circle(0.0, 0.0, 0.0, 1.0, &d, &c);
    EXPECT_NEAR(d, 60.0, 1e-9);
    EXPECT_NEAR(true_course(c), kPi / 2.0, 1e-12);
}

TEST(GreatCircle, OneDegreeNorthAndWest) {
    double d = 0.0, c = 0.0;
    great_circle(10.0, 20.0, 11.0, 20.0, &d, &c);
    EXPECT_NEAR(d, 60.0, 1e-9);
    EXPECT_NEAR(true_course(c), 0.0, 1e-12);
    great_circle(0.0, 0.0, 0.0, -1.0, &d, &c);
    EXPECT_NEAR(true_course(c), 1.5 * kPi, 1e-12);
}

TEST(GreatCircle, ShortDistancesKeepTheirDigits) {
    // A metre apart the arccos of the angle's cosine keeps two digits; the angle from its sine and
    // cosine keeps them all (and a 9 NM leg its tenth at single x87 precision).
    for (double dlat : {1e-5, 1e-3, 0.15}) {
        double d = 0.0;
        great_circle(47.0, 8.0, 47.0 + dlat, 8.0, &d, nullptr);
        EXPECT_NEAR(d, dlat * 60.0, dlat * 60.0 * 1e-9) << dlat;
    }
}

TEST(GreatCircle, IdenticalPositionsGiveZeroNotNan) {
    // Positions where rounding puts k just above 1.
    const double positions[][2] = {{47.4638, -122.3079}, {51.4775, -0.4614}, {-33.9461, 151.1772}, {89.9, 179.9}};
    for (const auto& p : positions) {
        double d = -1.0, c = 0.0;
        great_circle(p[0], p[1], p[0], p[1], &d, &c);
        EXPECT_TRUE(std::isfinite(d)) << p[0];
        EXPECT_NEAR(d, 0.0, 1e-3) << p[0];
    }
    double d = 0.0, c = 0.0;
    great_circle(0.0, 0.0, 0.0, 180.0, &d, &c);  // antipodes: k = -1
    EXPECT_NEAR(d, 10800.0, 1e-6);
}

struct ContainsCase {
    const char* text;
    const char* pattern;
    int found;
};

TEST(ContainsText, EveryStartPositionIncludingTheLast) {
    const ContainsCase cases[] = {
        {"ABCDE", "DE", 1},        // the pattern ends the text
        {"ABCDEF", "DE", 1},       // one more letter after it
        {"ILS27", "ILS27", 1},     // the pattern fills the text
        {"ABCDE", "AB", 1},
        {"ABCDE", "CE", 0},
        {"AB", "ABC", 0},          // longer than the text
        {"", "A", 0},
        {"KSEA ILS 16R", "16R", 1},
        {"abc", "ABC", 0},         // case matters
    };
    for (const ContainsCase& c : cases) EXPECT_EQ(contains_text(c.text, c.pattern), c.found) << c.text << " / " << c.pattern;
    EXPECT_EQ(contains_text(nullptr, "A"), 0);
    EXPECT_EQ(contains_text("A", nullptr), 0);
}

TEST(TrimTrailingSpaces, RemovesOnlyTrailingBlanks) {
    const char* cases[][2] = {{"KSEA   ", "KSEA"}, {"  KSEA", "  KSEA"}, {"A B ", "A B"}, {"    ", ""}, {"", ""},
                              {"TAB\t", "TAB\t"}};
    for (const auto& c : cases) {
        char buf[16];
        std::strcpy(buf, c[0]);
        trim_trailing_spaces(buf);
        EXPECT_STREQ(buf, c[1]) << '"' << c[0] << '"';
    }
}

TEST(NearlyEqual, LessThanOneApart) {
    EXPECT_EQ(nearly_equal(100.0, 100.99), 1);
    EXPECT_EQ(nearly_equal(100.0, 101.0), 0);
    EXPECT_EQ(nearly_equal(-0.5, 0.49), 1);
    EXPECT_EQ(nearly_equal(std::nan(""), 0.0), 0);
}

class DerivedValues : public module_test::ModuleTest {};

TEST_F(DerivedValues, IasForMachScalesTheCurrentSpeed) {
    var(var::indicated_airspeed) = 300.0;                    // knots
    var(var::mach) = 0.75 * 65536.0 / 3.2;     // Mach 0.75
    EXPECT_NEAR(ias_for_mach(0.80), 320.0, 1e-9);
    var(var::mach) = 0.0;  // at rest
    EXPECT_EQ(ias_for_mach(0.80), 0.0);
    var(var::mach) = -5.0;
    EXPECT_EQ(ias_for_mach(0.80), 0.0);
    var(var::mach) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ias_for_mach(0.80), 0.0);
    var(var::mach) = 1e-320;  // a denormal Mach: the quotient overflows
    EXPECT_EQ(ias_for_mach(0.80), 0.0);
}

TEST_F(DerivedValues, CabinAltitudeFollowsTheGear) {
    var(var::indicated_altitude) = 33000.0;
    EXPECT_DOUBLE_EQ(cabin_altitude_ft(), 8000.0);
    var(var::indicated_altitude) = 41000.0;
    EXPECT_DOUBLE_EQ(cabin_altitude_ft(), 8000.0);
    var(var::indicated_altitude) = 16500.0;
    EXPECT_DOUBLE_EQ(cabin_altitude_ft(), 4000.0);
    var(var::left_gear) = 16383.0;  // one gear leg down
    EXPECT_DOUBLE_EQ(cabin_altitude_ft(), 16500.0);
}

TEST_F(DerivedValues, CabinVerticalSpeedIsUnlimited) {
    var(var::vertical_speed) = 66000.0;
    EXPECT_DOUBLE_EQ(cabin_vertical_speed(), 16000.0);
    var(var::vertical_speed) = -3300.0;
    EXPECT_DOUBLE_EQ(cabin_vertical_speed(), -800.0);
}

}  // namespace

namespace {

// The map's offsets against the distance and course of great_circle, near and far.
TEST(GreatCircleFrom, OffsetIsTheDistanceAlongTheCourse) {
    const double from[2] = {47.0, 8.0};
    const double targets[][2] = {{47.0, 8.0001}, {47.3, 8.4},  {46.0, 6.0},   {52.0, 14.0}, {40.0, -20.0},
                                 {-47.0, -172.0}, {-47.0, 172.0}, {47.0, 8.0}};
    const GreatCircleFrom origin(from[0], from[1]);
    for (const auto& t : targets) {
        double d = 0, angle = 0;
        great_circle(from[0], from[1], t[0], t[1], &d, &angle);
        const double course = std::fmod(2.0 * kPi - angle, 2.0 * kPi);
        const GreatCircleFrom::Way w = origin.to(t[0], t[1]);
        EXPECT_DOUBLE_EQ(w.distance_nm(), d);
        const GreatCircleFrom::Way::Offset o = w.offset_nm();
        const double tolerance = 1e-9 * d + 1e-9;
        EXPECT_NEAR(o.east_nm, d * std::sin(course), tolerance) << t[0] << " " << t[1];
        EXPECT_NEAR(o.north_nm, d * std::cos(course), tolerance) << t[0] << " " << t[1];
    }
}

}  // namespace
