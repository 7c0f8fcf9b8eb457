// Needles as the simulator turns them: the angles the host writes into a table at install, the
// value mapped through them, the rate limit per frame, and a table in read-only memory refused
// with a message instead of a fault.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "host/host.h"
#include "host/needle.h"

namespace orva::host {
namespace {

panel::ElementNeedle needle_on(panel::Nonlinearity* table, uint32_t entries, int32_t x = 0, int32_t y = 0) {
    panel::ElementNeedle n{};
    n.header.element_type = panel::ElementKind::needle;
    n.header.position = {x, y};
    n.nonlinearity_table = table;
    n.nonlinearity_table_size = entries;
    return n;
}

TEST(NeedleTable, EachEntryGetsTheDirectionOfItsPointJoinedTheShortWayRound) {
    // Pivot 20,20: right, down, left; then 170 and -170 degrees, which continue through 180.
    panel::Nonlinearity t[3] = {{{30, 20}, 0.0, 0}, {{20, 30}, 100.0, 0}, {{10, 20}, 200.0, 0}};
    panel::ElementNeedle n = needle_on(t, 3, 20, 20);
    write_table_angles(n);
    EXPECT_NEAR(t[0].degrees, 0.0, 1e-9);
    EXPECT_NEAR(t[1].degrees, 90.0, 1e-9);
    EXPECT_NEAR(t[2].degrees, 180.0, 1e-9);

    panel::Nonlinearity across[2] = {{{-100, 18}, 0.0, 0}, {{-100, -18}, 10.0, 0}};
    n = needle_on(across, 2);
    write_table_angles(n);
    EXPECT_NEAR(across[0].degrees, 169.8, 0.1);
    EXPECT_NEAR(across[1].degrees, 190.2, 0.1);  // not -169.8: the needle passes through 180
    EXPECT_NEAR(needle_angle(n, 5.0), 180.0, 0.01);
}

TEST(NeedleTable, ValuesInterpolateAndStopAtTheEndsOfRisingAndFallingTables) {
    panel::Nonlinearity rising[3] = {{{30, 20}, 0.0, 0}, {{20, 30}, 100.0, 0}, {{10, 20}, 200.0, 0}};
    panel::ElementNeedle up = needle_on(rising, 3, 20, 20);
    write_table_angles(up);
    // Values from 100 down to 0 sweep from up (-90) to right (0).
    panel::Nonlinearity falling[2] = {{{0, -10}, 100.0, 0}, {{10, 0}, 0.0, 0}};
    panel::ElementNeedle down = needle_on(falling, 2);
    write_table_angles(down);
    const struct {
        const panel::ElementNeedle* needle;
        double value;
        double angle;
    } cases[] = {{&up, -50, 0},   {&up, 0, 0},      {&up, 50, 45},     {&up, 150, 135},    {&up, 200, 180},
                 {&up, 900, 180}, {&down, 25, -22.5}, {&down, 150, -90}, {&down, -5, 0}};
    for (const auto& c : cases) EXPECT_NEAR(needle_angle(*c.needle, c.value), c.angle, 1e-9) << c.value;

    // No table: the value is the angle; a value that is not a number reads as 0.
    panel::ElementNeedle bare = needle_on(nullptr, 0);
    EXPECT_EQ(needle_angle(bare, 33.0), 33.0);
    EXPECT_EQ(needle_angle(up, std::nan("")), 0.0);
}

TEST(NeedleTable, RateLimitMovesAtMostItsDegreesPerTickEitherWay) {
    const struct {
        double theta, goal;
        int32_t limit;
        double want;
    } cases[] = {{180, 360, 30, 210}, {350, 360, 30, 360}, {360, 180, 30, 330}, {0, -100, 6, -6},
                 {0, 90, 0, 90},      {0, 90, -5, 90},     {std::nan(""), 45, 30, 45}};
    for (const auto& c : cases)
        EXPECT_EQ(needle_step(c.theta, c.goal, c.limit), c.want) << c.theta << " -> " << c.goal << " by " << c.limit;
}

class NeedleGauges : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        module = host.load_module(ORVA_TEST_MODULE_PATH, &error);
        ASSERT_NE(module, nullptr) << error;
        host.trace = &trace;
    }
    static panel::ElementNeedle* needle_of(GaugeInstance& g) {
        for (panel::ElementHeader* e : g.elements)
            if (e->element_type == panel::ElementKind::needle) return reinterpret_cast<panel::ElementNeedle*>(e);
        return nullptr;
    }

