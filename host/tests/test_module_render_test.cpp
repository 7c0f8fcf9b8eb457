// Pictures of the host's test module: each element where and as its tree says, from values the
// host took through the service cycle (needle through its table, icon picture, slider offset,
// moving-image window, sprite turn, hidden absent, bright undimmed at night).
#include <gtest/gtest.h>

#if defined(ORVA_HOST_HAVE_RENDER)

#include <algorithm>
#include <cmath>

#include "host/host.h"
#include "host/render/render.h"
#include "host/render/surfaces.h"

namespace orva::host {
namespace {

constexpr uint32_t kBackground = 0x303030;
constexpr uint32_t kWhite = 0xFFFFFF;

class TestModulePicture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        LoadedModule* m = host.load_module(ORVA_TEST_MODULE_PATH, &error);
        ASSERT_NE(m, nullptr) << error;
        auto reset = reinterpret_cast<void (*)()>(platform::library_symbol(m->library, "test_module_reset"));
        ASSERT_NE(reset, nullptr);
        reset();
        PanelWindow& w = host.add_window("Main", 0);
        gauge = host.place(*m, "Test Gauge", w, 0, 0, std::nullopt, std::nullopt, "pic");
        ASSERT_NE(gauge, nullptr);
        host.surfaces = &surfaces;
        host.open_window(w);
    }

    render::Bitmap picture(double value, bool night = false) {
        state.set(900, value);
        host.frame();
        return renderer.render_gauge(*gauge, night);
    }
    static uint32_t at(const render::Bitmap& b, int x, int y) {
        return b.pixels[size_t(y) * b.width + x] & 0xFFFFFF;
    }

    render::DrawSurfaces surfaces;  // outlives the host, which hands its surfaces back
    SimState state;
    Host host{state};
    render::GaugeRenderer renderer{
        [](platform::Library lib, int32_t id, size_t* size) { return platform::library_bitmap(lib, id, size); },
        &surfaces};
    GaugeInstance* gauge = nullptr;
};

TEST_F(TestModulePicture, NeedleFollowsItsTable) {
    // Pivot 60,45; table 0 -> 20,45 (left), 50 -> 60,5 (up), 100 -> 100,45 (right).
    render::Bitmap left = picture(0);
    EXPECT_EQ(at(left, 45, 45), kWhite);
    EXPECT_EQ(at(left, 75, 45), kBackground);
    render::Bitmap up = picture(50);
    EXPECT_EQ(at(up, 60, 30), kWhite);
    EXPECT_EQ(at(up, 45, 45), kBackground);
    render::Bitmap right = picture(100);
    EXPECT_EQ(at(right, 75, 45), kWhite);
    EXPECT_EQ(at(right, 60, 30), kBackground);
}

TEST_F(TestModulePicture, IconPictureSliderAndMovingImage) {
    render::Bitmap a = picture(0);
    EXPECT_EQ(at(a, 104, 8), 0xFF0000u);  // first picture (1003)
    EXPECT_EQ(at(a, 12, 72), 0x00FF00u);  // slider at its place
    EXPECT_EQ(at(a, 70, 75), 0xFF00FFu);  // moving image at offset 0: its left border in the window
    host.click(*gauge, 60, 10, panel::kMouseLeftSingle);  // next picture
    render::Bitmap b = picture(100);
    EXPECT_EQ(at(b, 104, 8), 0x00FF00u);  // second picture (1004)
    EXPECT_EQ(at(b, 12, 72), kBackground);  // slider moved by 100 / 10 pixels
    EXPECT_EQ(at(b, 22, 72), 0x00FF00u);
    EXPECT_EQ(at(b, 70, 75), 0xFFFF00u);  // picture moved by 20: its right border at the window's end
    EXPECT_EQ(at(b, 89, 75), 0xFF00FFu);
}

TEST_F(TestModulePicture, SpriteTurns) {
    render::Bitmap straight = picture(0);
    EXPECT_EQ(at(straight, 102, 72), 0x00FFFFu);
    EXPECT_EQ(at(straight, 102, 61), kBackground);  // above the square
    render::Bitmap turned = picture(4500);  // 45 degrees: a corner reaches up
    EXPECT_EQ(at(turned, 102, 61), 0x00FFFFu);
}

