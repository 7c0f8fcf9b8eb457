// The software rasteriser shared by the posix drawing port (inside the module) and the host
// renderer (Linux and Windows builds). Integer arithmetic only where pixels are decided, so every
// build produces the same bytes.
//
// Pixels are 32-bit words 0x00RRGGBB (in memory B, G, R, X: the layout of a 32-bit Windows DIB).
// Rectangles follow GDI: left/top included, right/bottom excluded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orva::raster {

struct Canvas {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // pixels from one row to the next

    uint32_t* row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
    bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// COLORREF 0x00BBGGRR <-> pixel 0x00RRGGBB.
constexpr uint32_t from_colorref(uint32_t c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr uint32_t to_colorref(uint32_t p) { return from_colorref(p); }
constexpr uint32_t pixel_rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

struct ClipRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

void fill_rect(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour);
void clear(const Canvas& c, uint32_t colour);
void plot(const Canvas& c, int32_t x, int32_t y, uint32_t colour);

// A pen: solid, dash (18 on, 6 off), dot (3 on, 3 off). Gaps take `gap_colour` when `gap_opaque`.
struct Pen {
    int32_t style = 0;  // 0 solid, 1 dash, 2 dot
    int32_t width = 1;
    uint32_t colour = 0;
    bool gap_opaque = false;
    uint32_t gap_colour = 0x00FFFFFF;
    bool none = false;  // null pen: draws nothing
};

// Line from (x0, y0) to (x1, y1), the end point excluded (as LineTo). Bresenham, major axis first.
void line(const Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Pen& pen);

// Rectangle outline in the pen and interior in `fill` (when has_fill), GDI's Rectangle.
void rectangle(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, const Pen& pen,
               bool has_fill, uint32_t fill);
// Ellipse inscribed in the box, GDI's Ellipse.
void ellipse(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, const Pen& pen, bool has_fill,
             uint32_t fill);

// Blends `colour` over the pixel with coverage 0..255 (integer, round to nearest).
void blend(const Canvas& c, int32_t x, int32_t y, uint32_t colour, uint32_t coverage);

// ---- images ------------------------------------------------------------------------------------
// A read-only picture in the pixel format above.
struct ImageView {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<ptrdiff_t>(y) * stride + x]; }
    bool valid() const { return pixels != nullptr && width > 0 && height > 0; }
};

inline ImageView view(const Canvas& c) { return {c.pixels, c.width, c.height, c.stride}; }

// Copies the picture with its top-left at (x, y); pure black skipped when `black_transparent`.
void blit(const Canvas& dst, const ImageView& src, int32_t x, int32_t y, bool black_transparent,
          const ClipRect* clip = nullptr);

// Draws `src` turned by `degrees` clockwise about its point (pivot_x, pivot_y), which lands on
// (dst_x, dst_y). Every destination pixel samples the nearest source pixel through a 16.16 fixed
// point inverse rotation, so results do not depend on the floating-point unit. Black transparent
// when asked. `mask` (optional, in destination coordinates at mask_x, mask_y) limits the pixels
// drawn to those where the mask is not black.
struct Mask {
    const ImageView* image = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};
// `scale_x`, `scale_y` (> 0) enlarge the picture along its own axes before it is turned.
void blit_rotated(const Canvas& dst, const ImageView& src, double pivot_x, double pivot_y, double dst_x, double dst_y,
                  double degrees, bool black_transparent, const Mask& mask = {}, double scale_x = 1.0,
                  double scale_y = 1.0);

// Sine and cosine of an angle in degrees as 16.16 fixed point, reproducible on every build.
void fixed_sin_cos(double degrees, int32_t* sin_fx, int32_t* cos_fx);

// Scales the whole picture to the destination box by nearest neighbour (integer steps).
void blit_scaled(const Canvas& dst, const ImageView& src, int32_t x, int32_t y, int32_t w, int32_t h,
                 bool black_transparent);

// Multiplies every pixel of the box by factor/256 (night dimming).
void dim(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t factor);

}  // namespace orva::raster
