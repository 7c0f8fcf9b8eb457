// Transponder code entry, ident and mode, and the audio control panel's selections.
#include <string>
#include <vector>

#include "pedestal/xpndr_logic.h"
#include "tests/unit/action_steps.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using namespace orva::pedestal;
using namespace action_steps;

// Feeds key presses to the transponder and audio logic and compares the recorded actions, in
// order, with the expected sounds, simulator keys and stored settings. The logic tests keep the
// entry, mode or light in local objects and pass them to each call, with no gauge involved. The
// last two tests go through the panel instead: they set simulator variables, click at pixel
// positions, and read back texts, icons, flags and keys. Codes are written one decimal digit per
// hex digit, so 1200 is 0x1200.
TEST(Transponder, CodeEntryShowsTheDigitsAndSendsTheCodeAtTheFourth) {
    SquawkEntry e;
    Actions out;
    clear_key(kXpndrStby, e, out);
    EXPECT_EQ(std::string(code_window_text(e, 0x7000).c_str()), "    ");
    const char* shown[] = {"1   ", "12  ", "120 "};
    const int32_t digits[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        digit_key(kXpndrStby, e, digits[i], out);
        EXPECT_EQ(std::string(code_window_text(e, 0x7000).c_str()), shown[i]);
    }
    Actions last;
    digit_key(kXpndrStby, e, 0, last);
    expect_steps(last, {S(kSoundButtonPress), K(key::transponder_set, 0x1200)}, "fourth digit");
    EXPECT_EQ(std::string(code_window_text(e, 0x1200).c_str()), "1200");  // the simulator's code again
    expect_steps(out, {S(kSoundButtonPress), S(kSoundButtonPress), S(kSoundButtonPress), S(kSoundButtonPress)},
                 "C and three digits: sounds only");
}

// Walks one entry through the presses that must not count. Its single `out` collects all but the
// final press, so the loop near the end can prove that nothing beyond sounds was sent on the way.
TEST(Transponder, KeysThatDoNotEnterACode) {
    SquawkEntry e;
    Actions out;
    digit_key(kXpndrOn, e, 4, out);  // no C first: ignored
    EXPECT_EQ(e.count, 0);
    clear_key(kXpndrOn, e, out);
    digit_key(kXpndrOn, e, 4, out);
    digit_key(kXpndrOn, e, 5, out);
    clear_key(kXpndrOn, e, out);  // C again: the entry restarts with nothing typed
    EXPECT_EQ(std::string(code_window_text(e, 0).c_str()), "    ");
    // The count must still be 0 after this 8, or the code sent at the end would be shifted by a
    // digit.
    digit_key(kXpndrOn, e, 8, out);  // no such key on an octal pad
    digit_key(kXpndrOff, e, 3, out);  // at OFF the keys are ignored, the entry waits
    clear_key(kXpndrOff, e, out);
    EXPECT_EQ(e.in_progress, 1);
    EXPECT_EQ(e.count, 0);
    // A typed 0 counts as a digit like the others: 7, 7, 0 and then 1 give 0x7701. The last press
    // has its own Actions so that its key can be checked alone.
    for (int32_t d : {7, 7, 0}) digit_key(kXpndrStby, e, d, out);
    Actions last;
    digit_key(kXpndrStby, e, 1, last);
    expect_steps(last, {S(kSoundButtonPress), K(key::transponder_set, 0x7701)}, "resumed entry");
    for (int i = 0; i < out.count; ++i) EXPECT_EQ(out.items[i].kind, Action::Kind::sound) << i;
    // A simulator code wider than four digits is shown by its last four.
    EXPECT_EQ(std::string(code_window_text(SquawkEntry{}, 0x12345).c_str()), "2345");
}

