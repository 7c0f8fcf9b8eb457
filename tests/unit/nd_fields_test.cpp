// The ND's data fields as values in, texts out.
#include "nd/nd_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace orva::nd;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Ground speeds go in as feet per second. At 0.5926355 knots to the foot per second, 250 knots is
// about 421.8 ft/s.
constexpr double kFpsPerKnot = 1.0 / 0.5926355;

TEST(NdFields, SpeedsAndWind) {
    // The extra 0.01 ft/s, about 0.006 knots, keeps the converted speed just above 250, so a
    // rounding error cannot turn the text into 249.
    EXPECT_EQ(std::string(ground_speed_text(250.0 * kFpsPerKnot + 0.01).text), "250");
    EXPECT_EQ(std::string(ground_speed_text(0.0).text), "000");
    EXPECT_EQ(std::string(ground_speed_text(5000.0).text), "999");  // three digits at most
    // A speed that is no number has to come out as digits, the same ones as standing still.
    EXPECT_EQ(std::string(ground_speed_text(kNaN).text), "000");
    // Wind along the heading: a headwind adds, a tailwind takes away, never below zero.
    EXPECT_NEAR(true_airspeed_kt(250.0 * kFpsPerKnot, 20.0, 90.0, 90.0), 270.0, 1e-9);
    // The wind is given by where it blows from. From 270 on heading 090 the angle between them is
    // 180 degrees, its cosine is -1, and 250 - 20 leaves 230.
    EXPECT_NEAR(true_airspeed_kt(250.0 * kFpsPerKnot, 20.0, 270.0, 90.0), 230.0, 1e-9);
    EXPECT_EQ(true_airspeed_kt(0.0, 20.0, 270.0, 90.0), 0.0);  // standing with a 20-knot tailwind
    EXPECT_EQ(true_airspeed_kt(kNaN, 20.0, 90.0, 90.0), 0.0);
    // The fraction is cut, not rounded: 30.9 stays 030.
    EXPECT_EQ(std::string(three_digits_text(30.9).text), "030");
    // The arrow points where the wind goes, relative to the nose: 30 + 180 - 90 = 120.
    EXPECT_DOUBLE_EQ(wind_arrow_angle(30.0, 90.0), 120.0);  // from 030, heading 090: blowing to the right and back
}

TEST(NdFields, WaypointBlock) {
    // Trailing blanks are dropped and the ident is pushed to the right of a five-character field.
    // A longer ident passes through whole.
    EXPECT_EQ(std::string(waypoint_ident_text("AB   ").text), "   AB");
    EXPECT_EQ(std::string(waypoint_ident_text("ABCDEFG").text), "ABCDEFG");  // the element cuts at five
    EXPECT_EQ(std::string(waypoint_bearing_text(M_PI / 2).text), "090\xB0");
    // Metres become miles by the factor 0.00054, and the fraction is cut, so 999.9 still reads
    // 999. From 1000 the unit gives way to the fourth digit, and beyond five digits the text holds
    // at 99999 instead of showing the first five.
    struct Distance {
        double metres;
        const char* text;
    } distances[] = {
        {20.0 / 0.00054, "020NM"}, {999.9 / 0.00054, "999NM"}, {1000.0 / 0.00054 + 1, "1000"},
        {123456.0 / 0.00054, "99999"}, {0.0, "000NM"}, {kNaN, "000NM"},
    };
    for (const Distance& d : distances) EXPECT_EQ(std::string(waypoint_distance_text(d.metres).text), d.text) << d.metres;
}

// Travel time counts in whole minutes and only above 1 m/s; at exactly that speed 60000 m would
// otherwise add 1000 minutes. The far waypoint, 1e12 m at 1.1 m/s, would take some 1.5e10 minutes,
// more than an int32_t holds, so the result must be bounded and stay positive.
TEST(NdFields, EtaFromTheClockTheDistanceAndTheGroundSpeed) {
    struct Case {
        double hour, minute, metres, fps;
        int32_t tod, eta;
        const char* text;
    } cases[] = {
        {14, 30, 60100, 100 * 3.2808, 870, 880, "14:40"},   // 601 s at 100 m/s
        {14, 30, 60000, 1.0 * 3.2808, 870, 870, "14:30"},   // 1 m/s: no travel time
        {14, 30, 60000, 0.5 * 3.2808, 870, 870, "14:30"},
        {23, 50, 120100, 100 * 3.2808, 1430, 1450, "00:10"},  // past midnight: 1450 minutes
        {kNaN, 0, 1000, 100, 0, 0, "00:00"},
    };
    for (const Case& c : cases) {
        const WaypointTimes t = waypoint_times(c.hour, c.minute, c.metres, c.fps);
        EXPECT_EQ(t.time_of_day_minutes, c.tod);
        EXPECT_EQ(t.eta_minutes, c.eta);
        // The ETA itself runs on past midnight, and only its text wraps at 1440: 1450 becomes
        // 00:10.
        EXPECT_EQ(std::string(clock_minutes_text(t.eta_minutes).text), c.text);
    }
    // A crawl to a far waypoint stays an integer; the time of day wraps.
    EXPECT_GT(waypoint_times(0, 0, 1e12, 1.1 * 3.2808).eta_minutes, 0);
    EXPECT_EQ(std::string(clock_minutes_text(-10).text), "23:50");
}

