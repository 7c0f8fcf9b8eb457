// Typed builders for gauge headers, element trees and mouse tables. A gauge file declares its
// records as constinit statics with these and writes its callbacks; nothing else is needed.
// Every record the simulator writes into (element records, headers, mouse tables, non-linearity
// tables) is taken by non-const reference or pointer, so a const or constexpr one does not compile:
// the simulator writes into them and would fault on read-only memory.
//
//   namespace fcu {
//   extern panel::GaugeHeader header;
//   constinit panel::ElementIcon ap1 = icon(header, {.bitmap = 6672, .x = 10, .y = 20, .pictures = 2,
//                                                    .callback = ap1_lamp});
//   constinit panel::ElementHeader* children[] = {&ap1.header, nullptr};
//   constinit panel::ElementStatic background = static_image(header, {.bitmap = 6656, .children = children});
//   constinit panel::ElementHeader* root = &background.header;
//   constinit panel::MouseRect mouse[] = {mouse_parent(0), mouse_end(), mouse_terminator()};
//   constinit panel::GaugeHeader header = gauge_header("FCU", root, 379, mouse, callback);
//   }
#pragma once

#include <cstdint>
#include <span>

#include "module/linkage.h"
#include "module/numeric.h"
#include "module/panel_interface.h"
#include "module/sim_names.h"
#include "platform/platform.h"

