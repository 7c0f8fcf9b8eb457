// The PFD through its gauge header: the element list in drawing order, the install parameter,
// the notch rule, and the elements' values, texts, colours and visibility from the simulator.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pfd/pfd_logic.h"
#include "pfd/pfd_state.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;
using orva::panel::ElementKind;

// Exercises the display end to end: tests write simulator variables and shared state, run the
// gauge's pre-update service, then call the callbacks in the element headers as a host would. The
// first test compares the element tree with a literal table; the rest go through the Pfd fixture,
// which finds elements by drawing number. The order of calls matters: update() takes in the
// simulator variables, and a call to value() or text() then refreshes one element, after which its
// hidden flag and colour are checked. The short aliases keep the table below to one cell per
// element.
constexpr ElementKind S = ElementKind::static_image, I = ElementKind::icon, T = ElementKind::string,
                      N = ElementKind::needle, M = ElementKind::moving_image, P = ElementKind::sprite,
                      L = ElementKind::slider;

// One expected element. Its index in kElements is its drawing number minus 2, because the root is
// number 1 and is checked separately.
struct Row {
    ElementKind kind;
    // A negative value switches off the bitmap check for that row.
    int32_t bitmap;  // -1 for strings
    int32_t x, y;
};

// Elements 2 to 72 of the display, first drawn first.
const Row kElements[] = {
    {I, 4272, 0, 0},     {I, 4512, 160, 180}, {T, -1, 165, 185},   {T, -1, 155, 175},   {T, -1, 5, 191},
    {T, -1, 5, 183},     {T, -1, 5, 175},     {T, -1, 13, 160},    {T, -1, 13, 30},     {T, -1, 152, 30},
    {T, -1, 58, 0},      {T, -1, 58, 20},     {T, -1, 97, 0},      {T, -1, 97, 20},     {T, -1, 129, 0},
    {T, -1, 129, 20},    {T, -1, 143, 20},    {T, -1, 180, 0},     {T, -1, 175, 10},    {T, -1, 173, 20},
    {I, 4768, 0, 0},     {T, -1, 12, 15},     {T, -1, 8, 0},       {N, 4464, 214, 100}, {S, 4496, 174, 43},
    {S, 4480, 199, 64},  {T, -1, 178, 74},    {T, -1, 178, 65},    {T, -1, 178, 62},    {T, -1, 178, 58},
    {T, -1, 178, 55},    {T, -1, 178, 51},    {T, -1, 178, 112},   {T, -1, 178, 127},   {T, -1, 178, 132},
    {T, -1, 178, 135},   {T, -1, 178, 139},   {T, -1, 178, 143},   {M, 4672, 9, 45},    {M, 4384, 9, 45},
    {M, 4640, 9, 45},    {M, 4432, 9, 45},    {M, 4416, 9, 45},    {M, 4320, 9, 45},    {M, 4800, 9, 45},
    {M, 4560, 9, 101},   {M, 4544, 9, 45},    {M, 4336, 46, 171},  {M, 4400, 46, 171},  {M, 4592, 46, 171},
    {M, 4688, 46, 171},  {M, 4608, 46, 171},  {M, 4304, 175, 90},  {M, 4288, 150, 45},  {M, 4656, 150, 45},
    {M, 4368, 150, 45},  {M, 4528, 150, 45},  {T, -1, 152, 94},    {P, 4352, 47, 45},   {I, 4624, 42, 77},
    {T, -1, 80, 140},    {L, 4736, 94, 72},   {L, 4752, 64, 100},  {I, 4816, 146, 48},  {I, 4832, 52, 162},
    {L, 4848, 145, 100}, {L, 4848, 94, 162},  {L, 4720, 85, 91},   {I, 4704, 64, 72},   {N, 4448, 93, 100},
    {N, 4784, 94, 100},
};

