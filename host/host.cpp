#include "host/host.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <set>

#include "host/fpu.h"
#include "host/needle.h"
#include "host/window_handle.h"

namespace orva::host {
namespace {

// The "FS2002 GPS DATA" block as the simulator keeps it: at one address for the life of the
// process, a copy of the model's block made each frame. A module keeps the address it was given
// (the ND does), and a module stays loaded after its host is gone (a library with unique symbols
// is not unloaded on Linux), so the next host's flight must be behind that same address.
struct PublishedGps {
    panel::GpsInfo block{};
    std::vector<panel::GpsWpInfo> waypoints;
};
PublishedGps& published_gps() {
    static PublishedGps* published = new PublishedGps();  // never freed: modules may outlive every host
    return *published;
}

const panel::GpsInfo* publish_gps(const panel::GpsInfo* model) {
    if (model == nullptr) return nullptr;
    PublishedGps& p = published_gps();
    p.block = *model;
    const panel::GpsWpInfo* records = model->pWpData;
    p.waypoints.assign(records, records != nullptr ? records + model->lWpCounts : records);
    p.block.pWpData = records != nullptr ? p.waypoints.data() : nullptr;
    return &p.block;
}

Host* g_active = nullptr;

constexpr size_t kMaxElements = 4096;   // per gauge; a tree larger than this is cut off
constexpr size_t kMaxChildren = 1024;   // per next_element list
constexpr size_t kMaxMouseRecords = 1024;
constexpr size_t kMaxLinkageGauges = 1024;
// Panel pixels a placement may reach: far beyond any screen, small enough that no sum of a
// position and a size overflows and no picture grows without bound.
constexpr int32_t kMaxPanelPixels = 16384;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string file_stem(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Reads a zero-terminated name the module owns, bounded.
std::string bounded_name(const char* s, size_t cap = 256) {
    if (s == nullptr) return {};
    size_t n = 0;
    while (n < cap && s[n] != '\0') ++n;
    return std::string(s, n);
}

double source_value(const panel::ModuleVar& v) { return v.id == 0 ? 0.0 : panel::module_var_number(v); }

// A placement's text buffers for `room` characters (the terminator included), each followed by its
// guard; the room only grows, as a module that raised max_string_length writes that much.
void size_text_buffers(ElementValues& v, size_t room) {
    if (room <= v.text_room) return;
    for (std::vector<char>* b : {&v.buffer, &v.old_buffer}) {
        b->resize(room + ElementValues::kTextGuard);
        std::fill(b->begin() + static_cast<std::ptrdiff_t>(v.text_room), b->begin() + static_cast<std::ptrdiff_t>(room), '\0');
        std::fill(b->begin() + static_cast<std::ptrdiff_t>(room), b->end(), ElementValues::kGuardByte);
    }
    v.text_room = room;
}

// Whether both guards still hold their pattern; puts it back when not.
bool text_guards_held(ElementValues& v) {
    bool held = true;
    for (std::vector<char>* b : {&v.buffer, &v.old_buffer}) {
        for (size_t i = v.text_room; i < b->size(); ++i) {
            if ((*b)[i] == ElementValues::kGuardByte) continue;
            held = false;
            (*b)[i] = ElementValues::kGuardByte;
        }
    }
    return held;
}

// Every call into the module goes through here: at the module's x87 precision when one is set.
template <class F, class... A>
auto into_module(F f, A... args) {
    fpu::ModuleCall precision;
    return f(args...);
}

// ---- the service table ------------------------------------------------------------------
// The host answering a call from the module: at its own x87 precision for the length of the call,
// whatever the module runs at.
struct Serving {
    fpu::HostCall precision;
    Host* host = Host::active();
    explicit operator bool() const { return host != nullptr; }
    Host* operator->() const { return host; }
};

int32_t ORVA_STDCALL svc_window_visible(uint32_t ident) {
    Serving h;
    return h ? h->service_window_visible(ident) : 0;
}
int32_t ORVA_STDCALL svc_tooltip_units(int32_t, int32_t) {
    if (Serving h; h) ++h->counts().other;
    return 0;
}
void count_element_list() {
    if (Serving h; h) ++h->counts().element_list;
}
void ORVA_STDCALL svc_el_query(panel::ElementHeader*) { count_element_list(); }
void ORVA_STDCALL svc_el_install(panel::ElementHeader*, void*) { count_element_list(); }
void ORVA_STDCALL svc_el_initialize(panel::ElementHeader*) { count_element_list(); }
void ORVA_STDCALL svc_el_update(panel::ElementHeader*) { count_element_list(); }
void ORVA_STDCALL svc_el_generate(panel::ElementHeader*, uint32_t) { count_element_list(); }
void ORVA_STDCALL svc_el_plot(panel::ElementHeader*) { count_element_list(); }
void ORVA_STDCALL svc_el_erase(panel::ElementHeader*) { count_element_list(); }
void ORVA_STDCALL svc_el_kill(panel::ElementHeader*) { count_element_list(); }
void count_mouse_list() {
    if (Serving h; h) ++h->counts().mouse_list;
}
void ORVA_STDCALL svc_mouse_install(panel::MouseRect*, panel::GaugeHeader*, panel::PixPoint*) { count_mouse_list(); }
void ORVA_STDCALL svc_mouse_register(panel::MouseRect*, panel::GaugeHeader*) { count_mouse_list(); }
void ORVA_STDCALL svc_mouse_unregister(panel::MouseRect*, panel::GaugeHeader*) { count_mouse_list(); }
int32_t ORVA_STDCALL svc_window_toggle(uint32_t ident) {
    Serving h;
    return h ? h->service_panel_window_toggle(ident) : 0;
}
uint32_t ORVA_STDCALL svc_trigger_key(uint32_t id, uint32_t value) {
    if (Serving h; h) h->service_trigger_key(id, value);
    return 0;
}
void ORVA_STDCALL svc_register_var(void* address, int32_t type, const char* name) {
    if (Serving h; h) h->service_register_var_by_name(address, type, name);
}
void ORVA_STDCALL svc_initialize_var(panel::ModuleVar* record) {
    if (Serving h; h) h->service_initialize_var(record);
}
void ORVA_STDCALL svc_initialize_var_by_name(panel::ModuleVar* record, const char* name) {
    if (Serving h; h) h->service_initialize_var_by_name(record, name);
}
void ORVA_STDCALL svc_lookup_var(panel::ModuleVar* record) {
    if (Serving h; h) h->service_lookup_var(record);
}
void ORVA_STDCALL svc_unregister_var(const char* name) {
    if (Serving h; h) h->service_unregister_var_by_name(name);
}
void ORVA_STDCALL svc_unregister_all() {
    if (Serving h; h) h->service_unregister_all();
}

// The FS2004 slots after the element and variable services (37-75). A module built to the
// interface may call any of them: each has its real signature (stdcall pops its own arguments),
// does what a panel host without a simulator can do, and answers "nothing" otherwise.
int32_t ORVA_STDCALL svc_window_close_ident(uint32_t ident) {
    Serving h;
    return h ? h->service_window_open_ident(ident, false) : 0;
}
int32_t ORVA_STDCALL svc_window_open_ident(uint32_t ident) {
    Serving h;
    return h ? h->service_window_open_ident(ident, true) : 0;
}
void ORVA_STDCALL svc_nothing() {
    if (Serving h; h) ++h->counts().other;
}
int32_t ORVA_STDCALL svc_check_named(const char* name) {
    Serving h;
    return h ? h->service_named_variable(name, false) : -1;
}
int32_t ORVA_STDCALL svc_register_named(const char* name) {
    Serving h;
    return h ? h->service_named_variable(name, true) : -1;
}
double ORVA_STDCALL svc_get_named(int32_t id) {
    Serving h;
    return h ? h->service_named_value(id) : 0.0;
}
double ORVA_STDCALL svc_get_named_typed(int32_t id, int32_t) { return svc_get_named(id); }
void ORVA_STDCALL svc_set_named(int32_t id, double value) {
    if (Serving h; h) h->service_set_named_value(id, value);
}
void ORVA_STDCALL svc_set_named_typed(int32_t id, double value, int32_t) { svc_set_named(id, value); }
const char* ORVA_STDCALL svc_named_name(int32_t id) {
    Serving h;
    return h ? h->service_named_variable_name(id) : nullptr;
}
const char* ORVA_STDCALL svc_resource_string(uint32_t) { return nullptr; }
int32_t ORVA_STDCALL svc_toggle_menu(uint32_t) { return 0; }
void ORVA_STDCALL svc_element_use_color(panel::ElementHeader* e, int32_t use, uint32_t colour) {
    if (e == nullptr || e->element_type != panel::ElementKind::string) return;
    auto* s = reinterpret_cast<panel::ElementString*>(e);
    s->use_user_color = use;
    s->user_color = colour;
}
void ORVA_STDCALL svc_set_gauge_flags(const char* name, uint32_t flags) {
    if (Serving h; h) h->service_set_gauge_flags(name, flags);
}
uint32_t ORVA_STDCALL svc_get_gauge_flags(const char* name) {
    Serving h;
    return h ? h->service_gauge_flags(name) : 0;
}
// No calculator: every request fails and leaves empty results.
int32_t ORVA_STDCALL svc_precompile(const char** out, uint32_t* size, const char*) {
    if (out != nullptr) *out = nullptr;
    if (size != nullptr) *size = 0;
    return 0;
}
int32_t ORVA_STDCALL svc_execute_code(const char*, double* number, int32_t* integer, const char** text) {
    if (number != nullptr) *number = 0.0;
    if (integer != nullptr) *integer = 0;
    if (text != nullptr) *text = nullptr;
    return 0;
}
int32_t ORVA_STDCALL svc_format_string(char* buffer, uint32_t size, const char*) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
}
int32_t ORVA_STDCALL svc_false() { return 0; }
int32_t ORVA_STDCALL svc_units_enum(const char*) { return -1; }
int32_t ORVA_STDCALL svc_aircraft_var_enum(const char*) { return -1; }
double ORVA_STDCALL svc_aircraft_varget(int32_t, int32_t, int32_t) { return 0.0; }
int32_t ORVA_STDCALL svc_register_c_callback(const char*, void*) { return 0; }
void* ORVA_STDCALL svc_c_callback(const char*) { return nullptr; }
void ORVA_STDCALL svc_send_key(uint32_t id, uint32_t value) {
    if (Serving h; h) h->service_trigger_key(id, value);
}
void ORVA_STDCALL svc_register_key_handler(Host::KeyHandler handler, void* user) {
    if (Serving h; h) h->service_key_handler(handler, user, true);
}
void ORVA_STDCALL svc_unregister_key_handler(Host::KeyHandler handler, void* user) {
    if (Serving h; h) h->service_key_handler(handler, user, false);
}

template <class F>
void put_slot(panel::PanelsTable& t, int slot, F* f) {
    t.later_slots[slot - 37] = reinterpret_cast<void*>(f);
}

}  // namespace

Host* Host::active() { return g_active; }

Host::Host(SimState& state) : state_(state) {
    table_.module_id = panel::kGaugeModuleId;
    table_.module_version = 0x0900;  // the host's own version word: an FS2004-generation panel system
    table_.is_panel_window_visible_ident = svc_window_visible;
    table_.tooltip_units_getset = svc_tooltip_units;
    table_.element_list_query = svc_el_query;
    table_.element_list_install = svc_el_install;
    table_.element_list_initialize = svc_el_initialize;
    table_.element_list_update = svc_el_update;
    table_.element_list_generate = svc_el_generate;
    table_.element_list_plot = svc_el_plot;
    table_.element_list_erase = svc_el_erase;
    table_.element_list_kill = svc_el_kill;
    table_.mouse_list_install = svc_mouse_install;
    table_.mouse_list_register = svc_mouse_register;
    table_.mouse_list_unregister = svc_mouse_unregister;
    table_.panel_window_toggle = svc_window_toggle;
    table_.trigger_key_event = svc_trigger_key;
    table_.register_var_by_name = svc_register_var;
    table_.initialize_var = svc_initialize_var;
    table_.initialize_var_by_name = svc_initialize_var_by_name;
    table_.lookup_var = svc_lookup_var;
    table_.unregister_var_by_name = svc_unregister_var;
    table_.unregister_all_named_vars = svc_unregister_all;
    put_slot(table_, 39, svc_window_close_ident);
    put_slot(table_, 40, svc_window_open_ident);
    for (int slot = 41; slot <= 44; ++slot) put_slot(table_, slot, svc_nothing);  // HUD, radio stack
    put_slot(table_, 45, svc_check_named);
    put_slot(table_, 46, svc_register_named);
    put_slot(table_, 47, svc_get_named);
    put_slot(table_, 48, svc_get_named_typed);
    put_slot(table_, 49, svc_set_named);
    put_slot(table_, 50, svc_set_named_typed);
    put_slot(table_, 53, svc_named_name);
    put_slot(table_, 55, svc_resource_string);
    put_slot(table_, 56, svc_toggle_menu);
    put_slot(table_, 59, svc_element_use_color);
    put_slot(table_, 60, svc_set_gauge_flags);
    put_slot(table_, 61, svc_get_gauge_flags);
    put_slot(table_, 62, svc_precompile);
    put_slot(table_, 63, svc_execute_code);
    put_slot(table_, 64, svc_format_string);
    put_slot(table_, 65, svc_false);
    put_slot(table_, 66, svc_false);
    put_slot(table_, 67, svc_units_enum);
    put_slot(table_, 68, svc_aircraft_var_enum);
    put_slot(table_, 69, svc_aircraft_varget);
    put_slot(table_, 70, svc_register_c_callback);
    put_slot(table_, 71, svc_c_callback);
    put_slot(table_, 72, svc_c_callback);
    put_slot(table_, 73, svc_send_key);
    put_slot(table_, 74, svc_register_key_handler);
    put_slot(table_, 75, svc_unregister_key_handler);
    previous_active_ = g_active;
    g_active = this;
}

Host::~Host() {
    for (PanelWindow& w : windows_)
        if (w.open) close_window(w);
    for (auto& inst : instances_) {
        for (auto& [e, v] : inst->values)
            if (surfaces != nullptr && v.surface_hdc != nullptr) surfaces->destroy(v.surface_hdc, v.surface_hbmp);
    }
    for (LoadedModule& m : modules_) {
        if (m.import_table != nullptr) {
            auto* linkage = static_cast<panel::LinkageRecord<0>*>(platform::library_symbol(m.library, "Linkage"));
            if (m.initialised && linkage != nullptr && linkage->module_deinit != nullptr) into_module(linkage->module_deinit);
            m.import_table->panels.table = nullptr;
        }
        into_module(platform::free_library, m.library);  // its detach code runs too
    }
    if (g_active == this) g_active = previous_active_;
}

// ---- modules ------------------------------------------------------------------------------

LoadedModule* Host::load_module(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> LoadedModule* {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    // A file that exists is loaded by its full path: a bare "ORVA.so" names the file here, not a
    // library along the loader's search path.
    std::string where = path;
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec))
        where = std::filesystem::absolute(path, ec).string();
    else if (!path.empty() && !std::filesystem::exists(path, ec))
        return fail("cannot load " + path + ": no such file");
    // Loading runs the module's own start-up code.
    platform::Library lib = into_module(platform::load_library, where.c_str());
    if (lib == nullptr) return fail("cannot load " + path);
    auto* import = static_cast<panel::ImportTableRecord*>(platform::library_symbol(lib, "ImportTable"));
    auto* linkage = static_cast<panel::LinkageRecord<0>*>(platform::library_symbol(lib, "Linkage"));
    if (import == nullptr || linkage == nullptr) {
        into_module(platform::free_library, lib);
        return fail(path + " exports no ImportTable and Linkage: not a gauge module");
    }
    if (import->panels.id != panel::kPanelsImportId || linkage->module_id != panel::kGaugeModuleId) {
        into_module(platform::free_library, lib);
        return fail(path + ": ImportTable or Linkage carries an unknown identifier");
    }
    // The service table goes in before any call into the module.
    import->panels.table = &table_;

