// The twelve pedestal and cockpit panels as a panel builder sees them: background, elements in
// drawing order, hot spots with their cursors, click kinds and direct key events.
#include "tests/unit/gauge_layout.h"

namespace {

using namespace gauge_layout;
using orva::panel::kMouseLeftSingle;
using orva::panel::kMouseRightSingle;
namespace key = orva::key;

// One-letter names keep each table row short enough to read as a picture of the panel.
constexpr uint32_t L = kMouseLeftSingle;
constexpr uint32_t LR = kMouseLeftSingle | kMouseRightSingle;  // knobs turn with either button
constexpr auto I = ElementKind::icon;
constexpr auto T = ElementKind::string;
constexpr auto H = Cursor::hand;
constexpr auto U = Cursor::up;
constexpr auto D = Cursor::down;

// Holds only the expected data. A layout change in a gauge has to be repeated in its row,
// including the order, because elements are listed in the order they are drawn.
TEST(PedestalLayout, EveryPanelAsTheCockpitHasIt) {
    // Hot spots need not match icons one to one. In Lights the spot at 44, 58 is 68 wide and
    // covers the icons at x 44 and x 90, while the icon at 278, 23 has no spot. Chrono has a spot
    // but no elements. The last field of a spot is a key event sent directly; only Gear Lever and
    // Parking Brake use it. XPNDR's nine 16 by 16 spots form a keypad, 22 apart across and 20
    // down, with no icons of their own.
    const Gauge gauges[] = {
        {"Radio", 222, 5888, 41255,
         {{T, 19, 11, -1, 7}, {T, 131, 11, -1, 7}, {I, 11, 52, 5904, 2}, {I, 73, 52, 5920, 2}, {I, 11, 34, 5936, 2},
          {I, 42, 34, 5952, 2}, {I, 73, 34, 5968, 2}, {I, 48, 53, 5984, 2}, {I, 192, 79, 6000, 2}},
         {{97, 9, 28, 20, H, L, 0}, {11, 52, 26, 16, H, L, 0}, {73, 52, 26, 16, H, L, 0}, {11, 34, 26, 16, H, L, 0},
          {42, 34, 26, 16, H, L, 0}, {73, 34, 26, 16, H, L, 0}, {48, 53, 15, 15, H, L, 0}, {150, 38, 20, 13, D, LR, 0},
          {170, 38, 20, 13, U, LR, 0}, {150, 51, 20, 14, D, LR, 0}, {170, 51, 20, 14, U, LR, 0},
          {192, 79, 11, 21, H, L, 0}}},
        {"XPNDR", 222, 7968, 42762,
         {{T, 83, 4, -1, 4}, {I, 33, 26, 7984, 3}, {I, 181, 32, 7992, 2}},
         {{20, 23, 25, 31, D, L, 0}, {45, 23, 25, 31, U, L, 0}, {175, 43, 21, 21, H, L, 0}, {89, 32, 16, 16, H, L, 0},
          {111, 32, 16, 16, H, L, 0}, {133, 32, 16, 16, H, L, 0}, {89, 52, 16, 16, H, L, 0}, {111, 52, 16, 16, H, L, 0},
          {133, 52, 16, 16, H, L, 0}, {89, 72, 16, 16, H, L, 0}, {111, 72, 16, 16, H, L, 0}, {133, 72, 16, 16, H, L, 0}}},
        {"Audio", 222, 8000, 42762,
         {{I, 18, 80, 8016, 2}, {I, 48, 80, 8032, 2}, {I, 78, 80, 8048, 2}, {I, 108, 80, 8064, 2}, {I, 138, 80, 8080, 2},
          {I, 168, 80, 8096, 2}, {I, 59, 50, 8112, 2}, {I, 88, 50, 8128, 2}},
         {{18, 80, 19, 19, H, L, 0}, {48, 80, 19, 19, H, L, 0}, {78, 80, 19, 19, H, L, 0}, {108, 80, 19, 19, H, L, 0},
          {138, 80, 19, 19, H, L, 0}, {168, 80, 19, 19, H, L, 0}, {59, 50, 26, 16, H, L, 0}, {88, 50, 26, 16, H, L, 0}}},
        {"Landing Gear", 71, 4176, 43900,
         {{I, 12, 23, 4192, 2}, {I, 29, 23, 4192, 2}, {I, 46, 23, 4192, 2}, {I, 13, 29, 4208, 2}, {I, 30, 29, 4208, 2},
          {I, 47, 29, 4208, 2}, {I, 9, 65, 4224, 2}, {I, 26, 65, 4224, 2}, {I, 47, 65, 4224, 2}, {I, 9, 59, 4240, 2},
          {I, 26, 59, 4240, 2}, {I, 47, 59, 4240, 2}},
         {{7, 57, 16, 16, H, L, 0}, {24, 57, 16, 16, H, L, 0}, {45, 57, 16, 16, H, L, 0}}},
        {"Gear Lever", 55, 7424, 43824, {{I, 15, 8, 7440, 2}}, {{0, 0, 55, 95, H, L, key::gear_toggle}}},
        {"Parking Brake", 63, 5632, 43857, {{ElementKind::needle, 18, 29, 5648, 0}},
         {{0, 10, 49, 36, H, L, key::parking_brake_toggle}}},
        {"Lights", 356, 7712, 0,
         {{I, 19, 23, 7728, 2}, {I, 52, 23, 7728, 2}, {I, 87, 23, 7728, 2}, {I, 121, 23, 7728, 2}, {I, 19, 62, 7728, 2},
          {I, 44, 58, 7744, 2}, {I, 90, 58, 7744, 2}, {I, 121, 62, 7728, 2}, {I, 212, 23, 7728, 2}, {I, 278, 23, 7728, 2},
          {I, 212, 61, 7728, 2}, {I, 278, 61, 7728, 2}},
         {{15, 10, 30, 40, H, L, 0}, {48, 10, 30, 40, H, L, 0}, {83, 10, 30, 40, H, L, 0}, {117, 10, 30, 40, H, L, 0},
          {15, 48, 30, 40, H, L, 0}, {44, 58, 68, 20, H, L, 0}, {117, 48, 30, 40, H, L, 0}, {205, 10, 30, 40, H, L, 0},
          {205, 48, 30, 40, H, L, 0}, {271, 48, 30, 40, H, L, 0}}},
        {"Spoilers", 89, 7456, 43874, {{ElementKind::slider, 32, 10, 7472, 0}},
         {{20, 0, 52, 40, H, L, 0}, {20, 72, 52, 30, H, L, 0}}},
        {"Flaps", 89, 7888, 43812, {{ElementKind::slider, 31, 20, 7904, 0}},
         {{20, 0, 52, 40, H, L, 0}, {20, 72, 52, 30, H, L, 0}}},
        {"Rudder Trim", 63, 7232, 43896, {{T, 3, 3, -1, 4}, {I, 9, 26, 7264, 3}},
         {{0, 19, 21, 37, D, LR, 0}, {21, 19, 21, 37, U, LR, 0}, {45, 37, 15, 15, H, L, 0}}},
        {"Clock", 69, 7168, 43798,
         {{ElementKind::static_image, 6, 6, 7184, 0}, {T, 16, 28, -1, 5}, {ElementKind::needle, 34, 34, 7200, 0},
          {I, 51, 53, 7216, 2}},
         {{2, 2, 18, 16, H, L, 0}, {0, 51, 11, 18, H, L, 0}, {11, 51, 11, 18, H, L, 0}, {51, 53, 18, 16, H, L, 0}}},
        {"Chrono", 65, 7248, 0, {}, {{18, 7, 28, 26, H, L, 0}}},
    };
    // The comparison itself is shared, so a further panel needs only another row above.
    for (const Gauge& g : gauges) expect_layout(g);
}

TEST(PedestalLayout, WindowsInTheirFontAndColours) {
    using namespace orva;
    // x and y serve to find the window in its gauge; w, h and fg are what is then compared with
    // it.
    struct Want {
        const char* gauge;
        int32_t x, y, w, h;
        uint32_t fg;
    };
    // The same amber as in the text windows of the overhead panels. Clock is the one row with
    // another colour, a light grey.
    const uint32_t amber = rgb(255, 135, 50);
    const Want want[] = {{"Radio", 19, 11, 72, 14, amber},  {"Radio", 131, 11, 72, 14, amber},
                         {"XPNDR", 83, 4, 72, 14, amber},   {"Rudder Trim", 3, 3, 57, 14, amber},
                         {"Clock", 16, 28, 37, 13, rgb(210, 210, 210)}};
    for (const Want& w : want) {
        // Looked up by position and by kind, which is what makes the cast to the string struct
        // valid.
        const auto* s = reinterpret_cast<const panel::ElementString*>(
            module_test::element_at(module_test::gauge(w.gauge), w.x, w.y, ElementKind::string));
        // Asserted because the lines below read through the pointer. A window that has moved ends
        // the test here, with the gauge's name in the message.
        ASSERT_NE(s, nullptr) << w.gauge;
        // Compares the characters; a plain comparison of the two pointers would say nothing about
        // the font name.
        EXPECT_STREQ(s->font_name, "Quartz") << w.gauge;
        EXPECT_EQ(s->img_size.x, w.w) << w.gauge;
        EXPECT_EQ(s->img_size.y, w.h) << w.gauge;
        EXPECT_EQ(s->fg_color, w.fg) << w.gauge;
        // A near-black, unlike the pure black behind the overhead text windows.
        EXPECT_EQ(s->bg_color, rgb(8, 8, 8)) << w.gauge;
    }
}

}  // namespace
