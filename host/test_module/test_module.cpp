// A small gauge module written for the host's own tests (not ORVA): one element of every kind,
// a hidden and a bright element, hot spots of every mouse-flag kind (plus a tooltip entry the
// host must never call), a parameter text, variable reads and key events. It speaks only the
// published interface, so it checks the host the way any module would.
//
// Gauge "Test Gauge" (bitmap 1000, 120 x 90 pixels):
//   needle   1001 pivot 60,45 (bitmap 30 x 4, pivot 2,2), token 900; table 0 -> left, 50 -> up,
//            100 -> right (pixel points 20,45  60,5  100,45)
//   string   at 4,4 box 48 x 12, max 8 characters: token 900 as "%d"
//   string   at 4,18 box 60 x 12, max 12: the parameter text read at install (one that starts
//            with '!' is copied whole, past the element: a gauge that overruns its text)
//   slider   1002 (6 x 6) at 10,70, x = token 900 / 10, scale_x 1; y = 0
//   icon     1003..1005 (3 pictures, 8 x 8) at 100,4: picture = g_icon (set by clicks)
//   moving   1006 (40 x 10) through mask 1007 (20 x 10) at 70,70: x = token 900, range 0..100
//   sprite   1008 texture (16 x 16), mask 1009 (24 x 24) at 90,60, texture centre on 102,72:
//            angle = token 900 / 100 (degrees, scale_0 1)
//   icon     1010 (8 x 8) at 4,34, hidden (image flag 0x40000000): never drawn
//   icon     1011 (8 x 8) at 16,34, bright (image flag 0x4): undimmed at night
//   static   1012 (20 x 12) at 4,46, a drawing surface (image flag 0x20): on every draw (code 10)
//            the gauge paints it white with a red line along row 6 and clears its on-screen bit
// Mouse table (children, relative to the gauge):
//   0,60 20x20    left single          handler: key 0x11001, value = rel x * 1000 + rel y
//   24,60 20x20   left repeat          handler: key 0x11002, value = repeat count
//   48,60 20x20   left/middle/right    handler: key 0x11003, value = mouse flags >> 29
//   100,20 16x16  key event 0x11004    (the host sends it itself)
//   0,0 120x90    tooltip entry        (its handler word is a text pointer: never called)
//   0,0 120x90    left single          handler: g_icon = (g_icon + 1) % 3 (the gauge's background)
// Gauge callback: records service codes and extras; on 6 reads simulation_time, nav1_active (BCD)
// and latitude through initialize_var/lookup_var; when token 900 first exceeds 100 sends key 0x11005
// with the value truncated; on 3 binds "FS2002 GPS DATA".
//
// Gauge "Small/Gauge B" (bitmap 1020, 10 x 10): one static image, an empty mouse table.
//
// Gauge "Needle Rate" (bitmap 1030, 60 x 60): needle 1031 (25 x 3, pivot 0,1) at 30,30 on token
// 901, at most 30 degrees per tick; table 0 -> left, 50 -> up, 100 -> right (10,30  30,10  50,30).
//
// Gauge "Read-only Needle" (bitmap 1030): the same needle on token 901 with its table declared
// const, so it lies in read-only memory: a module the simulator faults on at install. The host
// must refuse it with a message, and the writable-records check must find it.
//
// Gauge "Careless Gauge" (bitmap 1030): written without a thought for what a simulator may send,
// so the hostile run has something to find. A needle at 30,30 (1031, no table) at 45 degrees plus
// the bank through a lag that a value that is not a number poisons for good; a string at 2,40 of 4 characters copies
// up to 12 characters of NAV1's identifier (past its element); on every update it sends key
// 0x11007 with the heading, 0x80000000 when it is not a number (what x86 makes of one); a hot
// spot over the gauge (left) sends 0x11008 with 0.
//
// Gauge "FPU Probe" (bitmap 1030): reads the x87 control word in its gauge callback (code 6), in
// its string's callback and in its mouse handler, and sends the callback's as key 0x11006: how
// the host set the precision of calls into the module.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "module/bitmap_resources.h"
#include "module/panel_interface.h"
#include "module/sim_names.h"
#include "platform/platform.h"

#if defined(_WIN32)
#define TEST_EXPORT __declspec(dllexport)
#else
#define TEST_EXPORT __attribute__((visibility("default")))
#endif