    LoadedModule m;
    m.path = path;
    m.name = file_stem(path);
    m.library = lib;
    m.import_table = import;
    m.linkage_version = linkage->module_version;
    // The gauge list runs past the declared record up to its null pointer: read it as raw words.
    const auto* list = reinterpret_cast<const unsigned char*>(linkage) + offsetof(panel::LinkageRecord<1>, gauges);
    for (size_t i = 0; i < kMaxLinkageGauges; ++i) {
        panel::GaugeHeader* g = nullptr;
        std::memcpy(&g, list + i * sizeof g, sizeof g);
        if (g == nullptr) break;
        m.gauges.push_back(g);
    }
    if (linkage->module_init != nullptr) into_module(linkage->module_init);
    m.initialised = true;
    modules_.push_back(std::move(m));
    return &modules_.back();
}

LoadedModule* Host::find_module(std::string_view name) {
    const std::string want = lower(name);
    for (LoadedModule& m : modules_)
        if (lower(m.name) == want) return &m;
    return nullptr;
}

panel::GaugeHeader* Host::find_gauge(const LoadedModule& module, std::string_view gauge_name) {
    for (panel::GaugeHeader* g : module.gauges)
        if (g != nullptr && bounded_name(g->gauge_name) == gauge_name) return g;
    return nullptr;
}

