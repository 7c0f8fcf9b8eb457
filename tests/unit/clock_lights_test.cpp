// The cockpit clock and its chronometer, the CHRONO pushbutton with its setting, and the lights
// panel with the signs and the LDG LIGHTS ON memo.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ecam/ecam_messages.h"
#include "module/settings.h"
#include "pedestal/clock_logic.h"
#include "tests/unit/action_steps.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using namespace orva::pedestal;
using namespace action_steps;
using module_test::shared;

// Covers the clock, the chronometers and the light and sign switches at two levels. The first two
// tests call the clock logic directly and compare texts and recorded actions. The CockpitPanels
// tests click and evaluate elements by gauge name and position, then look at the shared state, the
// stored settings, the key events and the memo list. Both chronometers start again when time runs
// backwards, as it does after a reloaded flight. Several tests repeat an action or an evaluation
// on purpose, because the code must react to a change and not to every call.
TEST(ClockChronometer, ChrStartsStopsAndResetsTheSecondsHand) {
    ClockChrono c;
    Actions out;
    EXPECT_EQ(clock_seconds_hand(c, 1000.7), 0);
    clock_chr_key(c, 1000.7, out);  // running from 1000 s (whole seconds)
    // The elapsed time is counted from the whole second 1000, and the hand shows it modulo 60: 30
    // here, and 64 - 60 = 4 in the next check.
    EXPECT_EQ(clock_seconds_hand(c, 1030.2), 30);
    EXPECT_EQ(clock_seconds_hand(c, 1064.9), 4);
    clock_chr_key(c, 1065.2, out);  // stopped at 65 s
    // 65 s elapsed leaves the hand at 5, and it must still be there at 2000 s because the
    // chronometer is stopped.
    EXPECT_EQ(clock_seconds_hand(c, 1065.3), 5);
    EXPECT_EQ(clock_seconds_hand(c, 2000.0), 5);
    clock_chr_key(c, 2000.0, out);  // reset
    EXPECT_EQ(clock_seconds_hand(c, 2001.0), 0);
    expect_steps(out, {S(kSoundButtonPress), S(kSoundButtonPress), S(kSoundButtonPress)}, "three presses");
    // A reloaded flight put time back: the hand starts again from there, never below 0.
    clock_chr_key(c, 500.0, out);
    EXPECT_EQ(clock_seconds_hand(c, 520.0), 20);
    // Reading the hand also moves the start when time is earlier than it: 10 is before 500, so the
    // start becomes 10, and at 13 the hand shows 3.
    EXPECT_EQ(clock_seconds_hand(c, 10.0), 0);
    EXPECT_EQ(clock_seconds_hand(c, 13.0), 3);
}