using namespace orva;
using namespace orva::panel;

extern "C" {
TEST_EXPORT ImportTableRecord ImportTable = {{kPanelsImportId, nullptr}, {0, nullptr}};
}

namespace {

PanelsTable* host() { return ImportTable.panels.table; }

// The value most elements show: a variable number no simulator part drives, so tests set it.
// The module's own token and key events (0x11001 and up) have no name: they take the host's
// paths for unnamed numbers, which the host's tests check.
constexpr Token kValueToken = 900;

// ---- bitmaps: 24-bit bottom-up DIBs of solid colours --------------------------------------
struct Dib {
    int32_t id;
    std::vector<uint8_t> bytes;
};
std::vector<Dib> g_dibs;
std::vector<BitmapResource> g_entries;

void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Colour as 0xRRGGBB. `ring`: a one-pixel border of a second colour (to see edges).
void add_dib(int32_t id, int32_t w, int32_t h, uint32_t rgb, uint32_t ring = 0xFFFFFFFF) {
    const int32_t row = ((w * 3) + 3) & ~3;
    std::vector<uint8_t> v(40 + static_cast<size_t>(row) * h, 0);
    put32(v, 0, 40);
    put32(v, 4, static_cast<uint32_t>(w));
    put32(v, 8, static_cast<uint32_t>(h));
    v[12] = 1;   // planes
    v[14] = 24;  // bits per pixel
    put32(v, 20, static_cast<uint32_t>(row * h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const bool edge = ring != 0xFFFFFFFF && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
            const uint32_t c = edge ? ring : rgb;
            uint8_t* p = &v[40 + static_cast<size_t>(y) * row + static_cast<size_t>(x) * 3];
            p[0] = static_cast<uint8_t>(c);        // blue
            p[1] = static_cast<uint8_t>(c >> 8);   // green
            p[2] = static_cast<uint8_t>(c >> 16);  // red
        }
    }
    g_dibs.push_back({id, std::move(v)});
}

// ---- what the module saw, for the tests --------------------------------------------------
struct CodeRecord {
    int32_t code;
    uint32_t extra;
    const GaugeHeader* instance;
};
CodeRecord g_codes[4096];
int g_code_count = 0;
char g_parameters[64];
int g_icon = 0;
int g_repeat = 0;
bool g_fast_sent = false;
double g_time_read = 0.0;
int32_t g_nav1_read = 0;
const void* g_gps = nullptr;
ModuleVar g_time_var{var::simulation_time, nullptr, 0, {}, {}};
ModuleVar g_nav1_var{var::nav1_active, nullptr, 0, {}, {}};
ModuleVar g_lat_var{var::latitude, nullptr, 0, {}, {}};
bool g_vars_initialised = false;

double number_of(const ModuleVar& v) { return v.var_type == kVarFloat64 ? v.var_value.n : double(v.var_value.b); }

void send(uint32_t id, uint32_t value) {
    if (host() && host()->trigger_key_event) host()->trigger_key_event(id, value);
}

// ---- elements --------------------------------------------------------------------------
extern GaugeHeader test_header;
extern GaugeHeader small_header;

Nonlinearity g_needle_table[] = {{{20, 45}, 0.0, 0.0}, {{60, 5}, 50.0, 0.0}, {{100, 45}, 100.0, 0.0}};

ElementStatic background{};
ElementNeedle needle{};
ElementString speed_text{};
ElementString param_text{};
ElementSlider slider{};
ElementIcon icon{};
ElementMovingImage moving{};
ElementSprite sprite{};
ElementIcon hidden_icon{};
ElementIcon bright_icon{};
ElementStatic surface{};
ElementHeader* children[] = {&needle.header,      &speed_text.header, &param_text.header, &slider.header,
                             &icon.header,        &moving.header,     &sprite.header,     &hidden_icon.header,
                             &bright_icon.header, &surface.header,    nullptr};
int g_paints = 0;

// Paints the drawing surface the host gave this placement, if it gave one.
void paint_surface() {
    platform::DrawContext dc = surface.hdc;
    if (dc == nullptr) return;
    platform::Rect all{0, 0, 20, 12};
    platform::fill_rect(dc, all, platform::stock_object(platform::StockObject::white_brush));
    platform::DrawObject pen = platform::create_pen(platform::PenStyle::solid, 1, 0x000000FF);
    platform::DrawObject old = platform::select_object(dc, pen);
    platform::move_to(dc, 0, 6);
    platform::line_to(dc, 20, 6);
    platform::select_object(dc, old);
    platform::delete_object(pen);
    surface.header.image_flags &= ~kImageOnScreen;
    ++g_paints;
}
ElementHeader* root = &background.header;

ElementStatic small_background{};
ElementHeader* small_root = &small_background.header;

constexpr Token kRateToken = 901;
extern GaugeHeader rate_header;
extern GaugeHeader read_only_header;
Nonlinearity g_rate_table[] = {{{10, 30}, 0.0, 0.0}, {{30, 10}, 50.0, 0.0}, {{50, 30}, 100.0, 0.0}};
// Deliberately const: the one record of this module in read-only memory.
const Nonlinearity kReadOnlyTable[] = {{{10, 30}, 0.0, 0.0}, {{30, 10}, 50.0, 0.0}, {{50, 30}, 100.0, 0.0}};
extern GaugeHeader probe_header;
ElementStatic probe_background{};
ElementString probe_text{};
ElementHeader* probe_children[] = {&probe_text.header, nullptr};
ElementHeader* probe_root = &probe_background.header;
MouseRect probe_mouse[4];
uint16_t g_fpu_words[3];  // gauge callback, element callback, mouse handler

uint16_t fpu_control_word() {
#if defined(__i386__) || defined(__x86_64__)
    uint16_t w;
    __asm__ __volatile__("fnstcw %0" : "=m"(w));
    return w;
#else
    return 0;
#endif
}

extern GaugeHeader careless_header;
ElementStatic careless_background{};
ElementNeedle careless_needle{};
ElementString careless_text{};
ElementHeader* careless_children[] = {&careless_needle.header, &careless_text.header, nullptr};
ElementHeader* careless_root = &careless_background.header;
MouseRect careless_mouse[4];
double g_lagged_bank = 0.0;
ModuleVar g_ident_var{var::nav1_ident, nullptr, 0, {}, {}};
ModuleVar g_heading_var{var::heading, nullptr, 0, {}, {}};
ModuleVar g_bank_var{var::bank, nullptr, 0, {}, {}};

void read_careless(ModuleVar& v) {
    PanelsTable* t = host();
    if (t == nullptr) return;
    if (v.var_ptr == nullptr) t->initialize_var(&v);
    t->lookup_var(&v);
}
double ORVA_STDCALL careless_needle_cb(ElementNeedle*) {
    read_careless(g_bank_var);
    g_lagged_bank += 0.5 * (number_of(g_bank_var) - g_lagged_bank);
    return 45.0 + g_lagged_bank;  // degrees: wings level points down-right
}
double ORVA_STDCALL careless_text_cb(ElementString* e) {
    read_careless(g_ident_var);
    const char* ident = static_cast<const char*>(g_ident_var.var_value.p);
    if (e->string != nullptr && ident != nullptr) {
        const size_t n = strnlen(ident, 12);
        std::memcpy(e->string, ident, n);
        e->string[n] = '\0';
    }
    return 0.0;
}
void ORVA_STDCALL careless_callback(GaugeHeader*, int32_t code, uint32_t) {
    if (code != kPreUpdate) return;
    read_careless(g_heading_var);
    const double h = number_of(g_heading_var);
    send(0x11007, std::isfinite(h) && h >= 0.0 && h < 4294967296.0 ? static_cast<uint32_t>(h) : 0x80000000u);
}
int32_t ORVA_STDCALL careless_click(MouseEvent*, uint32_t) {
    send(0x11008, 0);
    return 1;
}

ElementStatic rate_background{};
ElementNeedle rate_needle{};
ElementHeader* rate_children[] = {&rate_needle.header, nullptr};
ElementHeader* rate_root = &rate_background.header;
ElementStatic read_only_background{};
ElementNeedle read_only_needle{};
ElementHeader* read_only_children[] = {&read_only_needle.header, nullptr};
ElementHeader* read_only_root = &read_only_background.header;

double ORVA_STDCALL needle_cb(ElementNeedle* e) { return number_of(e->source_var); }
double ORVA_STDCALL speed_cb(ElementString* e) {
    if (e->string != nullptr) std::snprintf(e->string, e->max_string_length + 1u, "%d", int(number_of(e->source_var[0])));
    return 0.0;
}
double ORVA_STDCALL param_cb(ElementString* e) {
    if (e->string == nullptr) return 0.0;
    if (g_parameters[0] == '!')
        std::memcpy(e->string, g_parameters, std::strlen(g_parameters) + 1);
    else
        std::snprintf(e->string, e->max_string_length + 1u, "%s", g_parameters);
    return 0.0;
}
double ORVA_STDCALL slider_x_cb(ElementSlider* e) { return number_of(e->source_var_x) / 10.0; }
double ORVA_STDCALL slider_y_cb(ElementSlider*) { return 0.0; }
double ORVA_STDCALL icon_cb(ElementIcon*) { return g_icon; }
double ORVA_STDCALL moving_x_cb(ElementMovingImage* e) { return number_of(e->source_var_x); }
double ORVA_STDCALL moving_y_cb(ElementMovingImage*) { return 0.0; }
double ORVA_STDCALL sprite_x_cb(ElementSprite*) { return 0.0; }
double ORVA_STDCALL sprite_y_cb(ElementSprite*) { return 0.0; }
double ORVA_STDCALL sprite_0_cb(ElementSprite* e) { return number_of(e->source_var_0) / 100.0; }
double ORVA_STDCALL zero_icon_cb(ElementIcon*) { return 0.0; }
double ORVA_STDCALL probe_cb(ElementString*) {
    g_fpu_words[1] = fpu_control_word();
    return 0.0;
}
int32_t ORVA_STDCALL probe_click(MouseEvent*, uint32_t) {
    g_fpu_words[2] = fpu_control_word();
    return 1;
}
void ORVA_STDCALL probe_callback(GaugeHeader*, int32_t code, uint32_t) {
    if (code != kPreUpdate) return;
    g_fpu_words[0] = fpu_control_word();
    send(0x11006, g_fpu_words[0]);
}

int32_t ORVA_STDCALL click_single(MouseEvent* ev, uint32_t) {
    send(0x11001, static_cast<uint32_t>(ev->relative_point.x * 1000 + ev->relative_point.y));
    return 1;
}
int32_t ORVA_STDCALL click_repeat(MouseEvent*, uint32_t) {
    send(0x11002, static_cast<uint32_t>(++g_repeat));
    return 1;
}
int32_t ORVA_STDCALL click_any(MouseEvent*, uint32_t flags) {
    send(0x11003, flags >> 29);
    return 1;
}
int32_t ORVA_STDCALL click_background(MouseEvent*, uint32_t) {
    g_icon = (g_icon + 1) % 3;
    return 1;
}

const char kTooltip[] = "tooltip %d";

MouseRect child(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, uint32_t event, MouseFunction fn) {
    MouseRect r{};
    r.rect_type = MouseRectKind::child;
    r.relative_box = {x, y, w, h};
    r.cursor = Cursor::hand;
    r.mouse_flags = flags;
    r.event_id = event;
    r.mouse_function = fn;
    return r;
}

MouseRect mouse[9];
MouseRect small_mouse[3];
MouseRect rate_mouse[3];
MouseRect read_only_mouse[3];

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t code, uint32_t extra) {
    if (g_code_count < int(sizeof g_codes / sizeof g_codes[0])) g_codes[g_code_count++] = {code, extra, instance};
    PanelsTable* t = host();
    if (t == nullptr) return;
    if (code == kPreInstall) {
        g_parameters[0] = '\0';
        if (instance->parameters != nullptr) std::snprintf(g_parameters, sizeof g_parameters, "%s", instance->parameters);
    } else if (code == kPostInstall) {
        ModuleVar named{};
        if (t->initialize_var_by_name) t->initialize_var_by_name(&named, "FS2002 GPS DATA");
        g_gps = named.var_ptr;
    } else if (code == kPreDraw) {
        paint_surface();
    } else if (code == kPreUpdate) {
        if (!g_vars_initialised) {
            t->initialize_var(&g_time_var);
            t->initialize_var(&g_nav1_var);
            t->initialize_var(&g_lat_var);
            g_vars_initialised = true;
        }
        t->lookup_var(&g_time_var);
        t->lookup_var(&g_nav1_var);
        t->lookup_var(&g_lat_var);
        g_time_read = g_time_var.var_value.n;
        g_nav1_read = g_nav1_var.var_value.b;
        const double speed = number_of(needle.source_var);
        if (speed > 100.0 && !g_fast_sent) {
            send(0x11005, static_cast<uint32_t>(speed));
            g_fast_sent = true;
        }
    }
}