// ---- windows and placement ----------------------------------------------------------------

PanelWindow& Host::add_window(const std::string& title, int32_t ident) {
    windows_.emplace_back();
    PanelWindow& w = windows_.back();
    w.title = title;
    w.section = title;
    w.ident = ident;
    return w;
}

GaugeInstance* Host::place(LoadedModule& module, std::string_view gauge_name, PanelWindow& window, int32_t x,
                           int32_t y, std::optional<int32_t> width, std::optional<int32_t> height,
                           const std::string& parameters, std::string* error) {
    panel::GaugeHeader* h = find_gauge(module, gauge_name);
    if (h == nullptr) {
        if (error != nullptr) *error = "module " + module.name + " has no gauge \"" + std::string(gauge_name) + "\"";
        return nullptr;
    }
    auto beyond = [](int64_t v) { return v < -kMaxPanelPixels || v > kMaxPanelPixels; };
    if (beyond(x) || beyond(y) || (width && (*width < 0 || *width > kMaxPanelPixels)) ||
        (height && (*height < 0 || *height > kMaxPanelPixels))) {
        if (error != nullptr)
            *error = "gauge \"" + std::string(gauge_name) + "\": position or size beyond " +
                     std::to_string(kMaxPanelPixels) + " pixels";
        return nullptr;
    }
    auto inst = std::make_unique<GaugeInstance>();
    GaugeInstance& g = *inst;
    g.header = *h;
    g.module_header = h;
    g.library = module.library;
    g.module_name = module.name;
    g.gauge_name = std::string(gauge_name);
    g.parameters = parameters;
    g.window = &window;

    // Pixel size: the root bitmap's, scaled to the placed width (and height).
    panel::PixPoint natural{static_cast<int32_t>(h->size_x_mm), static_cast<int32_t>(h->size_x_mm)};
    if (panel::ElementHeader* root = g.root(); root != nullptr) {
        if (auto s = bitmap_size(module.library, root->resource_id)) natural = *s;
    }
    g.bitmap_size = natural;
    panel::PixPoint size = natural;
    if (width && *width > 0) {
        size.x = *width;
        if (height && *height > 0)
            size.y = *height;
        else
            size.y = natural.x > 0 ? static_cast<int32_t>(std::lround(double(natural.y) * *width / natural.x)) : *width;
    }
    g.size = size;
    g.position = {x, y};
    g.header.position = g.position;
    g.header.size = g.size;
    g.header.parameters = g.parameters.empty() ? nullptr : g.parameters.c_str();
    g.header.reserved1 = module.library;  // the resource file handle, as older hosts keep it here
    g.header.size_y_mm = natural.x > 0 ? static_cast<uint32_t>(std::lround(double(h->size_x_mm) * natural.y / natural.x))
                                       : h->size_x_mm;
    // A record in read-only memory would fault at the host's first write: refused with its name.
    if (std::string why = collect_elements(g); !why.empty()) {
        if (error != nullptr) *error = why;
        return nullptr;
    }

    window.gauges.push_back(&g);
    // The window's surface grows to hold its gauges when no size is known.
    window.size.x = std::max(window.size.x, x + size.x);
    window.size.y = std::max(window.size.y, y + size.y);
    instances_.push_back(std::move(inst));
    if (window.open) {  // placed on an open window: installed and connected at once
        install(g);
        call_gauge(g, panel::kConnectWindow, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window.handle)));
    }
    return &g;
}