TEST(PfdElements, SeventyTwoElementsInDrawingOrder) {
    panel::GaugeHeader* g = gauge("PFD");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->size_x_mm, 215u);
    panel::ElementHeader* root = *g->elements_list;
    EXPECT_EQ(root->resource_id, 4256);
    EXPECT_EQ(root->image_flags & 0xFF, 0x5u);
    const std::vector<panel::ElementHeader*> c = root_children(g);
    // Must stop the test on a mismatch, since the loop below indexes kElements with positions
    // taken from the gauge's own list.
    ASSERT_EQ(c.size(), std::size(kElements));
    for (size_t i = 0; i < c.size(); ++i) {
        const Row& r = kElements[i];
        EXPECT_EQ(c[i]->element_type, r.kind) << "element " << i + 2;
        if (r.bitmap >= 0) {
            EXPECT_EQ(c[i]->resource_id, r.bitmap) << "element " << i + 2;
        }
        EXPECT_EQ(c[i]->position.x, r.x) << "element " << i + 2;
        EXPECT_EQ(c[i]->position.y, r.y) << "element " << i + 2;
        EXPECT_EQ(c[i]->next_element, nullptr);
        // The cast below is valid only for strings, so the kind decides which further fields may
        // be read.
        if (r.kind == T) {
            const auto* s = reinterpret_cast<panel::ElementString*>(c[i]);
            EXPECT_STREQ(s->font_name, "Glass Gauge") << "element " << i + 2;
            EXPECT_EQ(s->font_charset, 1);
            EXPECT_EQ(s->draw_text_flags, 0x25u);
            EXPECT_EQ(s->bg_color, rgb(8, 8, 8));
            EXPECT_EQ(s->hilite_color, rgb(92, 92, 92));
        }
    }
    // The scales' image flags, and the splash above everything.
    EXPECT_EQ(c[24]->image_flags & 0xFF, 0x6u);
    // Index 25 is element 27, the second of the two static scales; index 70 below is element 72,
    // the last one drawn.
    EXPECT_EQ(c[25]->image_flags & 0xFF, 0x6u);
    EXPECT_EQ(c[70]->image_flags & 0xFF, 0x7u);
    // The vertical speed pointer's table: the points its tip aims at.
    const auto* vs = reinterpret_cast<panel::ElementNeedle*>(c[23]);
    // Asserted rather than expected because entry 8 is read below. The lowest rate, -6000, aims at
    // y 146 and the last entry at y 54. Their midpoint is 100, the needle's own y in kElements, so
    // the scale is symmetrical about the pivot.
    ASSERT_EQ(vs->nonlinearity_table_size, 9u);
    EXPECT_EQ(vs->nonlinearity_table[0].value, -6000);
    EXPECT_EQ(vs->nonlinearity_table[0].pt.y, 146);
    EXPECT_EQ(vs->nonlinearity_table[8].pt.y, 54);
}

// Puts the display and the shared state it depends on into a known condition for each test. The
// display state outlives a single test, so it is cleared both before and after.
class Pfd : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        pfd::pfd_state() = {};
        shared(state::engine1_running) = shared(state::engine2_running) = 0;
        // Detent 0 is the starting point that the notch and thrust box tests count their first
        // lever change from.
        shared(state::thrust_lever_detent) = 0;
        // Engaged by default, so the protection marks show unless a test clears it.
        shared(state::elac_engaged) = 1;
        shared(state::radio_altimeter_offset) = 0;
        shared(state::drift_angle) = 0;
        shared(state::elevator_axis_input) = shared(state::aileron_axis_input) = 0;
        // Timed behaviour is driven by adding to this value; nothing in these tests waits for real
        // time.
        var(var::simulation_time) = 100;
    }
    void TearDown() override {
        pfd::pfd_state() = {};
        // The offset shifts radio altitude and the ground line, so a value left here would alter
        // later results.
        shared(state::radio_altimeter_offset) = 0;
        ModuleTest::TearDown();
    }
    // The splash over: the display shows its instruments.
    void ready() { pfd::pfd_state().splash.ready = 1; }
    // Needed after a change to a simulator variable, because the elements show what the last
    // update read. Shared switches such as baro_unit, ls_on, fd_on and elac_engaged are picked up
    // by the next element refresh without it.
    void update() { service("PFD", panel::kPreUpdate); }
    // Valid for 2 to 72 only. A smaller number would wrap round in the cast to size_t and index
    // far outside the list.
    panel::ElementHeader* element(int number) { return root_children(gauge("PFD"))[static_cast<size_t>(number - 2)]; }
    // Reports the flag as the last refresh left it, so call value() or text() on the element
    // first.
    bool hidden(int number) { return (element(number)->image_flags & panel::kImageHidden) != 0; }
    // A refresh of element `number` (2..72) as the host does it: its value (x for sliders and
    // horizontal moving images, y for vertical ones, the angle for sprites).
    double value(int number) {
        panel::ElementHeader* e = element(number);
        switch (e->element_type) {
            case ElementKind::moving_image: {
                auto* m = reinterpret_cast<panel::ElementMovingImage*>(e);
                // A moving image is driven along one axis here: the x callback wins if present,
                // otherwise the y callback is called without a check.
                return m->update_x_cb != nullptr ? m->update_x_cb(m) : m->update_y_cb(m);
            }
            case ElementKind::slider: {
                auto* s = reinterpret_cast<panel::ElementSlider*>(e);
                // Both callbacks run even though one result is returned, so side effects of either
                // axis, such as hiding the element, take place as they would in the host.
                const double x = s->update_x_cb != nullptr ? s->update_x_cb(s) : 0.0;
                const double y = s->update_y_cb != nullptr ? s->update_y_cb(s) : 0.0;
                return s->update_x_cb != nullptr ? x : y;
            }
            case ElementKind::needle: {
                auto* n = reinterpret_cast<panel::ElementNeedle*>(e);
                return n->update_cb(n);
            }
            case ElementKind::icon: {
                auto* i = reinterpret_cast<panel::ElementIcon*>(e);
                // An icon without a callback is legitimate and counts as 0, which lets the
                // non-finite sweep pass over it.
                return i->update_cb != nullptr ? i->update_cb(i) : 0.0;
            }
            case ElementKind::sprite: {
                auto* s = reinterpret_cast<panel::ElementSprite*>(e);
                return s->update_0_cb(s);
            }
            // Strings and static images have no numeric value, so asking for one is recorded as a
            // test failure instead of passing as 0.
            default: ADD_FAILURE() << "element " << number; return 0;
        }
    }
    // Sprites have a second callback for vertical displacement; value() covers only their angle.
    double sprite_y(int number) {
        auto* s = reinterpret_cast<panel::ElementSprite*>(element(number));
        return s->update_y_cb(s);
    }
    // The fixture finds strings by position, not by number. This works because no two strings in
    // kElements share the same x and y.
    std::string text(int number) {
        const panel::ElementHeader* e = element(number);
        return ModuleTest::text("PFD", e->position.x, e->position.y);
    }
    // Valid for string elements only, as the cast is unchecked. The tests call text() first so
    // that the colour belongs to the current refresh.
    uint32_t colour(int number) { return reinterpret_cast<panel::ElementString*>(element(number))->fg_color; }
    // Runs the install callback on a shallow copy of the header, so the gauge's own parameters
    // pointer stays as it was. The element pointers in the copy still lead to the live elements.
    void install(const char* parameters) {
        panel::GaugeHeader instance;
        std::memcpy(&instance, gauge("PFD"), sizeof instance);
        instance.parameters = parameters;
        instance.gauge_callback(&instance, panel::kPreInstall, 0);
    }
};

