// The flight control unit's decisions, value in, value out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "guidance/fcu_logic.h"

namespace {

using namespace orva;
using namespace orva::guidance;

// Checks the FCU's window texts, dots, knobs and pushbuttons without a simulator. The action tests
// fill AutoflightModes and FcuInputs, call a decision function and compare the Actions it appended
// with the expected steps, in order. The functions update the modes they are given, but key events
// are merely recorded, so a test must set the inputs itself to play the simulator's answer.
// Several tests carry one modes object through successive calls, so their blocks depend on the
// order in which they are written.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The part of an action that the tests compare. The action's text is left out, so a setting's name
// needs its own EXPECT_STREQ.
struct Step {
    Action::Kind kind;
    uint32_t id;
    int32_t value;
};

// Copies the first count items; whatever lies behind them in the list is not part of the result.
std::vector<Step> steps(const Actions& a) {
    std::vector<Step> out;
    for (int i = 0; i < a.count; ++i) out.push_back({a.items[i].kind, a.items[i].id, a.items[i].value});
    return out;
}

// K, S and W build the expected key, sound and setting steps. The fields a kind does not use must
// be 0, because expect_steps compares id and value for each kind.
Step K(uint32_t id, int32_t value = 0) { return {Action::Kind::key, id, value}; }
Step S(SoundId s) { return {Action::Kind::sound, static_cast<uint32_t>(s), 0}; }
Step W(int32_t value) { return {Action::Kind::setting, 0, value}; }

// Order counts as well as content: the same steps in another sequence fail. The overflow flag is
// checked first, since a list that ran full could otherwise look merely short.
void expect_steps(const Actions& a, const std::vector<Step>& want, const char* what) {
    EXPECT_FALSE(a.overflowed) << what;
    const std::vector<Step> got = steps(a);
    // Guards the loop below from indexing past the end of got. ASSERT leaves this helper only, so
    // the calling test still runs on after a mismatch.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << what << " #" << i;
        EXPECT_EQ(got[i].id, want[i].id) << what << " #" << i;
        EXPECT_EQ(got[i].value, want[i].value) << what << " #" << i;
    }
}