TEST_F(TestModulePicture, HiddenAbsentBrightUndimmedAtNight) {
    render::Bitmap day = picture(0);
    EXPECT_EQ(at(day, 8, 38), kBackground);  // the hidden icon is not drawn
    EXPECT_EQ(at(day, 20, 38), 0xC0C0C0u);
    render::Bitmap night = picture(0, true);
    EXPECT_EQ(at(night, 20, 38), 0xC0C0C0u);            // bright: as by day
    EXPECT_LT(at(night, 8, 38) & 0xFF, kBackground & 0xFF);  // the background is dimmed
}

TEST_F(TestModulePicture, DrawingSurfacePaintedByTheGaugePerPlacement) {
    render::Bitmap b = picture(0);
    EXPECT_EQ(at(b, 6, 48), kWhite);       // the surface at 4,46, painted white
    EXPECT_EQ(at(b, 14, 52), 0xFF0000u);   // its red line along row 6
    EXPECT_EQ(at(b, 14, 59), kBackground);  // below the 12 rows

    // A second placement: its own surface, put into the shared element before its routines.
    GaugeInstance* other = host.place(*host.find_module("TestGauges"), "Test Gauge", *gauge->window, 200, 0);
    ASSERT_NE(other, nullptr);
    host.frame();
    const panel::ElementHeader* s = gauge->elements.back();
    ASSERT_EQ(s->element_type, panel::ElementKind::static_image);
    void* const mine = gauge->find(s)->surface_hdc;
    void* const theirs = other->find(s)->surface_hdc;
    EXPECT_NE(mine, nullptr);
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(at(renderer.render_gauge(*other, false), 14, 52), 0xFF0000u);
    EXPECT_GE(gauge->find(s)->redraws, 2u);  // the gauge clears the on-screen bit on each draw
}

TEST_F(TestModulePicture, StringsInTheirBoxes) {
    render::Bitmap b = picture(75);
    // The speed text's box at 4,4 (48 x 12) has its background colour (8,8,8) with green text.
    bool green = false;
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 52; ++x) green = green || (at(b, x, y) & 0x00FF00) == 0x00FF00;
    EXPECT_TRUE(green);
    EXPECT_EQ(at(b, 5, 5), 0x080808u);
}

// A needle asked to jump 180 degrees turns by its limit (30 degrees) on each frame's picture.
TEST_F(TestModulePicture, NeedleJumpTurnsByItsRateLimitEachFrame) {
    PanelWindow& w = host.add_window("Rate", 1);
    GaugeInstance* rate = host.place(*host.find_module("TestGauges"), "Needle Rate", w, 0, 0);
    ASSERT_NE(rate, nullptr);
    host.open_window(w);
    // The needle's pixel 15 px out from its pivot (30,30) at `degrees`, clockwise from right.
    auto tip = [&](const render::Bitmap& b, double degrees) {
        const double r = degrees * 3.141592653589793 / 180.0;
        return at(b, 30 + static_cast<int>(std::lround(15 * std::cos(r))), 30 + static_cast<int>(std::lround(15 * std::sin(r))));
    };
    state.set(901, 0.0);
    host.frame();
    render::Bitmap b = renderer.render_gauge(*rate, false);
    EXPECT_EQ(tip(b, 180), kWhite);  // left
    state.set(901, 100.0);           // right: 180 degrees away
    for (int k = 1; k <= 7; ++k) {
        host.frame();
        b = renderer.render_gauge(*rate, false);
        const double now = 180.0 + 30.0 * std::min(k, 6);
        EXPECT_EQ(tip(b, now), kWhite) << "frame " << k;
        if (k <= 6) EXPECT_NE(tip(b, now - 30.0), kWhite) << "frame " << k;
        if (k < 6) EXPECT_NE(tip(b, 360.0), kWhite) << "frame " << k << " is not there yet";
    }
}

}  // namespace
}  // namespace orva::host

#endif
