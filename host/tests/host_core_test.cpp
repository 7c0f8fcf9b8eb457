// The host driving its own test module: loading, the service cycle, element values, clicks of
// every mouse-flag kind, key events and variable reads, two placements sharing state.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "host/host.h"

namespace orva::host {
namespace {

using panel::ElementKind;

// Entry points the test module exports for its tests, looked up by name. They let a test see what
// the module itself received, next to what the host says it sent. The pointers hold only while the
// library stays loaded.
struct ModuleView {
    int (*code_count)();
    int (*code)(int, uint32_t*, const void**);
    const char* (*parameters)();
    double (*time_read)();
    int32_t (*nav1_read)();
    const void* (*gps)();
    void (*reset)();
};

class TestModule : public ::testing::Test {
  protected:
    // Runs before each test. The module is loaded first because the lookups need its library
    // handle, then its records are reset so that a test counts only its own calls. The trace is
    // attached last, once loading is over.
    void SetUp() override {
        std::string error;
        module = host.load_module(ORVA_TEST_MODULE_PATH, &error);
        ASSERT_NE(module, nullptr) << error;
        auto sym = [&](const char* n) { return platform::library_symbol(module->library, n); };
        view.code_count = reinterpret_cast<int (*)()>(sym("test_module_code_count"));
        view.code = reinterpret_cast<int (*)(int, uint32_t*, const void**)>(sym("test_module_code"));
        view.parameters = reinterpret_cast<const char* (*)()>(sym("test_module_parameters"));
        view.time_read = reinterpret_cast<double (*)()>(sym("test_module_time_read"));
        view.nav1_read = reinterpret_cast<int32_t (*)()>(sym("test_module_nav1_read"));
        view.gps = reinterpret_cast<const void* (*)()>(sym("test_module_gps"));
        view.reset = reinterpret_cast<void (*)()>(sym("test_module_reset"));
        ASSERT_TRUE(view.code_count && view.code && view.parameters && view.reset);
        view.reset();
        host.trace = &trace;
    }

    // Adds a new window on every call, places the gauge at 10,20 in it and opens the window, but
    // runs no frame. Element values are therefore checked only after a frame. Clicks passed to
    // host.click use the gauge's own coordinates, so the 10,20 does not enter into them.
    GaugeInstance* place(const std::string& params = "hello, world") {
        PanelWindow& w = host.add_window("Main", 0);
        GaugeInstance* g = host.place(*module, "Test Gauge", w, 10, 20, std::nullopt, std::nullopt, params);
        host.open_window(w);
        return g;
    }

    // Null output pointers ask the module for the code alone, without the extra value or the
    // instance.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (int i = 0; i < view.code_count(); ++i) out.push_back(view.code(i, nullptr, nullptr));
        return out;
    }

    // Finds the nth element of a kind, counted from 0 in tree order. T has to be the record type
    // that belongs to the kind, since the cast is not checked.
    template <class T>
    T* element(GaugeInstance& g, ElementKind kind, int nth = 0) {
        // The count goes down only on an element of the right kind, because && skips the decrement
        // otherwise. With nth 1 the first string brings it to 0 and the second one is returned.
        for (panel::ElementHeader* e : g.elements)
            if (e->element_type == kind && nth-- == 0) return reinterpret_cast<T*>(e);
        return nullptr;
    }