TEST(NdFields, VorAndIlsBlocks) {
    EXPECT_EQ(nearer_station(10.0, 10.0), 2);  // a tie shows station 2
    EXPECT_EQ(nearer_station(10.0, 12.0), 1);
    EXPECT_EQ(nearer_station(12.0, 10.0), 2);
    EXPECT_EQ(std::string(course_text(88.7).text), "CRS 088");
    EXPECT_EQ(std::string(trimmed_ident_text("WS ", 3).text), " WS");
    // The frequency is BCD without its leading 1: the digits 1130 read 111.30.
    EXPECT_EQ(std::string(nav_frequency_text(0x1130).text), "111.30");
    // The text is always seven characters here: a three-letter ident leaves room for a blank after
    // ILS, a four-letter one takes it.
    EXPECT_EQ(std::string(ils_ident_text("IZH  ").text), "ILS IZH");
    EXPECT_EQ(std::string(ils_ident_text("IORV").text), "ILSIORV");  // seven characters, every letter kept
    EXPECT_EQ(std::string(ils_ident_text("").text), "ILS    ");
    EXPECT_TRUE(same_frequency_text(" 110.30  ", 12, "110.30"));
    EXPECT_FALSE(same_frequency_text("110.3", 12, "110.30"));
    // Blanks are trimmed from the first text only, which is read for at most the given number of
    // characters. Here 110.30 is left of it, and the blank ending the second text makes them
    // differ.
    EXPECT_FALSE(same_frequency_text("110.305", 6, "110.30 "));
    EXPECT_TRUE(same_frequency_text("110.305", 6, "110.30"));  // as far as the record goes
}

// Mode 0 shows zero, mode 1 runs as now less start, and mode 2 holds the kept seconds, or takes
// now less start while nothing is kept.
TEST(NdFields, Chronometer) {
    struct Case {
        int32_t mode;
        double now, start;
        int32_t kept, elapsed;
    } cases[] = {
        {0, 500, 100, 77, 0}, {1, 500, 100, 77, 400}, {2, 500, 100, 77, 77},
        {2, 500, 100, 0, 400},  // stopped before anything was kept: taken once
        {1, 100, 500, 0, 0},    // time put back
        // A time that is no number: none, and a stopped chronometer keeps nothing of it.
        {2, std::numeric_limits<double>::infinity(), 100, 0, 0}, {1, std::numeric_limits<double>::quiet_NaN(), 100, 0, 0},
        {2, std::numeric_limits<double>::infinity(), 100, 77, 77},
    };
    for (const Case& c : cases) EXPECT_EQ(chrono_elapsed(c.mode, c.now, c.start, c.kept), c.elapsed) << c.mode;
    struct Text {
        int32_t seconds;
        const char* text;
    } texts[] = {{0, "00'00"}, {59, "00'59"}, {3599, "59'59"}, {3600, "01H00"}, {99 * 3600 + 3599, "99H59"},
                 {100 * 3600, "99H59"}, {-5, "00'00"}};
    // From 3600 seconds the text changes from minutes and seconds to hours and minutes. It holds
    // at 99H59 and shows a negative time as zero.
    for (const Text& t : texts) EXPECT_EQ(std::string(chrono_text(t.seconds).text), t.text) << t.seconds;
}

// Selector 0 shows dashes, 1 the ADF and 2 the VOR of that side. An empty or blank ident is
// replaced by the tuned frequency, a right-hand station is padded to six characters, and a DME of
// zero leaves the distance empty.
TEST(NdFields, BottomCornersBySelector) {
    struct Case {
        int32_t selector;
        bool right;
        const char* adf_ident;
        const char* vor_ident;
        double dme;
        int32_t symbol;
        const char *source, *station, *distance;
    } cases[] = {
        {0, false, "ZU", "AB", 5, -1, "----", "", ""},
        {0, true, "ZU", "AB", 5, -1, "----", "", ""},
        {1, false, "ZU", "AB", 5, 2, "ADF ", "ZU", ""},
        {1, true, "ZU ", "AB", 5, 2, " ADF", "    ZU", ""},
        {1, false, "", "AB", 5, 2, "ADF ", "0362.5", ""},
        {2, false, "ZU", "AB", 5.25, 0, "VOR1", "AB", "05.2NM"},
        {2, true, "ZU", "AB", 12.0, 1, "VOR2", "    AB", "12.0NM"},
        {2, true, "ZU", "   ", 12.0, 1, "VOR2", "111.30", "12.0NM"},
        {2, false, "ZU", "", 0.0, 0, "VOR1", "111.30", ""},
        {2, false, "ZU", "AB", 100.0, 0, "VOR1", "AB", "100NM"},  // six characters at most
        {2, false, "ZU", "AB", 99.94, 0, "VOR1", "AB", "99.9NM"},
    };
    for (const Case& c : cases) {
        CornerInput in{};
        in.selector = c.selector;
        in.right = c.right;
        in.adf_ident = c.adf_ident;
        in.vor_ident = c.vor_ident;
        in.adf_bcd = 0x0362;
        in.adf_ext_bcd = 0x0005;
        in.nav_bcd = 0x1130;
        in.dme_nm = c.dme;
        const CornerTexts t = corner_texts(in);
        const std::string what = std::to_string(c.selector) + (c.right ? " right" : " left");
        EXPECT_EQ(t.symbol, c.symbol) << what;
        EXPECT_EQ(std::string(t.source.text), c.source) << what;
        EXPECT_EQ(std::string(t.station.text), c.station) << what;
        EXPECT_EQ(std::string(t.distance.text), c.distance) << what;
    }
    // The extension word carries the outer digits: 0x0105 puts a 1 before 362 and a 5 after the
    // point.
    EXPECT_EQ(std::string(adf_frequency_text(0x0362, 0x0105).text), "1362.5");
}

}  // namespace