// Element numbers of the display (the root is 1).
enum : int {
    // Values are drawing numbers and must move together with kElements. Numbers 28 to 39 have no
    // names: they are the vertical speed digits, 28 to 33 above the pointer and 34 to 39 below it,
    // and the tests use them directly.
    kStdBox = 3, kQnh = 4, kBaro = 5, kIlsDistance = 6, kIlsFrequency = 7, kIlsIdent = 8, kMach = 9,
    kSpeedReadout = 10, kAltitudeReadout = 11, kVertical = 12, kApproach = 16, kDhLabel = 17, kDhValue = 18,
    kAutothrust = 21, kThrustBox = 22, kThrustLever = 23, kThrustMode = 24, kVsPointer = 25,
    kSelectedSpeed = 40, kManagedSpeed = 41, kLowestSelectable = 42, kProtection = 43, kMaxSpeed = 44,
    kSpeedTape = 45, kManagedMark = 46, kTrendDown = 47, kTrendUp = 48, kHeadingTape = 49, kTrack = 50,
    kCourse = 51, kHeadingSelected = 52, kHeadingManaged = 53, kDrum = 54, kAltitudeTape = 55,
    kAltitudeSelected = 56, kAltitudeManaged = 57, kGround = 58, kHundreds = 59, kSphere = 60,
    kProtectionMarks = 61, kRadioAltitude = 62, kFdRoll = 63, kFdPitch = 64, kGsScale = 65, kLocScale = 66,
    kGsDiamond = 67, kLocDiamond = 68, kStickSymbol = 69, kStickFrame = 70, kBankPointer = 71, kSplash = 72,
};

// Each install replaces the previous offset, so the bad inputs after 12.5 and -8 prove a reset to
// 0 rather than a value left alone. 1e400 is a well-formed number but exceeds the range of a
// double, and it is rejected like nan.
TEST_F(Pfd, InstallTakesTheRadioAltimeterOffsetFromTheParameterText) {
    install("12.5");
    EXPECT_EQ(state::radio_altimeter_offset, 12.5);
    install("nan");
    EXPECT_EQ(state::radio_altimeter_offset, 0);
    install("-8");
    EXPECT_EQ(state::radio_altimeter_offset, -8);
    install(nullptr);
    EXPECT_EQ(state::radio_altimeter_offset, 0);
    install("1e400");
    EXPECT_EQ(state::radio_altimeter_offset, 0);
}

TEST_F(Pfd, NotchWhenTheLeversEnterADetentNotBetweenIdleAndClimb) {
    if (!use_sound_library()) GTEST_SKIP() << "built without the stand-in sound library";
    // Counted from detent 0 set in SetUp. Entering 2 is silent from either side (1 to 2 and 5 to
    // 2), staying at 3 is silent, and every other step sounds once, including the downward steps 2
    // to 1 and 1 to 0.
    const int detents[] = {1, 2, 3, 3, 4, 5, 2, 1, 0};
    std::vector<std::string> heard;
    for (int d : detents) {
        shared(state::thrust_lever_detent) = d;
        update();
        const std::vector<std::string> played = sounds_played();
        // A dash stands for silence, so heard keeps one entry per lever step and lines up with
        // want.
        heard.push_back(played.empty() ? "-" : played.front());
        EXPECT_LE(played.size(), 1u);
    }
    const std::vector<std::string> want = {"notch.wav", "-", "notch.wav", "-", "notch.wav",
                                           "notch.wav", "-", "notch.wav", "notch.wav"};
    EXPECT_EQ(heard, want);
}