void Host::load_panel(const PanelConfig& config, std::vector<std::string>* errors) {
    for (const WindowSection& s : config.windows) {
        PanelWindow& w = add_window(s.title.empty() ? s.section : s.title, s.ident);
        w.section = s.section;
        w.file = s.file;
        w.size_mm_x = s.size_mm_x.value_or(0);
        w.size_mm_y = s.size_mm_y.value_or(0);
        w.position = s.position;
        w.visible = s.visible;
        w.virtual_cockpit = s.virtual_cockpit;
        for (const GaugeLine& line : s.gauges) {
            LoadedModule* m = find_module(line.module);
            std::string err;
            if (m == nullptr) {
                err = "no module \"" + line.module + "\" loaded";
            } else if (place(*m, line.gauge, w, line.x, line.y, line.width, line.height, line.parameters, &err) !=
                       nullptr) {
                continue;
            }
            if (errors != nullptr) errors->push_back(s.section + " " + line.key + ": " + err);
        }
        // size_mm gives the window's panel pixels when it is larger than what the gauges cover.
        if (w.size_mm_x > kMaxPanelPixels || w.size_mm_y > kMaxPanelPixels || w.size_mm_x < 0 || w.size_mm_y < 0) {
            if (errors != nullptr)
                errors->push_back(s.section + " size_mm: beyond " + std::to_string(kMaxPanelPixels) + " pixels, not used");
            w.size_mm_x = w.size_mm_y = 0;
        }
        w.size.x = std::max(w.size.x, w.size_mm_x);
        w.size.y = std::max(w.size.y, w.size_mm_y);
    }
}

void Host::open_window(PanelWindow& window) {
    if (window.open) return;
    window.open = true;
    window.handle = on_window_handle ? on_window_handle(window) : make_window_handle(window);
    for (GaugeInstance* g : window.gauges) install(*g);
    // Connected to the window once its gauges are installed.
    const auto handle_word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window.handle));
    for (GaugeInstance* g : window.gauges) call_gauge(*g, panel::kConnectWindow, handle_word);
}

void Host::close_window(PanelWindow& window) {
    if (!window.open) return;
    if (held_ && held_->gauge != nullptr && held_->gauge->window == &window) held_.reset();
    for (GaugeInstance* g : window.gauges) kill(*g);
    window.open = false;
    if (!on_window_handle) release_window_handle(window, window.handle);
    window.handle = nullptr;
}

void Host::open_visible_windows() {
    for (PanelWindow& w : windows_)
        if (w.visible || w.virtual_cockpit) open_window(w);
}

PanelWindow* Host::find_window(std::string_view name) {
    const std::string want = lower(name);
    for (PanelWindow& w : windows_)
        if (lower(w.title) == want || lower(w.section) == want) return &w;
    return nullptr;
}

PanelWindow* Host::find_window_ident(int32_t ident) {
    for (PanelWindow& w : windows_)
        if (w.ident == ident) return &w;
    return nullptr;
}

GaugeInstance* Host::find_instance(std::string_view gauge_name, int nth) {
    for (PanelWindow& w : windows_)
        for (GaugeInstance* g : w.gauges)
            if (g->gauge_name == gauge_name && nth-- == 0) return g;
    return nullptr;
}

// ---- the service cycle ------------------------------------------------------------------

void Host::set_frame_rate(double hz) {
    if (std::isfinite(hz) && hz > 0.0 && hz <= 1000.0) frame_rate_ = hz;
}

double Host::time() const { return state_.time_seconds(); }

