// Text from the pre-rasterised glyph atlas (resources/fonts/make_font_atlas.py): the free
// stand-in faces for "Quartz", "Glass Gauge", "Lucida Console" and "Tahoma".
#pragma once

#include <cstdint>

#include "raster/raster.h"

namespace orva::raster {

enum class Face : uint8_t { quartz = 0, glass_gauge = 1, lucida_console = 2, tahoma = 3 };

// A face by its name as the gauges give it (case does not matter); unknown names get Tahoma's
// stand-in, as the system substitutes a face it does not have.
Face face_by_name(const char* name);

struct Glyph {
    int8_t x_offset;  // from the pen position
    int8_t y_offset;  // from the top of the cell
    uint8_t width;
    uint8_t height;
    uint8_t advance;
    uint8_t present;
    uint16_t reserved;
    uint32_t data_offset;
};

// One face at one cell height and weight.
struct FontRef {
    const uint8_t* table = nullptr;  // glyph table of this font; null when no atlas
    int32_t cell_height = 0;
    int32_t ascent = 0;
    Face face = Face::tahoma;
    bool bold = false;
};

// The font for a GDI-style request: height > 0 is the cell height, < 0 the character height
// (taken as 7/8 of the cell), 0 the default 16; weights from 600 up are bold. Heights are
// clamped to the atlas' range (6..40).
FontRef find_font(Face face, int32_t height, int32_t weight);

// Width in pixels of the first `length` characters on one line.
int32_t text_width(const FontRef& f, const char* text, int32_t length);

// Draws one line with its cell's top-left at (x, y), clipped to `clip`. Returns the advance.
int32_t draw_text_line(const Canvas& c, const FontRef& f, const char* text, int32_t length, int32_t x, int32_t y,
                       uint32_t colour, const ClipRect& clip);

// DrawText on a canvas: lines split at CR/LF unless single-line (0x20); centre (0x1), right
// (0x2); vertical centre (0x4) and bottom (0x8) only with single-line; clipped to the box unless
// no-clip (0x100); calculate-only (0x400) sets the box's right and bottom to the text's extent.
// With `opaque`, each line's extent is filled with `background` first. Returns the text height
// (with vertical centre or bottom: from the box top to the bottom of the text).
int32_t draw_text_box(const Canvas& c, const FontRef& f, const char* text, int32_t length, ClipRect* box,
                      uint32_t flags, uint32_t colour, bool opaque, uint32_t background);

// Whether the atlas was embedded and is well formed.
bool font_atlas_available();

}  // namespace orva::raster