TEST_F(Pfd, SplashGatesTheAttitudeThenHidesForGood) {
    var(var::pitch) = 5;
    var(var::bank) = 20;
    update();
    // The splash turns by 7 on each refresh of its own element, not on update(), so this first
    // refresh gives 7. Until it is over, pitch and bank are held at 0 although the update has
    // already read 5 and 20.
    EXPECT_EQ(value(kSplash), 7);
    EXPECT_EQ(sprite_y(kSphere), 0);
    EXPECT_EQ(value(kSphere), 0);
    EXPECT_EQ(value(kBankPointer), 0);
    // More refreshes than the turn needs: steps of 7 reach 357 after 51, and the angle then stays
    // at 0.
    for (int i = 0; i < 60; ++i) value(kSplash);
    EXPECT_EQ(value(kSplash), 0);  // at rest
    // Just over the three seconds of rest that must pass before the attitude is released.
    var(var::simulation_time) += 3.1;
    update();
    value(kSplash);
    value(kSplash);
    EXPECT_TRUE(hidden(kSplash));
    // The bank is positive to the right: the horizon turns anticlockwise (a positive sprite
    // angle) and the sky pointer with it (a negative, anticlockwise needle angle).
    EXPECT_EQ(sprite_y(kSphere), 5);
    EXPECT_EQ(value(kSphere), 20);
    EXPECT_EQ(value(kBankPointer), -20);
}

// With no airspeed the marks are placed against 30 kt, not 0. A target of 50 lies at 43.07 + 20 =
// 63.07 and one of 40 at 53.07, both inside the window of 86.14.
TEST_F(Pfd, SpeedScaleOnTheGroundRestsAtThirtyKnots) {
    var(var::on_ground) = 1;
    var(var::indicated_airspeed) = 0;
    var(var::ap_airspeed) = 50;
    shared(state::managed_speed_target) = 40;
    update();
    EXPECT_EQ(value(kSpeedTape), 30);
    EXPECT_NEAR(value(kManagedSpeed), pfd::kSpeedHalf + 20, 1e-9);  // against 30 kt
    EXPECT_NEAR(value(kManagedMark), pfd::kSpeedHalf + 10, 1e-9);
    value(kSelectedSpeed);
    EXPECT_FALSE(hidden(kManagedSpeed));
    EXPECT_TRUE(hidden(kSelectedSpeed));
    value(kLowestSelectable);
    value(kProtection);
    EXPECT_TRUE(hidden(kLowestSelectable));
    EXPECT_TRUE(hidden(kProtection));
    // Each pass moves on by a full sampling interval, so the arrow is really recomputed. It
    // compares 30 with 30 and stays at 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(value(kTrendUp), 0);
        EXPECT_TRUE(hidden(kTrendUp));
        var(var::simulation_time) += 0.5;
        update();
    }
}

TEST_F(Pfd, ConfigurationFiveSpeedsAndTheSharedMaximum) {
    const double detents[6] = {0, 1000, 2000, 3000, 4000, 5000};
    for (int i = 0; i < 6; ++i) shared(state::flap_detent_thresholds[i]) = detents[i];
    // Past the last threshold of 5000, which selects the highest configuration: maximum 177 and
    // stall speed 109. The lowest selectable speed is 1.3 * 109 = 141.7.
    var(var::flaps_position) = 6000;
    var(var::indicated_airspeed) = 150;
    // The simulator variable carries knots times 128, so this is 350 kt.
    var(var::maximum_speed) = 350 * 128;
    update();
    EXPECT_NEAR(value(kMaxSpeed), pfd::kSpeedHalf - (150 - 177), 1e-9);
    EXPECT_EQ(state::vmax_speed, 177);
    // 43.07 - 41 = 2.07, just inside the lower edge, which is why the strip is expected to be
    // visible.
    EXPECT_NEAR(value(kProtection), pfd::kSpeedHalf - (150 - 109), 1e-9);
    EXPECT_NEAR(value(kLowestSelectable), pfd::kSpeedHalf - (150 - 141.7), 1e-9);
    EXPECT_FALSE(hidden(kProtection));
    // Clean, fast: the simulator's own maximum; strips clamped to the window.
    var(var::flaps_position) = 0;
    var(var::indicated_airspeed) = 340;
    update();
    EXPECT_EQ(value(kMaxSpeed), pfd::kSpeedHalf - (340 - 350));
    EXPECT_EQ(state::vmax_speed, 350);
    // The clean stall speed is 154, so the raw position is 43.07 - 186 = -142.93, clamped to 0.
    EXPECT_EQ(value(kProtection), 0);
    var(var::indicated_airspeed) = 500;
    update();
    // Raw position 43.07 - 150 = -106.93. Strips rest on the edge here, whereas a target symbol on
    // the edge is hidden.
    EXPECT_EQ(value(kMaxSpeed), 0);
}