    // The state is declared before the host, which is built on it and so must be destroyed first.
    SimState state;
    Host host{state};
    Trace trace;
    LoadedModule* module = nullptr;
    ModuleView view{};
};

TEST_F(TestModule, LoadsThroughItsExportedRecordsOnly) {
    ASSERT_EQ(module->gauges.size(), 6u);
    EXPECT_EQ(module->name, "TestGauges");
    // Copied out: the record is packed to 4, so its pointer may be misaligned on 64-bit builds.
    const int32_t id = module->import_table->panels.id;
    panel::PanelsTable* const table = module->import_table->panels.table;
    EXPECT_EQ(id, panel::kPanelsImportId);
    ASSERT_NE(table, nullptr);
    // A filled slot shows that the host wrote its services into the table while loading.
    EXPECT_NE(table->trigger_key_event, nullptr);
    EXPECT_NE(Host::find_gauge(*module, "Test Gauge"), nullptr);
    EXPECT_NE(Host::find_gauge(*module, "Small/Gauge B"), nullptr);
    EXPECT_EQ(Host::find_gauge(*module, "test gauge"), nullptr);  // names match exactly
    // Module names are found whatever their case, unlike the gauge names checked above.
    EXPECT_EQ(host.find_module("testgauges"), module);
}

TEST_F(TestModule, NotAGaugeModuleIsRefused) {
    std::string error;
    EXPECT_EQ(host.load_module("/nonexistent/Nothing.gau", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// A file name without a folder is the file in the current directory, as on the command line.
TEST_F(TestModule, ABareFileNameLoadsTheFileHere) {
    const std::filesystem::path file(ORVA_TEST_MODULE_PATH);
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The current directory belongs to the whole process. It is put back before the first
    // assertion that could leave the test, or later tests would resolve relative paths in the
    // module's folder.
    std::filesystem::current_path(file.parent_path());
    std::string error;
    LoadedModule* again = host.load_module(file.filename().string(), &error);
    std::filesystem::current_path(cwd);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(again->gauges.size(), 6u);
    // The same lookup by bare name, now from the restored directory, must fail with a reason
    // instead of searching elsewhere.
    EXPECT_EQ(host.load_module("NoSuchModule.gau", &error), nullptr);
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST_F(TestModule, PlacementCopiesTheHeaderWithSizePositionAndParameters) {
    GaugeInstance* g = place();
    ASSERT_NE(g, nullptr);
    // The host works on its own copy of the gauge header, so position, size and parameters can
    // differ from one placement to the next.
    EXPECT_NE(&g->header, g->module_header);
    EXPECT_EQ(g->bitmap_size.x, 120);
    EXPECT_EQ(g->bitmap_size.y, 90);
    EXPECT_EQ(g->header.size.x, 120);
    EXPECT_EQ(g->header.size.y, 90);
    EXPECT_EQ(g->header.position.x, 10);
    EXPECT_EQ(g->header.position.y, 20);
    ASSERT_NE(g->header.parameters, nullptr);
    EXPECT_STREQ(g->header.parameters, "hello, world");
    EXPECT_STREQ(view.parameters(), "hello, world");
    EXPECT_EQ(g->module_header->parameters, nullptr);  // the module's own record is untouched

    PanelWindow& w = host.add_window("Other", 10001);
    // Only a width is given, twice the bitmap's 120, so the height follows as 90 * 240 / 120 =
    // 180.
    GaugeInstance* scaled = host.place(*module, "Test Gauge", w, 0, 0, 240);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->size.x, 240);
    EXPECT_EQ(scaled->size.y, 180);  // aspect kept without a height
    // With both sizes given the aspect is not kept: 120 by 90 becomes 60 by 30.
    GaugeInstance* both = host.place(*module, "Test Gauge", w, 0, 0, 60, 30);
    EXPECT_EQ(both->size.y, 30);
    GaugeInstance* bare = host.place(*module, "Test Gauge", w, 0, 0, std::nullopt, std::nullopt, "");
    EXPECT_EQ(bare->header.parameters, nullptr);  // no parameter text: none at all
}

TEST_F(TestModule, ServiceCodesInstallConnectFramesAndKill) {
    GaugeInstance* g = place();
    // The handle is cut to 32 bits because the callback's extra value has that width; the
    // comparison on a 64-bit build needs the same cut on both sides.
    const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g->window->handle));
    host.run_frames(2);
    host.close_window(*g->window);
    // Placing and opening give 2, 3 and 14, each of the two frames gives 6 and then 10, and
    // closing the window gives 12.
    const std::vector<int> want = {2, 3, 14, 6, 10, 6, 10, 12};
    EXPECT_EQ(codes(), want);
    uint32_t extra = 0;
    const void* instance = nullptr;
    // Code 2, the first one, carries the module's library handle in its extra value, and code 14,
    // at index 2, the window handle.
    view.code(0, &extra, &instance);
    EXPECT_EQ(extra, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module->library)));
    EXPECT_EQ(instance, &g->header);  // the callback gets the host's copy
    view.code(2, &extra, nullptr);
    EXPECT_EQ(extra, handle);
}