void ORVA_STDCALL nothing() {}
void ORVA_STDCALL nothing_handle(void*) {}
void ORVA_STDCALL nothing_phase(uint32_t) {}

void common(ElementHeader& h, ElementKind kind, int32_t bitmap, int32_t x, int32_t y, GaugeHeader& owner,
            uint32_t flags = kImageTransparent) {
    h.element_type = kind;
    h.resource_id = bitmap;
    h.position = {x, y};
    h.gauge_header = &owner;
    h.image_flags = flags;
}

void fill_header(GaugeHeader& g, const char* name, ElementHeader** list, uint32_t mm, MouseRect* m, GaugeCallback cb) {
    g.gauge_header_version = kGaugeHeaderVersion800;
    g.gauge_name = name;
    g.elements_list = list;
    g.query_routine = nothing;
    g.install_routine = nothing_handle;
    g.initialize_routine = nothing;
    g.update_routine = nothing;
    g.generate_routine = nothing_phase;
    g.draw_routine = nothing;
    g.kill_routine = nothing;
    g.size_x_mm = mm;
    g.mouse_rect = m;
    g.gauge_callback = cb;
}

struct Builder {
    Builder() {
        add_dib(1000, 120, 90, 0x303030, 0x808080);
        add_dib(1001, 30, 4, 0xFFFFFF);
        add_dib(1002, 6, 6, 0x00FF00);
        add_dib(1003, 8, 8, 0xFF0000);
        add_dib(1004, 8, 8, 0x00FF00);
        add_dib(1005, 8, 8, 0x0000FF);
        add_dib(1006, 40, 10, 0xFFFF00, 0xFF00FF);
        add_dib(1007, 20, 10, 0xFFFFFF);
        add_dib(1008, 16, 16, 0x00FFFF);
        add_dib(1009, 24, 24, 0xFFFFFF);
        add_dib(1010, 8, 8, 0xFF8000);
        add_dib(1011, 8, 8, 0xC0C0C0);
        add_dib(1012, 20, 12, 0x000000);
        add_dib(1020, 10, 10, 0x102030);
        add_dib(1030, 60, 60, 0x000000);
        add_dib(1031, 25, 3, 0xFFFFFF);
        for (const Dib& d : g_dibs) g_entries.push_back({d.id, static_cast<uint32_t>(d.bytes.size()), d.bytes.data()});

        common(background.header, ElementKind::static_image, 1000, 0, 0, test_header);
        background.header.next_element = children;

        common(needle.header, ElementKind::needle, 1001, 60, 45, test_header);
        needle.header.ofs = {2, 2};
        needle.source_var.id = kValueToken;
        needle.nonlinearity_table = g_needle_table;
        needle.nonlinearity_table_size = 3;
        needle.update_cb = needle_cb;

        common(speed_text.header, ElementKind::string, -1, 4, 4, test_header, 0);
        speed_text.source_var[0].id = kValueToken;
        speed_text.img_size = {48, 12};
        speed_text.fg_color = 0x0000FF00;  // green
        speed_text.bg_color = 0x00080808;
        std::snprintf(speed_text.font_name, sizeof speed_text.font_name, "%s", "Lucida Console");
        speed_text.font_weight = 700;
        speed_text.draw_text_flags = 0x1 | 0x4 | 0x20;
        speed_text.max_string_length = 8;
        speed_text.sel_str = speed_text.sel_end = -1;
        speed_text.char_height = 10;
        speed_text.update_cb = speed_cb;

        common(param_text.header, ElementKind::string, -1, 4, 18, test_header, 0);
        param_text.img_size = {60, 12};
        param_text.fg_color = 0x00FFFFFF;
        std::snprintf(param_text.font_name, sizeof param_text.font_name, "%s", "Tahoma");
        param_text.font_weight = 400;
        param_text.max_string_length = 12;
        param_text.sel_str = param_text.sel_end = -1;
        param_text.char_height = 10;
        param_text.update_cb = param_cb;

        common(slider.header, ElementKind::slider, 1002, 10, 70, test_header);
        slider.source_var_x.id = kValueToken;
        slider.scale_x = 1.0;
        slider.update_x_cb = slider_x_cb;
        slider.update_y_cb = slider_y_cb;

        common(icon.header, ElementKind::icon, 1003, 100, 4, test_header);
        icon.num_icons = 3;
        icon.update_cb = icon_cb;

        common(moving.header, ElementKind::moving_image, 1006, 70, 70, test_header);
        moving.source_var_x.id = kValueToken;
        moving.min_x = 0.0;
        moving.max_x = 100.0;
        moving.update_x_cb = moving_x_cb;
        moving.update_y_cb = moving_y_cb;

        common(sprite.header, ElementKind::sprite, 1008, 90, 60, test_header);
        sprite.header.ofs = {102, 72};  // where the texture's centre lands, in gauge pixels
        sprite.source_var_0.id = kValueToken;
        sprite.scale_x = sprite.scale_y = sprite.scale_0 = 1.0;
        sprite.texture_scale_x = sprite.texture_scale_y = 1.0f;
        sprite.update_x_cb = sprite_x_cb;
        sprite.update_y_cb = sprite_y_cb;
        sprite.update_0_cb = sprite_0_cb;

        common(hidden_icon.header, ElementKind::icon, 1010, 4, 34, test_header, kImageTransparent | kImageHidden);
        hidden_icon.num_icons = 1;
        hidden_icon.update_cb = zero_icon_cb;
        common(bright_icon.header, ElementKind::icon, 1011, 16, 34, test_header, kImageTransparent | kImageBright);
        bright_icon.num_icons = 1;
        bright_icon.update_cb = zero_icon_cb;

        common(surface.header, ElementKind::static_image, 1012, 4, 46, test_header, kImageDibSection);

        mouse[0] = MouseRect{};
        mouse[0].rect_type = MouseRectKind::parent;
        mouse[0].cursor = Cursor::none;
        mouse[1] = child(0, 60, 20, 20, kMouseLeftSingle, 0, click_single);
        mouse[2] = child(24, 60, 20, 20, kMouseLeftRepeat, 0, click_repeat);
        mouse[3] = child(48, 60, 20, 20, kMouseAnySingle, 0, click_any);
        mouse[4] = child(100, 20, 16, 16, kMouseLeftSingle, 0x11004, nullptr);
        mouse[5] = child(0, 0, 120, 90, kMouseLeftSingle, 0, nullptr);
        mouse[5].rect_type = static_cast<MouseRectKind>(4);  // tooltip entry: a text where the handler goes
        mouse[5].mouse_function = reinterpret_cast<MouseFunction>(reinterpret_cast<uintptr_t>(kTooltip));
        mouse[6] = child(0, 0, 120, 90, kMouseLeftSingle, 0, click_background);
        mouse[7] = MouseRect{};
        mouse[7].rect_type = MouseRectKind::end_of_parent;
        mouse[8] = MouseRect{};

        fill_header(test_header, "Test Gauge", &root, 120, mouse, callback);

        common(small_background.header, ElementKind::static_image, 1020, 0, 0, small_header);
        small_mouse[0].rect_type = MouseRectKind::parent;
        small_mouse[1].rect_type = MouseRectKind::end_of_parent;
        fill_header(small_header, "Small/Gauge B", &small_root, 10, small_mouse, nullptr);

        common(probe_background.header, ElementKind::static_image, 1030, 0, 0, probe_header);
        probe_background.header.next_element = probe_children;
        common(probe_text.header, ElementKind::string, -1, 2, 2, probe_header, 0);
        probe_text.img_size = {40, 12};
        probe_text.max_string_length = 4;
        probe_text.update_cb = probe_cb;
        probe_mouse[0].rect_type = MouseRectKind::parent;
        probe_mouse[1] = child(0, 0, 60, 60, kMouseLeftSingle, 0, probe_click);
        probe_mouse[2].rect_type = MouseRectKind::end_of_parent;
        fill_header(probe_header, "FPU Probe", &probe_root, 60, probe_mouse, probe_callback);

        common(careless_background.header, ElementKind::static_image, 1030, 0, 0, careless_header);
        careless_background.header.next_element = careless_children;
        common(careless_needle.header, ElementKind::needle, 1031, 30, 30, careless_header);
        careless_needle.header.ofs = {0, 1};
        careless_needle.update_cb = careless_needle_cb;
        common(careless_text.header, ElementKind::string, -1, 2, 40, careless_header, 0);
        careless_text.img_size = {40, 12};
        careless_text.max_string_length = 4;
        careless_text.update_cb = careless_text_cb;
        careless_mouse[0].rect_type = MouseRectKind::parent;
        careless_mouse[1] = child(0, 0, 60, 60, kMouseLeftSingle, 0, careless_click);
        careless_mouse[2].rect_type = MouseRectKind::end_of_parent;
        fill_header(careless_header, "Careless Gauge", &careless_root, 60, careless_mouse, careless_callback);

        // Two needle gauges that differ only in where their table lies.
        struct NeedleGauge {
            GaugeHeader& header;
            const char* name;
            ElementStatic& background;
            ElementHeader** children;
            ElementHeader** root;
            ElementNeedle& needle;
            Nonlinearity* table;
            MouseRect* mouse;
        } needle_gauges[] = {
            {rate_header, "Needle Rate", rate_background, rate_children, &rate_root, rate_needle, g_rate_table,
             rate_mouse},
            {read_only_header, "Read-only Needle", read_only_background, read_only_children, &read_only_root,
             read_only_needle, const_cast<Nonlinearity*>(kReadOnlyTable), read_only_mouse},
        };
        for (NeedleGauge& n : needle_gauges) {
            common(n.background.header, ElementKind::static_image, 1030, 0, 0, n.header);
            n.background.header.next_element = n.children;
            common(n.needle.header, ElementKind::needle, 1031, 30, 30, n.header);
            n.needle.header.ofs = {0, 1};
            n.needle.source_var.id = kRateToken;
            n.needle.nonlinearity_table = n.table;
            n.needle.nonlinearity_table_size = 3;
            n.needle.max_degrees_per_tick = 30;
            n.mouse[0].rect_type = MouseRectKind::parent;
            n.mouse[1].rect_type = MouseRectKind::end_of_parent;
            fill_header(n.header, n.name, n.root, 60, n.mouse, nullptr);
        }
    }
};

}  // namespace

