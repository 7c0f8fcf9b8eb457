// The radio management panel: windows, the dual knob for each receiver, the transfer key and SEL,
// as decisions and through the gauge's hot spots.
#include <string>
#include <vector>

#include "pedestal/radio_logic.h"
#include "tests/unit/action_steps.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using namespace orva::pedestal;
using namespace action_steps;
using module_test::shared;

TEST(RadioWindows, FrequenciesAsTheWindowsShowThem) {
    struct Case {
        std::string got, want;
    };
    // The value holds one decimal digit in each group of four bits, without the leading 1: 0x1802
    // reads 118.02, and a final 2 or 7 gets the 5 of its 25 kHz channel. 0xFFFF prints 15 for each
    // group, so "1", "15", "15", ".", "15" is cut after seven characters; bits above the low 16
    // change nothing. For the ADF the second word adds the thousands and the tenths: {0x234,
    // 0x105} is 1234.5. The standby is a plain number in tenths of a kHz, so 2000 shows 0200.00.
    const Case cases[] = {
        {com_nav_frequency_text(0x1802).c_str(), "118.025"},  // the 25 kHz channel
        {com_nav_frequency_text(0x1805).c_str(), "118.050"},
        {com_nav_frequency_text(0x3697).c_str(), "136.975"},
        {com_nav_frequency_text(0x1030).c_str(), "110.300"},
        {com_nav_frequency_text(0x0000).c_str(), "100.000"},
        // Digit groups above 9 widen the text: it is cut at the window, not written past it.
        {com_nav_frequency_text(0xFFFF).c_str(), "11515.1"},
        {com_nav_frequency_text(0xFFFFFFFF).c_str(), "11515.1"},
        {adf_active_text({0x352, 0x005}).c_str(), "0352.50"},
        {adf_active_text({0x234, 0x105}).c_str(), "1234.50"},
        {adf_active_text({0xFFF, 0xFFF}).c_str(), "1515151"},
        {adf_standby_text(2000).c_str(), "0200.00"},
        {adf_standby_text(16995).c_str(), "1699.50"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(RadioAdf, KnobWrapsWithinItsBand) {
    struct Case {
        int32_t from;
        KnobStep step;
        int32_t to;
    };
    // The band is 1000 to 16999 in tenths of a kHz, 16000 values wide. A coarse step is 100 and a
    // fine one 5, and a step past an end carries its remainder round: 16950 + 100 = 17050 becomes
    // 1050, and 1004 - 5 = 999 becomes 16999. Stopping at the end, or jumping to the other one,
    // would fail these rows.
    const Case cases[] = {
        {1000, KnobStep::fine_down, 16995},  {16995, KnobStep::fine_up, 1000},   {16950, KnobStep::coarse_up, 1050},
        {1000, KnobStep::coarse_down, 16900}, {1099, KnobStep::coarse_down, 16999}, {1100, KnobStep::coarse_down, 1000},
        {2000, KnobStep::coarse_up, 2100},   {2000, KnobStep::fine_up, 2005},    {1004, KnobStep::fine_down, 16999},
        {1005, KnobStep::fine_down, 1000},   {16999, KnobStep::fine_up, 1004},   {16899, KnobStep::coarse_up, 16999},
    };
    for (const Case& c : cases) EXPECT_EQ(adf_knob_step(c.from, c.step), c.to) << c.from;
}

TEST(RadioKeys, KnobAndTransferSendTheSelectedReceiversEvents) {
    struct Case {
        int32_t receiver;
        uint32_t coarse_down, coarse_up, fine_down, fine_up, swap;
    };
    // A row pairs a receiver with its own five events, so one wired to another receiver's event
    // fails here.
    const Case cases[] = {
        {kCom1, key::com1_standby_whole_dec, key::com1_standby_whole_inc, key::com1_standby_fraction_dec,
         key::com1_standby_fraction_inc, key::com1_swap},
        {kCom2, key::com2_standby_whole_dec, key::com2_standby_whole_inc, key::com2_standby_fraction_dec,
         key::com2_standby_fraction_inc, key::com2_swap},
        {kNav1, key::nav1_standby_whole_dec, key::nav1_standby_whole_inc, key::nav1_standby_fraction_dec,
         key::nav1_standby_fraction_inc, key::nav1_swap},
        {kNav2, key::nav2_standby_whole_dec, key::nav2_standby_whole_inc, key::nav2_standby_fraction_dec,
         key::nav2_standby_fraction_inc, key::nav2_swap},
    };
    for (const Case& c : cases) {
        RadioPanel p;
        p.selected = c.receiver;
        const std::pair<KnobStep, uint32_t> steps[] = {{KnobStep::coarse_down, c.coarse_down},
                                                       {KnobStep::coarse_up, c.coarse_up},
                                                       {KnobStep::fine_down, c.fine_down},
                                                       {KnobStep::fine_up, c.fine_up}};
        for (const auto& [step, event] : steps) {
            Actions out;
            // For COM and NAV the panel only sends an event; the standby frequency belongs to the
            // simulator. That is also why the transfer below can be given an empty ADF frequency.
            knob_step(p, step, out);
            expect_steps(out, {K(event), S(kSoundButtonPress)}, "knob of receiver " + std::to_string(c.receiver));
        }
        Actions out;
        transfer_key(p, {}, out);
        expect_steps(out, {K(c.swap), S(kSoundButtonPress)}, "transfer");
        // 2000 is the value a new RadioPanel starts with.
        EXPECT_EQ(p.adf_standby, 2000);  // the ADF standby is not touched
    }
}

TEST(RadioAdf, TransferSendsThePanelValueAndKeepsTheOldActive) {
    RadioPanel p;
    p.selected = kAdf;
    p.adf_standby = 12345;  // 1234.5 kHz
    Actions out;
    transfer_key(p, {0x352, 0x005}, out);
    // The event's parameter has room for four digits, so from 1000 kHz up the choice of event
    // stands for the leading 1 and 0x2345 carries the rest of 12345. The frequency that was
    // active, 352.5, becomes the standby as 3525.
    expect_steps(out, {K(key::adf_set_thousands, 0x2345), S(kSoundButtonPress)}, "1234.5 kHz");
    EXPECT_EQ(p.adf_standby, 3525);
    Actions again;
    // The active frequency passed in is now the one just sent, as if the simulator had taken it.
    // 3525 is below 10000, so the plain event carries all four digits, and the second transfer
    // restores the standby the test began with.
    transfer_key(p, {0x234, 0x105}, again);
    expect_steps(again, {K(key::adf_set, 0x3525), S(kSoundButtonPress)}, "352.5 kHz");
    EXPECT_EQ(p.adf_standby, 12345);
    // An active frequency the panel cannot tune comes back inside its band.
    const std::pair<AdfActive, int32_t> odd[] = {{{0, 0}, 1000}, {{0x050, 0}, 1000}, {{0xFFF, 0xF0F}, 16999}};
    for (const auto& [active, standby] : odd) {
        Actions a;
        transfer_key(p, active, a);
        EXPECT_EQ(p.adf_standby, standby);
        // The window is checked as well: 16999 has to show as 1699.90.
        EXPECT_EQ(adf_standby_text(p.adf_standby).c_str(), std::string(standby == 1000 ? "0100.00" : "1699.90"));
    }
}

TEST(RadioKeys, SelTogglesTheSelectedReceiversFlagOnlyForNavAndAdf) {
    RadioPanel p;
    const std::pair<int32_t, uint32_t> receivers[] = {
        {kNav1, key::nav1_audio_set}, {kNav2, key::nav2_audio_set}, {kAdf, key::adf_audio_set}};
    // One panel serves all three receivers, so each must start with its flag off although the
    // others were switched before it. The event carries the new flag, 1 and then 0, and the light
    // follows it.
    for (const auto& [receiver, event] : receivers) {
        p.selected = receiver;
        Actions on, off;
        sel_key(p, on);
        expect_steps(on, {K(event, 1), S(kSoundButtonPress)}, "SEL on");
        EXPECT_EQ(sel_light(p), 1);
        sel_key(p, off);
        expect_steps(off, {K(event, 0), S(kSoundButtonPress)}, "SEL off");
        EXPECT_EQ(sel_light(p), 0);
    }
    p.selected = kNav2;
    Actions nav2;
    sel_key(p, nav2);
    // NAV2 was left on just before. With a COM receiver selected the key still sounds, but it
    // sends no event, and the light must not show NAV2's flag.
    for (int32_t com : {kCom1, kCom2}) {
        p.selected = com;
        Actions out;
        sel_key(p, out);
        expect_steps(out, {S(kSoundButtonPress)}, "SEL with a COM receiver");
        EXPECT_EQ(sel_light(p), 0);
    }
    p.selected = kNav2;
    EXPECT_EQ(sel_light(p), 1);  // NAV2's flag kept meanwhile
    Actions power;
    // The switch works without the panel's state: it sends a toggle and leaves the position to the
    // simulator, with a click in place of the button sound.
    power_switch(power);
    expect_steps(power, {K(key::radio_power_toggle), S(kSoundClick)}, "power switch");
}

// Runs the same logic through the gauge itself: clicks go in at pixel positions, and the results
// are read from the windows, the icons and the keys sent. The positions must match the gauge's
// layout, so moving an element or a hot spot means changing them here too.
class RadioGauge : public module_test::ModuleTest {
  protected:
    void SetUp() override {
        // This override takes the place of the base class's SetUp, so that one has to be called
        // explicitly, before the variables are set.
        ModuleTest::SetUp();
        var(var::com1_active) = 0x1850;
        var(var::com1_standby) = 0x2170;
        var(var::nav1_active) = 0x1090;
        var(var::nav1_standby) = 0x1100;
        // Together with the 0x005 below this is an active frequency of 352.5 kHz.
        var(var::adf_frequency) = 0x352;
        var(var::adf_frequency_ext) = 0x005;
    }
    std::string active() { return text("Radio", 19, 11); }
    std::string standby() { return text("Radio", 131, 11); }
};

TEST_F(RadioGauge, ReceiverKeysSwitchTheWindowsAndSendNothing) {
    click("Radio", 20, 58);  // COM1
    EXPECT_EQ(active(), "118.500");
    EXPECT_EQ(standby(), "121.700");
    EXPECT_EQ(icon_value("Radio", 11, 52), 1);
    click("Radio", 20, 40);  // NAV1
    EXPECT_EQ(active(), "110.900");
    EXPECT_EQ(standby(), "111.000");
    EXPECT_EQ(icon_value("Radio", 11, 52), 0);
    EXPECT_EQ(icon_value("Radio", 11, 34), 1);
    // Choosing a receiver is the panel's own affair. An event sent here would change the
    // simulator's radios on a mere change of display.
    EXPECT_TRUE(sim_.keys.empty());
    click("Radio", 80, 40);  // ADF: the simulator's frequency and the panel's own standby
    EXPECT_EQ(active(), "0352.50");
    EXPECT_EQ(standby(), "0200.00");
    // Either button turns the knob.
    click("Radio", 175, 55, panel::kMouseRightSingle);
    // A fine step moves the panel's standby from 2000 to 2005, shown as 0200.50. The left click
    // further to the left steps it back, and neither sends a key, as the simulator does not know
    // this value.
    EXPECT_EQ(standby(), "0200.50");
    click("Radio", 155, 55);
    EXPECT_EQ(standby(), "0200.00");
    EXPECT_TRUE(sim_.keys.empty());
    click("Radio", 110, 18);  // transfer
    ASSERT_EQ(sim_.keys.size(), 1u);
    // The standby of 200.0 kHz goes out as the digits 0x2000 with the event for frequencies below
    // 1000 kHz. This is the first key of the whole test.
    EXPECT_EQ(sim_.keys[0], std::make_pair(key::adf_set, int32_t{0x2000}));
    EXPECT_EQ(standby(), "0352.50");
    click("Radio", 20, 40);
    // Same column as the fine step above but higher up, where the whole part of the frequency is
    // turned.
    click("Radio", 175, 42);  // NAV1 whole megahertz up
    EXPECT_EQ(sim_.keys.back().first, key::nav1_standby_whole_inc);
}

TEST_F(RadioGauge, LitKeysWindowsAndBackgroundFollowIntegralLighting) {
    shared(state::integ_light) = 1;
    service("Radio", panel::kPreUpdate);
    // The results of these two calls are not needed. Reading the elements is what brings their
    // image flags up to date for the checks below.
    text("Radio", 19, 11);
    icon_value("Radio", 48, 53);
    panel::GaugeHeader* g = module_test::gauge("Radio");
    for (auto [x, y, kind] : {std::tuple{19, 11, panel::ElementKind::string}, std::tuple{48, 53, panel::ElementKind::icon}})
        EXPECT_NE(module_test::element_at(g, x, y, kind)->image_flags & panel::kImageBright, 0u);
    // The power switch is not a light (and has no callback: it shows its variable).
    EXPECT_EQ(module_test::element_at(g, 192, 79, panel::ElementKind::icon)->image_flags & panel::kImageBright, 0u);
    shared(state::integ_light) = 0;
    // Reading the window again is enough for the bright flag to go; no further pre-update is
    // needed after the variable changes.
    text("Radio", 19, 11);
    EXPECT_EQ(module_test::element_at(g, 19, 11, panel::ElementKind::string)->image_flags & panel::kImageBright, 0u);
}

}  // namespace