TEST_F(Pfd, TargetAtTheWindowEdgeBringsTheReadout) {
    // Exactly on the edges (43.07 kt about the airspeed): out of view.
    var(var::indicated_airspeed) = pfd::kSpeedHalf;
    for (double target : {pfd::kSpeedSpan, 0.0}) {
        var(var::ap_airspeed) = target;
        update();
        EXPECT_EQ(value(kManagedSpeed), target) << target;
        EXPECT_TRUE(hidden(kManagedSpeed)) << "on the edge the symbol would rest half out of the window";
        EXPECT_EQ(text(kSpeedReadout), target == 0 ? "000" : "086");  // "%03d " cut to 3 characters
        EXPECT_FALSE(hidden(kSpeedReadout));
        EXPECT_EQ(colour(kSpeedReadout), pfd::kMagenta);
    }
    var(var::indicated_airspeed) = 200;
    // 43.07 + 40 = 83.07 is still inside 86.14, so the symbol shows and the readout gives way to
    // it.
    var(var::ap_airspeed) = 240;
    update();
    value(kManagedSpeed);
    EXPECT_FALSE(hidden(kManagedSpeed));
    text(kSpeedReadout);
    EXPECT_TRUE(hidden(kSpeedReadout));
    // Selected: speed hold on the cyan symbol; Mach hold through its airspeed equivalent.
    var(var::ap_airspeed_hold) = 1;
    // 43.07 - 50 = -6.93, below the window, so the readout takes over again.
    var(var::ap_airspeed) = 150;
    update();
    value(kManagedSpeed);
    value(kSelectedSpeed);
    EXPECT_TRUE(hidden(kManagedSpeed));
    EXPECT_TRUE(hidden(kSelectedSpeed));  // out of the window below
    EXPECT_EQ(text(kSpeedReadout), "150");
    EXPECT_EQ(colour(kSpeedReadout), pfd::kCyan);
    var(var::ap_airspeed_hold) = 0;
    var(var::ap_mach_hold) = 1;
    // Actual Mach is stored times 20480 while the target below is a plain Mach number. The
    // equivalent airspeed is 200 * 0.55 / 0.5 = 220 kt.
    var(var::mach) = 0.5 * 20480;
    var(var::ap_mach) = 0.55;
    update();
    EXPECT_NEAR(value(kSelectedSpeed), pfd::kSpeedHalf + 20, 1e-9);  // 220 kt against 200
    EXPECT_FALSE(hidden(kSelectedSpeed));
    EXPECT_EQ(text(kMach), ".50");
}

TEST_F(Pfd, TrendArrowsKeepTheirValueBetweenSamples) {
    var(var::indicated_airspeed) = 150;
    update();
    // The first refresh of each arrow only stores the sample. Without it the next one would have
    // nothing to compare with.
    value(kTrendUp);
    value(kTrendDown);
    var(var::simulation_time) += 0.5;
    var(var::indicated_airspeed) = 151;
    update();
    EXPECT_EQ(value(kTrendUp), 16);
    EXPECT_EQ(value(kTrendDown), 0);
    EXPECT_FALSE(hidden(kTrendUp));
    EXPECT_TRUE(hidden(kTrendDown));
    // Only 0.4 s after the last sample, so the drop to 140 must change neither the arrows' values
    // nor which of them is hidden.
    var(var::simulation_time) += 0.4;
    var(var::indicated_airspeed) = 140;
    update();
    EXPECT_EQ(value(kTrendUp), 16);
    EXPECT_EQ(value(kTrendDown), 0);
    EXPECT_FALSE(hidden(kTrendUp));
    EXPECT_TRUE(hidden(kTrendDown));
}