// Three turns to the right from OFF give two changes, stored as 1 and 2. The turn against the stop
// adds neither a click nor a write, and so does the turn to the left at OFF.
TEST(Transponder, ModeKnobStopsAtItsEndsAndStoresEveryChange) {
    int32_t mode = kXpndrOff;
    Actions off;
    mode_knob(mode, -1, off);
    expect_steps(off, {}, "left at OFF");
    Actions up;
    mode_knob(mode, 1, up);
    mode_knob(mode, 1, up);
    mode_knob(mode, 1, up);
    EXPECT_EQ(mode, kXpndrOn);
    expect_steps(up, {S(kSoundClick), W("XPNDR", 1), S(kSoundClick), W("XPNDR", 2)}, "to XPDR and against its stop");
}

TEST(Transponder, IdentLightsForEighteenEvaluationsInXpdrOnly) {
    TimedLight ident;
    Actions out;
    ident_key(kXpndrStby, ident, out);
    EXPECT_EQ(ident_light(ident), 0);
    ident_key(kXpndrOn, ident, out);
    // Reading the light is what uses it up: each ident_light() call is one evaluation, so 18 calls
    // return lit and the next returns 0. The limit of 100 ends the loop if the light never goes
    // out.
    int lit = 0;
    while (ident_light(ident) != 0 && lit < 100) ++lit;
    EXPECT_EQ(lit, 18);
    EXPECT_EQ(ident_light(ident), 0);
    expect_steps(out, {S(kSoundButtonPress), S(kSoundButtonPress)}, "a sound in any mode");
}

// A COM key toggles its own receiver, except that the last one stays on. With both on, the COM1
// key selects COM2 and then switches "both" off; with COM2 alone, it switches "both" on; with COM1
// alone, it just sounds.
TEST(Audio, ComKeysKeepOneComReceiverOn) {
    struct Case {
        // The three values are COM1, COM2 and both, in that order, as the failure message prints
        // them. {1, 0, 1} therefore means both receivers are on, whatever the second value says.
        AudioSim s;
        bool com1_key;
        std::vector<Step> want;
    };
    const Case cases[] = {
        {{1, 0, 0}, true, {S(kSoundButtonPress)}},  // COM1 only: stays
        {{1, 0, 1}, true, {K(key::com2_audio_select), K(key::both_com_audio_set, 0), S(kSoundButtonPress)}},
        {{0, 1, 0}, true, {K(key::both_com_audio_set, 1), S(kSoundButtonPress)}},
        {{0, 0, 0}, true, {K(key::com1_audio_select), S(kSoundButtonPress)}},
        {{0, 1, 0}, false, {S(kSoundButtonPress)}},
        {{1, 1, 1}, false, {K(key::com1_audio_select), K(key::both_com_audio_set, 0), S(kSoundButtonPress)}},
        {{1, 0, 0}, false, {K(key::both_com_audio_set, 1), S(kSoundButtonPress)}},
        {{0, 0, 0}, false, {K(key::com2_audio_select), S(kSoundButtonPress)}},
    };
    for (const Case& c : cases) {
        Actions out;
        (c.com1_key ? com1_key : com2_key)(c.s, out);
        expect_steps(out, c.want,
                     std::string(c.com1_key ? "COM1" : "COM2") + " key with " + std::to_string(c.s.com1) +
                         std::to_string(c.s.com2) + std::to_string(c.s.both_com));
    }
}

