#include "raster/raster.h"

#include <climits>
#include <cmath>
#include <utility>

#include "raster/det_math.h"

namespace orva::raster {

namespace {

int32_t min32(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t max32(int32_t a, int32_t b) { return a > b ? a : b; }

// On/off run lengths of the styled pens.
struct Pattern {
    int32_t on;
    int32_t off;
};
Pattern pattern_of(int32_t style) {
    switch (style) {
        case 1: return {18, 6};
        case 2: return {3, 3};
        default: return {0, 0};
    }
}

void stamp(const Canvas& c, int32_t x, int32_t y, int32_t width, uint32_t colour) {
    if (width <= 1) {
        plot(c, x, y, colour);
        return;
    }
    const int32_t lo = -(width / 2);
    fill_rect(c, x + lo, y + lo, x + lo + width, y + lo + width, colour);
}

// Whether the centre of pixel (x, y) lies inside the box's ellipse (right/bottom exclusive): the
// centre of the middle pixel(s), semi-axes of (size - 1) / 2 + 0.4 pixels. That is the shape GDI
// draws (checked pixel for pixel under wine). Integer arithmetic in fifths of a half pixel, exact
// for boxes up to 8192 pixels.
struct EllipseTest {
    int64_t cx2, cy2, a5, b5, a5sq, b5sq, limit;
    EllipseTest(int32_t l, int32_t t, int32_t r, int32_t b) {
        cx2 = static_cast<int64_t>(l) + r - 1;
        cy2 = static_cast<int64_t>(t) + b - 1;
        a5 = 5 * static_cast<int64_t>(max32(r - l - 1, 0)) + 4;
        b5 = 5 * static_cast<int64_t>(max32(b - t - 1, 0)) + 4;
        a5sq = a5 * a5;
        b5sq = b5 * b5;
        limit = a5sq * b5sq;
    }
    bool inside(int32_t x, int32_t y) const {
        const int64_t dx = 5 * (2 * static_cast<int64_t>(x) - cx2);
        const int64_t dy = 5 * (2 * static_cast<int64_t>(y) - cy2);
        return dx * dx * b5sq + dy * dy * a5sq <= limit;
    }
};

// A box given corner to corner in either order, as GDI takes it.
void order_box(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
}

}  // namespace

void plot(const Canvas& c, int32_t x, int32_t y, uint32_t colour) {
    if (c.contains(x, y)) c.row(y)[x] = colour & 0x00FFFFFFu;
}

void fill_rect(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
    left = max32(left, 0);
    top = max32(top, 0);
    right = min32(right, c.width);
    bottom = min32(bottom, c.height);
    colour &= 0x00FFFFFFu;
    for (int32_t y = top; y < bottom; ++y) {
        uint32_t* row = c.row(y);
        for (int32_t x = left; x < right; ++x) row[x] = colour;
    }
}

void clear(const Canvas& c, uint32_t colour) { fill_rect(c, 0, 0, c.width, c.height, colour); }

void blend(const Canvas& c, int32_t x, int32_t y, uint32_t colour, uint32_t coverage) {
    if (!c.contains(x, y) || coverage == 0) return;
    uint32_t& p = c.row(y)[x];
    if (coverage >= 255) {
        p = colour & 0x00FFFFFFu;
        return;
    }
    const uint32_t inv = 255 - coverage;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (colour >> shift) & 0xFF;
        const uint32_t d = (p >> shift) & 0xFF;
        out |= ((s * coverage + d * inv + 127) / 255) << shift;
    }
    p = out;
}

void line(const Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Pen& pen) {
    if (pen.none) return;
    // Coordinates beyond 2^24 are pulled in, so that the step arithmetic below stays in 64 bits.
    constexpr int32_t kFar = 1 << 24;
    auto pull = [](int32_t v) { return v > kFar ? kFar : (v < -kFar ? -kFar : v); };
    x0 = pull(x0), y0 = pull(y0), x1 = pull(x1), y1 = pull(y1);
    const Pattern pat = pattern_of(pen.style);
    const int64_t period = pat.on + pat.off;
    const int64_t dx = x1 > x0 ? int64_t{x1} - x0 : int64_t{x0} - x1;
    const int64_t dy = y1 > y0 ? int64_t{y1} - y0 : int64_t{y0} - y1;
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int32_t sy = y0 < y1 ? 1 : -1;
    const bool x_major = dx > dy;
    const int64_t major = x_major ? dx : dy;  // pixels drawn: the end point is excluded
    const int64_t minor = x_major ? dy : dx;
    // Steps along the major axis during which the pen can touch the canvas.
    const int64_t m0 = x_major ? x0 : y0;
    const int32_t ms = x_major ? sx : sy;
    const int64_t size = x_major ? c.width : c.height;
    const int64_t pad = pen.width + 1;
    int64_t first = 0, last = major;  // [first, last)
    if (ms > 0) {
        if (m0 < -pad) first = -pad - m0;
        if (size + pad - m0 < last) last = size + pad - m0;
    } else {
        if (m0 > size + pad) first = m0 - (size + pad);
        if (m0 + pad + 1 < last) last = m0 + pad + 1;
    }
    if (first >= last) return;
    // Bresenham state after `first` steps: k minor steps taken, err kept in [0, major). A point
    // exactly between two pixels takes the lower minor coordinate, except where the minor axis
    // runs toward smaller coordinates: there it takes the higher one, as GDI draws lines.
    const bool minor_backward = x_major ? y1 < y0 : x1 < x0;
    const int64_t half = minor_backward ? (major - 1) / 2 : major / 2;
    const int64_t num = first * minor - half;
    const int64_t k = num <= 0 ? 0 : (num + major - 1) / major;
    int64_t err = half - first * minor + k * major;
    int64_t mj = m0 + ms * first;
    int64_t mn = (x_major ? y0 : x0) + (x_major ? sy : sx) * k;
    const int32_t ns = x_major ? sy : sx;
    for (int64_t i = first; i < last; ++i) {
        const bool on = period == 0 || (i % period) < pat.on;
        const int32_t px = static_cast<int32_t>(x_major ? mj : mn);
        const int32_t py = static_cast<int32_t>(x_major ? mn : mj);
        if (on)
            stamp(c, px, py, pen.width, pen.colour);
        else if (pen.gap_opaque)
            stamp(c, px, py, pen.width, pen.gap_colour);
        mj += ms;
        err -= minor;
        if (err < 0) {
            mn += ns;
            err += major;
        }
    }
}

void rectangle(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, const Pen& pen,
               bool has_fill, uint32_t fill) {
    order_box(left, top, right, bottom);
    if (right - left < 1 || bottom - top < 1) return;
    const int32_t w = pen.none ? 0 : max32(pen.width, 1);
    if (has_fill) fill_rect(c, left + w, top + w, right - w, bottom - w, fill);
    if (w == 0) return;
    if (pen.style != 0 && w == 1) {
        // A styled outline: four lines, each leaving its end corner to the next.
        line(c, left, top, right - 1, top, pen);
        line(c, right - 1, top, right - 1, bottom - 1, pen);
        line(c, right - 1, bottom - 1, left, bottom - 1, pen);
        line(c, left, bottom - 1, left, top, pen);
        if (right - left == 1 || bottom - top == 1) plot(c, right - 1, bottom - 1, pen.colour);
        return;
    }
    fill_rect(c, left, top, right, min32(top + w, bottom), pen.colour);
    fill_rect(c, left, max32(bottom - w, top), right, bottom, pen.colour);
    fill_rect(c, left, top, min32(left + w, right), bottom, pen.colour);
    fill_rect(c, max32(right - w, left), top, right, bottom, pen.colour);
}

namespace {

// Left end of the ellipse's span on row y (the span is symmetric), or INT32_MAX for an empty row.
int32_t span_left(const EllipseTest& e, int32_t l, int32_t r, int32_t t, int32_t b, int32_t y) {
    if (y < t || y >= b) return INT32_MAX;
    const int32_t mid = l + (r - l - 1) / 2;
    for (int32_t x = l; x <= mid; ++x)
        if (e.inside(x, y)) return x;
    return INT32_MAX;
}

// One ring of outline: on each row, from the span's end to just short of the span of the row
// further from the centre, so the ring is one pixel thin wherever it steps (as GDI draws it).
// Pixels of the ring get `ring`; with `fill_inside`, pixels inside the ring get `fill`.
void ellipse_ring(const Canvas& c, int32_t l, int32_t t, int32_t r, int32_t b, bool draw_ring, uint32_t ring,
                  bool fill_inside, uint32_t fill) {
    if (r - l < 1 || b - t < 1) return;
    const EllipseTest e(l, t, r, b);
    const int32_t y_lo = max32(t, 0), y_hi = min32(b, c.height);
    for (int32_t y = y_lo; y < y_hi; ++y) {
        const int32_t xl = span_left(e, l, r, t, b, y);
        if (xl == INT32_MAX) continue;
        const int32_t xr = l + r - 1 - xl;
        const int64_t twice = 2 * static_cast<int64_t>(y);
        const int32_t outer_y = twice <= e.cy2 ? y - 1 : y + 1;
        const int32_t outer = span_left(e, l, r, t, b, outer_y);
        int32_t run_end = outer == INT32_MAX ? xr : max32(xl, outer - 1);
        if (run_end > xr) run_end = xr;
        const int32_t run = run_end - xl;  // pixels after xl in the left run
        uint32_t* row = c.row(y);
        for (int32_t x = max32(xl, 0); x <= xr && x < c.width; ++x) {
            const bool on_ring = x - xl <= run || xr - x <= run;
            if (on_ring) {
                if (draw_ring) row[x] = ring & 0x00FFFFFFu;
            } else if (fill_inside) {
                row[x] = fill & 0x00FFFFFFu;
            }
        }
    }
}

}  // namespace

void ellipse(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, const Pen& pen, bool has_fill,
             uint32_t fill) {
    order_box(left, top, right, bottom);
    if (right - left < 1 || bottom - top < 1) return;
    // Far-off boxes are refused rather than walked.
    if (right - left > 8192 || bottom - top > 8192) return;
    const int32_t w = pen.none ? 0 : max32(pen.width, 1);
    if (w == 0) {
        if (has_fill) ellipse_ring(c, left, top, right, bottom, false, 0, true, fill);
        return;
    }
    // The fill first, inside the innermost ring; then the rings from the outside in.
    if (has_fill)
        ellipse_ring(c, left + w - 1, top + w - 1, right - (w - 1), bottom - (w - 1), false, 0, true, fill);
    for (int32_t k = 0; k < w; ++k) {
        if (right - k - (left + k) < 1 || bottom - k - (top + k) < 1) break;
        ellipse_ring(c, left + k, top + k, right - k, bottom - k, true, pen.colour, false, 0);
    }
}

void blit(const Canvas& dst, const ImageView& src, int32_t x, int32_t y, bool black_transparent, const ClipRect* clip) {
    if (!src.valid()) return;
    int32_t l = max32(x, 0), t = max32(y, 0);
    int32_t r = min32(x + src.width, dst.width), b = min32(y + src.height, dst.height);
    if (clip != nullptr) {
        l = max32(l, clip->left);
        t = max32(t, clip->top);
        r = min32(r, clip->right);
        b = min32(b, clip->bottom);
    }
    for (int32_t yy = t; yy < b; ++yy) {
        uint32_t* out = dst.row(yy);
        const uint32_t* in = src.pixels + static_cast<ptrdiff_t>(yy - y) * src.stride;
        for (int32_t xx = l; xx < r; ++xx) {
            const uint32_t p = in[xx - x] & 0x00FFFFFFu;
            if (black_transparent && p == 0) continue;
            out[xx] = p;
        }
    }
}

void fixed_sin_cos(double degrees, int32_t* sin_fx, int32_t* cos_fx) {
    double s = 0, co = 1;
    det_sin_cos_deg(degrees, &s, &co);
    *sin_fx = static_cast<int32_t>(std::llround(s * 65536.0));
    *cos_fx = static_cast<int32_t>(std::llround(co * 65536.0));
}

void blit_rotated(const Canvas& dst, const ImageView& src, double pivot_x, double pivot_y, double dst_x, double dst_y,
                  double degrees, bool black_transparent, const Mask& mask, double scale_x, double scale_y) {
    if (!src.valid()) return;
    if (!(scale_x > 1.0 / 256) || !(scale_y > 1.0 / 256) || scale_x > 256 || scale_y > 256) return;
    auto fx = [](double v) -> int64_t {
        if (!(v == v)) return 0;
        if (v > 1e7) v = 1e7;
        if (v < -1e7) v = -1e7;
        return std::llround(v * 65536.0);
    };
    int32_t s = 0, co = 0;
    fixed_sin_cos(degrees, &s, &co);
    const int64_t px = fx(pivot_x), py = fx(pivot_y);
    const int64_t ox = fx(dst_x), oy = fx(dst_y);
    // Conservative box: the farthest source corner from the pivot, in any direction.
    double far = 0;
    const double cx[2] = {-pivot_x - 1, src.width - pivot_x + 1};
    const double cy[2] = {-pivot_y - 1, src.height - pivot_y + 1};
    for (double ax : cx)
        for (double ay : cy) far = std::fmax(far, ax * ax + ay * ay);
    const double radius = std::sqrt(far) * (scale_x > scale_y ? scale_x : scale_y) + 2;
    // Reciprocal scales, 16.16; exactly 1 for an unscaled picture.
    const int64_t inv_sx = scale_x == 1.0 ? 65536 : std::llround(65536.0 / scale_x);
    const int64_t inv_sy = scale_y == 1.0 ? 65536 : std::llround(65536.0 / scale_y);
    double bl = dst_x - radius, bt = dst_y - radius, br = dst_x + radius, bb = dst_y + radius;
    int32_t l = bl < 0 ? 0 : (bl > dst.width ? dst.width : static_cast<int32_t>(bl));
    int32_t t = bt < 0 ? 0 : (bt > dst.height ? dst.height : static_cast<int32_t>(bt));
    int32_t r = br < 0 ? 0 : (br > dst.width ? dst.width : static_cast<int32_t>(br) + 1);
    int32_t b = bb < 0 ? 0 : (bb > dst.height ? dst.height : static_cast<int32_t>(bb) + 1);
    if (mask.image != nullptr) {
        if (!mask.image->valid()) return;
        l = max32(l, mask.x);
        t = max32(t, mask.y);
        r = min32(r, mask.x + mask.image->width);
        b = min32(b, mask.y + mask.image->height);
    }
    for (int32_t y = t; y < b; ++y) {
        uint32_t* out = dst.row(y);
        // Offsets of the pixel from the landing point, 16.16.
        const int64_t Y = (static_cast<int64_t>(y) << 16) - oy;
        for (int32_t x = l; x < r; ++x) {
            if (mask.image != nullptr && (mask.image->at(x - mask.x, y - mask.y) & 0x00FFFFFFu) == 0) continue;
            const int64_t X = (static_cast<int64_t>(x) << 16) - ox;
            // Inverse of a clockwise turn: (X cos + Y sin, -X sin + Y cos).
            int64_t ux = (X * co + Y * s) >> 16;
            int64_t uy = (-X * s + Y * co) >> 16;
            if (inv_sx != 65536) ux = (ux * inv_sx) >> 16;
            if (inv_sy != 65536) uy = (uy * inv_sy) >> 16;
            const int64_t sxf = px + ux;
            const int64_t syf = py + uy;
            const int64_t si = (sxf + 0x8000) >> 16;
            const int64_t sj = (syf + 0x8000) >> 16;
            if (si < 0 || sj < 0 || si >= src.width || sj >= src.height) continue;
            const uint32_t p = src.at(static_cast<int32_t>(si), static_cast<int32_t>(sj)) & 0x00FFFFFFu;
            if (black_transparent && p == 0) continue;
            out[x] = p;
        }
    }
}

void blit_scaled(const Canvas& dst, const ImageView& src, int32_t x, int32_t y, int32_t w, int32_t h,
                 bool black_transparent) {
    if (!src.valid() || w <= 0 || h <= 0) return;
    const int32_t l = max32(x, 0), t = max32(y, 0);
    const int32_t r = min32(x + w, dst.width), b = min32(y + h, dst.height);
    for (int32_t yy = t; yy < b; ++yy) {
        const int64_t sj = (static_cast<int64_t>(yy - y) * src.height) / h;
        uint32_t* out = dst.row(yy);
        for (int32_t xx = l; xx < r; ++xx) {
            const int64_t si = (static_cast<int64_t>(xx - x) * src.width) / w;
            const uint32_t p = src.at(static_cast<int32_t>(si), static_cast<int32_t>(sj)) & 0x00FFFFFFu;
            if (black_transparent && p == 0) continue;
            out[xx] = p;
        }
    }
}

void dim(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t factor) {
    left = max32(left, 0);
    top = max32(top, 0);
    right = min32(right, c.width);
    bottom = min32(bottom, c.height);
    for (int32_t y = top; y < bottom; ++y) {
        uint32_t* row = c.row(y);
        for (int32_t x = left; x < right; ++x) {
            const uint32_t p = row[x];
            const uint32_t rr = (((p >> 16) & 0xFF) * factor) >> 8;
            const uint32_t gg = (((p >> 8) & 0xFF) * factor) >> 8;
            const uint32_t bb = ((p & 0xFF) * factor) >> 8;
            row[x] = (rr << 16) | (gg << 8) | bb;
        }
    }
}

}  // namespace orva::raster
