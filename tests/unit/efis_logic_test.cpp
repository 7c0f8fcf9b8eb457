// EFIS control panel and baro decisions.
#include <gtest/gtest.h>

#include <string>

#include "guidance/efis.h"

namespace {

using namespace orva;
using namespace orva::efis;

TEST(EfisSelections, DerivedDisplayKindAndRange) {
    // Indexed by mode: 0 to 2 share kind 0, while 3 and 4 have one each.
    const int32_t kinds[] = {0, 0, 0, 1, 2};
    for (int32_t mode = 0; mode <= 4; ++mode) EXPECT_EQ(display_kind_for_mode(mode), kinds[mode]);
    // From index 1 to 6 the range doubles, so index 4 gives 80. An index outside falls back to 10
    // and not to the nearest end: 7 gives 10, not 320.
    const int32_t nm[] = {10, 10, 20, 40, 80, 160, 320, 10};
    for (int32_t index = 0; index <= 7; ++index) EXPECT_EQ(range_nm_for_index(index), nm[index]) << index;
    EXPECT_EQ(range_nm_for_index(-3), 10);
}

TEST(EfisSelections, ModeAndRangeStopAtTheirEnds) {
    struct Case {
        Step got;
        int32_t value;
        bool moved;
    };
    // At an end the value comes back unchanged with moved false, so a caller can tell a blocked
    // step from a real one.
    const Case cases[] = {
        {nd_mode_step(4, 1), 4, false}, {nd_mode_step(3, 1), 4, true},  {nd_mode_step(0, -1), 0, false},
        {nd_mode_step(1, -1), 0, true}, {nd_range_step(6, 1), 6, false}, {nd_range_step(5, 1), 6, true},
        {nd_range_step(1, -1), 1, false}, {nd_range_step(3, -1), 2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.value, c.value);
        EXPECT_EQ(c.got.moved, c.moved);
    }
}

TEST(EfisSelections, NeedleSelectorPassesThroughOff) {
    // 0 OFF, 1 ADF, 2 VOR. Right: OFF->VOR, ADF->OFF, VOR stays. Left: OFF->ADF, VOR->OFF, ADF stays.
    EXPECT_EQ(nav_selector_step(0, 1).value, 2);
    // The values do not run in the knob's order, which is 1, 0, 2 from left to right, so a step
    // right from 1 gives 0.
    EXPECT_EQ(nav_selector_step(1, 1).value, 0);
    EXPECT_FALSE(nav_selector_step(2, 1).moved);
    EXPECT_EQ(nav_selector_step(0, -1).value, 1);
    EXPECT_EQ(nav_selector_step(2, -1).value, 0);
    EXPECT_FALSE(nav_selector_step(1, -1).moved);
    EXPECT_EQ(nav_selector_picture(1), 0);
    EXPECT_EQ(nav_selector_picture(0), 1);
    EXPECT_EQ(nav_selector_picture(2), 2);
    EXPECT_EQ(nav_selector_picture(9), 1);  // never a picture that does not exist
}

std::string blink_pattern(double altitude, int32_t std_on, int calls) {
    // The count belongs to the caller and is advanced by the function; starting at 0 makes each
    // pattern begin with the shown part.
    int32_t counter = 0;
    std::string p;
    for (int i = 0; i < calls; ++i) p += baro_window_hidden(altitude, std_on, counter) ? '_' : '#';
    return p;
}

TEST(BaroWindow, BlinksNineOfEighteenCallsWhenTheReferenceDoesNotSuitTheAltitude) {
    const std::string cycle = "########_________#";  // counts 1..8 shown, 9..17 hidden, 18 shown
    // Two whole cycles show that the count wraps after 18 without a skipped or doubled call.
    EXPECT_EQ(blink_pattern(18100, 0, 36), cycle + cycle);
    EXPECT_EQ(blink_pattern(17900, 1, 18), cycle);
    // QNH is wrong only above 18000 and STD only below it, so at exactly 18000 both are steady.
    EXPECT_EQ(blink_pattern(18000, 0, 18), std::string(18, '#'));
    EXPECT_EQ(blink_pattern(18000, 1, 18), std::string(18, '#'));
    EXPECT_EQ(blink_pattern(17900, 0, 18), std::string(18, '#'));
    EXPECT_EQ(blink_pattern(18100, 1, 18), std::string(18, '#'));

    // Starts in the hidden part. A steady call shows the window and zeroes the count, so the next
    // blink begins with its eight shown calls.
    int32_t counter = 12;
    EXPECT_FALSE(baro_window_hidden(5000, 0, counter));
    EXPECT_EQ(counter, 0);
}

TEST(BaroWindow, TextsAreBoundedToFiveCharacters) {
    struct Case {
        std::string got;
        std::string want;
    };
    // Short numbers are padded on the left, and values too wide are held at the largest or
    // smallest that fits: -1e12 gives -9.99. Storing std::string copies the characters while the
    // returned object still exists.
    const Case cases[] = {
        {baro_window_text(1, 0, 990, 29.2).c_str(), " Std "},
        {baro_window_text(0, 0, 1013.25, 29.92).c_str(), " 1013"},
        {baro_window_text(0, 0, 998, 29.47).c_str(), "  998"},
        {baro_window_text(0, 1, 1013.25, 29.92).c_str(), "29.92"},
        {baro_window_text(0, 0, 1e12, 0).c_str(), "99999"},
        {baro_window_text(0, 1, 0, 1e12).c_str(), "99.99"},
        {baro_window_text(0, 1, 0, -1e12).c_str(), "-9.99"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