TEST(Audio, VoiceAndResetSelectTheirSetsAndLightFor18Evaluations) {
    TimedLight voice, reset;
    Actions v;
    voice_key(voice, v);
    expect_steps(v,
                 {K(key::both_com_audio_set, 1), K(key::nav1_audio_voice), K(key::nav2_audio_voice),
                  K(key::adf_audio_voice), K(key::marker_audio_set, 0), S(kSoundButtonPress)},
                 "VOICE");
    Actions r1, r2;
    // With both COM on, selecting COM1 would not be enough, so RESET also switches "both" off. The
    // second call starts without "both" and must not send that key.
    reset_key({1, 0, 1}, reset, r1);
    expect_steps(r1,
                 {K(key::com1_audio_select), K(key::both_com_audio_set, 0), K(key::nav1_audio_voice),
                  K(key::nav2_audio_voice), K(key::adf_audio_voice), K(key::marker_audio_set, 1), S(kSoundButtonPress)},
                 "RESET with both COM");
    reset_key({1, 0, 0}, reset, r2);
    expect_steps(r2,
                 {K(key::com1_audio_select), K(key::nav1_audio_voice), K(key::nav2_audio_voice),
                  K(key::adf_audio_voice), K(key::marker_audio_set, 1), S(kSoundButtonPress)},
                 "RESET with COM1 only");
    // The first call already counts as a lit evaluation, since voice_key() started the light and
    // nothing has read it yet.
    int lit = 0;
    while (timed_light(voice) != 0 && lit < 100) ++lit;
    EXPECT_EQ(lit, 18);
    EXPECT_EQ(timed_light(voice), 0);
}

class TransponderGauge : public module_test::ModuleTest {};

TEST_F(TransponderGauge, WindowHiddenAtOffAndTheModeStoredAndRestored) {
    use_settings_file();
    var(var::transponder_code) = 0x2000;
    // The returned text is dropped on purpose. The call evaluates the window once, so that its
    // hidden flag is up to date when it is read below.
    text("XPNDR", 83, 4);
    panel::ElementHeader* window = module_test::element_at(module_test::gauge("XPNDR"), 83, 4, panel::ElementKind::string);
    EXPECT_NE(window->image_flags & panel::kImageHidden, 0u);
    click("XPNDR", 50, 30);  // knob right: STBY
    EXPECT_EQ(text("XPNDR", 83, 4), "2000");
    EXPECT_EQ(window->image_flags & panel::kImageHidden, 0u);
    EXPECT_EQ(icon_value("XPNDR", 33, 26), 1);
    EXPECT_EQ(setting("XPNDR"), 1);
    click("XPNDR", 140, 80);  // C
    click("XPNDR", 96, 40);   // 1
    EXPECT_EQ(text("XPNDR", 83, 4), "1   ");
    click("XPNDR", 185, 50);  // IDENT in STBY: no light
    EXPECT_EQ(icon_value("XPNDR", 181, 32), 0);
    // Neither the mode change, one digit of a code nor IDENT in STBY may reach the simulator as a
    // key.
    EXPECT_TRUE(sim_.keys.empty());
}

class AudioGauge : public module_test::ModuleTest {};

TEST_F(AudioGauge, KeyLightsShowTheSimulatorsSelectionsAndGlowWhileOn) {
    var(var::com1_audio) = 0;
    var(var::com2_audio) = 0;
    // The separate COM1 and COM2 values are 0, so both key lights at 18 and 48 must come on from
    // this value alone.
    var(var::both_com_audio) = 1;
    var(var::marker_audio) = 1;
    EXPECT_EQ(icon_value("Audio", 18, 80), 1);
    EXPECT_EQ(icon_value("Audio", 48, 80), 1);
    EXPECT_EQ(icon_value("Audio", 78, 80), 0);
    EXPECT_EQ(icon_value("Audio", 168, 80), 1);
    panel::GaugeHeader* g = module_test::gauge("Audio");
    // A lit key must also carry the bright flag, and an unlit one must not, so both directions are
    // checked.
    EXPECT_NE(module_test::element_at(g, 168, 80, panel::ElementKind::icon)->image_flags & panel::kImageBright, 0u);
    EXPECT_EQ(module_test::element_at(g, 78, 80, panel::ElementKind::icon)->image_flags & panel::kImageBright, 0u);
    click("Audio", 25, 88);  // COM1 key with both on: COM2 alone remains
    EXPECT_EQ(key_ids(), (std::vector<uint32_t>{key::com2_audio_select, key::both_com_audio_set}));
    click("Audio", 115, 88);  // NAV2
    // back() picks the newest key, since the two from the COM1 click are still in the list.
    EXPECT_EQ(sim_.keys.back().first, key::nav2_audio_toggle);
}

}  // namespace