namespace {
GaugeHeader test_header{};
GaugeHeader small_header{};
GaugeHeader rate_header{};
GaugeHeader read_only_header{};
GaugeHeader probe_header{};
GaugeHeader careless_header{};
Builder g_builder;
}  // namespace

extern "C" {

TEST_EXPORT BitmapDirectory BitmapResources = {0, nullptr};

void ORVA_STDCALL test_init() { BitmapResources = {static_cast<uint32_t>(g_entries.size()), g_entries.data()}; }
void ORVA_STDCALL test_deinit() {}

TEST_EXPORT LinkageRecord<6> Linkage = {
    kGaugeModuleId, test_init, test_deinit, 0, 0, kLinkageVersion,
    {&test_header, &small_header, &rate_header, &read_only_header, &probe_header, &careless_header, nullptr}};

// For the tests: what the module saw.
TEST_EXPORT int test_module_code_count() { return g_code_count; }
TEST_EXPORT int test_module_code(int i, uint32_t* extra, const void** instance) {
    if (i < 0 || i >= g_code_count) return -1;
    if (extra) *extra = g_codes[i].extra;
    if (instance) *instance = g_codes[i].instance;
    return g_codes[i].code;
}
TEST_EXPORT const char* test_module_parameters() { return g_parameters; }
TEST_EXPORT double test_module_time_read() { return g_time_read; }
TEST_EXPORT int test_module_paints() { return g_paints; }
TEST_EXPORT int32_t test_module_nav1_read() { return g_nav1_read; }
TEST_EXPORT const void* test_module_gps() { return g_gps; }
// The x87 control words the probe read: 0 gauge callback, 1 element callback, 2 mouse handler.
TEST_EXPORT uint32_t test_module_fpu_word(int which) { return which >= 0 && which < 3 ? g_fpu_words[which] : 0; }
TEST_EXPORT void test_module_reset() {
    g_code_count = 0;
    g_icon = 0;
    g_repeat = 0;
    g_fast_sent = false;
    g_vars_initialised = false;
    g_paints = 0;
}

}  // extern "C"
