// The engine/warning display's upper half, values in, texts and decisions out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ecam/ewd_logic.h"
#include "module/sim_names.h"

namespace {

using namespace orva;
using namespace orva::ecam;

// NaN fails every ordered comparison, so these cases pin down where each function ends up without
// a usable number: a readout of 000, picture 0, no fuel added.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A readout as plain values, with the text in a std::string so that tests compare characters and
// not pointers.
struct Shown {
    std::string text;
    uint32_t colour;
};
// Copies the text, so the result stays valid when the readout passed in is a temporary.
Shown shown(const Readout& r) { return {r.text.text, r.colour}; }

TEST(EwdReadouts, TextsAndColoursWithinTheirFields) {
    // The number fields have a fixed width. Values are truncated, not rounded, and held at the
    // largest or smallest number that fits: 20.9 gives 020, 5000 gives 999, and -500 gives -99
    // because the sign takes a place. Fuel on board is padded with spaces, the others with zeros.
    const struct {
        Readout r;
        const char* text;
        uint32_t colour;
    } cases[] = {
        {engine_speed_readout(100.0, true), "100", kGreen},
        {engine_speed_readout(100.4, true), "100", kAmber},  // above 100 % shows amber, truncated
        {engine_speed_readout(20.9, true), "020", kGreen},
        {engine_speed_readout(85.0, false), "XXX", kAmber},
        {engine_speed_readout(5000.0, true), "999", kAmber},
        {engine_speed_readout(kNaN, true), "000", kGreen},
        {egt_readout(egt_celsius(1302.0), true), "450", kGreen},  // 1302 R = 450.2 C
        {egt_readout(1200.0, true), "999", kGreen},
        {egt_readout(-500.0, true), "-99", kGreen},
        {egt_readout(400.0, false), "XXX", kAmber},
        {fuel_flow_readout(fuel_flow_kg_per_hour(650.0), true), "0294", kGreen},
        {fuel_flow_readout(12000.0, true), "9999", kGreen},
        {fuel_flow_readout(-5000.0, true), "-999", kGreen},
        {fuel_flow_readout(300.0, false), " XX ", kAmber},
        {fuel_on_board_readout(999), "  999", kRed},
        {fuel_on_board_readout(1000), " 1000", kAmber},
        {fuel_on_board_readout(2999), " 2999", kAmber},
        {fuel_on_board_readout(3000), " 3000", kGreen},
        {fuel_on_board_readout(250000), "99999", kGreen},
        {thrust_limit_readout(92, true), "092%", kBlue},
        {thrust_limit_readout(101, true), "101%", kBlue},
        {thrust_limit_readout(92, false), " XX ", kAmber},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.r).text, c.text);
        EXPECT_EQ(shown(c.r).colour, c.colour) << c.text;
    }
    // 3660 gallons * 3.04 = 11126.4 kg, truncated.
    EXPECT_EQ(fuel_on_board_kg(1630, 1630, 400), 11126);
}

// At 3600 kg/h an engine burns 1 kg a second, so the total reads directly as the seconds that were
// counted. The clock and the total are carried through all the calls, which makes their order part
// of the test.
TEST(EwdFuelUsed, IntegratesOnlyWhenTimeWentForwardSinceAnUpdate) {
    FuelUsedClock clock;
    double used = 0;
    integrate_fuel_used(3600.0, true, 500.0, clock, used);
    EXPECT_EQ(used, 0.0) << "the first update after load has no previous time";
    integrate_fuel_used(3600.0, true, 502.0, clock, used);
    EXPECT_DOUBLE_EQ(used, 2.0);
    integrate_fuel_used(3600.0, true, 502.0, clock, used);
    EXPECT_DOUBLE_EQ(used, 2.0) << "a second element update in the same frame";
    // Going back adds nothing, but the clock takes 100 as its new start. Had it kept 502, nothing
    // would be counted until the time passed that again.
    integrate_fuel_used(3600.0, true, 100.0, clock, used);
    EXPECT_DOUBLE_EQ(used, 2.0) << "time put back by a reloaded flight";
    integrate_fuel_used(3600.0, false, 110.0, clock, used);
    EXPECT_DOUBLE_EQ(used, 2.0) << "engine stopped";
    // The clock also moved on while the engine was stopped. Only the second from 110 to 111 is
    // added, not the 11 seconds since 100.
    integrate_fuel_used(3600.0, true, 111.0, clock, used);
    EXPECT_DOUBLE_EQ(used, 3.0);
    integrate_fuel_used(kNaN, true, 112.0, clock, used);
    integrate_fuel_used(3600.0, true, kNaN, clock, used);
    EXPECT_DOUBLE_EQ(used, 3.0);
}

