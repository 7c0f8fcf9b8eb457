// The posix stand-in for the device context of a drawing surface.
//
// The host creates one Surface for every static element with image flag 0x20 (DIB section) and
// puts its address into the element's `hdc` field; the module's posix drawing port
// (platform/posix/draw.cpp) draws into it. Module and host are separate binaries, so this plain
// struct is the contract between them: change it only together with kSurfaceVersion.
//
// Pixels: `height` rows of `stride` 32-bit words, 0x00RRGGBB (bytes B, G, R, X), top row first;
// the layout of a top-down 32-bit DIB section. Every drawing call is also appended to `log`
// (host-owned storage of `log_capacity` records); when it is full, `log_dropped` counts the rest.
#pragma once

#include <cstdint>
#include <type_traits>

namespace orva::platform::posix {

inline constexpr uint32_t kSurfaceMagic = 0x5356524Fu;  // "ORVS"
inline constexpr uint32_t kSurfaceVersion = 2;

enum class DrawOp : int32_t {
    select_object = 1,
    set_text_colour = 2,
    set_background_mode = 3,
    move_to = 4,
    line_to = 5,
    rectangle = 6,
    ellipse = 7,
    fill_rect = 8,
    draw_text = 9,
};

// One logged call with the state it was drawn in. Coordinates by op:
//   move_to: (a, b) the new position; line_to: from (a, b) to (c, d);
//   rectangle, ellipse, fill_rect, draw_text: the box (a, b, c, d) = left, top, right, bottom;
//   set_text_colour: colour in `text_colour`; set_background_mode: mode in `background_mode`;
//   select_object: the selected object's kind in `a` (1 pen, 2 brush, 3 font).
struct DrawCall {
    DrawOp op;
    int32_t a, b, c, d;
    uint32_t pen_colour;  // COLORREF 0x00BBGGRR, as the module gave it
    int32_t pen_style;    // 0 solid, 1 dash, 2 dot, -1 none
    int32_t pen_width;
    uint32_t brush_colour;
    int32_t brush_hollow;  // 1: hollow brush, nothing filled
    uint32_t text_colour;
    int32_t background_mode;  // 1 transparent, 2 opaque
    uint32_t flags;           // DrawText format flags
    int32_t font_height;
    int32_t font_weight;
    char font_face[32];
    char text[64];  // first 63 characters of a DrawText
};

struct Surface {
    uint32_t magic;    // kSurfaceMagic: anything else is not drawn on
    uint32_t version;  // kSurfaceVersion
    int32_t width;
    int32_t height;
    int32_t stride;  // in pixels
    uint32_t* pixels;

    // Current drawing state. Null objects mean the defaults of a fresh device context: black pen,
    // white brush, the Tahoma stand-in at 16 pixels.
    void* pen;
    void* brush;
    void* font;
    uint32_t text_colour;        // COLORREF, default black
    int32_t background_mode;     // default opaque (2)
    uint32_t background_colour;  // COLORREF, default white
    int32_t x;                   // current position (MoveTo)
    int32_t y;

    DrawCall* log;
    uint32_t log_capacity;
    uint32_t log_count;
    uint32_t log_dropped;

    // 1: every call is logged and changes the state, but no pixel is drawn (what the calls cost
    // without the rasteriser, for benchmarks).
    uint32_t no_pixels;
};

// Plain records both binaries lay out alike.
static_assert(std::is_standard_layout_v<DrawCall> && std::is_trivially_copyable_v<DrawCall>);
static_assert(std::is_standard_layout_v<Surface> && std::is_trivially_copyable_v<Surface>);

// Host side: a surface with its own pixels (cleared to black) and log; null on a bad size.
// Sizes are limited to 8192 x 8192 pixels.
Surface* create_surface(int32_t width, int32_t height, uint32_t log_capacity);
void destroy_surface(Surface* s);
// Empties the log (the host calls it once per frame before the module draws).
void clear_surface_log(Surface* s);

}  // namespace orva::platform::posix