TEST_F(TestModule, ElementsRefreshedAndTheirValuesKeptInTreeOrder) {
    GaugeInstance* g = place();
    // The count includes the root, which comes first in the list.
    ASSERT_EQ(g->elements.size(), 11u);
    EXPECT_EQ(g->elements[0], g->root());
    EXPECT_EQ(g->elements[1]->element_type, ElementKind::needle);
    // The link from a child back to its parent is checked here: the needle hangs directly under
    // the root.
    EXPECT_EQ(g->elements[1]->previous_element, g->root());

    // The value is set before the frame, because elements read their variables during the frame's
    // refresh and not when the state changes.
    state.set(900, 75.0);
    host.frame();
    auto* needle = element<panel::ElementNeedle>(*g, ElementKind::needle);
    auto* text = element<panel::ElementString>(*g, ElementKind::string, 0);
    auto* param = element<panel::ElementString>(*g, ElementKind::string, 1);
    auto* slider = element<panel::ElementSlider>(*g, ElementKind::slider);
    auto* moving = element<panel::ElementMovingImage>(*g, ElementKind::moving_image);
    auto* sprite = element<panel::ElementSprite>(*g, ElementKind::sprite);
    EXPECT_DOUBLE_EQ(needle->source_var.var_value.n, 75.0);
    // The module's record and the host's own record of the element are kept apart, and both must
    // hold the value after the refresh.
    EXPECT_DOUBLE_EQ(g->find(&needle->header)->value, 75.0);
    EXPECT_EQ(g->find(&text->header)->text, "75");
    EXPECT_EQ(g->find(&param->header)->text, "hello, world");
    char* const buffer = text->string;  // copied out of the packed record
    EXPECT_EQ(buffer, g->find(&text->header)->buffer.data());  // the host's buffer
    // All three elements follow the same 75 at different scales: 7.5 for the slider, 75 for the
    // moving image and 0.75 for the sprite's angle.
    EXPECT_DOUBLE_EQ(g->find(&slider->header)->x, 7.5);
    EXPECT_DOUBLE_EQ(g->find(&moving->header)->x, 75.0);
    EXPECT_DOUBLE_EQ(g->find(&sprite->header)->angle, 0.75);
    // The fifth child of the root is the icon, reached here through the child list instead of the
    // kind.
    EXPECT_EQ(g->find(&g->root()->next_element[4][0])->icon, 0);
    // One frame refreshes each element exactly once and leaves it marked as on screen.
    for (panel::ElementHeader* e : g->elements) {
        EXPECT_EQ(g->find(e)->updates, 1u);
        EXPECT_TRUE(e->image_flags & panel::kImageOnScreen);
    }
}

TEST_F(TestModule, AChildListThatLoopsBackIsWalkedOnce) {
    PanelWindow& w = host.add_window("Main", 0);
    GaugeInstance* g = host.place(*module, "Test Gauge", w, 0, 0);
    ASSERT_NE(g, nullptr);
    panel::ElementHeader* needle = g->elements[1];
    panel::ElementHeader** saved = needle->next_element;
    // The needle becomes its own descendant, so a walk that followed child lists without
    // remembering what it had visited would never end.
    needle->next_element = g->root()->next_element;  // the needle lists its siblings, itself included
    host.open_window(w);
    host.frame();
    // The child list belongs to the module's record, so it is put back before the checks, while
    // nothing can yet leave the test.
    needle->next_element = saved;
    EXPECT_EQ(g->elements.size(), 11u);
    for (panel::ElementHeader* e : g->elements) EXPECT_EQ(g->find(e)->updates, 1u);
}

TEST_F(TestModule, StringsAreBoundedToTheirLength) {
    GaugeInstance* g = place("a parameter text far longer than twelve");
    host.frame();
    auto* param = element<panel::ElementString>(*g, ElementKind::string, 1);
    // The limit is 12 characters, and the twelfth is the space after "parameter", which is kept.
    EXPECT_EQ(g->find(&param->header)->text, "a parameter ");
    // Raised after install: the host's buffer grows with it before the callback writes.
    param->max_string_length = 40;
    host.frame();
    EXPECT_EQ(g->find(&param->header)->text, "a parameter text far longer than twelve");
    // Room for 40 characters and the terminating zero.
    EXPECT_GE(g->find(&param->header)->buffer.size(), 41u);
    // The element record is the module's and outlives this placement, so the limit goes back to
    // its first value.
    param->max_string_length = 12;
}