// Inputs for a running aircraft with the lever at the given percentage. The time is fixed at 100,
// so calls that use only this helper see no time pass and the idle text does not reach its blank
// phase.
ThrustLimitInputs lever(int32_t percent, bool autothrust = false) {
    ThrustLimitInputs in;
    in.any_running = true;
    in.autothrust = autothrust;
    in.lever_percent = percent;
    in.now = 100;
    return in;
}

TEST(EwdThrustLimit, ModeDetentAndLimitByLever) {
    // The rows sit on both sides of each limit: TOGA from 95, FLX from 86, CL from 80 with detent
    // 3, CL from 5 with detent 2, and IDLE below that.
    const struct {
        int32_t lever;
        const char* mode;
        int32_t detent, limit;
    } cases[] = {
        {100, "TOGA", 5, 101}, {95, "TOGA", 5, 101}, {94, "FLX", 4, 95}, {86, "FLX", 4, 95}, {85, "CL", 3, 92},
        {80, "CL", 3, 92},     {79, "CL", 2, 92},    {5, "CL", 2, 92},   {4, "IDLE", 1, 92},
    };
    for (const auto& c : cases) {
        // Fresh state for each row, since the flash count and the disconnect latch would otherwise
        // carry over from one lever position to the next.
        ThrustLimitState st;
        // No mode has a limit of 0, so the check below proves that the call wrote one.
        st.limit_percent = 0;
        Actions out;
        const ThrustLimitMode m = thrust_limit_mode(lever(c.lever), st, out);
        EXPECT_TRUE(m.write);
        EXPECT_EQ(shown(m.readout).text, c.mode) << c.lever;
        EXPECT_EQ(m.readout.colour, kWhite);
        EXPECT_EQ(st.detent, c.detent) << c.lever;
        EXPECT_EQ(st.limit_percent, c.limit) << c.lever;
        EXPECT_EQ(out.count, 0);
    }
    ThrustLimitState st;
    st.detent = 3;
    Actions out;
    ThrustLimitInputs off = lever(90);
    off.any_running = false;
    EXPECT_EQ(shown(thrust_limit_mode(off, st, out).readout).text, " XX ");
    EXPECT_EQ(st.detent, 3) << "nothing running: the detent stays";
    ThrustLimitInputs reverse = lever(0);
    reverse.reverser_out = true;
    // Detent 0 stands for reverse. A lever at 0 percent would normally give detent 1, so the value
    // surviving shows that the reverser is taken into account.
    st.detent = 0;
    thrust_limit_mode(reverse, st, out);
    EXPECT_EQ(st.detent, 0) << "a reverser out keeps the reverse detent";
    // With the autothrust on, the text is CL whatever the lever says, with a trailing space and in
    // light blue; the lever's own CL is white and has no space.
    const ThrustLimitMode athr = thrust_limit_mode(lever(40, true), st, out);
    EXPECT_EQ(shown(athr.readout).text, "CL ");
    EXPECT_EQ(athr.readout.colour, kLightBlue);
}

TEST(EwdThrustLimit, IdleFlashesFourTimesInTwoSecondsThenSteady) {
    ThrustLimitState st;
    Actions out;
    std::string blanks;
    for (int frame = 0; frame <= 18 * 3; ++frame) {
        ThrustLimitInputs in = lever(2);
        // Computed from the frame number instead of adding 1/18 each time, so rounding errors
        // cannot build up and shift a blank by a frame.
        in.now = 200.0 + frame / 18.0;
        const std::string text = shown(thrust_limit_mode(in, st, out).readout).text;
        ASSERT_TRUE(text == "IDLE" || text.empty()) << text;
        blanks += text.empty() ? '_' : 'I';
    }
    // 18 frames a second: blank from 0.25 to 0.5 s after each of the first four flash starts.
    EXPECT_EQ(blanks, "IIIII____IIIII____IIIII____IIIII____IIIIIIIIIIIIIIIIIII");
    // The count is 1 at the first flash start and reaches 5 at the start of the steady phase,
    // after which no more blanks come.
    EXPECT_EQ(st.flash_count, 5);
    // Out of idle and back: the flashing starts again.
    thrust_limit_mode(lever(50), st, out);
    EXPECT_EQ(st.flash_count, 0);
}