namespace orva {

using panel::ElementHeader;
using panel::GaugeHeader;

namespace detail {

constexpr ElementHeader element_common(panel::ElementKind kind, GaugeHeader& owner, int32_t bitmap, int32_t x,
                                       int32_t y, uint32_t image_flags, ElementHeader** children,
                                       panel::PixPoint ofs = {0, 0}) {
    ElementHeader h{};
    h.element_type = kind;
    h.resource_id = bitmap;
    h.position = {x, y};
    h.ofs = ofs;
    h.gauge_header = &owner;
    h.next_element = children;
    h.image_flags = image_flags;
    return h;
}

constexpr panel::ModuleVar token_var(panel::Token token) {
    panel::ModuleVar v{};
    v.id = token;
    return v;
}

}  // namespace detail

// ---- static image ---------------------------------------------------------------------------
struct StaticSpec {
    int32_t bitmap;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t image_flags = panel::kImageTransparent;
    ElementHeader** children = nullptr;
};

constexpr panel::ElementStatic static_image(GaugeHeader& owner, StaticSpec s) {
    panel::ElementStatic e{};
    e.header = detail::element_common(panel::ElementKind::static_image, owner, s.bitmap, s.x, s.y, s.image_flags,
                                      s.children);
    return e;
}

// ---- needle ---------------------------------------------------------------------------------
struct NeedleSpec {
    int32_t bitmap;
    int32_t x;  // pivot on the background
    int32_t y;
    int32_t pivot_x;  // pivot inside the needle bitmap
    int32_t pivot_y;
    // Value-to-angle points (constinit, not const: the host writes each entry's angle at install).
    // Empty: the value is the angle in degrees, clockwise from pointing right.
    std::span<panel::Nonlinearity> table = {};
    panel::NeedleCallback callback = nullptr;
    panel::Token token = 0;
    int32_t max_degrees_per_tick = 0;
    uint32_t image_flags = panel::kImageTransparent;
    ElementHeader** children = nullptr;
};

constexpr panel::ElementNeedle needle(GaugeHeader& owner, NeedleSpec s) {
    panel::ElementNeedle e{};
    e.header = detail::element_common(panel::ElementKind::needle, owner, s.bitmap, s.x, s.y, s.image_flags, s.children,
                                      {s.pivot_x, s.pivot_y});
    e.source_var = detail::token_var(s.token);
    e.nonlinearity_table = s.table.empty() ? nullptr : s.table.data();
    e.nonlinearity_table_size = static_cast<uint32_t>(s.table.size());
    e.max_degrees_per_tick = s.max_degrees_per_tick;
    e.update_cb = s.callback;
    return e;
}

// Non-linearity entry: the background point the needle points at for `value`.
constexpr panel::Nonlinearity nl(int32_t x, int32_t y, double value) { return {{x, y}, value, 0.0}; }

// ---- string ---------------------------------------------------------------------------------
// Win32 DrawText flags the gauges use.
inline constexpr uint32_t kDtLeft = platform::kDrawTextLeft;
inline constexpr uint32_t kDtCenter = platform::kDrawTextCenter;
inline constexpr uint32_t kDtRight = platform::kDrawTextRight;
inline constexpr uint32_t kDtVCenter = platform::kDrawTextVCenter;
inline constexpr uint32_t kDtSingleLine = platform::kDrawTextSingleLine;

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

struct StringSpec {
    int32_t x;
    int32_t y;
    int32_t width;  // text box
    int32_t height;
    uint16_t length;  // most characters shown
    panel::StringCallback callback;
    const char* font = "Glass Gauge";
    int32_t weight = 400;
    uint32_t fg = rgb(255, 255, 255);
    uint32_t bg = rgb(8, 8, 8);
    uint32_t hilite = rgb(90, 90, 90);
    uint32_t draw_flags = kDtCenter | kDtVCenter | kDtSingleLine;
    uint8_t charset = 0;
    int32_t char_height = 0;
    panel::Token tokens[3] = {0, 0, 0};
    uint32_t image_flags = 0;
    ElementHeader** children = nullptr;
};

constexpr panel::ElementString string(GaugeHeader& owner, StringSpec s) {
    panel::ElementString e{};
    e.header =
        detail::element_common(panel::ElementKind::string, owner, -1, s.x, s.y, s.image_flags, s.children);
    for (int i = 0; i < 3; ++i) e.source_var[i] = detail::token_var(s.tokens[i]);
    e.img_size = {s.width, s.height};
    e.fg_color = s.fg;
    e.bg_color = s.bg;
    e.hilite_color = s.hilite;
    for (int i = 0; i < 31 && s.font != nullptr && s.font[i] != '\0'; ++i) e.font_name[i] = s.font[i];
    e.font_weight = s.weight;
    e.font_charset = s.charset;
    e.draw_text_flags = s.draw_flags;
    e.max_string_length = s.length;
    e.sel_str = 0;
    e.sel_end = 0;
    e.char_height = s.char_height;
    e.update_cb = s.callback;
    return e;
}

// ---- slider ---------------------------------------------------------------------------------
struct SliderSpec {
    int32_t bitmap;
    int32_t x;
    int32_t y;
    double scale_x = 0.0;
    double scale_y = 0.0;
    panel::SliderCallback callback_x = nullptr;
    panel::SliderCallback callback_y = nullptr;
    panel::Token token_x = 0;
    panel::Token token_y = 0;
    uint32_t image_flags = panel::kImageTransparent;
    ElementHeader** children = nullptr;
};

constexpr panel::ElementSlider slider(GaugeHeader& owner, SliderSpec s) {
    panel::ElementSlider e{};
    e.header = detail::element_common(panel::ElementKind::slider, owner, s.bitmap, s.x, s.y, s.image_flags, s.children);
    e.source_var_x = detail::token_var(s.token_x);
    e.source_var_y = detail::token_var(s.token_y);
    e.scale_x = s.scale_x;
    e.scale_y = s.scale_y;
    e.update_x_cb = s.callback_x;
    e.update_y_cb = s.callback_y;
    return e;
}

// ---- icon -----------------------------------------------------------------------------------
struct IconSpec {
    int32_t bitmap;  // first of `pictures` consecutive bitmaps
    int32_t x;
    int32_t y;
    int32_t pictures;
    panel::IconCallback callback = nullptr;
    panel::Token token = 0;
    int32_t switch_type = 0;  // 0: the value is the picture index
    double scale = 1.0;
    int32_t offset = 0;
    uint32_t image_flags = panel::kImageTransparent;
    ElementHeader** children = nullptr;
};

constexpr panel::ElementIcon icon(GaugeHeader& owner, IconSpec s) {
    panel::ElementIcon e{};
    e.header = detail::element_common(panel::ElementKind::icon, owner, s.bitmap, s.x, s.y, s.image_flags, s.children);
    e.source_var = detail::token_var(s.token);
    e.switch_type = s.switch_type;
    e.scale = s.scale;
    e.offset = s.offset;
    e.num_icons = s.pictures;
    e.update_cb = s.callback;
    return e;
}

// A two-picture switch drawn from its own variable: on when the variable is not 0. The element's
// value is then always a picture, whatever number the simulator holds (it would take a value
// that is no number as it came).
inline double ORVA_STDCALL switch_picture(panel::ElementIcon* e) {
    return panel::module_var_number(e->source_var) != 0.0 ? 1 : 0;
}

// ---- moving image ---------------------------------------------------------------------------
// The mask is the bitmap one number above the moving picture.
struct MovingImageSpec {
    int32_t bitmap;
    int32_t x;
    int32_t y;
    double min_x = 0.0;
    double max_x = 0.0;
    double min_y = 0.0;
    double max_y = 0.0;
    panel::MovingImageCallback callback_x = nullptr;
    panel::MovingImageCallback callback_y = nullptr;
    panel::Token token_x = 0;
    panel::Token token_y = 0;
    uint32_t image_flags = panel::kImageTransparent;
    ElementHeader** children = nullptr;
};

constexpr panel::ElementMovingImage moving_image(GaugeHeader& owner, MovingImageSpec s) {
    panel::ElementMovingImage e{};
    e.header =
        detail::element_common(panel::ElementKind::moving_image, owner, s.bitmap, s.x, s.y, s.image_flags, s.children);
    e.source_var_x = detail::token_var(s.token_x);
    e.source_var_y = detail::token_var(s.token_y);
    e.min_x = s.min_x;
    e.max_x = s.max_x;
    e.min_y = s.min_y;
    e.max_y = s.max_y;
    e.update_x_cb = s.callback_x;
    e.update_y_cb = s.callback_y;
    return e;
}

// ---- sprite ---------------------------------------------------------------------------------
// A texture seen through its mask (the bitmap one above); rotated, scaled, then moved.
struct SpriteSpec {
    int32_t bitmap;
    int32_t x;  // top-left of the mask
    int32_t y;
    int32_t centre_x;  // where the texture centre goes
    int32_t centre_y;
    double scale_x = 1.0;
    double scale_y = 1.0;
    double scale_0 = 1.0;
    float texture_scale_x = 1.0f;
    float texture_scale_y = 1.0f;
    panel::SpriteCallback callback_x = nullptr;
    panel::SpriteCallback callback_y = nullptr;
    panel::SpriteCallback callback_0 = nullptr;
    panel::Token token_x = 0;
    panel::Token token_y = 0;
    panel::Token token_0 = 0;
    uint32_t image_flags = panel::kImageTransparent;
    ElementHeader** children = nullptr;
};

constexpr panel::ElementSprite sprite(GaugeHeader& owner, SpriteSpec s) {
    panel::ElementSprite e{};
    e.header = detail::element_common(panel::ElementKind::sprite, owner, s.bitmap, s.x, s.y, s.image_flags, s.children,
                                      {s.centre_x, s.centre_y});
    e.source_var_x = detail::token_var(s.token_x);
    e.source_var_y = detail::token_var(s.token_y);
    e.source_var_0 = detail::token_var(s.token_0);
    e.scale_x = s.scale_x;
    e.scale_y = s.scale_y;
    e.scale_0 = s.scale_0;
    e.texture_scale_x = s.texture_scale_x;
    e.texture_scale_y = s.texture_scale_y;
    e.update_x_cb = s.callback_x;
    e.update_y_cb = s.callback_y;
    e.update_0_cb = s.callback_0;
    return e;
}

// ---- mouse tables ---------------------------------------------------------------------------
constexpr panel::MouseRect mouse_parent(int32_t tooltip_id) {
    panel::MouseRect r{};
    r.rect_type = panel::MouseRectKind::parent;
    r.cursor = panel::Cursor::none;
    r.help_id = tooltip_id;
    return r;
}

struct HotSpot {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A hot spot whose click the host turns into a key event (value 0) by itself.
constexpr panel::MouseRect mouse_key(HotSpot box, panel::Cursor cursor, uint32_t mouse_flags, uint32_t key_event) {
    panel::MouseRect r{};
    r.rect_type = panel::MouseRectKind::child;
    r.relative_box = {box.x, box.y, box.width, box.height};
    r.cursor = cursor;
    r.mouse_flags = mouse_flags;
    r.event_id = key_event;
    return r;
}

// A hot spot whose click the host hands to `handler`.
constexpr panel::MouseRect mouse_handler(HotSpot box, panel::Cursor cursor, uint32_t mouse_flags,
                                         panel::MouseFunction handler) {
    panel::MouseRect r{};
    r.rect_type = panel::MouseRectKind::child;
    r.relative_box = {box.x, box.y, box.width, box.height};
    r.cursor = cursor;
    r.mouse_flags = mouse_flags;
    r.mouse_function = handler;
    return r;
}

constexpr panel::MouseRect mouse_end() {
    panel::MouseRect r{};
    r.rect_type = panel::MouseRectKind::end_of_parent;
    return r;
}

// The all-zero record that closes the list after the end of the parent.
constexpr panel::MouseRect mouse_terminator() { return panel::MouseRect{}; }

// ---- gauge header ---------------------------------------------------------------------------
constexpr GaugeHeader gauge_header(const char* name, ElementHeader*& root, uint32_t width_mm, panel::MouseRect* mouse,
                                   panel::GaugeCallback callback) {
    GaugeHeader g{};
    g.gauge_header_version = panel::kGaugeHeaderVersion800;
    g.gauge_name = name;
    g.elements_list = &root;
    g.query_routine = gauge_query;
    g.install_routine = gauge_install;
    g.initialize_routine = gauge_initialize;
    g.update_routine = gauge_update;
    g.generate_routine = gauge_generate;
    g.draw_routine = gauge_draw;
    g.kill_routine = gauge_kill;
    g.size_x_mm = width_mm;
    g.mouse_rect = mouse;
    g.gauge_callback = callback;
    return g;
}

// The root element of a gauge instance (the host's copy of the header).
inline ElementHeader* instance_root(GaugeHeader* instance) {
    if (instance == nullptr || instance->elements_list == nullptr) return nullptr;
    return *instance->elements_list;
}

// Copies a text into a string element's buffer, cut at its length: at most max_string_length
// characters of `text` (read no further than text_max), always terminated; nothing while the
// host has given the element no buffer.
inline void set_text(panel::ElementString* e, const char* text, size_t text_max = 64) {
    if (e != nullptr && e->string != nullptr)
        copy_bounded(e->string, static_cast<size_t>(e->max_string_length) + 1, text, text_max);
}

// The same for a text formatted elsewhere.
template <size_t N>
void show_text(panel::ElementString* e, const FixedText<N>& t) {
    set_text(e, t.text, N);
}

// Element visibility through the host's hidden bit.
inline void set_hidden(ElementHeader* e, bool hidden) {
    if (e == nullptr) return;
    if (hidden)
        e->image_flags |= panel::kImageHidden;
    else
        e->image_flags &= ~panel::kImageHidden;
}

}  // namespace orva