TEST_F(TestModule, ATextWrittenPastItsElementIsFoundAndSaidOnce) {
    // The gauge copies a parameter text that starts with '!' whole: 29 characters into 12.
    GaugeInstance* g = place("!twenty-nine characters long");
    host.run_frames(3);
    // Every frame overruns again and is counted, while the problem list keeps a single entry for
    // the element, so a long run does not repeat it.
    EXPECT_EQ(host.text_overruns(), 3u) << "found after every callback that overran";
    ASSERT_EQ(host.problems().size(), 1u);
    EXPECT_NE(host.problems()[0].find("\"Test Gauge\" element 3 (string at 4,18)"), std::string::npos) << host.problems()[0];
    EXPECT_NE(host.problems()[0].find("past its 12 characters"), std::string::npos) << host.problems()[0];
    auto* param = element<panel::ElementString>(*g, ElementKind::string, 1);
    // The text the host keeps is still cut at 12 characters, whatever the callback wrote behind
    // them.
    EXPECT_EQ(g->find(&param->header)->text, "!twenty-nine");
}

TEST_F(TestModule, ATextWithinItsElementIsNoOverrun) {
    // Exactly 12 characters, the longest text that fits: the terminating zero after them must not
    // be taken for an overrun.
    place("twelve chars");
    host.run_frames(3);
    EXPECT_EQ(host.text_overruns(), 0u);
    EXPECT_TRUE(host.problems().empty());
}

TEST_F(TestModule, VariableReadsAndTimeAdvancePerFrame) {
    place();
    state.set_time(100.0);
    state.set(var::nav1_active, 0x1090);
    // A period of 1/20 s is 52428.8 steps of 2^-20 s, rounded to 52429. Such a period is exact in
    // binary, so adding it to 100 loses nothing and the times below can be compared for equality.
    host.set_frame_rate(20.0);
    host.run_frames(3);
    // Frames 0, 1, 2 at 100, 100.05, 100.1: the period is 1/20 s to the nearest 2^-20 s.
    EXPECT_EQ(host.frame_period(), 52429.0 / 1048576.0);
    // The first frame runs at the time that was set, so three frames advance it by two periods.
    EXPECT_EQ(view.time_read(), 100.0 + 2 * host.frame_period());
    EXPECT_NEAR(view.time_read(), 100.1, 1e-5);
    EXPECT_EQ(view.nav1_read(), 0x1090);
    // Token 24 is asked for directly, as a module would do it. The service fills in var_ptr, which
    // starts as null.
    panel::ModuleVar nav1{24, nullptr, 0, {}, {}};
    host.service_initialize_var(&nav1);
    void* const where = nav1.var_ptr;
    EXPECT_EQ(where, state.address(24));  // the host's own storage of the token
    EXPECT_GE(host.service_counts().initialize_var, 3u);
    EXPECT_GE(host.service_counts().lookup_var, 9u);
}

TEST_F(TestModule, KeyEventFromACallbackOnceWithItsValueAndFrame) {
    place();
    state.set(900, 90.0);
    host.run_frames(2);
    EXPECT_TRUE(host.key_events().empty());
    // Frames 0 and 1 are over. Frame 2 calls the module while the element still holds 90 and then
    // refreshes it to 123.7; frame 3 sends the key, and frame 4 does not send it again.
    state.set(900, 123.7);
    host.run_frames(3);
    // Code 6 comes before the element refresh: the callback sees the new value one frame later.
    ASSERT_EQ(host.key_events().size(), 1u);
    const KeyEventRecord& k = host.key_events()[0];
    EXPECT_EQ(k.id, 0x11005u);
    // The fraction is dropped, not rounded: 123.7 is sent as 123.
    EXPECT_EQ(k.value, 123u);
    EXPECT_EQ(k.frame, 3u);
    EXPECT_EQ(k.gauge, "Test Gauge");
    EXPECT_FALSE(k.direct);
    ASSERT_FALSE(trace.lines().empty());
    // The time is that of frame 3 at the default rate, 3/18 s to four decimals. A key sent by a
    // callback names its gauge in the trace.
    EXPECT_EQ(trace.lines().back(),
              "{\"type\":\"key\",\"frame\":3,\"time\":0.1667,\"id\":\"0x11005\",\"value\":123,\"gauge\":\"Test Gauge\"}");
}

