// The real ORVA module in the sample cockpit: every gauge placed, installed and run; the direct
// key-event hot spots send their events when clicked.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "host/host.h"

#if defined(ORVA_HOST_HAVE_RENDER)
#include "host/render/render.h"
#include "host/render/surfaces.h"
#endif

namespace orva::host {
namespace {

namespace fs = std::filesystem;

// Drives the real ORVA module through the host. For each test the fixture loads the module, reads
// the sample cockpit's panel.cfg and places its gauges anew. SetUp opens no window, so tests that
// need running gauges open the windows first and then run frames or click. The placement tests
// read the host's instances and windows, the render test draws them through the surfaces shared
// with the host, and the click tests find a spot in a gauge's mouse list and compare the key
// events the host recorded.
class OrvaCockpit : public ::testing::Test {
  protected:
    // A fatal failure in here makes gtest skip the test body, which is why the tests use module
    // without a null check. The front() calls in the messages run only when their expectation
    // fails, so they never touch an empty list.
    void SetUp() override {
        std::string error;
        module = host.load_module(ORVA_MODULE_PATH, &error);
        ASSERT_NE(module, nullptr) << error;
        auto cfg = read_panel_config(std::string(ORVA_SOURCE_DIR) + "/cockpit/panel.cfg");
        ASSERT_TRUE(cfg.has_value());
        EXPECT_TRUE(cfg->warnings.empty()) << cfg->warnings.front();
        // Placement errors are only collected here; PlacesEveryGaugeOfTheModuleOnce is the test
        // that insists there are none.
        host.load_panel(*cfg, &errors);
#if defined(ORVA_HOST_HAVE_RENDER)
        host.surfaces = &surfaces;
#endif
    }