std::string Host::collect_elements(GaugeInstance& g) {
    g.elements.clear();
    g.slots.clear();  // filled once the whole tree is accepted
    g.pointed.clear();
    std::vector<panel::ElementHeader*> parents;
    std::set<const panel::ElementHeader*> seen;
    // Depth-first, root first, children in list order; a record met twice is drawn once.
    struct Frame {
        panel::ElementHeader* e;
        panel::ElementHeader* parent;
    };
    std::vector<Frame> stack;
    if (panel::ElementHeader* root = g.root()) stack.push_back({root, nullptr});
    while (!stack.empty() && g.elements.size() < kMaxElements) {
        Frame f = stack.back();
        stack.pop_back();
        if (!seen.insert(f.e).second) continue;
        g.elements.push_back(f.e);
        parents.push_back(f.parent);
        if (f.e->next_element != nullptr) {
            size_t n = 0;
            while (n < kMaxChildren && f.e->next_element[n] != nullptr) ++n;
            for (size_t i = n; i-- > 0;) stack.push_back({f.e->next_element[i], f.e});
        }
    }
    // Every record the host writes into, before its first write.
    for (size_t i = 0; i < g.elements.size(); ++i) {
        panel::ElementHeader* e = g.elements[i];
        const char* what = nullptr;
        if (!memory_.writable(e, panel::element_record_size(e->element_type))) {
            what = "its record is in read-only memory; the simulator writes into it";
        } else if (e->element_type == panel::ElementKind::needle) {
            const auto* n = reinterpret_cast<const panel::ElementNeedle*>(e);
            if (const uint32_t entries = table_entries(*n);
                entries > 0 && !memory_.writable(n->nonlinearity_table, entries * sizeof(panel::Nonlinearity)))
                what = "its non-linearity table is in read-only memory; the simulator writes each entry's angle there at install";
        }
        if (what != nullptr)
            return element_name(g, i) + ": " + what + " and would fault (declare it writable, not const)";
    }
    for (size_t i = 0; i < g.elements.size(); ++i) g.elements[i]->previous_element = parents[i];
    for (panel::ElementHeader* e : g.elements) {
        ElementValues& v = g.values[e];
        g.slots.push_back(&v);  // map nodes stay where they are
        if (e->element_type == panel::ElementKind::string || e->element_type == panel::ElementKind::static_image)
            g.pointed.push_back(g.slots.size() - 1);
        if (e->element_type == panel::ElementKind::string) {
            auto* s = reinterpret_cast<panel::ElementString*>(e);
            size_text_buffers(v, static_cast<size_t>(s->max_string_length) + 1);
            v.text.reserve(static_cast<size_t>(s->max_string_length));  // no text grows it frame by frame
        }
    }
    return {};
}

std::string Host::element_name(const GaugeInstance& g, size_t index) {
    const panel::ElementHeader* e = g.elements[index];
    return "gauge \"" + g.gauge_name + "\" element " + std::to_string(index) + " (" +
           panel::element_kind_name(e->element_type) + " at " + std::to_string(e->position.x) + "," +
           std::to_string(e->position.y) + ")";
}

void Host::problem(const std::string& what) {
    problems_.push_back(what);
    if (trace != nullptr) {
        TraceLine line("warning");
        line.field("frame", frame_).field("what", what);
        trace->add(line);
    }
}

void Host::call_gauge(GaugeInstance& g, int32_t code, uint32_t extra) {
    if (g.header.gauge_callback == nullptr) return;
    GaugeInstance* outer = current_;
    current_ = &g;
    point_buffers(g);
    into_module(g.header.gauge_callback, &g.header, code, extra);
    current_ = outer;
}

// Elements are shared by every placement of a gauge; the host-owned buffers and surfaces of this
// placement are put into them before any of its routines runs.
void Host::point_buffers(GaugeInstance& g) {
    for (size_t i : g.pointed) {
        panel::ElementHeader* e = g.elements[i];
        ElementValues& v = *g.slots[i];
        if (e->element_type == panel::ElementKind::string) {
            auto* s = reinterpret_cast<panel::ElementString*>(e);
            s->string = v.buffer.data();
            s->string_old = v.old_buffer.data();
        } else if (e->element_type == panel::ElementKind::static_image && (e->image_flags & panel::kImageDibSection)) {
            auto* s = reinterpret_cast<panel::ElementStatic*>(e);
            s->hdc = v.surface_hdc;
            s->hbmp = v.surface_hbmp;
        }
    }
}

void Host::install(GaugeInstance& g) {
    if (g.installed) return;
    if (std::string why = collect_elements(g); !why.empty()) {
        problem(why + ": not installed");
        return;
    }
    // Nothing of a newly opened gauge is on screen yet.
    for (panel::ElementHeader* e : g.elements) e->image_flags &= ~panel::kImageOnScreen;
    // Drawing surfaces for statics that ask for one, the size of their bitmap.
    for (panel::ElementHeader* e : g.elements) {
        if (e->element_type != panel::ElementKind::static_image || !(e->image_flags & panel::kImageDibSection)) continue;
        ElementValues& v = g.values[e];
        if (v.surface_hdc != nullptr || surfaces == nullptr) continue;
        panel::PixPoint s = e == g.root() ? g.bitmap_size : bitmap_size(g.library, e->resource_id).value_or(g.bitmap_size);
        if (s.x > 0 && s.y > 0 && !surfaces->create(s.x, s.y, &v.surface_hdc, &v.surface_hbmp)) {
            v.surface_hdc = nullptr;
            v.surface_hbmp = nullptr;
        }
    }
    const auto resource_word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g.library));
    call_gauge(g, panel::kPreInstall, resource_word);
    // Between the two install codes, as the simulator's own element install: the angle of every
    // non-linearity entry, into tables the module may have set up on code 2.
    for (size_t i = 0; i < g.elements.size(); ++i) {
        if (g.elements[i]->element_type != panel::ElementKind::needle) continue;
        auto* n = reinterpret_cast<panel::ElementNeedle*>(g.elements[i]);
        const uint32_t entries = table_entries(*n);
        if (entries == 0) continue;
        if (!memory_.writable(n->nonlinearity_table, entries * sizeof(panel::Nonlinearity))) {
            problem(element_name(g, i) + ": its non-linearity table is in read-only memory after code 2; the "
                    "simulator would fault writing its angles: not installed");
            call_gauge(g, panel::kPreKill, 0);
            return;
        }
        write_table_angles(*n);
    }
    call_gauge(g, panel::kPostInstall, resource_word);
    g.installed = true;
}

