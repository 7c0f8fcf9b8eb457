// The primary flight display's rules as values in, values out.
#include "pfd/pfd_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace orva;
using namespace orva::pfd;

const double kDetents[6] = {0, 1000, 2000, 3000, 4000, 5000};

TEST(PfdSpeeds, PlacardAndStallSpeedsByConfiguration) {
    struct Case {
        double flaps, vmax, stall;
    } cases[] = {
        {0, 350, 154},     {999, 350, 154},  {1000, 230, 127}, {2500, 215, 119},
        {3000, 200, 112},  {4999, 185, 111}, {5000, 177, 109}, {16384, 177, 109},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(max_speed_for_flaps(350, c.flaps, kDetents), c.vmax) << c.flaps;
        EXPECT_EQ(stall_speed_for_flaps(c.flaps, kDetents), c.stall) << c.flaps;
    }
    // Configuration 5: the lowest selectable speed is 141.7 kt.
    EXPECT_NEAR(1.3 * stall_speed_for_flaps(6000, kDetents), 141.7, 1e-9);
    // A table never built (no E/WD): every position counts as the highest detent.
    const double none[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(max_speed_for_flaps(350, 0, none), 177);
}

TEST(PfdSpeeds, TapeAndMarksRestAgainstThirtyKnots) {
    EXPECT_EQ(speed_tape_value(0), 30);
    EXPECT_EQ(speed_tape_value(29.9), 30);
    EXPECT_EQ(speed_tape_value(250.9), 250);
    EXPECT_EQ(speed_tape_value(1e9), 600);
    EXPECT_EQ(speed_tape_value(std::nan("")), 30);
    EXPECT_EQ(reference_speed(0), 30);
    EXPECT_EQ(reference_speed(140), 140);
    // A target of 50 kt on the ground sits 20 kt above the 30-kt reference.
    EXPECT_NEAR(speed_mark(reference_speed(0), 50), 63.07, 1e-9);
    // The window's edges are out of view.
    EXPECT_FALSE(in_view(0.0, kSpeedSpan));
    EXPECT_FALSE(in_view(kSpeedSpan, kSpeedSpan));
    EXPECT_TRUE(in_view(0.01, kSpeedSpan));
    EXPECT_FALSE(in_view(std::nan(""), kSpeedSpan));
    EXPECT_EQ(clamp_speed_mark(-5), 0);
    EXPECT_EQ(clamp_speed_mark(100), kSpeedSpan);
    EXPECT_EQ(clamp_speed_mark(std::nan("")), 0);
}

TEST(PfdTrend, SampledEveryHalfSecondAndClamped) {
    TrendArrow up, down;
    // The first refresh only takes the sample: no arrow at start-up, whatever the speed.
    EXPECT_EQ(trend_arrow_step(up, true, 250, 10.0), 0);
    EXPECT_FALSE(up.shown);
    // +1 kt in 0.5 s: 16 kt in 10 s.
    EXPECT_EQ(trend_arrow_step(up, true, 251, 10.5), 16.0);
    EXPECT_TRUE(up.shown);
    // Less than 0.5 s later: exactly as it was, whatever the speed does.
    EXPECT_EQ(trend_arrow_step(up, true, 200, 10.9), 16.0);
    EXPECT_TRUE(up.shown);
    // Clamped to the half window.
    EXPECT_EQ(trend_arrow_step(up, true, 271, 11.0), kSpeedHalf);
    // Not above 2: hidden, value 0.
    EXPECT_EQ(trend_arrow_step(up, true, 271.1, 11.5), 0);
    EXPECT_FALSE(up.shown);

    // Decreasing: never points below zero speed.
    EXPECT_EQ(trend_arrow_step(down, false, 40, 0.0), 0);
    EXPECT_EQ(trend_arrow_step(down, false, 35, 0.5), -35.0);  // -80 clamped to -43.07, then to -35
    EXPECT_TRUE(down.shown);
    EXPECT_EQ(trend_arrow_step(down, false, 34, 1.0), -16.0);
    // Below 30 kt between samples as well: the speed counts as 0 and the arrow goes to zero.
    EXPECT_EQ(trend_arrow_step(down, false, 29, 1.2), 0.0);

    // On the ground below 30 kt the increasing arrow compares 30 with 30 and stays hidden.
    TrendArrow ground;
    for (double t = 0; t < 3; t += 0.5) EXPECT_EQ(trend_arrow_step(ground, true, t * 10, t), 0) << t;
    EXPECT_FALSE(ground.shown);

    // Time put back (a flight reloaded): the sample time follows, no stall and no jump.
    TrendArrow back;
    trend_arrow_step(back, true, 100, 500);
    EXPECT_EQ(trend_arrow_step(back, true, 100, 20), 0);
    EXPECT_EQ(trend_arrow_step(back, true, 101, 20.5), 16.0);
}

TEST(PfdScales, HeadingPlacementAcrossNorth) {
    struct Case {
        double heading, direction, value;
    } cases[] = {
        {350, 10, 4.25}, {10, 350, 44.25}, {90, 90, 24.25}, {0, 0, 24.25},
        {359, 1, 22.25}, {1, 359, 26.25}, {90, 100, 14.25}, {180, 170, 34.25},
    };
    for (const Case& c : cases) EXPECT_NEAR(heading_mark(c.heading, c.direction), c.value, 1e-9) << c.heading << " " << c.direction;
    EXPECT_NEAR(drift_angle(100, 0), 0, 1e-12);
    EXPECT_NEAR(drift_angle(100, 100), 45, 1e-12);
    EXPECT_NEAR(drift_angle(100, -10), -5.710593137, 1e-6);
}

TEST(PfdScales, VerticalSpeedDigitBands) {
    struct Case {
        double fpm;
        int up_digit;    // 0: none above
        int down_digit;  // 0: none below
    } cases[] = {
        {0, 0, 0},     {979, 0, 0},   {980, 1, 0},  {1979.9, 1, 0}, {1980, 2, 0},  {5980, 6, 0},
        {6979, 6, 0},  {6980, 0, 0},  {-979, 0, 0}, {-980, 0, 1},   {-1980, 0, 2}, {-6979, 0, 6},
    };
    for (const Case& c : cases)
        for (int d = 1; d <= 6; ++d) {
            EXPECT_EQ(vertical_speed_digit_shown(d, true, c.fpm), d == c.up_digit) << c.fpm << " up " << d;
            EXPECT_EQ(vertical_speed_digit_shown(d, false, c.fpm), d == c.down_digit) << c.fpm << " down " << d;
        }
    EXPECT_FALSE(vertical_speed_digit_shown(1, true, std::nan("")));
    EXPECT_EQ(altitude_drum_value(35042.9), 42);
    EXPECT_EQ(altitude_drum_value(-120.5), -20);
}

TEST(PfdTexts, FormatsAndBounds) {
    EXPECT_STREQ(mach_text(0.78 * 20480).c_str(), ".78");
    EXPECT_STREQ(mach_text(std::nan("")).c_str(), ".00");
    EXPECT_STREQ(three_digits(150, true).c_str(), "150 ");
    EXPECT_STREQ(three_digits(95.9, false).c_str(), "095");
    EXPECT_STREQ(five_digits(4000, true).c_str(), "04000 ");
    EXPECT_STREQ(hundreds_text(35099.9).c_str(), "350");
    EXPECT_STREQ(hundreds_text(43123).c_str(), "431");
    EXPECT_STREQ(baro_text(0, 1013.9, 29.94).c_str(), " 1013");
    EXPECT_STREQ(baro_text(1, 1013.9, 29.92).c_str(), " 29.92");
    EXPECT_STREQ(baro_text(1, 0, std::numeric_limits<double>::infinity()).c_str(), "  0.00");
    EXPECT_STREQ(ils_frequency_text(0x1030).c_str(), "110.30");
    EXPECT_STREQ(ils_frequency_text(0xFFFF1095).c_str(), "110.95");
    EXPECT_STREQ(ils_distance_text(8.5).c_str(), "08.5 NM");
    EXPECT_STREQ(ils_distance_text(0).c_str(), "");
    EXPECT_STREQ(ils_distance_text(-1).c_str(), "");
    EXPECT_STREQ(ils_distance_text(123.4).c_str(), "123.4 NM");  // the 7-character field cuts it
    EXPECT_STREQ(radio_altitude_text(17.9).c_str(), "0017");
}

TEST(PfdSplash, TurnsThenRestsThreeSeconds) {
    Splash s;
    int turning = 0;
    double t = 100;
    while (splash_step(s, t) != 0.0) {
        ++turning;
        t += 1.0 / 18;
    }
    EXPECT_EQ(turning, 51);  // 7, 14 .. 357
    const double rest = t;
    while (s.ready == 0 && t < rest + 10) {
        t += 1.0 / 18;
        EXPECT_EQ(splash_step(s, t), 0.0);
    }
    EXPECT_EQ(s.ready, 1);
    EXPECT_GE(t, rest + 3.0);
    EXPECT_LT(t, rest + 3.0 + 0.1);
}

TEST(PfdParameter, RadioAltimeterOffsetIsOneFiniteNumber) {
    struct Case {
        const char* text;
        double offset;
    } cases[] = {
        {"12.5", 12.5}, {"  -3", -3}, {"20 ft", 20}, {"0", 0},     {"", 0},      {"abc", 0},
        {"nan", 0},     {"inf", 0},   {"-inf", 0},   {"1e999", 0}, {"0x10", 0},  {"+7.25e1", 72.5},
    };
    for (const Case& c : cases) EXPECT_EQ(radio_altimeter_offset_from(c.text), c.offset) << c.text;
    EXPECT_EQ(radio_altimeter_offset_from(nullptr), 0);
    const std::string long_text(5000, '9');
    EXPECT_TRUE(std::isfinite(radio_altimeter_offset_from(long_text.c_str())));
}

// ---- flight mode annunciator --------------------------------------------------------------------
FmaInputs running() {
    FmaInputs in;
    in.engine1_running = in.engine2_running = 1;
    in.thrust_lever_detent = 1;
    return in;
}

std::string text_of(FmaField f, const FmaInputs& in) { return annunciation(f, in).text.c_str(); }

TEST(PfdFma, ThrustColumn) {
    struct Case {
        const char* what;
        int e1, e2, detent, ground, spd, mach, managed;
        const char* line1;
        uint32_t colour1;
        const char* line2;
    } cases[] = {
        {"engines off", 0, 0, 1, 1, 0, 0, 0, " XX ", kAmber, "XXX"},
        {"engines off, speed hold", 0, 0, 1, 0, 1, 0, 0, " XX ", kAmber, "    "},
        {"speed hold selected", 1, 1, 5, 0, 1, 0, 0, "SPEED", kGreen, "    "},
        {"speed hold managed", 1, 0, 3, 0, 1, 0, 1, "SPEED", kCyan, "    "},
        {"mach hold", 0, 1, 3, 0, 0, 1, 0, "MACH ", kGreen, "    "},
        {"reverse", 1, 1, 0, 1, 0, 0, 0, " MAX ", kWhite, "REV "},
        {"idle", 1, 1, 1, 1, 0, 0, 0, " THR ", kWhite, "IDLE"},
        {"idle..CL in flight", 1, 1, 2, 0, 0, 0, 0, " THR ", kWhite, "LVR "},
        {"idle..CL on ground", 1, 1, 2, 1, 0, 0, 0, "     ", kWhite, "    "},
        {"CL", 1, 1, 3, 0, 0, 0, 0, " MAN ", kWhite, " CL "},
        {"FLX", 1, 1, 4, 1, 0, 0, 0, " MAN ", kWhite, "FLEX"},
        {"TOGA", 1, 1, 5, 1, 0, 0, 0, " MAN ", kWhite, "TOGA"},
        {"unknown detent", 1, 1, 9, 1, 0, 0, 0, "     ", kWhite, "    "},
    };
    for (const Case& c : cases) {
        FmaInputs in;
        in.engine1_running = c.e1;
        in.engine2_running = c.e2;
        in.thrust_lever_detent = c.detent;
        in.on_ground = c.ground;
        in.airspeed_hold = c.spd;
        in.mach_hold = c.mach;
        in.speed_managed = c.managed;
        const Annunciation l1 = annunciation(FmaField::thrust_mode, in);
        EXPECT_STREQ(l1.text.c_str(), c.line1) << c.what;
        EXPECT_EQ(l1.colour, c.colour1) << c.what;
        EXPECT_TRUE(l1.set_colour) << c.what;
        EXPECT_EQ(text_of(FmaField::thrust_lever, in), c.line2) << c.what;
    }
}

TEST(PfdFma, ModeColumns) {
    FmaInputs in = running();
    for (FmaField f : {FmaField::vertical, FmaField::vertical_armed, FmaField::lateral, FmaField::lateral_armed,
                       FmaField::approach, FmaField::autopilot, FmaField::flight_directors, FmaField::autothrust})
        EXPECT_EQ(text_of(f, in), "") << static_cast<int>(f);

    in.altitude_hold = 1;
    EXPECT_EQ(annunciation(FmaField::vertical, in).colour, kGreen);
    in.altitude_managed = 1;
    EXPECT_EQ(annunciation(FmaField::vertical, in).colour, kCyan);
    EXPECT_EQ(text_of(FmaField::vertical, in), "ALT");
    in.glide_slope_hold = 1;
    EXPECT_EQ(text_of(FmaField::vertical_armed, in), "G/S");

    // Heading hold wins over the wing leveler and NAV; NAV is cyan while the GPS drives it.
    in.heading_hold = in.wing_leveler = in.nav_hold = 1;
    EXPECT_EQ(text_of(FmaField::lateral, in), "HDG");
    in.heading_hold = 0;
    EXPECT_EQ(text_of(FmaField::lateral, in), "LVL");
    in.wing_leveler = 0;
    EXPECT_EQ(text_of(FmaField::lateral, in), "NAV");
    EXPECT_EQ(annunciation(FmaField::lateral, in).colour, kGreen);
    in.gps_drives_nav = 1;
    EXPECT_EQ(annunciation(FmaField::lateral, in).colour, kCyan);
    in.localizer_hold = 1;
    EXPECT_EQ(text_of(FmaField::lateral_armed, in), "LOC");

    // CAT 3 needs LS and all three signals.
    in.ls_on = 1;
    in.nav1_signal = in.localizer_received = 1;
    EXPECT_EQ(text_of(FmaField::approach, in), "");
    in.glide_slope_received = 1;
    EXPECT_EQ(text_of(FmaField::approach, in), "CAT 3");

    in.ap_master = 1;
    in.fd_on = 1;
    EXPECT_EQ(text_of(FmaField::autopilot, in), "AP1");
    EXPECT_EQ(text_of(FmaField::flight_directors, in), "1FD2");
    // A/THR: engaged green; armed in FLX or TOGA cyan, its sixth character beyond the field.
    in.thrust_lever_detent = 4;
    EXPECT_EQ(text_of(FmaField::autothrust, in), "A/THR ");
    EXPECT_EQ(annunciation(FmaField::autothrust, in).colour, kCyan);
    in.autothrottle = 1;
    EXPECT_EQ(text_of(FmaField::autothrust, in), "A/THR");
    EXPECT_EQ(annunciation(FmaField::autothrust, in).colour, kGreen);
}

TEST(PfdFma, DecisionHeightBelowTwoThousandFeet) {
    FmaInputs in = running();
    in.decision_height_m = 60.96;  // 200 ft as the simulator keeps it
    in.radio_altitude_ft = 2000;
    EXPECT_TRUE(annunciation(FmaField::dh_label, in).hidden);
    EXPECT_TRUE(annunciation(FmaField::dh_value, in).hidden);
    in.radio_altitude_ft = 1999.9;
    EXPECT_FALSE(annunciation(FmaField::dh_label, in).hidden);
    EXPECT_EQ(text_of(FmaField::dh_label, in), "DH");
    EXPECT_EQ(text_of(FmaField::dh_value, in), "200");
    in.decision_height_m = 1000 / 3.2808;
    EXPECT_EQ(text_of(FmaField::dh_value, in), "1000");  // the 3-character field shows "100"
    in.decision_height_m = std::nan("");
    EXPECT_EQ(text_of(FmaField::dh_value, in), "000");
}

TEST(PfdFma, ThrustBoxFiveSecondsFromADetentChange) {
    ThrustBox box;
    // Engines off: never.
    EXPECT_FALSE(thrust_box_step(box, 3, false, true, 10));
    // Starting an engine with the levers at idle: no change of detent, no box.
    ThrustBox idle;
    EXPECT_FALSE(thrust_box_step(idle, 1, false, true, 10));
    EXPECT_FALSE(thrust_box_step(idle, 1, true, true, 11));
    // Idle to CL: lit for 5 s.
    EXPECT_TRUE(thrust_box_step(idle, 3, true, false, 20));
    EXPECT_TRUE(thrust_box_step(idle, 3, true, false, 24.9));
    EXPECT_TRUE(thrust_box_step(idle, 3, true, false, 25.0));  // due: goes at the next refresh
    EXPECT_FALSE(thrust_box_step(idle, 3, true, false, 25.1));
    // On the ground between IDLE and CL: off at once.
    EXPECT_TRUE(thrust_box_step(idle, 5, true, true, 30));
    EXPECT_FALSE(thrust_box_step(idle, 2, true, true, 31));
}

}  // namespace