TEST(EwdThrustLimit, IdleDisconnectsTheAutothrustOnce) {
    ThrustLimitState st;
    Actions out;
    ThrustLimitMode m = thrust_limit_mode(lever(3, true), st, out);
    EXPECT_FALSE(m.write) << "the text stays as it was";
    ASSERT_EQ(out.count, 3);
    EXPECT_EQ(out.items[0].id, key::autothrottle_arm_toggle);
    EXPECT_EQ(out.items[1].kind, Action::Kind::sound);
    EXPECT_EQ(out.items[1].id, static_cast<uint32_t>(kSoundClicker));
    EXPECT_EQ(out.items[2].id, key::throttle_cut);
    // Collects over several calls, so its count staying 0 covers all of them up to the new pull to
    // idle.
    Actions again;
    m = thrust_limit_mode(lever(3, true), st, again);
    EXPECT_EQ(again.count, 0) << "latched";
    EXPECT_EQ(shown(m.readout).text, "CL ");
    thrust_limit_mode(lever(3, false), st, again);
    thrust_limit_mode(lever(3, true), st, again);
    EXPECT_EQ(again.count, 0) << "still at idle: the latch holds";
    // Only this releases the latch. Switching the autothrust off and on with the lever still at 3
    // did not.
    thrust_limit_mode(lever(60, false), st, again);  // the levers leave idle with the autothrust off
    thrust_limit_mode(lever(3, true), st, again);
    EXPECT_EQ(again.count, 3) << "a new pull to idle disconnects again";

    // A state of its own, with the latch not yet set, so that autoland alone can be the reason for
    // no actions.
    ThrustLimitState autoland;
    ThrustLimitInputs in = lever(0, true);
    in.autoland = true;
    Actions none;
    thrust_limit_mode(in, autoland, none);
    EXPECT_EQ(none.count, 0) << "the flare pulls the levers itself";
}

TEST(EwdFlaps, DetentTableFromTheParameterText) {
    // The table always has six thresholds, the first of them 0. The others are value / last value
    // * 16384 - 5, and with fewer settings some slots repeat a value. For 0-20 slots 1 and 2 take
    // the 0, giving -5, and slots 3 to 5 take the 20, giving 16379. Fewer than two usable values,
    // or a last one not above 0, give six even steps.
    const struct {
        const char* text;
        int32_t count;
        double t[6];
    } cases[] = {
        {nullptr, 6, {0, 3271.8, 6548.6, 9825.4, 13102.2, 16379}},
        {"", 6, {0, 3271.8, 6548.6, 9825.4, 13102.2, 16379}},
        {"0-10-15-20-40", 5, {0, 4091, 6139, 6139, 8187, 16379}},
        {"0-10-15-20-40-x", 5, {0, 4091, 6139, 6139, 8187, 16379}},  // stops at the first non-number
        {"0-10-nan-20-40", 2, {0, -5, -5, 16379, 16379, 16379}},
        {"0-1e39-20", 6, {0, 3271.8, 6548.6, 9825.4, 13102.2, 16379}},  // endless: one value left
        {"12", 6, {0, 3271.8, 6548.6, 9825.4, 13102.2, 16379}},
        {"5-0", 6, {0, 3271.8, 6548.6, 9825.4, 13102.2, 16379}},  // last not above 0
        {"0--20", 6, {0, 3271.8, 6548.6, 9825.4, 13102.2, 16379}},
        {" 0-20", 2, {0, -5, -5, 16379, 16379, 16379}},
    };
    for (const auto& c : cases) {
        const FlapDetents d = flap_detents_from_parameters(c.text);
        const std::string name = c.text != nullptr ? c.text : "(none)";
        EXPECT_EQ(d.count, c.count) << name;
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(d.thresholds[i], c.t[i], 0.01) << name << " threshold " << i;
    }
    // At most 50 values; a text past 500 characters is cut there.
    std::string many;
    // The 60 values make 169 characters, well under the length limit, so only the limit on the
    // number of values can act here.
    for (int i = 0; i < 60; ++i) many += (i ? "-" : "") + std::to_string(i);
    EXPECT_EQ(flap_detents_from_parameters(many.c_str()).count, 50);
    // 2 + 496 + 3 = 501 characters. Losing the last one leaves a dash with nothing after it, so
    // the 9 is not counted.
    const std::string long_text = "0-" + std::string(496, '0') + "1-9";  // the 501st character is cut
    EXPECT_EQ(flap_detents_from_parameters(long_text.c_str()).count, 2);
    const std::string fits = "0-" + std::string(495, '0') + "1-9";  // 500 characters
    EXPECT_EQ(flap_detents_from_parameters(fits.c_str()).count, 3);
}

TEST(EwdFlaps, SurfaceAndHandlePictures) {
    const FlapDetents d = flap_detents_from_parameters(nullptr);
    const struct {
        double position;
        int32_t picture;
    } surface[] = {{0, 0}, {3271.7, 0}, {3271.9, 1}, {3276.8, 1}, {6553.6, 2}, {13102.1, 3}, {13102.3, 4}, {16379.1, 5}, {kNaN, 0}};
    for (const auto& c : surface) EXPECT_EQ(flap_surface_picture(c.position, d.thresholds), c.picture) << c.position;
    const struct {
        double handle;
        int32_t picture;
    } handle[] = {{0, 0},      {3276.8, 1}, {6553.6, 2}, {9830.4, 3}, {13107.2, 4}, {16384, 5},
                  {3276.9, 0}, {9830.400000000001, 0}, {16383, 0}, {kNaN, 0}};
    for (const auto& c : handle) EXPECT_EQ(flap_handle_picture(c.handle), c.picture) << c.handle;
}

}  // namespace