void Host::kill(GaugeInstance& g) {
    if (!g.installed) return;
    call_gauge(g, panel::kPreKill, 0);
    g.installed = false;
}

void Host::refresh_element(GaugeInstance& g, size_t index) {
    panel::ElementHeader* e = g.elements[index];
    ElementValues& v = *g.slots[index];
    auto fill = [&](panel::ModuleVar& r) {
        if (r.id != 0) state_.fill(r);
    };
    using panel::ElementKind;
    switch (e->element_type) {
        case ElementKind::static_image: break;
        case ElementKind::needle: {
            auto* n = reinterpret_cast<panel::ElementNeedle*>(e);
            fill(n->source_var);
            v.value = n->update_cb != nullptr ? into_module(n->update_cb, n) : source_value(n->source_var);
            // The angle the value asks for, reached at the needle's rate; a placement's first
            // refresh shows it at once.
            double goal = needle_angle(*n, v.value);
            if (!std::isfinite(goal)) goal = 0.0;
            v.angle = v.updates == 0 ? goal : needle_step(v.angle, goal, n->max_degrees_per_tick);
            n->readout_goal = v.value;
            n->theta_goal = goal;
            n->theta = v.angle;
            break;
        }
        case ElementKind::string: {
            auto* s = reinterpret_cast<panel::ElementString*>(e);
            for (auto& r : s->source_var) fill(r);
            // A module that raised max_string_length since install writes that much: the
            // buffers follow before the callback gets them.
            size_text_buffers(v, static_cast<size_t>(s->max_string_length) + 1);
            // Before the callback: what the placement's other routines wrote since.
            check_text_guards(g, e, v);
            // The previous text stays readable as string_old; the callback writes the new one into
            // the same buffer, which is then cut at max_string_length.
            std::copy_n(v.buffer.begin(), v.text_room, v.old_buffer.begin());
            s->string = v.buffer.data();
            s->string_old = v.old_buffer.data();
            v.value = s->update_cb != nullptr ? into_module(s->update_cb, s) : source_value(s->source_var[0]);
            check_text_guards(g, e, v);
            v.buffer[v.text_room - 1] = '\0';
            const size_t cap = v.text_room - 1;
            size_t len = 0;
            while (len < cap && v.buffer[len] != '\0') ++len;
            v.text.assign(v.buffer.data(), len);
            break;
        }
        case ElementKind::slider: {
            auto* s = reinterpret_cast<panel::ElementSlider*>(e);
            fill(s->source_var_x);
            fill(s->source_var_y);
            v.x = s->update_x_cb != nullptr ? into_module(s->update_x_cb, s) : source_value(s->source_var_x);
            v.y = s->update_y_cb != nullptr ? into_module(s->update_y_cb, s) : source_value(s->source_var_y);
            v.value = v.x;
            break;
        }
        case ElementKind::icon: {
            auto* ic = reinterpret_cast<panel::ElementIcon*>(e);
            fill(ic->source_var);
            v.value = ic->update_cb != nullptr ? into_module(ic->update_cb, ic) : source_value(ic->source_var);
            double index = v.value;
            if ((ic->switch_type == 1 || ic->switch_type == 4) && ic->scale != 0.0)
                index = (v.value - ic->offset) / ic->scale;
            int32_t target = -1;
            if (std::isfinite(index) && v.value != -1.0 && index >= 0.0) {
                const int32_t count = std::max<int32_t>(ic->num_icons, 1);
                target = std::min<int32_t>(static_cast<int32_t>(std::min(index, 1.0e6)), count - 1);
            }
            // Switch types 3 and 4 step through the pictures in between, one per frame.
            const bool steps = ic->switch_type == 3 || ic->switch_type == 4;
            if (steps && v.updates > 0 && v.icon >= 0 && target >= 0 && target != v.icon)
                v.icon += target > v.icon ? 1 : -1;
            else
                v.icon = target;
            ic->cur_icon = v.icon;
            ic->dst_icon = target;
            break;
        }
        case ElementKind::moving_image: {
            auto* m = reinterpret_cast<panel::ElementMovingImage*>(e);
            fill(m->source_var_x);
            fill(m->source_var_y);
            v.x = m->update_x_cb != nullptr ? into_module(m->update_x_cb, m) : source_value(m->source_var_x);
            v.y = m->update_y_cb != nullptr ? into_module(m->update_y_cb, m) : source_value(m->source_var_y);
            v.value = v.x;
            break;
        }
        case ElementKind::sprite: {
            auto* s = reinterpret_cast<panel::ElementSprite*>(e);
            fill(s->source_var_x);
            fill(s->source_var_y);
            fill(s->source_var_0);
            v.x = s->update_x_cb != nullptr ? into_module(s->update_x_cb, s) : source_value(s->source_var_x);
            v.y = s->update_y_cb != nullptr ? into_module(s->update_y_cb, s) : source_value(s->source_var_y);
            v.angle = s->update_0_cb != nullptr ? into_module(s->update_0_cb, s) : source_value(s->source_var_0);
            v.value = v.x;
            break;
        }
        default: break;  // an unknown kind: nothing to refresh
    }
    ++v.updates;
    v.image_flags = e->image_flags;
}

// A text past its element writes over the simulator's own memory: counted every time, said once
// per element with the element named.
void Host::check_text_guards(GaugeInstance& g, const panel::ElementHeader* e, ElementValues& v) {
    if (text_guards_held(v)) return;
    ++text_overruns_;
    if (v.overran) return;
    v.overran = true;
    const auto at = std::find(g.elements.begin(), g.elements.end(), e);
    const auto* s = reinterpret_cast<const panel::ElementString*>(e);
    problem(element_name(g, static_cast<size_t>(at - g.elements.begin())) + ": a text written past its " +
            std::to_string(s->max_string_length) + " characters");
}

