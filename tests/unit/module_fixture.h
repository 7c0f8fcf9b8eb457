// The one test door of the module's unit tests: a small simulator behind the service table in
// ImportTable that serves every variable in the kind the names table gives it (reals and flags as
// doubles, integers and BCD in the low word, texts as pointers), records the key events, can
// publish the GPS block; a scratch simulator folder with a Gauges subfolder that the registry value
// points at; the shared state at its load values (and `shared()` to set one); and the gauges found by name in Linkage, called
// and clicked as the host does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ecam/ewd_display.h"
#include "ecam/sd.h"
#include "ecam/warnings.h"
#include "guidance/autoflight.h"
#include "host/fssound/wave_cases.h"
#include "guidance/efis.h"
#include "module/actions.h"
#include "module/gauge.h"
#include "module/numeric.h"
#include "module/linkage.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sim_names.h"
#include "module/sounds.h"

#ifndef ORVA_FSSOUND_DIR
#define ORVA_FSSOUND_DIR ""
#endif

namespace module_test {

using namespace orva;

struct TestSim {
    std::map<panel::Token, double> values;
    std::map<panel::Token, std::string> texts;
    std::vector<std::pair<uint32_t, int32_t>> keys;
    // What the simulator does with a key event at once, where a case needs it.
    std::function<void(uint32_t event, int32_t value)> on_key;
    int initialized = 0;
    int lookups = 0;
    panel::GpsInfo gps{};
    bool publish_gps = false;
};
inline TestSim* g_sim = nullptr;

inline int32_t served_type(panel::Token token) {
    const VarName* row = find_var(token);
    if (row == nullptr) return panel::kVarFloat64;
    switch (row->kind) {
        case VarKind::integer: return panel::kVarSint32;
        case VarKind::bcd: return panel::kVarVar32;
        case VarKind::text: return panel::kVarPVoid;
        case VarKind::real:
        case VarKind::flag: break;
    }
    return panel::kVarFloat64;
}

inline void ORVA_STDCALL initialize_var(panel::ModuleVar* v) {
    ++g_sim->initialized;
    v->var_type = served_type(v->id);
}
inline void ORVA_STDCALL lookup_var(panel::ModuleVar* v) {
    ++g_sim->lookups;
    v->var_old = v->var_value;
    v->var_value.raw = 0;
    v->var_type = served_type(v->id);
    switch (v->var_type) {
        case panel::kVarSint32:
        // An integer token holds what a simulator's integer can: a test's NaN or 1e300 saturates.
        case panel::kVarVar32: v->var_value.b = trunc_sat(g_sim->values[v->id]); break;
        case panel::kVarPVoid: v->var_value.p = g_sim->texts[v->id].c_str(); break;
        default: v->var_value.n = g_sim->values[v->id]; break;
    }
}
inline uint32_t ORVA_STDCALL trigger_key_event(uint32_t id, uint32_t value) {
    g_sim->keys.emplace_back(id, static_cast<int32_t>(value));
    if (g_sim->on_key) g_sim->on_key(id, static_cast<int32_t>(value));
    return 0;
}
inline void ORVA_STDCALL initialize_var_by_name(panel::ModuleVar* v, const char* name) {
    std::memset(v, 0xAB, sizeof *v);  // the host may write the whole record
    v->var_ptr = (g_sim->publish_gps && std::strcmp(name, "FS2002 GPS DATA") == 0) ? &g_sim->gps : nullptr;
}

// The records keep the simulator's 4-byte packing: pointers in them are read with memcpy.
template <typename T>
T field(const void* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

inline panel::GaugeHeader* gauge(const char* name) {
    for (size_t i = 0; i < kGaugeCount; ++i) {
        auto* g = field<panel::GaugeHeader*>(&Linkage.gauges[i]);
        if (g != nullptr && std::strcmp(field<const char*>(&g->gauge_name), name) == 0) return g;
    }
    return nullptr;
}

// Calls a gauge's callback as the host does for one placed instance.
inline void call(const char* name, int32_t service, uint32_t extra = 0) {
    panel::GaugeHeader* g = gauge(name);
    ASSERT_NE(g, nullptr) << name;
    const auto callback = field<panel::GaugeCallback>(&g->gauge_callback);
    ASSERT_NE(callback, nullptr) << name;
    panel::GaugeHeader instance;
    std::memcpy(&instance, g, sizeof instance);
    callback(&instance, service, extra);
}

// The children of a gauge's root, in drawing order.
inline std::vector<panel::ElementHeader*> root_children(panel::GaugeHeader* g) {
    std::vector<panel::ElementHeader*> out;
    panel::ElementHeader* root = *g->elements_list;
    if (root->next_element != nullptr)
        for (panel::ElementHeader** c = root->next_element; *c != nullptr; ++c) out.push_back(*c);
    return out;
}

inline panel::ElementHeader* element_at(panel::GaugeHeader* g, int32_t x, int32_t y, panel::ElementKind kind) {
    // Walks the whole tree (children and chains).
    std::vector<panel::ElementHeader*> stack{*g->elements_list};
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
        if (x >= b.x && x < b.x + b.size_x && y >= b.y && y < b.y + b.size_y) return r;
    }
    return nullptr;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A test sets the shared value it needs as its writer would: `shared(state::nd_mode) = 4`.
template <typename T>
T& shared(const T& value) {
    return const_cast<T&>(value);
}

// Every shared value back at its value at load, and the supervision's latches with them.
inline void reset_shared_state() {
    static const state::Values at_load{};
    static const state::Tables empty{};
    state::detail::values = at_load;
    state::detail::tables = empty;
    // As after a settings load that restored 40 NM.
    efis_forget_derived_range();
    efis_update_range();
    ecam::ewd_reset();
    guidance::autoflight_latches() = {};
    sd::sd_reset();
    warnings::warnings_reset();
}

class ModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_sim = &sim_;
        table_.initialize_var = initialize_var;
        table_.lookup_var = lookup_var;
        table_.trigger_key_event = trigger_key_event;
        table_.initialize_var_by_name = initialize_var_by_name;
        ImportTable.panels.table = &table_;
        reset_shared_state();
        overflows_ = action_overflows();

        char pattern[] = "/tmp/orva-module-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "Gauges");
        config_ = folder_ / "Gauges" / "Talvin Gauge Config.cfg";
        ::setenv("ORVA_REGISTRY_EXE_PATH", folder_.c_str(), 1);
        old_cwd_ = std::filesystem::current_path();
    }
    void TearDown() override {
        EXPECT_EQ(action_overflows(), overflows_) << "a decision listed more actions than a list holds";
        if (sound_log_.empty() == false) {
            release_sound_table();
            for (SoundEntry& e : sound_table) e.loaded = 0;
            ::unsetenv("ORVA_SOUND_LOG");
            ::unsetenv("ORVA_SIM_FOLDER");
        }
        std::filesystem::current_path(old_cwd_);
        ::unsetenv("ORVA_REGISTRY_EXE_PATH");
        ImportTable.panels.table = nullptr;
        g_sim = nullptr;
        reset_shared_state();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // A settings file that the module finds, so that its writes can be read back.
    void use_settings_file() {
        std::ofstream(config_).put('\n');
        shared(state::settings_file_found) = 0;
        locate_settings_file();
        ASSERT_EQ(state::settings_file_found, 1);
    }
    int32_t setting(const char* key, int32_t fallback = -12345) { return read_setting_int(key, fallback); }

    // The host's stand-in sound library with the thirteen cockpit sounds playable and loaded, every
    // call logged; false (the test should skip) in a build without the stand-in.
    bool use_sound_library() {
        if (std::string(ORVA_FSSOUND_DIR).empty()) return false;
        ::setenv("ORVA_LIBRARY_DIR", ORVA_FSSOUND_DIR, 1);
        ::setenv("ORVA_SIM_FOLDER", folder_.c_str(), 1);
        sound_log_ = folder_ / "sound.log";
        ::setenv("ORVA_SOUND_LOG", sound_log_.c_str(), 1);
        std::filesystem::create_directories(folder_ / "Sound");
        for (const SoundEntry& e : sound_table) {
            const std::string file = e.file;
            const std::string name = file.substr(file.find_last_of("\\/") + 1);
            write_file(folder_ / "Sound" / name, host::wave_cases::playable());
        }
        load_sound_table();
        sounds_played();
        return true;
    }
    // The files played since the last call, by name ("notch.wav"), in order.
    std::vector<std::string> sounds_played() {
        std::vector<std::string> played;
        std::istringstream lines(read_file(sound_log_));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"call\":\"play\"") == std::string::npos) continue;
            const size_t end = line.find(".wav\"");
            const size_t start = line.find_last_of("\\/", end);
            if (end != std::string::npos && start != std::string::npos) played.push_back(line.substr(start + 1, end + 3 - start));
        }
        std::filesystem::remove(sound_log_);
        return played;
    }

    // A variable's value as the simulator holds it (integers and BCD as their number).
    double& var(panel::Token t) { return sim_.values[t]; }
    std::string& text_var(panel::Token t) { return sim_.texts[t]; }
    void set_time(double t) { sim_.values[var::simulation_time] = t; }

    int32_t click(const char* gauge_name, int32_t x, int32_t y, uint32_t flags = panel::kMouseLeftSingle) {
        panel::GaugeHeader* g = gauge(gauge_name);
        const panel::MouseRect* r = hot_spot_at(g, x, y);
        EXPECT_NE(r, nullptr) << gauge_name << " " << x << "," << y;
        if (r == nullptr) return -1;
        if (r->mouse_function == nullptr) {
            trigger_key_event(r->event_id, 0);  // what the host does for a direct key-event spot
            return 1;
        }
        panel::MouseEvent ev{{x - r->relative_box.x, y - r->relative_box.y}};
        return r->mouse_function(&ev, flags);
    }

    // `extra`: the service's extra word (the window handle of the window connect).
    void service(const char* gauge_name, int32_t code, uint32_t extra = 0) { call(gauge_name, code, extra); }

    double icon_value(const char* gauge_name, int32_t x, int32_t y) {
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
        std::memset(buffer, 'X', sizeof buffer);
        e->string = buffer;
        e->update_cb(e);
        e->string = nullptr;
        // The callback wrote a terminated text of at most max_string_length characters.
        const size_t n = strnlen(buffer, sizeof buffer);
        EXPECT_LE(n, e->max_string_length);
        return std::string(buffer, n);
    }

    // An element's callback with its variables filled, as the host does; a string's text into the
    // element's buffer (`element_text`).
    double refresh_element(panel::ElementHeader* e) {
        auto fill = [](panel::ModuleVar& v) {
            if (v.id != 0) lookup_var(&v);
        };
        switch (e->element_type) {
            case panel::ElementKind::icon: {
                auto* i = reinterpret_cast<panel::ElementIcon*>(e);
                fill(i->source_var);
                return i->update_cb != nullptr ? i->update_cb(i) : 0;
            }
            case panel::ElementKind::needle: {
                auto* n = reinterpret_cast<panel::ElementNeedle*>(e);
                fill(n->source_var);
                return n->update_cb != nullptr ? n->update_cb(n) : 0;
            }
            case panel::ElementKind::string: {
                auto* s = reinterpret_cast<panel::ElementString*>(e);
                for (auto& v : s->source_var) fill(v);
                std::string& b = element_texts_[e];
                b.assign(static_cast<size_t>(s->max_string_length) + 1, '\0');
                s->string = b.data();
                const double v = s->update_cb != nullptr ? s->update_cb(s) : 0;
                s->string = nullptr;
                b.resize(strnlen(b.data(), b.size()));
                return v;
            }
            case panel::ElementKind::slider: {
                auto* s = reinterpret_cast<panel::ElementSlider*>(e);
                fill(s->source_var_x);
                fill(s->source_var_y);
                if (s->update_x_cb != nullptr) s->update_x_cb(s);
                return s->update_y_cb != nullptr ? s->update_y_cb(s) : 0;
            }
            case panel::ElementKind::moving_image: {
                auto* m = reinterpret_cast<panel::ElementMovingImage*>(e);
                fill(m->source_var_x);
                fill(m->source_var_y);
                if (m->update_x_cb != nullptr) m->update_x_cb(m);
                return m->update_y_cb != nullptr ? m->update_y_cb(m) : 0;
            }
            default: return 0;
        }
    }
    std::string element_text(panel::ElementHeader* e) { return element_texts_[e]; }
    // One frame of a gauge as the host runs it: update, every element, draw; then the clock moves.
    void gauge_frame(const char* gauge_name, double dt = 1.0 / 18) {
        service(gauge_name, panel::kPreUpdate);
        for (panel::ElementHeader* e : root_children(gauge(gauge_name))) refresh_element(e);
        service(gauge_name, panel::kPreDraw);
        sim_.values[var::simulation_time] += dt;
    }
    static bool element_hidden(const panel::ElementHeader* e) { return (e->image_flags & panel::kImageHidden) != 0; }

    // What an element hands the simulator on a refresh: its records filled as the host fills
    // them, its callback run (a string's into a scratch buffer), the value it returns.
    double element_value(const char* gauge_name, int32_t x, int32_t y, panel::ElementKind kind) {
        panel::ElementHeader* e = element_at(gauge(gauge_name), x, y, kind);
        EXPECT_NE(e, nullptr) << gauge_name << " " << x << "," << y;
        if (e == nullptr) return 0.0;
        char buffer[256] = {};
        switch (kind) {
            case panel::ElementKind::needle: {
                auto* n = reinterpret_cast<panel::ElementNeedle*>(e);
                if (n->source_var.id != 0) lookup_var(&n->source_var);
                return n->update_cb != nullptr ? n->update_cb(n) : panel::module_var_number(n->source_var);
            }
            case panel::ElementKind::string: {
                auto* s = reinterpret_cast<panel::ElementString*>(e);
                for (panel::ModuleVar& r : s->source_var)
                    if (r.id != 0) lookup_var(&r);
                s->string = buffer;
                const double v = s->update_cb(s);
                s->string = nullptr;
                return v;
            }
            case panel::ElementKind::icon: {
                auto* i = reinterpret_cast<panel::ElementIcon*>(e);
                if (i->source_var.id != 0) lookup_var(&i->source_var);
                return i->update_cb != nullptr ? i->update_cb(i) : panel::module_var_number(i->source_var);
            }
            default: ADD_FAILURE() << "no value kept for this kind"; return 0.0;
        }
    }

    std::vector<uint32_t> key_ids() const {
        std::vector<uint32_t> ids;
        for (const auto& k : sim_.keys) ids.push_back(k.first);
        return ids;
    }

    TestSim sim_;
    panel::PanelsTable table_{};
    std::filesystem::path folder_;
    std::filesystem::path config_;
    std::filesystem::path old_cwd_;
    uint32_t overflows_ = 0;
    std::map<panel::ElementHeader*, std::string> element_texts_;
    std::filesystem::path sound_log_;
};

}  // namespace module_test