TEST_F(TestModule, ClicksOfEveryKind) {
    GaugeInstance* g = place();
    host.frame();
    struct Case {
        int32_t x, y;
        uint32_t flags;
        bool handled;
        uint32_t id, value;
    };
    // The handler sends x * 1000 + y relative to its box, whose corner is at 0,60. A click at 5,65
    // gives 5,5 and so 5005; 19,79 gives 19,19 and so 19019.
    const Case cases[] = {
        {5, 65, panel::kMouseLeftSingle, true, 0x11001, 5005},      // handler, point relative to the box
        {19, 79, panel::kMouseLeftSingle, true, 0x11001, 19019},    // last pixel inside
        {50, 61, 0x80000000u, true, 0x11003, 4},                    // right click on a left/middle/right spot
        {50, 61, 0x40000000u, true, 0x11003, 2},                    // middle
        {104, 24, panel::kMouseLeftSingle, true, 0x11004, 0},        // direct key event, value 0
    };
    for (const Case& c : cases) {
        // Cleared before each click, so the count of one below belongs to this click alone.
        host.clear_key_events();
        EXPECT_EQ(host.click(*g, c.x, c.y, c.flags), c.handled) << c.x << "," << c.y;
        ASSERT_EQ(host.key_events().size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(host.key_events()[0].id, c.id);
        EXPECT_EQ(host.key_events()[0].value, c.value);
    }
    // The last case is the only one checked for this: the host sent the key itself, without a
    // mouse handler of the module.
    EXPECT_TRUE(host.key_events()[0].direct);

    // A middle click on a left-only spot: no child takes it (the tooltip entry is never called).
    host.clear_key_events();
    EXPECT_FALSE(host.click(*g, 5, 65, 0x40000000u));
    // This point lies outside the 120 by 90 gauge, so no spot can take it.
    EXPECT_FALSE(host.click(*g, 200, 200, panel::kMouseLeftSingle));
    EXPECT_TRUE(host.key_events().empty());
}

TEST_F(TestModule, HeldClickRepeatsOnlyOnRepeatSpots) {
    GaugeInstance* g = place();
    // The last argument keeps the button down. The press calls the handler at once, and each later
    // frame may call it again until release.
    host.click(*g, 30, 65, panel::kMouseLeftSingle, true);
    host.run_frames(3);
    host.release();
    // Two more frames after the release must add nothing to the count.
    host.run_frames(2);
    // The press, then one call on each later frame the button is held (frames 1 and 2).
    ASSERT_EQ(host.key_events().size(), 3u);
    EXPECT_EQ(host.key_events()[0].frame, 0u);
    EXPECT_EQ(host.key_events()[2].frame, 2u);
    EXPECT_EQ(host.key_events()[2].value, 3u);

    host.clear_key_events();
    // The same hold on a spot that does not repeat gives the press and nothing more over three
    // frames.
    host.click(*g, 5, 65, panel::kMouseLeftSingle, true);  // not a repeat spot
    host.run_frames(3);
    host.release();
    EXPECT_EQ(host.key_events().size(), 1u);
}

// A held repeat spot stops repeating once its window is closed (the gauge is killed).
TEST_F(TestModule, HeldClickStopsWhenItsWindowCloses) {
    GaugeInstance* g = place();
    host.click(*g, 30, 65, panel::kMouseLeftSingle, true);
    host.frame();
    // The press gave one event, and the frame just run is the frame of the press, which does not
    // repeat it. Closing the window here has to forget the held button, or the frames after
    // reopening would add events.
    host.close_window(*g->window);
    host.open_window(*g->window);  // opened again: the button is no longer down
    host.run_frames(3);
    ASSERT_EQ(host.key_events().size(), 1u);
    EXPECT_EQ(host.key_events()[0].id, 0x11002u);
}

TEST_F(TestModule, PlacementsBeyondAnyScreenAreRefused) {
    PanelWindow& w = host.add_window("Main", 0);
    struct Case {
        int32_t x, y;
        std::optional<int32_t> width, height;
        bool ok;
    };
    // The limit of 16384 applies to positions and sizes alike and is itself allowed. 16385 is
    // refused, and so are offsets past it in either direction.
    const Case cases[] = {
        {0, 0, 16384, 16384, true},      {-16384, 16384, std::nullopt, std::nullopt, true},
        {0, 0, 16385, std::nullopt, false}, {0, 0, 100, 2000000000, false},
        {2147480000, 0, std::nullopt, std::nullopt, false}, {0, -20000, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        std::string error;
        GaugeInstance* g = host.place(*module, "Test Gauge", w, c.x, c.y, c.width, c.height, {}, &error);
        EXPECT_EQ(g != nullptr, c.ok) << c.x << "," << c.y;
        if (!c.ok) {
            EXPECT_NE(error.find("beyond"), std::string::npos) << error;
        }
    }
    // The window grows to hold the placed gauges. One offset and one size at the limit add up to 2
    // * 16384 at most, and refused placements must not stretch it.
    EXPECT_LE(w.size.x, 2 * 16384);
    EXPECT_LE(w.size.y, 2 * 16384);
}

// A panel.cfg with lines the host cannot place: each is reported, the good ones are placed.
TEST_F(TestModule, PanelLinesThatCannotBePlacedAreReported) {
    const std::string long_name(5000, 'G');
    const std::string text =
        "[Window00]\n"
        "size_mm=99999999,200\n"
        "gauge00=TestGauges!Test Gauge, 0,0\n"
        "gauge01=Other!Test Gauge, 0,0\n"
        "gauge02=TestGauges!No Such Gauge, 0,0\n"
        "gauge03=TestGauges!" + long_name + ", 0,0\n"
        "gauge04=TestGauges!Small/Gauge B, 20000,0\n"
        "gauge05=TestGauges!Small/Gauge B, 130,0,20,20, a, b\n"
        "gauge06=\n"
        "=\n"
        "[\n"
        "gauge07=TestGauges!Test Gauge, 0,0\n";
    // Parsing and placing report separately: broken syntax goes to cfg.warnings, while lines that
    // parse but cannot be placed go to errors.
    PanelConfig cfg = parse_panel_config(text);
    std::vector<std::string> errors;
    host.load_panel(cfg, &errors);
    ASSERT_EQ(host.windows().size(), 1u);
    const PanelWindow& w = host.windows().front();
    // Only gauge00 and gauge05 are placed. The last line names a good gauge, but it follows the
    // broken header and does not count for the window above it.
    ASSERT_EQ(w.gauges.size(), 2u);
    EXPECT_EQ(w.gauges[1]->gauge_name, "Small/Gauge B");
    // Everything after the four numbers is the parameter text, inner comma included.
    EXPECT_EQ(w.gauges[1]->parameters, "a, b");
    EXPECT_EQ(w.size_mm_x, 0);  // the absurd size is not used
    // The width comes from the gauges instead: gauge05 starts at 130 and is 20 wide, which reaches
    // past the 120 of gauge00.
    EXPECT_EQ(w.size.x, 150);
    // The four gauge lines are reported in file order, the over-long name being the third, and the
    // size comes last although it is the first line of the section.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("Other"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("No Such Gauge"), std::string::npos) << errors[1];
    EXPECT_NE(errors[3].find("beyond"), std::string::npos) << errors[3];
    EXPECT_NE(errors[4].find("size_mm"), std::string::npos) << errors[4];
    EXPECT_EQ(cfg.warnings.size(), 2u);  // the empty gauge line and the broken header (a line "=" is an unknown key)
}

// The FS2004 slots after the variable services, called through the table as a module would.
TEST_F(TestModule, LaterServiceSlotsAnswer) {
    GaugeInstance* g = place();
    PanelWindow& other = host.add_window("Other", 10005);
    panel::PanelsTable* t = module->import_table->panels.table;
    // The array begins at slot 37, so slot 40 is entry 3. A number below 37 would index before the
    // array.
    auto slot = [&](int n) { return t->later_slots[n - 37]; };
    // The five reserved numbers must stay null, and each of the others from 39 to 75 must hold a
    // function.
    for (int n = 39; n <= 75; ++n) {
        const bool reserved = n == 51 || n == 52 || n == 54 || n == 57 || n == 58;
        EXPECT_EQ(slot(n) == nullptr, reserved) << "slot " << n;
    }
    using Ident = int32_t(ORVA_STDCALL*)(uint32_t);
    // The calls return 1 when the ident belongs to a window and 0 when it does not.
    EXPECT_EQ(reinterpret_cast<Ident>(slot(40))(10005), 1);  // open by ident
    EXPECT_TRUE(other.open);
    EXPECT_EQ(reinterpret_cast<Ident>(slot(39))(10005), 1);  // close
    EXPECT_FALSE(other.open);
    EXPECT_EQ(reinterpret_cast<Ident>(slot(40))(4711), 0);   // no such window

    using Check = int32_t(ORVA_STDCALL*)(const char*);
    using Get = double(ORVA_STDCALL*)(int32_t);
    using Set = void(ORVA_STDCALL*)(int32_t, double);
    using Name = const char*(ORVA_STDCALL*)(int32_t);
    // Slot 45 only looks a name up and gives -1 for an unknown one, while slot 46 registers it.
    // The order matters: after the registration the lookup returns the same id.
    EXPECT_EQ(reinterpret_cast<Check>(slot(45))("ORVA_TEST"), -1);
    const int32_t id = reinterpret_cast<Check>(slot(46))("ORVA_TEST");
    EXPECT_GE(id, 0);
    EXPECT_EQ(reinterpret_cast<Check>(slot(45))("ORVA_TEST"), id);
    reinterpret_cast<Set>(slot(49))(id, 2.5);
    EXPECT_EQ(reinterpret_cast<Get>(slot(47))(id), 2.5);
    EXPECT_STREQ(reinterpret_cast<Name>(slot(53))(id), "ORVA_TEST");
    // An id that was never registered reads as 0.0 instead of failing.
    EXPECT_EQ(reinterpret_cast<Get>(slot(47))(id + 1), 0.0);

    using SetFlags = void(ORVA_STDCALL*)(const char*, uint32_t);
    using GetFlags = uint32_t(ORVA_STDCALL*)(const char*);
    reinterpret_cast<SetFlags>(slot(60))("Test Gauge", 0x1);
    // The flags land in the host's copy of the header, the one the gauge callback is given.
    EXPECT_EQ(g->header.flags, 0x1u);
    EXPECT_EQ(reinterpret_cast<GetFlags>(slot(61))("Test Gauge"), 0x1u);

    struct Seen {
        uint32_t id = 0, value = 0, calls = 0;
    } seen;
    // The lambda captures nothing, so it converts to the plain function pointer the slot takes.
    // Its results travel through the user pointer, which must stay valid until the handler is
    // removed.
    Host::KeyHandler handler = [](uint32_t id, uint32_t value, void* user) {
        auto* s = static_cast<Seen*>(user);
        s->id = id;
        s->value = value;
        ++s->calls;
    };
    using Handler = void(ORVA_STDCALL*)(Host::KeyHandler, void*);
    using Send = void(ORVA_STDCALL*)(uint32_t, uint32_t);
    reinterpret_cast<Handler>(slot(74))(handler, &seen);
    reinterpret_cast<Send>(slot(73))(0x11007, 9);
    EXPECT_EQ(seen.calls, 1u);
    EXPECT_EQ(seen.id, 0x11007u);
    EXPECT_EQ(seen.value, 9u);
    // A key sent through the slot is recorded by the host as well as passed to the handler.
    ASSERT_EQ(host.key_events().size(), 1u);
    // Removed with the same function and user pointer it was added with. The next key must no
    // longer reach it, so the count stays at 1.
    reinterpret_cast<Handler>(slot(75))(handler, &seen);
    reinterpret_cast<Send>(slot(73))(0x11008, 0);
    EXPECT_EQ(seen.calls, 1u);

    using Exec = int32_t(ORVA_STDCALL*)(const char*, double*, int32_t*, const char**);
    // Starts at 7 so that the 0.0 afterwards shows the call wrote a result. The two null pointers
    // stand for outputs the caller does not want.
    double n = 7.0;
    EXPECT_EQ(reinterpret_cast<Exec>(slot(63))("(A:AIRSPEED,knots)", &n, nullptr, nullptr), 0);
    EXPECT_EQ(n, 0.0);
}

TEST_F(TestModule, TwoPlacementsShareTheModuleState) {
    GaugeInstance* a = place();
    GaugeInstance* b = host.place(*module, "Test Gauge", *a->window, 200, 0);
    ASSERT_NE(b, nullptr);
    host.click(*a, 60, 10, panel::kMouseLeftSingle);  // background spot: next icon picture
    host.frame();
    // Both placements list the same element record of the module, so one pointer finds the icon in
    // either gauge, and each gauge keeps its own values for it.
    auto* icon = element<panel::ElementIcon>(*a, ElementKind::icon);
    EXPECT_EQ(a->find(&icon->header)->icon, 1);
    EXPECT_EQ(b->find(&icon->header)->icon, 1);
    // The clicks on the second gauge move the picture of the first: 1 + 2 = 3, which wraps to 0.
    host.click(*b, 60, 10, panel::kMouseLeftSingle);
    host.click(*b, 60, 10, panel::kMouseLeftSingle);
    host.frame();
    EXPECT_EQ(a->find(&icon->header)->icon, 0);  // 3 pictures: wraps
}

TEST_F(TestModule, WindowClicksScaleToTheGauge) {
    PanelWindow& w = host.add_window("Main", 0);
    // Placed at twice its bitmap size, so window distances from the gauge's corner are halved:
    // 10,130 becomes 5,65.
    GaugeInstance* g = host.place(*module, "Test Gauge", w, 100, 100, 240, 180);
    host.open_window(w);
    host.frame();
    EXPECT_TRUE(host.click_window(w, 100 + 10, 100 + 130, panel::kMouseLeftSingle));  // 5,65 in the gauge
    ASSERT_EQ(host.key_events().size(), 1u);
    EXPECT_EQ(host.key_events()[0].value, 5005u);
    // The point is in the window but left of and above the gauge, so nothing takes it.
    EXPECT_FALSE(host.click_window(w, 10, 10, panel::kMouseLeftSingle));
    (void)g;
}

TEST_F(TestModule, NamedGpsBlockOrNull) {
    place();
    // Without a source set in host.gps the module gets null, which it has to expect.
    EXPECT_EQ(view.gps(), nullptr);
    // The source is set while the window is closed. Opening it again is enough for the module to
    // have the block, with no frame run before the check.
    host.close_window(host.windows().front());

    panel::GpsWpInfo waypoints[3]{};
    panel::GpsInfo block{};
    block.dwSize = sizeof block;
    // The count has to match the array behind pWpData, as it tells how many waypoints there are to
    // copy. The mark on the last one shows that the copy reaches the end.
    block.lWpCounts = 3;
    block.pWpData = waypoints;
    waypoints[2].dwSize = 64;
    host.gps = [&] { return &block; };
    host.open_window(host.windows().front());
    // A copy of the model's block, at an address of the host's that stays for the process.
    const auto* served = static_cast<const panel::GpsInfo*>(view.gps());
    ASSERT_NE(served, nullptr);
    EXPECT_NE(served, &block);
    EXPECT_EQ(served->lWpCounts, 3u);
    EXPECT_NE(served->pWpData, waypoints);
    EXPECT_EQ(served->pWpData[2].dwSize, 64u);
    // Refreshed each frame from the model's block.
    block.lWpCounts = 1;
    // The module keeps the pointer it was given, so the new count must appear at that same
    // address.
    host.frame();
    EXPECT_EQ(served->lWpCounts, 1u);
}

TEST_F(TestModule, IconPictureBySwitchType) {
    GaugeInstance* g = place();
    auto* icon = element<panel::ElementIcon>(*g, ElementKind::icon);
    // The test rewrites the module's own icon record, so a whole copy is kept and put back at the
    // end for the tests that follow.
    const panel::ElementIcon saved = *icon;
    // The clicks step a counter in the module that runs 0, 1, 2 and back to 0, and it carries over
    // from one call to the next. The calls below leave it at 2, 2, 2, 0 and 1.
    auto picture_after_clicks = [&](int clicks) {
        for (int i = 0; i < clicks; ++i) host.click(*g, 60, 10, panel::kMouseLeftSingle);  // g_icon + 1
        host.frame();
        return g->find(&icon->header)->icon;
    };
    host.frame();
    EXPECT_EQ(g->find(&icon->header)->icon, 0);
    // Type 3 steps one picture per frame toward 2.
    icon->switch_type = 3;
    // Two clicks ask for picture 2, but one frame moves only from 0 to 1. The next call adds no
    // click and its frame finishes the move.
    EXPECT_EQ(picture_after_clicks(2), 1);
    EXPECT_EQ(picture_after_clicks(0), 2);
    EXPECT_EQ(icon->dst_icon, 2);
    // Type 1: (value - offset) / scale, clamped to the pictures there are.
    icon->switch_type = 1;
    icon->offset = 1;
    icon->scale = 0.5;
    EXPECT_EQ(picture_after_clicks(0), 2);  // (2 - 1) / 0.5
    EXPECT_EQ(picture_after_clicks(1), -1);  // g_icon 0: (0 - 1) / 0.5 < 0: no picture
    EXPECT_EQ(picture_after_clicks(1), 0);
    *icon = saved;
}

TEST_F(TestModule, RedrawnOnceWhenTheModuleClearsTheOnScreenBit) {
    GaugeInstance* g = place();
    host.run_frames(3);
    panel::ElementHeader* root = g->root();
    // Three frames and one redraw: the first frame sets the on-screen bit, and while it stays set
    // an unchanged element is not drawn again.
    EXPECT_EQ(g->find(root)->redraws, 1u);
    // Clearing the bit is how a module asks for a redraw. The host sets it again when it draws, so
    // three more frames add one redraw and not three.
    root->image_flags &= ~panel::kImageOnScreen;
    host.run_frames(3);
    EXPECT_EQ(g->find(root)->redraws, 2u);
}

}  // namespace
}  // namespace orva::host