// The host's draw: an element whose on-screen bit is clear is (re)drawn and marked on screen.
// The pixels themselves are made by the renderer from the values kept per element.
void Host::draw(GaugeInstance& g) {
    for (size_t i = 0; i < g.slots.size(); ++i) {
        panel::ElementHeader* e = g.elements[i];
        ElementValues& v = *g.slots[i];
        if (!(e->image_flags & panel::kImageOnScreen)) {
            ++v.redraws;
            e->image_flags |= panel::kImageOnScreen;
        }
        v.image_flags = e->image_flags;
    }
}

void Host::run_gauge(GaugeInstance& g) {
    call_gauge(g, panel::kPreUpdate, 0);
    GaugeInstance* outer = current_;
    current_ = &g;
    point_buffers(g);
    for (size_t i = 0; i < g.slots.size(); ++i) refresh_element(g, i);
    current_ = outer;
    call_gauge(g, panel::kPreDraw, 0);
    draw(g);
}

// The frame period and the start time are whole multiples of 2^-20 s, so every frame's time and
// its sums and differences with whole seconds are exact doubles: a module compiled for x87 or
// for SSE arithmetic then takes every timer decision on the same frame.
double Host::frame_period() const { return std::round(kTimeQuantum / frame_rate_) / kTimeQuantum; }

void Host::frame() {
    if (!start_time_) start_time_ = std::round(state_.time_seconds() * kTimeQuantum) / kTimeQuantum;
    // Time from the frame count, so no rounding piles up over a long run.
    state_.set_time(*start_time_ + static_cast<double>(clock_frames_) * frame_period());
    if (on_frame_start) on_frame_start();
    // A handler may close the window it sits on: its gauge then takes no more repeats.
    if (held_ && held_->rect != nullptr && (held_->rect->mouse_flags & panel::kMouseDownRepeat) &&
        frame_ > held_->pressed_frame && held_->gauge->installed)
        dispatch(*held_->gauge, *held_->rect, held_->x, held_->y, held_->flags);
    if (surfaces != nullptr) surfaces->begin_frame();  // each frame's drawing calls start a fresh log
    if (gps) publish_gps(gps());
    for (PanelWindow& w : windows_) {
        if (!w.open) continue;
        for (GaugeInstance* g : w.gauges)
            if (g->installed) run_gauge(*g);
    }
    if (!paused_) {
        if (on_step) on_step(frame_period());
        ++clock_frames_;
    }
    ++frame_;
}

void Host::run_frames(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) frame();
}

// ---- mouse --------------------------------------------------------------------------------

bool Host::dispatch(GaugeInstance& g, const panel::MouseRect& rect, int32_t x, int32_t y, uint32_t flags) {
    GaugeInstance* outer = current_;
    current_ = &g;
    bool handled = false;
    if (rect.event_id != 0) {
        key_event(rect.event_id, 0, true);
        handled = true;
    } else if (rect.mouse_function != nullptr) {
        point_buffers(g);
        panel::MouseEvent ev{{x - rect.relative_box.x, y - rect.relative_box.y}};
        into_module(rect.mouse_function, &ev, flags);
        handled = true;
    }
    current_ = outer;
    return handled;
}

bool Host::click(GaugeInstance& g, int32_t x, int32_t y, uint32_t flags, bool hold) {
    held_.reset();
    const panel::MouseRect* table = g.header.mouse_rect;
    if (table == nullptr || flags == 0 || !g.installed) return false;  // a closed window takes no clicks
    // The child records between the parent and its end; boxes are relative to the gauge. The
    // first box that holds the point and reacts to one of the event's flags takes it.
    for (size_t i = 0; i < kMaxMouseRecords; ++i) {
        const panel::MouseRect& r = table[i];
        if (r.rect_type == panel::MouseRectKind::end_of_list) break;
        if (r.rect_type != panel::MouseRectKind::child) continue;  // parent, end of parent, tooltip entries
        const panel::PixBox& b = r.relative_box;
        if (x < b.x || y < b.y || x >= b.x + b.size_x || y >= b.y + b.size_y) continue;
        if ((r.mouse_flags & flags) == 0) continue;
        // Held before the handler runs: a handler that closes its own window releases it.
        if (hold) held_ = Held{&g, &r, x, y, flags, frame_};
        return dispatch(g, r, x, y, flags);
    }
    return false;
}

GaugeInstance* Host::gauge_at(const PanelWindow& window, int32_t x, int32_t y, int32_t* gauge_x, int32_t* gauge_y) {
    // Gauges later in the list are drawn over earlier ones: search from the top.
    for (auto it = window.gauges.rbegin(); it != window.gauges.rend(); ++it) {
        GaugeInstance& g = **it;
        if (x < g.position.x || y < g.position.y || x >= g.position.x + g.size.x || y >= g.position.y + g.size.y)
            continue;
        *gauge_x = g.size.x > 0 ? static_cast<int32_t>(int64_t(x - g.position.x) * g.bitmap_size.x / g.size.x) : 0;
        *gauge_y = g.size.y > 0 ? static_cast<int32_t>(int64_t(y - g.position.y) * g.bitmap_size.y / g.size.y) : 0;
        return &g;
    }
    return nullptr;
}

bool Host::click_window(PanelWindow& window, int32_t x, int32_t y, uint32_t flags, bool hold) {
    int32_t gx = 0, gy = 0;
    GaugeInstance* g = gauge_at(window, x, y, &gx, &gy);
    return g != nullptr && click(*g, gx, gy, flags, hold);
}

void Host::release() { held_.reset(); }

// ---- services -----------------------------------------------------------------------------

void Host::key_event(uint32_t id, uint32_t value, bool direct) {
    KeyEventRecord r;
    r.frame = frame_;
    r.time = state_.time_seconds();
    r.id = id;
    r.value = value;
    r.gauge = current_ != nullptr ? current_->gauge_name : std::string();
    r.direct = direct;
    if (trace != nullptr) {
        TraceLine line("key");
        line.field("frame", r.frame).number("time", r.time, 4).hex("id", id);
        add_key_name(line, id);
        line.field("value", value);
        line.field("gauge", r.gauge);
        if (direct) line.field("hot_spot", true);
        trace->add(line);
    }
    key_events_.push_back(std::move(r));
    if (on_key) on_key(id, value);
    // A copy: a handler may register or unregister handlers.
    const auto handlers = key_handlers_;
    for (const auto& [handler, user] : handlers) into_module(handler, id, value, user);
}