    SimState state;
    Host host{state};
    Trace trace;
    LoadedModule* module = nullptr;
};

TEST_F(NeedleGauges, InstallWritesTheAnglesAndEachFrameTurnsByTheLimit) {
    PanelWindow& w = host.add_window("Main", 0);
    GaugeInstance* g = host.place(*module, "Needle Rate", w, 0, 0);
    ASSERT_NE(g, nullptr);
    panel::ElementNeedle* n = needle_of(*g);
    ASSERT_NE(n, nullptr);
    for (auto& entry : std::span(n->nonlinearity_table, 3)) entry.degrees = -1.0;  // what the module left
    host.open_window(w);
    // Pivot 30,30: left, up, right, joined clockwise.
    EXPECT_NEAR(n->nonlinearity_table[0].degrees, 180.0, 1e-9);
    EXPECT_NEAR(n->nonlinearity_table[1].degrees, 270.0, 1e-9);
    EXPECT_NEAR(n->nonlinearity_table[2].degrees, 360.0, 1e-9);

    state.set(901, 0.0);
    host.frame();  // the first refresh shows the value at once
    EXPECT_NEAR(g->find(&n->header)->angle, 180.0, 1e-9);
    state.set(901, 100.0);  // asked to jump 180 degrees; the needle allows 30 per tick
    for (double want : {210.0, 240.0, 270.0, 300.0, 330.0, 360.0, 360.0}) {
        host.frame();
        EXPECT_NEAR(g->find(&n->header)->angle, want, 1e-9);
        EXPECT_NEAR(n->theta, want, 1e-9);  // the record's own fields, as the simulator keeps them
        EXPECT_NEAR(n->theta_goal, 360.0, 1e-9);
        EXPECT_EQ(n->readout_goal, 100.0);
    }
    state.set(901, 50.0);
    host.frame();
    EXPECT_NEAR(g->find(&n->header)->angle, 330.0, 1e-9);
}

TEST_F(NeedleGauges, AReadOnlyTableIsRefusedByNameInsteadOfFaulting) {
    PanelWindow& w = host.add_window("Main", 0);
    std::string error;
    EXPECT_EQ(host.place(*module, "Read-only Needle", w, 0, 0, std::nullopt, std::nullopt, {}, &error), nullptr);
    EXPECT_NE(error.find("gauge \"Read-only Needle\" element 1 (needle at 30,30)"), std::string::npos) << error;
    EXPECT_NE(error.find("non-linearity table is in read-only memory"), std::string::npos) << error;
    EXPECT_TRUE(w.gauges.empty());

    // Through a panel.cfg the line is reported and the rest of the window placed and run.
    const PanelConfig cfg = parse_panel_config(
        "[Window01]\nvisible=1\ngauge00=TestGauges!Read-only Needle, 0, 0\ngauge01=TestGauges!Needle Rate, 70, 0\n");
    std::vector<std::string> errors;
    host.load_panel(cfg, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Window01 gauge00: gauge \"Read-only Needle\" element 1"), std::string::npos) << errors[0];
    host.open_visible_windows();
    host.run_frames(3);
    ASSERT_NE(host.find_instance("Needle Rate"), nullptr);
    EXPECT_TRUE(host.find_instance("Needle Rate")->installed);
    EXPECT_EQ(host.find_instance("Read-only Needle"), nullptr);
}

}  // namespace
}  // namespace orva::host