TEST_F(Pfd, AltitudeTapeStopsAtItsTopWhileTheReadoutCounts) {
    var(var::indicated_altitude) = 43123.6;
    var(var::ap_altitude) = 43000;
    update();
    // The tape is capped at 42900 while the digits go on from the real altitude: 431 hundreds and
    // 23 on the drum make 43123.
    EXPECT_EQ(value(kAltitudeTape), 42900);
    EXPECT_EQ(text(kHundreds), "431");
    EXPECT_EQ(value(kDrum), 23);
    // 546 is the window centre, and the target lies 123.6 ft below the current altitude.
    EXPECT_NEAR(value(kAltitudeManaged), 546 - 123.6, 1e-9);
    value(kAltitudeSelected);
    EXPECT_FALSE(hidden(kAltitudeManaged));
    EXPECT_TRUE(hidden(kAltitudeSelected));
    text(kAltitudeReadout);
    EXPECT_TRUE(hidden(kAltitudeReadout));
    // Out of the window: the readout, "%05d " magenta cut to five; cyan with altitude hold.
    var(var::ap_altitude) = 4000;
    update();
    value(kAltitudeManaged);
    EXPECT_EQ(text(kAltitudeReadout), "04000");
    EXPECT_FALSE(hidden(kAltitudeReadout));
    EXPECT_EQ(colour(kAltitudeReadout), pfd::kMagenta);
    var(var::ap_altitude_hold) = 1;
    update();
    value(kAltitudeSelected);
    EXPECT_EQ(text(kAltitudeReadout), "04000");
    EXPECT_EQ(colour(kAltitudeReadout), pfd::kCyan);
    // The ground line with the installed offset: at the window centre on the ground.
    shared(state::radio_altimeter_offset) = 10;
    // Ground altitude is stored in metres times 256; this is 1000 ft. Adding the offset of 10
    // gives 1010, equal to the indicated altitude, so the line falls on the centre.
    var(var::ground_altitude) = 1000 / 3.2808 * 256;
    var(var::indicated_altitude) = 1010;
    update();
    EXPECT_NEAR(value(kGround), 546, 1e-9);
    EXPECT_FALSE(hidden(kGround));
}

TEST_F(Pfd, HeadingTargetsAcrossNorthAndTheTrackDiamond) {
    var(var::heading) = 350;
    var(var::ap_heading) = 10;
    var(var::vor1_course) = 340;
    update();
    // Position is 24.25 minus the shortest turn to the target. From 350 to 10 that is +20, giving
    // 4.25; the course of 340 is -10, giving 34.25. A plain subtraction would yield -340 and put
    // the mark far off the scale.
    EXPECT_NEAR(value(kHeadingManaged), 4.25, 1e-9);
    value(kHeadingSelected);
    EXPECT_FALSE(hidden(kHeadingManaged));
    EXPECT_TRUE(hidden(kHeadingSelected));
    EXPECT_NEAR(value(kCourse), 34.25, 1e-9);
    EXPECT_EQ(value(kHeadingTape), 350);
    var(var::heading) = 10;
    var(var::ap_heading) = 350;
    var(var::ap_heading_hold) = 1;
    update();
    EXPECT_NEAR(value(kHeadingSelected), 44.25, 1e-9);
    EXPECT_FALSE(hidden(kHeadingSelected));
    // Track: shown in flight from 80 ft/s; drift written for the navigation display.
    var(var::ground_velocity_along) = 400;
    var(var::ground_velocity_across) = 40;
    update();
    EXPECT_NEAR(value(kTrack), 24.25 - 5.710593137, 1e-6);
    EXPECT_NEAR(state::drift_angle, 5.710593137, 1e-6);
    EXPECT_FALSE(hidden(kTrack));
    var(var::on_ground) = 1;
    update();
    EXPECT_EQ(value(kTrack), 0);
    EXPECT_TRUE(hidden(kTrack));
    EXPECT_NEAR(state::drift_angle, 5.710593137, 1e-6) << "kept";
}

TEST_F(Pfd, VerticalSpeedPointerAndDigits) {
    // Converts feet per minute to the stored unit, metres per second times 256. For example, 980
    // ft/min becomes about 1274.5.
    auto fpm_raw = [](double fpm) { return fpm / 60.0 / 3.2808 * 256.0; };
    // 980 ft/min as the simulator's metres per second can carry it.
    var(var::vertical_speed) = fpm_raw(980.0001);
    update();
    EXPECT_NEAR(value(kVsPointer), 980, 1e-3);
    EXPECT_EQ(text(28), "1");  // "1" above the pointer
    EXPECT_EQ(text(34), " ");  // "1" below
    var(var::vertical_speed) = fpm_raw(979.9999);
    update();
    EXPECT_EQ(text(28), " ");
    var(var::vertical_speed) = fpm_raw(-980.0001);
    update();
    EXPECT_EQ(text(34), "1");
    var(var::vertical_speed) = fpm_raw(-8000);
    update();
    EXPECT_EQ(value(kVsPointer), -6000);
    // The digits go by the unclamped rate. The pointer's clamped -6000 would fall in the band of
    // the 6 and light it, while -8000 is beyond the last band and leaves all twelve blank.
    for (int e = 28; e <= 39; ++e) EXPECT_EQ(text(e), " ") << e;
}

TEST_F(Pfd, BaroSettingAndStd) {
    var(var::altimeter_hpa) = 1013.25;
    var(var::altimeter_inhg) = 29.92;
    update();
    EXPECT_EQ(text(kBaro), " 1013");
    EXPECT_EQ(text(kQnh), "QNH");
    value(kStdBox);
    EXPECT_TRUE(hidden(kStdBox));
    // No update follows, since the unit is read when the text is refreshed; both pressure settings
    // were already taken in.
    shared(state::baro_unit) = 1;
    EXPECT_EQ(text(kBaro), " 29.92");
    shared(state::baro_std) = 1;
    text(kBaro);
    text(kQnh);
    value(kStdBox);
    EXPECT_TRUE(hidden(kBaro));
    EXPECT_TRUE(hidden(kQnh));
    EXPECT_FALSE(hidden(kStdBox));
}

