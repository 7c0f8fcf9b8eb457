// The ECAM control panel's keys and the master lights, as values in and actions out.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ecam/page_keys_logic.h"
#include "ecam/warnings_logic.h"
#include "tests/unit/action_trace.h"

namespace {

using namespace orva::ecam;
using module_test::trace;
using orva::Actions;

TEST(EcamPanelKeys, PageKeysChooseTheirPageAndEngAndFctlTwiceTheCruisePage) {
    struct Case {
        EcamKey key;
        int32_t from, to;
    };
    // Only ENG and F/CTL toggle: pressed on their own page they lead to the cruise page, while
    // PRESS on its own page stays there.
    const Case cases[] = {
        {EcamKey::eng, kSdDoor, kSdEng},     {EcamKey::eng, kSdEng, kSdCruise},   {EcamKey::press, kSdEng, kSdPress},
        {EcamKey::press, kSdPress, kSdPress}, {EcamKey::elec, kSdEng, kSdElec},   {EcamKey::hyd, kSdEng, kSdHyd},
        {EcamKey::fuel, kSdEng, kSdFuel},     {EcamKey::door, kSdEng, kSdDoor},   {EcamKey::wheel, kSdEng, kSdWheel},
        {EcamKey::fctl, kSdEng, kSdFctl},     {EcamKey::fctl, kSdFctl, kSdCruise}, {EcamKey::eng, kSdCruise, kSdEng},
    };
    for (const Case& c : cases) {
        EcamPanel p;
        p.selection.page = c.from;
        // Both flags start set so that the zeros expected below prove the key cleared them.
        p.selection.all_cycling = 1;
        p.selection.temporary_fctl = 1;
        Actions out;
        ecam_panel_key(c.key, false, p, out);
        EXPECT_EQ(p.selection.page, c.to) << c.from;
        EXPECT_EQ(p.selection.all_cycling, 0);
        EXPECT_EQ(p.selection.temporary_fctl, 0);
        EXPECT_EQ(p.selection.manual_override, 0);  // nothing was pending
        EXPECT_EQ(trace(out), "sound:press");
    }
}

TEST(EcamPanelKeys, APageKeyAcknowledgesEveryPendingRequest) {
    EcamPanel p;
    // A request is 0 when there is none, 1 while pending and 2 once acknowledged. The key moves 1
    // to 2 and leaves 0 and 2 as they are, which is why oil starts at 2.
    p.requests = {.engine_off = 1, .electrical = 0, .vacuum = 1, .oil = 2, .hydraulic = 1, .tank_fuel = 1,
                  .fuel_on_board = 0};
    Actions out;
    ecam_panel_key(EcamKey::hyd, false, p, out);
    EXPECT_EQ(p.requests.engine_off, 2);
    EXPECT_EQ(p.requests.electrical, 0);
    EXPECT_EQ(p.requests.vacuum, 2);
    EXPECT_EQ(p.requests.oil, 2);
    EXPECT_EQ(p.requests.hydraulic, 2);
    EXPECT_EQ(p.requests.tank_fuel, 2);
    EXPECT_EQ(p.requests.fuel_on_board, 0);
    // Set because the key acknowledged pending requests; the test above, with nothing pending,
    // expects 0 after the same kind of key.
    EXPECT_EQ(p.selection.manual_override, 1);
    EXPECT_EQ(trace(out), "sound:press");
}

TEST(EcamPanelKeys, EmerCancAcknowledgesTheWarningAndThePendingPage) {
    EcamPanel p;
    p.selection.page = kSdEng;
    p.requests.engine_off = 1;
    Actions out;
    ecam_panel_key(EcamKey::emer_canc, false, p, out);
    // The master warning tests below stand in for this key by setting their own acknowledgement to
    // 1.
    EXPECT_EQ(p.warning_acknowledged, 1);
    EXPECT_EQ(p.requests.engine_off, 2);
    EXPECT_EQ(p.selection.manual_override, 1);
    // Unlike a page key, EMER CANC acknowledges the request without changing the page.
    EXPECT_EQ(p.selection.page, kSdEng);
    EXPECT_EQ(trace(out), "sound:press");
}

TEST(EcamPanelKeys, ClrGoesBackToTheMemoListAndTheAutomaticPage) {
    EcamPanel p;
    p.checklist_mode = 1;
    p.selection = {.page = kSdElec, .auto_phase = 6, .all_cycling = 1, .manual_override = 0, .temporary_fctl = 1};
    p.requests.oil = 1;
    Actions out;
    ecam_panel_key(EcamKey::clr, true, p, out);
    EXPECT_EQ(p.checklist_mode, 0);
    EXPECT_EQ(p.selection.auto_phase, 0);
    EXPECT_EQ(p.requests.oil, 2);
    // CLR acknowledges the oil request as the other keys do, yet leaves the override off, so the
    // page choice remains automatic.
    EXPECT_EQ(p.selection.manual_override, 0);
    EXPECT_EQ(p.selection.all_cycling, 0);
    EXPECT_EQ(p.selection.temporary_fctl, 0);
    EXPECT_EQ(trace(out), "sound:press");
}

TEST(EcamPanelKeys, ToConfigOnTheGroundOnlyAllAndIntegLt) {
    EcamPanel p;
    Actions flying;
    // The second argument tells whether the aircraft is on the ground. In flight the key still
    // sounds but does not open the checklist.
    ecam_panel_key(EcamKey::to_config, false, p, flying);
    EXPECT_EQ(p.checklist_mode, 0);
    EXPECT_EQ(trace(flying), "sound:press");
    // Each part of the test collects into its own Actions, so a trace holds only the sounds of
    // that part.
    Actions ground;
    ecam_panel_key(EcamKey::to_config, true, p, ground);
    EXPECT_EQ(p.checklist_mode, 1);

    Actions all;
    ecam_panel_key(EcamKey::all, false, p, all);
    EXPECT_EQ(p.selection.all_cycling, 1);
    ecam_panel_key(EcamKey::all, false, p, all);
    EXPECT_EQ(p.selection.all_cycling, 0);
    EXPECT_EQ(trace(all), "sound:press sound:press");

    Actions lt;
    ecam_panel_key(EcamKey::integ_lt, false, p, lt);
    // The key toggles, and the trace shows the click before the new value is sent: 1 on the first
    // press, 0 on the second.
    ecam_panel_key(EcamKey::integ_lt, false, p, lt);
    EXPECT_EQ(p.integ_light, 0);
    EXPECT_EQ(trace(lt), "sound:click IntegLight=1 sound:click IntegLight=0");
}

TEST(EcamPanelKeys, BatteryOffSwitchesTheIntegralLightingOffOnly) {
    int32_t light = 1;
    integ_light_with_battery(1, light);
    EXPECT_EQ(light, 1);
    // The battery can only take the light away: off forces 0, and on leaves the value as it was.
    integ_light_with_battery(0, light);
    EXPECT_EQ(light, 0);
    integ_light_with_battery(1, light);
    EXPECT_EQ(light, 0);  // not back on with the battery
}

// The light's pictures and sounds over n refreshes, as "1" lit, "0" dark and "C" / "T" / "B" where
// the cavalry charge, the traffic alert or the beep starts.
std::string warning_run(int n, bool active, bool traffic, int32_t& acknowledged, MasterWarningLight& light) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Fresh for each refresh, so the trace is what this one refresh started. The letter goes
        // in front of the digit of the same refresh.
        Actions out;
        const int32_t picture = master_warning_refresh(active, traffic, acknowledged, light, out);
        const std::string t = trace(out);
        // The whole trace is compared, so a refresh that started two sounds would add no letter.
        if (t == "sound:cavalry") s += 'C';
        if (t == "sound:traffic") s += 'T';
        s += picture != 0 ? '1' : '0';
    }
    return s;
}