    // The first child hot spot of a gauge that sends `event`: its box centre.
    static std::optional<panel::PixPoint> hot_spot(const GaugeInstance& g, uint32_t event) {
        // Walks the list up to its end marker and steps over entries that are not child
        // rectangles; a null list or no match gives nullopt. The centre uses whole-number
        // division: a box at 74,76 of 26 x 16 gives 74 + 13 = 87 and 76 + 8 = 84.
        for (const panel::MouseRect* r = g.header.mouse_rect; r && r->rect_type != panel::MouseRectKind::end_of_list; ++r)
            if (r->rect_type == panel::MouseRectKind::child && r->event_id == event)
                return panel::PixPoint{r->relative_box.x + r->relative_box.size_x / 2,
                                       r->relative_box.y + r->relative_box.size_y / 2};
        return std::nullopt;
    }

#if defined(ORVA_HOST_HAVE_RENDER)
    render::DrawSurfaces surfaces;  // outlives the host, which hands its surfaces back
#endif
    // Must stay declared before host, which is constructed from it: members are built in
    // declaration order and destroyed in reverse.
    SimState state;
    Host host{state};
    LoadedModule* module = nullptr;
    std::vector<std::string> errors;
};

// The set drops duplicates, so its count shows only that a name was placed at all. The instance
// total catches the rest: a PFD placed twice would still count 1 in the set but make 42 instances.
TEST_F(OrvaCockpit, PlacesEveryGaugeOfTheModuleOnce) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(module->gauges.size(), 41u);
    std::set<std::string> placed;
    for (const auto& g : host.instances()) placed.insert(g->gauge_name);
    for (panel::GaugeHeader* h : module->gauges) EXPECT_EQ(placed.count(h->gauge_name), 1u) << h->gauge_name;
    EXPECT_EQ(host.instances().size(), 41u);
    ASSERT_NE(host.find_window("Main Panel"), nullptr);
    ASSERT_NE(host.find_window("Overhead"), nullptr);
    ASSERT_NE(host.find_window("Pedestal"), nullptr);
    EXPECT_EQ(host.find_window("Main Panel")->ident, 0);
    EXPECT_EQ(host.find_window("Overhead")->ident, 250);
    for (const char* worker : {"Alpha-Floor", "NavData", "KB"})
        EXPECT_EQ(host.find_instance(worker)->window, host.find_window("Main Panel")) << worker;
    EXPECT_STREQ(host.find_instance("E/WD")->header.parameters, "0-10-15-20-40");
    EXPECT_EQ(host.find_instance("E/WD for VC")->size.x, 256);
}

// Each pair is compared once, as j starts after i. Touching edges count as apart because of the
// <=: a gauge at x 0 with width 100 and a neighbour at x 100 pass, while a neighbour at x 99 with
// overlapping rows fails.
TEST_F(OrvaCockpit, NoTwoGaugesOfAWindowOverlapAndAllFitTheirWindow) {
    for (const PanelWindow& w : host.windows()) {
        for (size_t i = 0; i < w.gauges.size(); ++i) {
            const GaugeInstance& a = *w.gauges[i];
            EXPECT_LE(a.position.x + a.size.x, w.size_mm_x) << w.section << " " << a.gauge_name;
            EXPECT_LE(a.position.y + a.size.y, w.size_mm_y) << w.section << " " << a.gauge_name;
            for (size_t j = i + 1; j < w.gauges.size(); ++j) {
                const GaugeInstance& b = *w.gauges[j];
                const bool apart = a.position.x + a.size.x <= b.position.x || b.position.x + b.size.x <= a.position.x ||
                                   a.position.y + a.size.y <= b.position.y || b.position.y + b.size.y <= a.position.y;
                EXPECT_TRUE(apart) << w.section << ": " << a.gauge_name << " and " << b.gauge_name;
            }
        }
    }
}

TEST_F(OrvaCockpit, AllGaugesInstallAndRunFrames) {
    for (PanelWindow& w : host.windows()) host.open_window(w);
    host.run_frames(40);  // past the settings wait and the first timers
    for (const auto& g : host.instances()) {
        EXPECT_TRUE(g->installed) << g->gauge_name;
        ASSERT_FALSE(g->elements.empty()) << g->gauge_name;
        // Exactly 40 means the root element is updated once per frame, neither skipped nor updated
        // twice.
        EXPECT_EQ(g->find(g->root())->updates, 40u) << g->gauge_name;
        EXPECT_GT(g->bitmap_size.x, 0) << g->gauge_name;
    }
    for (PanelWindow& w : host.windows()) host.close_window(w);
    for (const auto& g : host.instances()) EXPECT_FALSE(g->installed);
}

#if defined(ORVA_HOST_HAVE_RENDER)
TEST_F(OrvaCockpit, EveryWindowRenders) {
    for (PanelWindow& w : host.windows()) host.open_window(w);
    host.run_frames(3);
    render::GaugeRenderer renderer(
        [](platform::Library lib, int32_t id, size_t* size) { return platform::library_bitmap(lib, id, size); },
        &surfaces);
    const fs::path dir = fs::path(ORVA_BINARY_DIR) / "host" / "tests" / "cockpit_render";
    fs::create_directories(dir);
    for (PanelWindow& w : host.windows()) {
        const fs::path file = dir / (w.section + ".png");
        EXPECT_TRUE(renderer.write_window_png(w, false, file.string())) << w.section;
        EXPECT_GT(fs::file_size(file), 100u) << w.section;
    }
    for (const auto& g : host.instances()) {
        // The picture has the size of the gauge's own bitmap, not the size it is placed at in the
        // window.
        render::Bitmap day = renderer.render_gauge(*g, false);
        EXPECT_EQ(day.width, g->bitmap_size.x) << g->gauge_name;
    }
}
#endif

struct DirectHotSpot {
    const char* gauge;
    uint32_t event;
};

class DirectHotSpots : public OrvaCockpit, public ::testing::WithParamInterface<DirectHotSpot> {};

TEST_P(DirectHotSpots, SendTheirEventWithValueZero) {
    const DirectHotSpot& c = GetParam();
    for (PanelWindow& w : host.windows()) host.open_window(w);
    host.frame();
    GaugeInstance* g = host.find_instance(c.gauge);
    ASSERT_NE(g, nullptr);
    auto spot = hot_spot(*g, c.event);
    ASSERT_TRUE(spot.has_value()) << c.gauge << " has no hot spot for 0x" << std::hex << c.event;
    // Cleared so that front() below is the event of this click and not one sent while the windows
    // opened or the frame ran.
    host.clear_key_events();
    EXPECT_TRUE(host.click(*g, spot->x, spot->y, panel::kMouseLeftSingle));
    ASSERT_FALSE(host.key_events().empty());
    const KeyEventRecord& k = host.key_events().front();
    EXPECT_EQ(k.id, c.event);
    EXPECT_EQ(k.value, 0u);
    EXPECT_TRUE(k.direct);
    EXPECT_EQ(k.gauge, c.gauge);

    // The same spot through the window's pixels.
    host.clear_key_events();
    // Scales the spot from bitmap pixels to the placed size and adds the gauge's position.
    // Multiplying before dividing matters with integers: spot 87 in a 200 wide bitmap placed 100
    // wide gives 8700 / 200 = 43, while 87 / 200 first would give 0.
    EXPECT_TRUE(host.click_window(*g->window, g->position.x + spot->x * g->size.x / g->bitmap_size.x,
                                  g->position.y + spot->y * g->size.y / g->bitmap_size.y, panel::kMouseLeftSingle));
    ASSERT_FALSE(host.key_events().empty());
    EXPECT_EQ(host.key_events().front().id, c.event);
}

INSTANTIATE_TEST_SUITE_P(FcuGearParkingBrake, DirectHotSpots,
                         ::testing::Values(DirectHotSpot{"FCU", key::ap_loc_hold}, DirectHotSpot{"FCU", key::ap_wing_leveler_toggle},
                                           DirectHotSpot{"FCU", key::ap_approach_hold}, DirectHotSpot{"FCU", key::ap_level_off},
                                           DirectHotSpot{"Gear Lever", key::gear_toggle},
                                           DirectHotSpot{"Parking Brake", key::parking_brake_toggle}));

TEST_F(OrvaCockpit, FcuLocSpotIsWhereThePanelSaysIt) {
    for (PanelWindow& w : host.windows()) host.open_window(w);
    GaugeInstance* fcu = host.find_instance("FCU");
    ASSERT_NE(fcu, nullptr);
    // LOC at 74,76, 26 x 16: corners in, just outside out.
    host.clear_key_events();
    EXPECT_TRUE(host.click(*fcu, 74, 76, panel::kMouseLeftSingle));
    // The last pixel inside: 74 + 26 - 1 = 99 and 76 + 16 - 1 = 91.
    EXPECT_TRUE(host.click(*fcu, 99, 91, panel::kMouseLeftSingle));
    ASSERT_EQ(host.key_events().size(), 2u);
    EXPECT_EQ(host.key_events()[0].id, 0x100bbu);
    EXPECT_EQ(host.key_events()[1].id, 0x100bbu);
    host.clear_key_events();
    // x 100 is the first column past the box. The result of the click is ignored, since something
    // else may answer there; only the LOC event is ruled out.
    host.click(*fcu, 100, 84, panel::kMouseLeftSingle);
    for (const KeyEventRecord& k : host.key_events()) EXPECT_NE(k.id, 0x100bbu);
}

}  // namespace
}  // namespace orva::host