TEST_F(Pfd, RadioAltitudeShownFromTwoThousandFiveHundredFeet) {
    var(var::radio_height) = 0;
    // A negative offset raises the radio altitude, which reaches 2500 ft without touching the
    // height variable. The limit itself still shows; 2500.1 does not.
    shared(state::radio_altimeter_offset) = -2500;  // radio altitude = 0 - offset
    update();
    EXPECT_EQ(text(kRadioAltitude), "2500");
    EXPECT_FALSE(hidden(kRadioAltitude));
    shared(state::radio_altimeter_offset) = -2500.1;
    text(kRadioAltitude);
    EXPECT_TRUE(hidden(kRadioAltitude));
    shared(state::radio_altimeter_offset) = 0;
    // Radio height is in metres: 5 * 3.2808 = 16.4 ft, printed without the fraction.
    var(var::radio_height) = 5.0;
    update();
    EXPECT_EQ(text(kRadioAltitude), "0016");
    EXPECT_EQ(colour(kRadioAltitude), pfd::kYellow);
}

TEST_F(Pfd, IlsDeviationsAndIdentification) {
    var(var::nav1_course_deviation) = -0.5;
    var(var::glide_slope_deviation) = 0.25;
    var(var::localizer_received) = 1;
    var(var::glide_slope_received) = 1;
    // The frequency is coded one decimal digit per hex digit, with the leading 1 left out: 0x1030
    // reads as 110.30.
    var(var::nav1_active) = 0x1030;
    var(var::nav1_dme_distance) = 123.44;
    text_var(var::nav1_ils_ident) = "IORV";
    update();
    // Without a NAV1 signal: no identification, no diamonds; without LS: no scales either.
    EXPECT_EQ(text(kIlsIdent), "");
    EXPECT_EQ(text(kIlsFrequency), "");
    EXPECT_EQ(text(kIlsDistance), "");
    value(kLocScale);
    EXPECT_TRUE(hidden(kLocScale));
    var(var::nav1_signal) = 1;
    update();
    EXPECT_EQ(text(kIlsIdent), "IORV");
    EXPECT_EQ(text(kIlsFrequency), "110.30");
    EXPECT_EQ(text(kIlsDistance), "123.4 N");  // "%04.1f NM" cut to 7
    value(kLocDiamond);
    EXPECT_TRUE(hidden(kLocDiamond));
    // The diamonds need both a signal and LS. The signal alone left the localizer diamond hidden
    // just above.
    shared(state::ls_on) = 1;
    EXPECT_EQ(value(kLocDiamond), -0.5);
    EXPECT_EQ(value(kGsDiamond), 0.25);
    value(kGsScale);
    value(kLocScale);
    EXPECT_FALSE(hidden(kLocDiamond));
    EXPECT_FALSE(hidden(kGsDiamond));
    EXPECT_FALSE(hidden(kGsScale));
    EXPECT_FALSE(hidden(kLocScale));
    // Deviation times scale gives the shift in pixels: -0.5 * 40 = -20 across, and 0.25 * 50 =
    // 12.5 for the glide slope.
    EXPECT_EQ(reinterpret_cast<panel::ElementSlider*>(element(kLocDiamond))->scale_x, 40.0);
    EXPECT_EQ(reinterpret_cast<panel::ElementSlider*>(element(kGsDiamond))->scale_y, 50.0);
    // The approach capability, "CAT 3", with all three signals.
    EXPECT_EQ(text(kApproach), "CAT 3");
    // An identifier longer than the field.
    text_var(var::nav1_ils_ident) = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    update();
    EXPECT_EQ(text(kIlsIdent), "ABCDEFGHIJ");
}