TEST(MasterWarning, FlashesNineAndNineWithTheAlertEveryEighteenRefreshes) {
    MasterWarningLight light;
    int32_t ack = 0;
    // Nine lit and nine dark refreshes, 18 in all; the C marks the sound of the first and is not a
    // refresh of its own.
    const std::string cycle = "C111111111000000000";
    EXPECT_EQ(warning_run(36, true, false, ack, light), cycle + cycle);
    // The light keeps its count between runs. After 36 refreshes the 37th opens a third cycle,
    // where an alert is due, and traffic replaces the cavalry charge.
    EXPECT_EQ(warning_run(1, true, true, ack, light), "T1");
}

TEST(MasterWarning, EmerCancHoldsItSteadyAndSilentFor1080Refreshes) {
    MasterWarningLight light;
    int32_t ack = 0;
    warning_run(5, true, false, ack, light);
    ack = 1;  // EMER CANC
    // No letter and no 0 may appear, although the flashing was under way when the acknowledgement
    // came.
    EXPECT_EQ(warning_run(1081, true, false, ack, light), std::string(1081, '1'));
    EXPECT_EQ(ack, 0);
    // With the warning still active and the acknowledgement used up, a full cycle starts afresh:
    // 18 refreshes, then the first of the next one with its charge.
    EXPECT_EQ(warning_run(19, true, false, ack, light), "C111111111000000000C1");
}

TEST(MasterWarning, EndsDarkAndForgetsTheAcknowledgement) {
    MasterWarningLight light;
    int32_t ack = 0;
    warning_run(3, true, false, ack, light);
    ack = 1;
    warning_run(3, true, false, ack, light);
    // The light goes dark on the first inactive refresh even though an acknowledgement was still
    // holding it steady.
    EXPECT_EQ(warning_run(2, false, false, ack, light), "00");
    // Left at 1, the acknowledgement would silence the next warning.
    EXPECT_EQ(ack, 0);
    EXPECT_EQ(warning_run(2, true, false, ack, light), "C11");  // a new warning starts its alert
}

TEST(MasterCaution, BeepsOnceEachTimeItComes) {
    MasterCautionLight light;
    std::string s;
    // The light follows the caution, but the beep comes only on a refresh where the caution has
    // just appeared, including the very first. A single inactive refresh is enough to arm it
    // again.
    for (bool active : {true, true, true, false, true, true}) {
        Actions out;
        s += std::to_string(master_caution_refresh(active, light, out));
        s += trace(out) == "sound:beep3" ? "B" : "";
    }
    EXPECT_EQ(s, "1B11" "0" "1B1");
}

TEST(StallThreshold, AFiniteNumberOrTheDefault) {
    struct Case {
        const char* text;
        double threshold;
    };
    // Leading blanks and trailing text are tolerated. Text without a number, a null pointer and
    // results that are not finite give 25000; 1e999 belongs there because it is too large for a
    // double.
    const Case cases[] = {{"30000", 30000.0}, {" 12500.5", 12500.5}, {"27000, extra", 27000.0}, {"", 25000.0},
                          {"none", 25000.0},  {"nan", 25000.0},     {"inf", 25000.0},          {"1e999", 25000.0},
                          {nullptr, 25000.0}};
    for (const Case& c : cases)
        EXPECT_EQ(stall_threshold_from_parameters(c.text), c.threshold) << (c.text != nullptr ? c.text : "null");
}

}  // namespace