TEST(ClockWindow, TimeOrTheSecondValueInFiveCharacters) {
    // The results are copied into strings at once, because the text returned by clock_window_text
    // is a temporary. Anything longer than five characters is cut, so 123:05 loses its last digit,
    // and NaN is shown as zero.
    const std::pair<std::string, std::string> cases[] = {
        {clock_window_text(0, 9, 5, 0).c_str(), "09:05"},
        {clock_window_text(0, 23.9, 59.99, 0).c_str(), "23:59"},  // truncated
        {clock_window_text(0, 123, 5, 0).c_str(), "123:0"},
        {clock_window_text(1, 9, 5, 22.12).c_str(), "22.12"},
        {clock_window_text(1, 9, 5, 5.03).c_str(), " 5.03"},
        {clock_window_text(1, 0, 0, 1e300).c_str(), "10000"},
        {clock_window_text(1, 0, 0, std::nan("")).c_str(), " 0.00"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
    // The same two setting keys send different events depending on the mode. The mode key itself
    // sends no event, just a click sound, so its step stands alone in the expected list.
    int32_t mode = 0;
    Actions out;
    clock_setting_key(mode, false, out);
    clock_setting_key(mode, true, out);
    clock_mode_key(mode, out);
    clock_setting_key(mode, false, out);
    clock_setting_key(mode, true, out);
    EXPECT_EQ(mode, 1);
    expect_steps(out,
                 {K(key::clock_left_key), S(kSoundButtonPress), K(key::clock_right_key), S(kSoundButtonPress),
                  S(kSoundClick), K(key::clock_left_key_second_mode), S(kSoundButtonPress),
                  K(key::clock_right_key_second_mode), S(kSoundButtonPress)},
                 "setting keys in both modes");
}

class CockpitPanels : public module_test::ModuleTest {};

TEST_F(CockpitPanels, ChronoPressedThreeTimesRunsStopsResetsAndStoresEachPress) {
    use_settings_file();
    set_time(250.5);
    // The mode after each press: running, stopped, then reset to 0. Every press must also reach
    // the settings file.
    const int32_t modes[] = {1, 2, 0};
    for (int32_t m : modes) {
        EXPECT_EQ(click("Chrono", 30, 20), 1);
        EXPECT_EQ(state::chrono_mode, m);
        EXPECT_EQ(setting("ChronoMode"), m);
        // The start time is compared after the first press alone, which is the one that starts the
        // chronometer at 250.5.
        if (m == 1) {
            EXPECT_EQ(state::chrono_start_time, 250.5);
        }
        set_time(260.0);
    }
    // A reloaded flight: the running chronometer starts again from the new time.
    click("Chrono", 30, 20);
    // Time 20 is before the start of the running chronometer, so the next update moves the start
    // to 20 instead of leaving a negative elapsed time.
    set_time(20.0);
    service("Chrono", panel::kPreUpdate);
    EXPECT_EQ(state::chrono_start_time, 20.0);
}

// The stored values are a negative number, a NaN, one too large for a double and a number with
// text behind it. Each must count as 0 while the stored mode of 1 is still taken over.
TEST_F(CockpitPanels, ASavedChronometerValueThatIsNoElapsedTimeLoadsAsZero) {
    for (const char* stored : {"-5", "nan", "1e400", "12abc"}) {
        module_test::write_file(config_, std::string("[ORVA]\nChronoMode=1\nChronoValue=") + stored + "\n");
        settings_reset();
        // A start time of 0 lets the FCU update below count as the first one again in each round.
        shared(state::fcu_start_time) = 0;
        set_time(100.0);
        service("FCU", panel::kPreUpdate);
        set_time(102.0);
        service("KB", panel::kPreDraw);
        EXPECT_EQ(state::chrono_mode, 1) << stored;
        // An elapsed value of 0 puts the start half a second back, to 101.5, so that rounding
        // cannot tip the display into a neighbouring second.
        EXPECT_DOUBLE_EQ(state::chrono_start_time, 102.0 - 0.5) << stored;  // 0 s, in the middle of it
    }
    settings_reset();
}

TEST_F(CockpitPanels, ClockShowsLocalTimeAndItsSecondValue) {
    var(var::local_hour) = 9;
    var(var::local_minute) = 5;
    var(var::clock_second_value) = 22.12;
    EXPECT_EQ(text("Clock", 16, 28), "09:05");
    click("Clock", 60, 60);  // mode key
    EXPECT_EQ(text("Clock", 16, 28), "22.12");
    EXPECT_EQ(icon_value("Clock", 51, 53), 1);
    // This click lands on the left setting key, which sends its second-mode event since the mode
    // key was pressed before.
    click("Clock", 5, 60);
    EXPECT_EQ(key_ids(), std::vector<uint32_t>{key::clock_left_key_second_mode});
    click("Clock", 60, 60);
}

TEST_F(CockpitPanels, SeatBeltsToggleAndAreStored) {
    use_settings_file();
    click("Lights", 220, 65);
    EXPECT_EQ(state::seat_belt_sign, 1);
    EXPECT_EQ(setting("SeatBelt"), 1);
    EXPECT_EQ(icon_value("Lights", 212, 61), 1);
    click("Lights", 220, 65);
    EXPECT_EQ(state::seat_belt_sign, 0);
    EXPECT_EQ(setting("SeatBelt"), 0);
    click("Lights", 280, 65);
    EXPECT_EQ(setting("NoSmoking"), 1);
    EXPECT_TRUE(sim_.keys.empty());  // the signs are the cockpit's own
}

TEST_F(CockpitPanels, LandingLightsPostTheirMemoOnceAndRemoveItOnce) {
    // Counts the entries in use that carry this text, so a memo posted twice gives 2 and is not
    // hidden by a simple search.
    auto memo_count = [] {
        int n = 0;
        for (const EcamMemoEntry& e : state::ecam_memo_list.entries)
            if (e.in_use != 0 && std::strcmp(e.text, "LDG LIGHTS ON") == 0) ++n;
        return n;
    };
    // An unrelated memo is in the list too, so the count cannot rely on the list being empty or on
    // a fixed position.
    ecam_memo_update("OTHER", 0, 1);
    var(var::landing_lights) = 1;
    // Two switch elements show the same landing light variable. Six evaluations in all must leave
    // a single memo, so they have to share the memory of what was posted.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(icon_value("Lights", 44, 58), 1);
        EXPECT_EQ(icon_value("Lights", 90, 58), 1);
    }
    EXPECT_EQ(memo_count(), 1);
    ecam_memo_update("LDG LIGHTS ON", 0, 0);  // taken off by someone else: not posted again
    icon_value("Lights", 44, 58);
    EXPECT_EQ(memo_count(), 0);
    // Puts the memo back by hand so that switching the lights off has something to remove.
    ecam_memo_update("LDG LIGHTS ON", 0, 1);
    var(var::landing_lights) = 0;
    icon_value("Lights", 44, 58);
    EXPECT_EQ(memo_count(), 0);
    // Posted by hand once more with the lights already off. The second switch must leave it, which
    // shows that the removal too is tied to the change and is shared between both elements.
    ecam_memo_update("LDG LIGHTS ON", 0, 1);
    icon_value("Lights", 90, 58);  // removed once, not at every evaluation
    EXPECT_EQ(memo_count(), 1);
}

TEST_F(CockpitPanels, SwitchesOnTheirOwnVariableHandTheSimulatorAPicture) {
    using orva::panel::ElementKind;
    // Each row ties an element, found by gauge, position and kind, to the variable it must follow.
    // A new switch on its own variable needs just a row here.
    const struct {
        const char* gauge;
        int32_t x, y;
        ElementKind kind;
        panel::Token token;
        double on;  // what the element shows with the variable at 1 (a needle: the brake's value)
    } switches[] = {
        {"Lights", 19, 23, ElementKind::icon, var::strobe_lights, 1},
        {"Lights", 52, 23, ElementKind::icon, var::beacon_lights, 1},
        {"Lights", 87, 23, ElementKind::icon, var::wing_lights, 1},
        {"Lights", 121, 23, ElementKind::icon, var::nav_lights, 1},
        {"Lights", 19, 62, ElementKind::icon, var::runway_turnoff_lights, 1},
        {"Lights", 121, 62, ElementKind::icon, var::taxi_lights, 1},
        {"Lights", 212, 23, ElementKind::icon, var::panel_lights, 1},
        {"Radio", 192, 79, ElementKind::icon, var::radio_power, 1},
        {"Parking Brake", 18, 29, ElementKind::needle, var::parking_brake, 1},
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& s : switches) {
        var(s.token) = 1;
        EXPECT_EQ(element_value(s.gauge, s.x, s.y, s.kind), s.on) << s.gauge << " " << s.x << "," << s.y;
        // Garbage in the variable must still give a finite number, since the element's value goes
        // straight to the simulator; which number it is stays open.
        for (double garbage : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
            var(s.token) = garbage;
            EXPECT_TRUE(std::isfinite(element_value(s.gauge, s.x, s.y, s.kind))) << s.gauge << " " << s.x << "," << s.y;
        }
        // Returning to 0 after the garbage shows that no bad value sticks in the element.
        var(s.token) = 0;
        EXPECT_EQ(element_value(s.gauge, s.x, s.y, s.kind), 0) << s.gauge << " " << s.x << "," << s.y;
    }
}

// One switch serves two lights, so a single click sends two events, navigation lights first.
TEST_F(CockpitPanels, NavLogoSendsBothEventsInOrder) {
    click("Lights", 130, 30);
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::nav_lights_toggle, key::logo_lights_toggle}));
    click("Lights", 70, 68);  // either landing light switch
    // The two earlier events are still in the list, so the last entry is the one that belongs to
    // this click.
    EXPECT_EQ(sim_.keys.back().first, key::landing_lights_toggle);
}

}  // namespace
