// A small simulator for the guidance gauges' callback tests: a service table in ImportTable
// that serves numbers and integer tokens (flags in the low word, as the host does) and records
// key events; the gauges found by name in Linkage and driven through their headers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "guidance/autoflight.h"
#include "guidance/efis.h"
#include "module/gauge.h"
#include "module/linkage.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace guidance_test {

using namespace orva;

// Plays the simulator for gauge callbacks, so that a test can set variables, click or draw, and
// see what was sent. The fixture points g_sim at its own Sim and installs the service functions in
// ImportTable before a test runs. From then on lookups read the numbers a test stored by token,
// and key events are appended in the order they arrive. The module's state is global and outlives
// a test, so the fixture resets it both before and after.
struct Sim {
    std::map<panel::Token, double> values;
    std::set<panel::Token> integer_tokens;
    std::vector<std::pair<uint32_t, int32_t>> keys;
};
// The service callbacks get no context argument, so they find the current test's simulator here.
// It is null between tests, hence one fixture at a time.
inline Sim* g_sim = nullptr;

// Reports the same type that lookup_var will deliver, so that the gauge reads the matching member
// of the value.
inline void ORVA_STDCALL initialize_var(panel::ModuleVar* v) {
    v->var_type = g_sim->integer_tokens.count(v->id) != 0 ? 20 /* SINT32 */ : panel::kVarFloat64;
}
inline void ORVA_STDCALL lookup_var(panel::ModuleVar* v) {
    v->var_old = v->var_value;
    // Cleared before the new value goes in: an integer fills the low word only, and the rest must
    // not keep bits of the previous number.
    v->var_value.raw = 0;
    // The map's operator[] adds a missing token with 0, so a variable the test never set reads as
    // zero.
    const double value = g_sim->values[v->id];
    if (g_sim->integer_tokens.count(v->id) != 0) {
        v->var_type = 20;
        v->var_value.b = static_cast<int32_t>(value);
    } else {
        v->var_type = panel::kVarFloat64;
        v->var_value.n = value;
    }
}
inline uint32_t ORVA_STDCALL trigger_key_event(uint32_t id, uint32_t value) {
    // Stored as signed, so a negative parameter can be compared directly: 0xFFFFFF38 is recorded
    // as -200.
    g_sim->keys.emplace_back(id, static_cast<int32_t>(value));
    return 0;
}

// Looks a gauge up by its name, skipping empty slots of the table; null if there is none.
inline panel::GaugeHeader* gauge(const char* name) {
    for (panel::GaugeHeader* g : Linkage.gauges)
        if (g != nullptr && std::strcmp(g->gauge_name, name) == 0) return g;
    return nullptr;
}

// The children of a gauge's root, in drawing order.
inline std::vector<panel::ElementHeader*> root_children(panel::GaugeHeader* g) {
    std::vector<panel::ElementHeader*> out;
    // The list's first entry is the background. The children hang below it in a null-terminated
    // array, and the root itself is not returned.
    panel::ElementHeader* root = *g->elements_list;
    if (root->next_element != nullptr)
        for (panel::ElementHeader** c = root->next_element; *c != nullptr; ++c) out.push_back(*c);
    return out;
}

inline panel::ElementHeader* element_at(panel::GaugeHeader* g, int32_t x, int32_t y, panel::ElementKind kind) {
    // Walks the whole tree (children and chains).
    std::vector<panel::ElementHeader*> stack{*g->elements_list};
    // Depth first from a stack, so the last child pushed is looked at first: of two siblings with
    // the same place and kind, the later one in drawing order is found.
    while (!stack.empty()) {
        panel::ElementHeader* e = stack.back();
        stack.pop_back();
        if (e->position.x == x && e->position.y == y && e->element_type == kind) return e;
        if (e->next_element != nullptr)
            for (panel::ElementHeader** c = e->next_element; *c != nullptr; ++c) stack.push_back(*c);
    }
    return nullptr;
}

// The hot spot whose box contains the point, first match in table order, as the host hit-tests.
inline const panel::MouseRect* hot_spot_at(panel::GaugeHeader* g, int32_t x, int32_t y) {
    for (const panel::MouseRect* r = g->mouse_rect; r->rect_type != panel::MouseRectKind::end_of_list; ++r) {
        if (r->rect_type != panel::MouseRectKind::child) continue;
        const panel::PixBox& b = r->relative_box;
        // The box is half open: one at x 10 with width 20 takes 10 to 29, so adjoining spots do
        // not share a pixel.
        if (x >= b.x && x < b.x + b.size_x && y >= b.y && y < b.y + b.size_y) return r;
    }
    return nullptr;
}