void Host::service_trigger_key(uint32_t id, uint32_t value) {
    ++counts_.trigger_key_event;
    key_event(id, value, false);
}

void Host::service_initialize_var(panel::ModuleVar* record) {
    ++counts_.initialize_var;
    if (record == nullptr) return;
    // The address of the host's storage of the token (read-only for the module, as in the
    // simulator); values still come through lookup_var.
    record->var_ptr = record->id != 0 ? const_cast<void*>(state_.address(record->id)) : nullptr;
    state_.fill(*record);
    trace_read(*record);
    record->var_old = record->var_value;
}

void Host::service_lookup_var(panel::ModuleVar* record) {
    ++counts_.lookup_var;
    if (record == nullptr) return;
    state_.fill(*record);
    if (trace != nullptr && trace_reads != ReadTrace::none) trace_read(*record);
}

// Whether a token was read before; a mark per token the interface can name, as the gauges read
// hundreds a frame.
bool Host::read_before(panel::Token token) {
    if (token < 0 || token >= static_cast<panel::Token>(kTokenMarks)) return !read_tokens_.insert(token).second;
    uint8_t& mark = read_marks_[static_cast<size_t>(token)];
    const bool before = mark != 0;
    mark = 1;
    return before;
}

void Host::trace_read(const panel::ModuleVar& record) {
    if (trace == nullptr || trace_reads == ReadTrace::none) return;
    if (trace_reads == ReadTrace::first && read_before(record.id)) return;
    TraceLine line("read");
    line.field("frame", frame_).field("token", record.id);
    add_var_name(line, record.id);
    line.field("gauge", current_ != nullptr ? current_->gauge_name : std::string());
    switch (state_.kind(record.id)) {
        case TokenKind::number: line.number("value", record.var_value.n, 4); break;
        case TokenKind::integer: line.field("value", static_cast<int64_t>(record.var_value.b)); break;
        case TokenKind::text: line.field("value", state_.text(record.id)); break;
    }
    trace->add(line);
}

// Only the pointer word is written: callers may pass a record of just two words.
void Host::service_initialize_var_by_name(panel::ModuleVar* record, const char* name) {
    ++counts_.initialize_var_by_name;
    if (record == nullptr || name == nullptr) return;
    const std::string n = bounded_name(name);
    void* address = nullptr;
    if (auto it = named_.find(n); it != named_.end()) {
        address = it->second;
    } else if (n == "FS2002 GPS DATA" && gps) {
        address = const_cast<panel::GpsInfo*>(publish_gps(gps()));
    }
    record->var_ptr = address;
}

int32_t Host::service_panel_window_toggle(uint32_t ident) {
    ++counts_.panel_window_toggle;
    PanelWindow* w = find_window_ident(static_cast<int32_t>(ident));
    if (w == nullptr) return 0;
    if (w->open)
        close_window(*w);
    else
        open_window(*w);
    if (trace != nullptr) {
        TraceLine line("window");
        line.field("frame", frame_).field("title", w->title).field("open", w->open);
        trace->add(line);
    }
    return 1;
}

int32_t Host::service_window_visible(uint32_t ident) {
    ++counts_.other;
    PanelWindow* w = find_window_ident(static_cast<int32_t>(ident));
    return w != nullptr && w->open ? 1 : 0;
}

void Host::service_register_var_by_name(void* address, int32_t, const char* name) {
    ++counts_.other;
    if (name != nullptr) named_[bounded_name(name)] = address;
}

void Host::service_unregister_var_by_name(const char* name) {
    ++counts_.other;
    if (name != nullptr) named_.erase(bounded_name(name));
}

void Host::service_unregister_all() {
    ++counts_.other;
    named_.clear();
}

void Host::register_named(const std::string& name, void* address) { named_[name] = address; }

int32_t Host::service_window_open_ident(uint32_t ident, bool open) {
    ++counts_.panel_window_toggle;
    PanelWindow* w = find_window_ident(static_cast<int32_t>(ident));
    if (w == nullptr) return 0;
    if (w->open == open) return 1;
    return service_panel_window_toggle(ident);
}

int32_t Host::service_named_variable(const char* name, bool create) {
    ++counts_.other;
    if (name == nullptr) return -1;
    const std::string n = bounded_name(name);
    for (size_t i = 0; i < named_values_.size(); ++i)
        if (named_values_[i].first == n) return static_cast<int32_t>(i);
    if (!create || named_values_.size() >= 4096) return -1;
    named_values_.emplace_back(n, 0.0);
    return static_cast<int32_t>(named_values_.size() - 1);
}

double Host::service_named_value(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < named_values_.size() ? named_values_[id].second : 0.0;
}

void Host::service_set_named_value(int32_t id, double value) {
    ++counts_.other;
    if (id >= 0 && static_cast<size_t>(id) < named_values_.size()) named_values_[id].second = value;
}

const char* Host::service_named_variable_name(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < named_values_.size() ? named_values_[id].first.c_str() : nullptr;
}

void Host::service_set_gauge_flags(const char* name, uint32_t flags) {
    ++counts_.other;
    if (name == nullptr) return;
    const std::string n = bounded_name(name);
    for (auto& g : instances_)
        if (g->gauge_name == n) g->header.flags = flags;
}

uint32_t Host::service_gauge_flags(const char* name) {
    ++counts_.other;
    if (name == nullptr) return 0;
    const std::string n = bounded_name(name);
    for (auto& g : instances_)
        if (g->gauge_name == n) return g->header.flags;
    return 0;
}

void Host::service_key_handler(KeyHandler handler, void* user, bool add) {
    ++counts_.other;
    if (handler == nullptr) return;
    auto it = std::find(key_handlers_.begin(), key_handlers_.end(), std::make_pair(handler, user));
    if (add && it == key_handlers_.end()) key_handlers_.emplace_back(handler, user);
    if (!add && it != key_handlers_.end()) key_handlers_.erase(it);
}

}  // namespace orva::host