TEST(FcuWindows, TextsAreFormattedAndBoundedToTheirCharacters) {
    struct Case {
        // A std::string rather than the c_str() pointer, so that the case owns its characters and
        // does not depend on the returned text object living on.
        std::string got;
        std::string want;
    };
    // Numbers are cut, not rounded, to whole knots and degrees: 250.9 gives 250 and 359.9 gives
    // 359. Mach is the exception, rounded to two decimals before its leading digit goes. Values
    // too large stop at the widest text, and not-a-number reads as zero. A minus sign takes one of
    // the altitude's five characters, hence -0200; vertical speed shows a sign even for zero.
    const Case cases[] = {
        {speed_window_text(1, 0, 250, 0.78).c_str(), "---"},
        {speed_window_text(0, 0, 95, 0).c_str(), "095"},
        {speed_window_text(0, 0, 250.9, 0).c_str(), "250"},
        {speed_window_text(0, 1, 0, 0.8).c_str(), ".80"},
        {speed_window_text(0, 1, 0, 0.78).c_str(), ".78"},
        {speed_window_text(0, 0, 1234, 0).c_str(), "999"},
        {speed_window_text(0, 0, kNaN, 0).c_str(), "000"},
        {speed_window_text(0, 1, 0, 1.05).c_str(), ".05"},  // the leading digit dropped, whatever it is
        {speed_window_text(0, 1, 0, 0.999).c_str(), ".00"},  // rounds to 1.00 first
        {speed_window_text(0, 1, 0, 12.5).c_str(), ".99"},
        {speed_window_text(0, 1, 0, -0.5).c_str(), ".00"},
        {speed_window_text(0, 1, 0, kNaN).c_str(), ".00"},
        {heading_window_text(0, 1, 123, 45).c_str(), "---"},
        {heading_window_text(1, 1, 123, 45).c_str(), "045"},  // TRK-FPA shows the course even when managed
        {heading_window_text(0, 0, 359.9, 45).c_str(), "359"},
        {heading_window_text(0, 0, 5, 45).c_str(), "005"},
        {altitude_window_text(1, 12345).c_str(), "-----"},
        {altitude_window_text(0, 12345).c_str(), "12345"},
        {altitude_window_text(0, 500).c_str(), "00500"},
        {altitude_window_text(0, 150000).c_str(), "99999"},
        {altitude_window_text(0, 1e300).c_str(), "99999"},
        {altitude_window_text(0, -200).c_str(), "-0200"},
        {vertical_speed_window_text(-700).c_str(), "-0700"},
        {vertical_speed_window_text(1500).c_str(), "+1500"},
        {vertical_speed_window_text(0).c_str(), "+0000"},
        {vertical_speed_window_text(-12000).c_str(), "-9999"},
        {vertical_speed_window_text(12000).c_str(), "+9999"},
        {vertical_speed_window_text(kNaN).c_str(), "+0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FcuWindows, AltitudeDotBlinksNineLitNineDarkBetween100And800Feet) {
    // The blink phase belongs to the caller and is passed by reference, so it must survive from
    // one call to the next for the dot to blink.
    int32_t counter = 0;
    std::string pattern;
    // With 500 ft to go the dot blinks. From a counter of 0 the first lit run is one call short: 8
    // lit, 9 dark, 9 lit, 9 dark, and the 36th call is lit again, a period of 18.
    for (int i = 0; i < 36; ++i) pattern += altitude_dot_value(1, 0, 10500, 10000, counter) ? '1' : '0';
    EXPECT_EQ(pattern, "111111110000000001111111110000000001");

    // Outside the band: steady and the phase restarts.
    EXPECT_EQ(altitude_dot_value(1, 0, 10050, 10000, counter), 1);
    // The loop above left the phase in mid-cycle, so a 0 here proves that the steady call
    // restarted it.
    EXPECT_EQ(counter, 0);
    // 900 ft is beyond the upper limit, so the dot is steady; the second flag lights it just as
    // the first does.
    EXPECT_EQ(altitude_dot_value(0, 1, 10900, 10000, counter), 1);
    EXPECT_EQ(altitude_dot_value(0, 1, 10000, 10100, counter), 1);  // exactly 100 ft: steady
    EXPECT_EQ(counter, 0);
    // 500 ft is inside the band, but with neither flag set the dot stays dark.
    EXPECT_EQ(altitude_dot_value(0, 0, 10500, 10000, counter), 0);
    // The difference is 2e300, finite as a double but far beyond any integer type, so the distance
    // has to be judged before any conversion.
    EXPECT_EQ(altitude_dot_value(1, 0, 1e300, -1e300, counter), 1);  // no overflow of the difference
}

TEST(FcuWindows, HeadingAndSpeedDots) {
    // The first argument chooses which flags count. At 0 the second or the third lights the dot
    // and the fourth is ignored; at 1 the fourth alone decides, even against the other two.
    EXPECT_EQ(heading_dot_value(0, 1, 0, 0), 1);
    EXPECT_EQ(heading_dot_value(0, 0, 1, 0), 1);
    EXPECT_EQ(heading_dot_value(0, 0, 0, 1), 0);
    EXPECT_EQ(heading_dot_value(1, 1, 1, 0), 0);
    EXPECT_EQ(heading_dot_value(1, 0, 0, 1), 1);
    // Here the first flag lights the dot by itself. Otherwise the second picks the source: the
    // third flag when it is 0, the fourth when it is 1.
    EXPECT_EQ(speed_dot_value(1, 0, 0, 0), 1);
    EXPECT_EQ(speed_dot_value(0, 0, 1, 0), 1);
    EXPECT_EQ(speed_dot_value(0, 1, 1, 0), 0);
    EXPECT_EQ(speed_dot_value(0, 1, 0, 1), 1);
}

TEST(FcuKnobs, PushIsALeftClickPullIsAnyOther) {
    struct Case {
        uint32_t flags;
        bool heading_hdg_mode;
        bool push;
    };
    // Outside heading mode the flags must equal 0x20000000 exactly, so 0x60000000 (0x20000000 with
    // 0x40000000) is a pull. In heading mode that extra bit is tolerated and the same flags are a
    // push, while 0xA0000000, with the top bit set, remains a pull.
    const Case cases[] = {
        {0x20000000, false, true},  {0x40000000, false, false}, {0x80000000, false, false},
        {0x60000000, false, false}, {0x20000000, true, true},   {0x60000000, true, true},
        {0xA0000000, true, false},  {0x40000000, true, false},  {0x80000000, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(knob_click_is_push(c.flags, c.heading_hdg_mode), c.push) << std::hex << c.flags;
}

TEST(FcuKnobs, FramesWrap) {
    EXPECT_EQ(step_knob_frame(0, 1, 2), 1);
    EXPECT_EQ(step_knob_frame(1, 1, 2), 0);
    // Stepping down from frame 0 must land on the last frame. A bare C++ remainder would give -1
    // here, which is no valid picture.
    EXPECT_EQ(step_knob_frame(0, -1, 2), 1);
    EXPECT_EQ(step_knob_frame(7, 1, 8), 0);
    EXPECT_EQ(step_knob_frame(0, -1, 8), 7);
}

TEST(FcuKnobs, AltitudeTurnStepsByTheSelectedIncrementUnlessManaged) {
    AutoflightModes m;
    FcuInputs s;
    // Deliberately not a multiple of 100 or 1000: the turn adds the increment without rounding,
    // 12345 to 13345 and 12345 to 12245. Both start from 12345 because the input stays as it is
    // until the test changes it.
    s.ap_altitude = 12345;
    int16_t frame = 0;
    Actions a;
    m.alt_increment_mode = 1;
    altitude_knob_turn(m, s, 1, frame, a);
    expect_steps(a, {K(key::ap_altitude_set, 13345), S(kSoundButtonPress)}, "1000 up");
    EXPECT_EQ(frame, 1);

    Actions b;
    m.alt_increment_mode = 0;
    altitude_knob_turn(m, s, -1, frame, b);
    expect_steps(b, {K(key::ap_altitude_set, 12245), S(kSoundButtonPress)}, "100 down");

    Actions c;
    m.altitude_managed = 1;
    altitude_knob_turn(m, s, 1, frame, c);
    expect_steps(c, {S(kSoundButtonPress)}, "managed: only the picture turns");
    // The second turn took the frame from 1 back to 0, so a 1 here shows that the picture moved
    // although no altitude was sent.
    EXPECT_EQ(frame, 1);

    // A selected altitude the simulator gives as no number or beyond every flight: the event
    // carries what the window can show, never the integer indefinite.
    m.altitude_managed = 0;
    // Converting such a double to an integer is undefined in C++, so the value has to be bounded
    // first. The limits are the window's own: -9999 with its sign and 99999 both fill five
    // characters.
    for (const double garbage : {-std::numeric_limits<double>::infinity(), -1e300, std::nan(""), 1e300}) {
        Actions d;
        s.ap_altitude = garbage;
        altitude_knob_turn(m, s, -1, frame, d);
        // Stops the test before items[0] is read if the key event is missing; the key comes first
        // and the sound second.
        ASSERT_EQ(d.count, 2);
        EXPECT_GE(d.items[0].value, -9999) << garbage;
        EXPECT_LE(d.items[0].value, 99999) << garbage;
    }
}

TEST(FcuKnobs, SpeedHeadingAndVsTurns) {
    AutoflightModes m;
    int16_t frame = 0;
    Actions a;
    // Three turns append to one list: knots up, Mach down, then a managed turn that adds nothing
    // but its sound.
    speed_knob_turn(m, 1, frame, a);
    m.spd_mach_mode = 1;
    speed_knob_turn(m, -1, frame, a);
    m.speed_managed = 1;
    speed_knob_turn(m, 1, frame, a);
    expect_steps(a,
                 {K(key::ap_airspeed_inc), S(kSoundButtonPress), K(key::ap_mach_dec), S(kSoundButtonPress),
                  S(kSoundButtonPress)},
                 "speed");

    Actions h;
    // The heading knob has its own frame because its ring has eight pictures: 0 down gives 7, and
    // 7 up gives 0. The speed turns above and the vertical speed turn below share the other
    // counter.
    int16_t hframe = 0;
    heading_knob_turn(m, -1, hframe, h);
    EXPECT_EQ(hframe, 7);
    // In track mode the same knob turns the VOR1 course instead of the selected heading.
    m.hdg_trk_mode = 1;
    heading_knob_turn(m, 1, hframe, h);
    EXPECT_EQ(hframe, 0);
    expect_steps(h, {K(key::ap_heading_dec), S(kSoundButtonPress), K(key::vor1_course_inc), S(kSoundButtonPress)},
                 "heading");

    Actions v;
    vertical_speed_knob_turn(-1, frame, v);
    expect_steps(v, {K(key::ap_vertical_speed_dec), S(kSoundButtonPress)}, "v/s");
}

TEST(FcuKnobs, SpeedPushAndPull) {
    FcuInputs in;
    AutoflightModes m;
    Actions a;
    speed_knob_click(m, in, 0x20000000, a);  // push, autothrottle off, knots
    expect_steps(a, {K(key::autothrottle_arm_toggle), K(key::ap_airspeed_hold_toggle), S(kSoundButtonPress)}, "push");

    Actions ground;
    // The flight phase is still 0, which counts as on the ground: the pull sounds but must not
    // engage managed speed.
    speed_knob_click(m, in, 0x80000000, ground);  // pull on the ground
    expect_steps(ground, {S(kSoundButtonPull)}, "pull on the ground");
    EXPECT_EQ(m.speed_managed, 0);

    m.flight_phase = 1;
    // The fraction is cut when the target is sent, so 250.7 becomes 250.
    m.managed_speed_target = 250.7;
    in.mach_hold = 1;
    Actions engage;
    speed_knob_click(m, in, 0x40000000, engage);
    // Mach hold was on, so it is toggled off before airspeed hold is toggled on and given its
    // target. Toggles depend on the reported state, which is why mach_hold had to be set
    // beforehand.
    expect_steps(engage,
                 {K(key::autothrottle_arm_toggle), K(key::ap_mach_hold_toggle), K(key::ap_airspeed_hold_toggle), K(key::ap_airspeed_set, 250),
                  S(kSoundButtonPull)},
                 "pull engages");
    EXPECT_EQ(m.speed_managed, 1);

    Actions push_managed;
    speed_knob_click(m, in, 0x20000000, push_managed);
    expect_steps(push_managed, {S(kSoundButtonPress)}, "push while managed sends nothing");
    EXPECT_EQ(m.speed_managed, 0);

    // The push above cleared the managed flag, so it is set again by hand to reach the branch that
    // disengages on a pull.
    m.speed_managed = 1;
    in.airspeed_hold = 1;
    Actions disengage;
    speed_knob_click(m, in, 0x80000000, disengage);
    // Disengaging toggles airspeed hold alone: the autothrottle is not armed and Mach hold is not
    // touched, though the inputs would have led to both when engaging.
    expect_steps(disengage, {K(key::ap_airspeed_hold_toggle), S(kSoundButtonPull)}, "pull disengages");
    EXPECT_EQ(m.speed_managed, 0);
}

TEST(FcuKnobs, AltitudePushAndPull) {
    FcuInputs in;
    AutoflightModes m;
    Actions a;
    altitude_knob_click(m, in, 0x20000000, a);
    expect_steps(a, {K(key::ap_altitude_hold_toggle), S(kSoundButtonPress)}, "push");

    // In flight but with ap_master still 0, so this shows that the flight phase alone does not
    // engage managed altitude.
    m.flight_phase = 1;
    Actions no_ap;
    altitude_knob_click(m, in, 0x80000000, no_ap);
    expect_steps(no_ap, {S(kSoundButtonPull)}, "pull without the autopilot");

    in.ap_master = 1;
    Actions engage;
    altitude_knob_click(m, in, 0x80000000, engage);
    expect_steps(engage, {K(key::ap_altitude_hold_toggle), S(kSoundButtonPull)}, "pull engages");
    EXPECT_EQ(m.altitude_managed, 1);

    in.altitude_hold = 1;
    // A valid cruise altitude makes the disengaging pull send that altitude first, and only then
    // toggle the hold off.
    in.cruise_alt_status = 1;
    in.cruise_alt_value = 35000;
    Actions disengage;
    altitude_knob_click(m, in, 0x40000000, disengage);
    expect_steps(disengage, {K(key::ap_altitude_set, 35000), K(key::ap_altitude_hold_toggle), S(kSoundButtonPull)},
                 "pull disengages to the cruise altitude");
    EXPECT_EQ(m.altitude_managed, 0);
}

TEST(FcuManagedModes, DisengagingManagedAltitudeWithoutACruiseAltitudeSendsNoAltitude) {
    AutoflightModes m;
    m.altitude_managed = 1;
    // The cruise altitude status stays unset here. Sending the value regardless would select 0 ft,
    // so the hold toggle has to be the single step.
    FcuInputs s;
    s.altitude_hold = 1;
    Actions a;
    disengage_managed_altitude(m, s, a);
    expect_steps(a, {K(key::ap_altitude_hold_toggle)}, "no 0 ft altitude");
    EXPECT_EQ(m.altitude_managed, 0);
}

TEST(FcuKnobs, HeadingPushAndPullInBothModes) {
    FcuInputs in;
    AutoflightModes m;
    in.heading = 271.8;
    in.gps_drives_nav = 1;
    m.heading_managed = 1;
    Actions push;
    heading_knob_click(m, in, 0x60000000, push);  // left with middle still counts as a push here
    EXPECT_EQ(m.heading_managed, 0);
    // Leaving managed heading turns the GPS source off, selects the present heading cut to 271 and
    // holds it. The setting is written last, after the sound.
    expect_steps(push,
                 {K(key::gps_drives_nav_toggle), K(key::ap_heading_set, 271), K(key::ap_heading_hold_on), S(kSoundButtonPress), W(0)},
                 "push back to the selected heading");
    EXPECT_STREQ(push.items[push.count - 1].text, "HeadingManaged");

    Actions ground_pull;
    heading_knob_click(m, in, 0x80000000, ground_pull);
    expect_steps(ground_pull, {S(kSoundButtonPull), W(0)}, "pull on the ground still writes the setting");

    m.flight_phase = 2;
    in.ap_master = 1;
    // GPS is reported off, so engaging has to toggle it on before NAV hold is requested.
    in.gps_drives_nav = 0;
    Actions pull;
    heading_knob_click(m, in, 0xA0000000, pull);
    expect_steps(pull, {K(key::gps_drives_nav_toggle), K(key::ap_nav_hold_on), S(kSoundButtonPull), W(1)}, "pull to managed");
    EXPECT_EQ(m.heading_managed, 1);

    Actions pull_back;
    heading_knob_click(m, in, 0x40000000, pull_back);
    // Unlike the push, a pull back to selected sends neither a heading nor a heading hold. The GPS
    // toggle is expected although the input still reads 0, as the test never applied the earlier
    // toggle.
    expect_steps(pull_back, {K(key::gps_drives_nav_toggle), S(kSoundButtonPull), W(0)}, "pull back to selected");

    // TRK-FPA: the push arms NAV, the pull only sounds; the managed heading is left alone.
    m.hdg_trk_mode = 1;
    m.heading_managed = 1;
    Actions trk_push;
    heading_knob_click(m, in, 0x20000000, trk_push);
    Actions trk_pull;
    // These flags were a push in heading mode earlier in this test; in track mode the strict rule
    // applies and they are a pull.
    heading_knob_click(m, in, 0x60000000, trk_pull);
    expect_steps(trk_push, {K(key::ap_nav_hold_toggle), S(kSoundButtonPress)}, "trk push");
    expect_steps(trk_pull, {S(kSoundButtonPull)}, "trk pull");
    EXPECT_EQ(m.heading_managed, 1);
}

TEST(FcuButtons, PushbuttonsAndSelectors) {
    FcuInputs s;
    s.on_ground = 1;
    Actions ap1_ground;
    ap1_click(s, ap1_ground);
    expect_steps(ap1_ground, {S(kSoundButtonPress)}, "AP1 on the ground only sounds");
    s.on_ground = 0;
    Actions ap1_air;
    ap1_click(s, ap1_air);
    expect_steps(ap1_air, {K(key::ap_master_toggle), S(kSoundButtonPress)}, "AP1 in flight");

    AutoflightModes m;
    Actions ap2;
    ap2_click(m, ap2);
    EXPECT_EQ(m.ap2_engaged, 1);
    // Each click flips the flag, so the second one releases what the first engaged.
    ap2_click(m, ap2);
    EXPECT_EQ(m.ap2_engaged, 0);

    Actions athr_off;
    athr_click(s, athr_off);
    s.autothrottle = 1;
    Actions athr_on;
    athr_click(s, athr_on);
    expect_steps(athr_off, {K(key::autothrottle_arm_toggle)}, "arm");
    // The clicker has to come before the key event, and it sounds just when the autothrottle was
    // reported on.
    expect_steps(athr_on, {S(kSoundClicker), K(key::autothrottle_arm_toggle)}, "disarm with the clicker");

    Actions modes;
    hdg_trk_click(m, modes);
    spd_mach_click(m, modes);
    // Both modes start at 0, so each first click writes 1, with the sound ahead of its setting.
    // That puts the settings at items 1 and 3, where the names are checked next.
    expect_steps(modes, {S(kSoundButtonPress), W(1), S(kSoundButtonPress), W(1)}, "mode pushbuttons");
    EXPECT_STREQ(modes.items[1].text, "HdgTrackMode");
    EXPECT_STREQ(modes.items[3].text, "SpdMachMode");

    Actions same;
    alt_increment_select(m, 0, same);
    // The increment is already 0 (100 ft), so selecting it again must not even click; an empty
    // list also shows that the settings file is left alone.
    expect_steps(same, {}, "100 while on 100: silent, nothing written");
    Actions to_1000;
    alt_increment_select(m, 1, to_1000);
    expect_steps(to_1000, {S(kSoundClick), W(1)}, "to 1000");
    EXPECT_STREQ(to_1000.items[1].text, "AltiVar");
    EXPECT_EQ(m.alt_increment_mode, 1);
}

}  // namespace