TEST_F(Pfd, DirectorsProtectionsAndSidestickOrder) {
    var(var::fd_pitch) = -12;
    var(var::fd_bank) = 7;
    var(var::on_ground) = 1;
    shared(state::aileron_axis_input) = 16383;
    shared(state::elevator_axis_input) = -16384;
    update();
    // The bar returns its value even while hidden; fd_on changes only its visibility.
    EXPECT_EQ(value(kFdPitch), -12);
    EXPECT_TRUE(hidden(kFdPitch));
    shared(state::fd_on) = 1;
    EXPECT_EQ(value(kFdPitch), -12);
    EXPECT_EQ(value(kFdRoll), 7);
    EXPECT_FALSE(hidden(kFdPitch));
    EXPECT_FALSE(hidden(kFdRoll));
    // The negative scale mirrors the roll bar, so a bank order of 7 is drawn at -7.
    EXPECT_EQ(reinterpret_cast<panel::ElementSlider*>(element(kFdRoll))->scale_x, -1.0);
    // About 30 px right and 27 px down at full deflection.
    EXPECT_NEAR(value(kStickSymbol) * reinterpret_cast<panel::ElementSlider*>(element(kStickSymbol))->scale_x, 30.0, 0.1);
    value(kStickFrame);
    EXPECT_FALSE(hidden(kStickSymbol));
    EXPECT_FALSE(hidden(kStickFrame));
    var(var::on_ground) = 0;
    update();
    value(kStickSymbol);
    value(kStickFrame);
    EXPECT_TRUE(hidden(kStickSymbol));
    EXPECT_TRUE(hidden(kStickFrame));
    value(kProtectionMarks);
    EXPECT_FALSE(hidden(kProtectionMarks));
    shared(state::elac_engaged) = 0;
    value(kProtectionMarks);
    EXPECT_TRUE(hidden(kProtectionMarks));
}

TEST_F(Pfd, AnnunciatorThroughTheElements) {
    // This first update runs with the engines off and detent 0, so the later jump to 4 counts as a
    // lever change and lights the thrust box.
    update();
    EXPECT_EQ(text(kThrustMode), " XX ");
    EXPECT_EQ(colour(kThrustMode), pfd::kAmber);
    EXPECT_EQ(text(kThrustLever), "XXX");
    value(kThrustBox);
    EXPECT_TRUE(hidden(kThrustBox));
    shared(state::engine1_running) = shared(state::engine2_running) = 1;
    shared(state::thrust_lever_detent) = 4;
    var(var::on_ground) = 1;
    update();
    EXPECT_EQ(text(kThrustMode), " MAN ");
    EXPECT_EQ(text(kThrustLever), "FLEX");
    EXPECT_EQ(text(kAutothrust), "A/THR");  // "A/THR " armed, cut to five
    EXPECT_EQ(colour(kAutothrust), pfd::kCyan);
    value(kThrustBox);
    EXPECT_FALSE(hidden(kThrustBox));
    var(var::simulation_time) += 5.1;
    update();
    // The box goes out one refresh after its five seconds are due, hence two refreshes in a row.
    value(kThrustBox);
    value(kThrustBox);
    EXPECT_TRUE(hidden(kThrustBox));
    var(var::ap_altitude_hold) = 1;
    shared(state::altitude_managed) = 1;
    EXPECT_EQ(text(kVertical), "");  // the reader holds what the update read
    update();
    EXPECT_EQ(text(kVertical), "ALT");
    EXPECT_EQ(colour(kVertical), pfd::kCyan);
    // Decision height is in metres; 60.96 is 200 ft.
    var(var::decision_height) = 60.96;
    update();
    EXPECT_EQ(text(kDhLabel), "DH");
    EXPECT_EQ(text(kDhValue), "200");
    EXPECT_FALSE(hidden(kDhValue));
    var(var::decision_height) = 1200 / 3.2808;
    update();
    EXPECT_EQ(text(kDhValue), "120");  // "%03d" of 1200, cut to the field
}

// Whatever the simulator serves, no element gets a value that is not a number and no text a
// "nan" or "inf".
TEST_F(Pfd, NothingNonFiniteReachesAnElement) {
    // With the splash still running, the attitude elements would return 0 and hide a bad pitch or
    // bank from this test. The two switches below likewise bring the ILS and director elements
    // into play.
    ready();
    shared(state::ls_on) = shared(state::fd_on) = 1;
    // The last two are finite, so a check for NaN and infinity alone lets them through; they catch
    // later overflow in arithmetic or in conversion to an integer.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          1e300, -1e300};
    for (double b : bad) {
        for (const VarName& v : kVarNames)
            if (v.kind != VarKind::text) var(v.token) = b;
        var(var::simulation_time) += 1;
        update();
        for (int n = 2; n <= 72; ++n) {
            const panel::ElementHeader* e = element(n);
            // Static images have nothing to refresh, and value() would report a failure for them.
            if (e->element_type == ElementKind::static_image) continue;
            if (e->element_type == ElementKind::string) {
                const std::string t = text(n);
                EXPECT_EQ(t.find("nan"), std::string::npos) << n << " " << b;
                EXPECT_EQ(t.find("inf"), std::string::npos) << n << " " << b;
                continue;
            }
            EXPECT_TRUE(std::isfinite(value(n))) << "element " << n << " with " << b;
            if (e->element_type == ElementKind::sprite) {
                EXPECT_TRUE(std::isfinite(sprite_y(n)));
            }
        }
    }
    // These two are shared state rather than elements, so the loop above does not cover them.
    EXPECT_TRUE(std::isfinite(state::vmax_speed));
    EXPECT_TRUE(std::isfinite(state::drift_angle));
}

}  // namespace