// Base for the gauge tests: installs the simulator, resets the module and offers helpers that
// drive a gauge by its name and coordinates.
class GuidanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_sim = &sim_;
        // These tokens are served as integers; a gauge reads such a variable from another member
        // of the value than a float64.
        for (panel::Token t : {60, 103, 104, 105, 106, 108, 111, 112, 115, 117, 123, 743, 848, 851, 852, 858})
            sim_.integer_tokens.insert(t);
        table_.initialize_var = initialize_var;
        table_.lookup_var = lookup_var;
        table_.trigger_key_event = trigger_key_event;
        ImportTable.panels.table = &table_;
        reset_state();
    }
    void TearDown() override {
        // The table is a member of this fixture and dies with it, so the module must not keep the
        // pointer.
        ImportTable.panels.table = nullptr;
        g_sim = nullptr;
        reset_state();
        // The folder is set by use_settings_file alone; tests without a settings file have nothing
        // to undo here.
        if (!folder_.empty()) {
            ::unsetenv("ORVA_REGISTRY_EXE_PATH");
            state::settings_file_found = 0;
            std::error_code ec;
            // The error_code overload reports a failed removal without throwing out of the
            // teardown.
            std::filesystem::remove_all(folder_, ec);
        }
    }

    static void reset_state() {
        state::speed_managed = state::altitude_managed = state::heading_managed = state::ap2_engaged = 0;
        state::hdg_trk_mode = state::spd_mach_mode = state::alt_increment_mode = 0;
        state::flight_phase = 0;
        state::managed_speed_target = 0;
        state::autoland_active = 0;
        state::fcu_start_time = 0;
        state::cruise_alt_status = state::cruise_alt_value = 0;
        state::vmax_speed = 0;
        for (double& d : state::flap_detent_thresholds) d = 0;
        state::nd_mode = 2;
        state::nd_display_kind = 0;
        state::nd_range_index = 3;
        state::nd_range_nm = 40;
        // As after a settings load that restored 40 NM.
        efis_forget_derived_range();
        efis_update_range();
        state::navdata_refresh_request = 1;
        state::nav1_selector = state::nav2_selector = 2;
        state::efis_cstr = state::efis_wpt = state::efis_vord = state::efis_ndb = state::efis_arpt = 0;
        state::baro_unit = state::baro_std = 0;
        state::fd_on = state::ls_on = 0;
        state::ewd_message_slots = {};
        // The latches live on between calls behind a reference; assigning an empty value returns
        // them to their initial state.
        guidance::autoflight_latches() = {};
    }

    // A settings file that the module finds, so that its writes can be read back.
    void use_settings_file() {
        // An array, not a pointer to a literal, because mkdtemp overwrites the X characters in
        // place.
        char pattern[] = "/tmp/orva-guidance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "Gauges");
        std::ofstream(folder_ / "Gauges" / "Talvin Gauge Config.cfg").put('\n');
        ::setenv("ORVA_REGISTRY_EXE_PATH", folder_.c_str(), 1);
        // Reset first, so that the 1 expected below can come only from this search.
        state::settings_file_found = 0;
        locate_settings_file();
        ASSERT_EQ(state::settings_file_found, 1);
    }
    // The unusual fallback makes a key that was never written stand out from a stored 0 or 1.
    int32_t setting(const char* key, int32_t fallback = -12345) { return read_setting_int(key, fallback); }

    double& var(panel::Token t) { return sim_.values[t]; }

    // Takes gauge coordinates. Returns the handler's result, 1 for a direct key-event spot, or -1
    // with a test failure when no spot is hit.
    int32_t click(const char* gauge_name, int32_t x, int32_t y, uint32_t flags = panel::kMouseLeftSingle) {
        panel::GaugeHeader* g = gauge(gauge_name);
        const panel::MouseRect* r = hot_spot_at(g, x, y);
        EXPECT_NE(r, nullptr) << gauge_name << " " << x << "," << y;
        if (r == nullptr) return -1;
        if (r->mouse_function == nullptr) {
            trigger_key_event(r->event_id, 0);  // what the host does for a direct key-event spot
            return 1;
        }
        // The handler gets the position within its own box: x 25 in a box that starts at 20
        // arrives as 5.
        panel::MouseEvent ev{{x - r->relative_box.x, y - r->relative_box.y}};
        return r->mouse_function(&ev, flags);
    }

    void service(const char* gauge_name, int32_t code) {
        // The callback works on a copy, so what it changes in the header's own fields does not
        // reach the linked gauge.
        panel::GaugeHeader instance = *gauge(gauge_name);
        instance.gauge_callback(&instance, code, 0);
    }

    double icon_value(const char* gauge_name, int32_t x, int32_t y) {
        // The cast relies on the kind passed to element_at, which lets only an icon match.
        auto* e = reinterpret_cast<panel::ElementIcon*>(element_at(gauge(gauge_name), x, y, panel::ElementKind::icon));
        EXPECT_NE(e, nullptr);
        return e != nullptr ? e->update_cb(e) : -1;
    }

    std::string text(const char* gauge_name, int32_t x, int32_t y) {
        auto* e =
            reinterpret_cast<panel::ElementString*>(element_at(gauge(gauge_name), x, y, panel::ElementKind::string));
        EXPECT_NE(e, nullptr);
        if (e == nullptr) return {};
        char buffer[64];
        // Filled with a visible character so that a missing terminator shows: the length would
        // then run on through the X characters and exceed the limit.
        std::memset(buffer, 'X', sizeof buffer);
        e->string = buffer;
        e->update_cb(e);
        // The buffer is local, so the element must not keep pointing at it after the return.
        e->string = nullptr;
        // The callback wrote a terminated text of at most max_string_length characters.
        const size_t n = strnlen(buffer, sizeof buffer);
        EXPECT_LE(n, e->max_string_length);
        return std::string(buffer, n);
    }

    std::vector<uint32_t> key_ids() const {
        std::vector<uint32_t> ids;
        for (const auto& k : sim_.keys) ids.push_back(k.first);
        return ids;
    }

    Sim sim_;
    // Zero-initialised, so the services that SetUp does not fill in stay null.
    panel::PanelsTable table_{};
    std::filesystem::path folder_;
};

}  // namespace guidance_test
