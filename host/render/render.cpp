/*
 * Paints gauges and panel windows into bitmaps by walking element trees. Each gauge is drawn at
 * its design size on a layer whose undrawn pixels stay marked, so a window can scale it into place
 * and keep its background visible in the gaps. Current values come from the gauge instance,
 * pictures from a cache filled through the lookup callback, and some static images from a live
 * drawing surface. While a gauge is drawn, the text boxes of such surfaces collect in
 * gauge_painted_; the render call then hands them to painted_, which describes the latest
 * rendering.
 */
#include "host/render/render.h"

#include <algorithm>
#include <cmath>

#include "host/render/png.h"
#include "raster/det_math.h"
#include "raster/font.h"

namespace orva::host::render {

namespace {

using panel::ElementHeader;
using panel::ElementKind;

// Pixels no element has drawn carry this value (the pixel format leaves the top byte free).
constexpr uint32_t kUntouched = 0xFF000000u;
// These bounds end the walk even when element pointers form a cycle or a child list lacks its
// terminating null.
constexpr int kMaxDepth = 64;
constexpr int kMaxElements = 20000;
constexpr int kMaxChildren = 4096;

// NaN differs from itself, and infinity minus infinity is NaN, so both fail.
bool finite(double v) { return v == v && v - v == 0.0; }

// Truncation toward zero, saturated, NaN to 0.
int32_t trunc32(double v) {
    if (!finite(v)) return 0;
    // Converting a double outside the int32_t range is undefined, so the limits are handled before
    // the cast.
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

Bitmap blank(int32_t w, int32_t h, uint32_t fill) {
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(size_t(w) * size_t(h), fill);
    return b;
}

// The canvas borrows the bitmap's pixels, so the bitmap must outlive it and not be resized
// meanwhile.
raster::Canvas canvas_of(Bitmap& b) { return {b.pixels.data(), b.width, b.height, b.width}; }

// An element the instance holds no values for gets shared defaults, so the drawing code needs no
// null check.
const ElementValues& values_of(const GaugeInstance& g, const ElementHeader* e) {
    static const ElementValues none{};
    const ElementValues* v = g.find(e);
    return v != nullptr ? *v : none;
}

// The flags in the element's definition apply until its values have been updated at least once.
uint32_t flags_of(const GaugeInstance& g, const ElementHeader* e) {
    const ElementValues* v = g.find(e);
    return (v != nullptr && v->updates > 0) ? v->image_flags : e->image_flags;
}

// Copies every drawn pixel of `layer` into `c`, dimmed.
void merge_dimmed(const raster::Canvas& c, const Bitmap& layer, uint32_t factor) {
    for (int32_t y = 0; y < c.height; ++y) {
        uint32_t* out = c.row(y);
        const uint32_t* in = layer.pixels.data() + size_t(y) * size_t(layer.width);
        for (int32_t x = 0; x < c.width; ++x) {
            const uint32_t p = in[x];
            // The layer must be at least as large as the canvas. A marked pixel was not drawn and
            // leaves the canvas alone; the factor counts in 256ths, so 128 turns 200 into 100.
            if ((p & 0xFF000000u) != 0) continue;
            const uint32_t r = (((p >> 16) & 0xFF) * factor) >> 8;
            const uint32_t gg = (((p >> 8) & 0xFF) * factor) >> 8;
            const uint32_t b = ((p & 0xFF) * factor) >> 8;
            out[x] = (r << 16) | (gg << 8) | b;
        }
    }
}

}  // namespace

// Maps v from min..max to 0..travel: 25 in 0..100 with travel 200 gives 50. A reversed range works
// too, since both differences change sign: 75 in 100..0 gives a quarter of the travel. Values
// outside the range stop at its ends.
int32_t moving_image_offset(double v, double min, double max, int32_t travel) {
    if (!finite(v) || !finite(min) || !finite(max) || min == max) return 0;
    double t = (v - min) / (max - min);
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    return trunc32(t * travel);
}

GaugeRenderer::GaugeRenderer(BitmapLookup lookup, const DrawSurfaces* surfaces)
    : lookup_(std::move(lookup)), surfaces_(surfaces) {}

// Failed lookups are cached as null as well, so a missing picture is not decoded again on each
// frame. The returned pointer belongs to the cache; as the bitmap sits behind a unique_ptr, later
// insertions do not move it.
const Bitmap* GaugeRenderer::bitmap(platform::Library lib, int32_t id) {
    const auto key = std::make_pair(lib, id);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second.get();
    std::unique_ptr<Bitmap> decoded;
    if (lookup_ && id >= 0) {
        size_t size = 0;
        const uint8_t* dib = lookup_(lib, id, &size);
        auto b = std::make_unique<Bitmap>();
        if (dib != nullptr && decode_dib(dib, size, b.get())) decoded = std::move(b);
    }
    const Bitmap* result = decoded.get();
    cache_[key] = std::move(decoded);
    return result;
}

// Draws this one element without its children; hidden flags and night dimming are left to
// draw_tree.
void GaugeRenderer::draw_element(const GaugeInstance& g, const ElementHeader* e, const raster::Canvas& c) {
    const uint32_t flags = flags_of(g, e);
    const bool key = (flags & panel::kImageTransparent) != 0;
    const ElementValues& v = values_of(g, e);
    switch (e->element_type) {
        case ElementKind::static_image: {
            raster::ImageView surface;
            // A live surface takes precedence over the resource; when there is none, or its pixels
            // are not available, the element falls back to its bitmap.
            if ((flags & panel::kImageDibSection) != 0 && surfaces_ != nullptr && v.surface_hdc != nullptr &&
                surfaces_->pixels(v.surface_hdc, &surface)) {
                raster::blit(c, surface, e->position.x, e->position.y, key);
                note_surface(e, v.surface_hdc, surface);
                break;
            }
            if (const Bitmap* b = bitmap(g.library, e->resource_id))
                raster::blit(c, b->view(), e->position.x, e->position.y, key);
            break;
        }
        case ElementKind::needle: {
            if (const Bitmap* b = bitmap(g.library, e->resource_id))
                raster::blit_rotated(c, b->view(), e->ofs.x, e->ofs.y, e->position.x, e->position.y,
                                     finite(v.angle) ? v.angle : 0.0, key);
            break;
        }
        case ElementKind::string: {
            const auto* s = reinterpret_cast<const panel::ElementString*>(e);
            const int32_t w = s->img_size.x, h = s->img_size.y;
            // Bounds the temporary box: each side may reach 4096, but the area stops at 2^22
            // pixels, such as 4096 by 1024.
            if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || int64_t{w} * h > (int64_t{1} << 22)) break;
            Bitmap box = blank(w, h, raster::from_colorref(s->bg_color));
            std::string text = v.text;
            // The text in the definition is used just when the instance has no values for the
            // element; values holding an empty string draw no text. The scan stops at
            // max_string_length, so a missing terminator is not overrun.
            if (g.find(e) == nullptr && s->string != nullptr) {
                size_t n = 0;
                while (n < s->max_string_length && s->string[n] != '\0') ++n;
                text.assign(s->string, n);
            }
            if (text.size() > s->max_string_length) text.resize(s->max_string_length);
            // The 33rd byte stays zero, so a name filling all 32 characters is still terminated.
            char face[33] = {};
            for (size_t i = 0; i < 32 && s->font_name[i] != '\0'; ++i) face[i] = s->font_name[i];
            const raster::Face the_face = raster::face_by_name(face);
            int32_t height = s->char_height != 0 ? s->char_height : h;
            raster::FontRef font = raster::find_font(the_face, height, s->font_weight);
            if (s->char_height == 0 && s->max_string_length > 0) {
                // The cell comes from the box: as tall as the box, and narrow enough that the most
                // characters the element shows (counted as digits) fit its width.
                while (font.cell_height > 6 &&
                       int64_t{raster::text_width(font, "0", 1)} * s->max_string_length > w) {
                    // In a box 40 wide for 5 characters, the search ends at a digit width of 8,
                    // since 8 * 5 does not exceed 40.
                    height = font.cell_height - 1;
                    font = raster::find_font(the_face, height, s->font_weight);
                }
            }
            const uint32_t fg = raster::from_colorref(s->use_user_color != 0 ? s->user_color : s->fg_color);
            const int32_t n = static_cast<int32_t>(text.size());
            // A highlighted span (characters sel_str up to sel_end) sits on the highlight colour.
            if (s->sel_str >= 0 && s->sel_end > s->sel_str && s->sel_str < n) {
                const int32_t from = s->sel_str, to = s->sel_end < n ? s->sel_end : n;
                int32_t x0 = 0;
                const int32_t line = raster::text_width(font, text.data(), n);
                if ((s->draw_text_flags & 0x1) != 0)
                    x0 = (w - line) / 2;
                else if ((s->draw_text_flags & 0x2) != 0)
                    x0 = w - line;
                const int32_t hl = x0 + raster::text_width(font, text.data(), from);
                const int32_t hr = x0 + raster::text_width(font, text.data(), to);
                raster::fill_rect(canvas_of(box), hl, 0, hr, h, raster::from_colorref(s->hilite_color));
            }
            raster::ClipRect r{0, 0, w, h};
            raster::draw_text_box(canvas_of(box), font, text.data(), n, &r, s->draw_text_flags, fg, false, 0);
            raster::blit(c, box.view(), e->position.x, e->position.y, key);
            break;
        }
        case ElementKind::slider: {
            // The value times its scale shifts the picture from its base position: x of 10 with
            // scale 1.5 moves it 15 pixels.
            const auto* s = reinterpret_cast<const panel::ElementSlider*>(e);
            if (const Bitmap* b = bitmap(g.library, e->resource_id))
                raster::blit(c, b->view(), e->position.x + trunc32(v.x * s->scale_x),
                             e->position.y + trunc32(v.y * s->scale_y), key);
            break;
        }
        case ElementKind::icon: {
            const auto* i = reinterpret_cast<const panel::ElementIcon*>(e);
            int32_t picture = v.icon;
            // A negative index draws nothing, while one that is too high shows the last picture:
            // with 4 icons, 9 becomes 3.
            if (picture < 0) break;
            if (i->num_icons > 0 && picture >= i->num_icons) picture = i->num_icons - 1;
            // Limits the downward search below when the icon count is zero or very large; the
            // pictures have consecutive resource ids.
            if (picture > 4096) picture = 4096;
            // Clamped to the pictures that exist: the highest present one at or below the index.
            while (picture > 0 && bitmap(g.library, e->resource_id + picture) == nullptr) --picture;
            if (const Bitmap* b = bitmap(g.library, e->resource_id + picture))
                raster::blit(c, b->view(), e->position.x, e->position.y, key);
            break;
        }
        case ElementKind::moving_image: {
            const auto* m = reinterpret_cast<const panel::ElementMovingImage*>(e);
            const Bitmap* picture = bitmap(g.library, e->resource_id);
            // The mask is the resource right after the picture. It stays at the element's position
            // while the picture slides behind it: a 250-pixel picture under a 50-pixel mask can
            // travel 200 pixels.
            const Bitmap* mask = bitmap(g.library, e->resource_id + 1);
            if (picture == nullptr || mask == nullptr) break;
            const int32_t ox = moving_image_offset(v.x, m->min_x, m->max_x, picture->width - mask->width);
            const int32_t oy = moving_image_offset(v.y, m->min_y, m->max_y, picture->height - mask->height);
            for (int32_t my = 0; my < mask->height; ++my) {
                const int32_t dy = e->position.y + my, py = my + oy;
                if (dy < 0 || dy >= c.height || py < 0 || py >= picture->height) continue;
                for (int32_t mx = 0; mx < mask->width; ++mx) {
                    const int32_t dx = e->position.x + mx, px = mx + ox;
                    if (dx < 0 || dx >= c.width || px < 0 || px >= picture->width) continue;
                    // Black mask pixels block the picture, and any other colour lets it through
                    // unblended.
                    if ((mask->pixels[size_t(my) * mask->width + mx] & 0x00FFFFFFu) == 0) continue;
                    const uint32_t p = picture->pixels[size_t(py) * picture->width + px] & 0x00FFFFFFu;
                    if (key && p == 0) continue;
                    c.row(dy)[dx] = p;
                }
            }
            break;
        }
        case ElementKind::sprite: {
            const auto* s = reinterpret_cast<const panel::ElementSprite*>(e);
            const Bitmap* texture = bitmap(g.library, e->resource_id);
            const Bitmap* mask = bitmap(g.library, e->resource_id + 1);
            if (texture == nullptr || mask == nullptr) break;
            // The product is tested, not just the value, because scaling a finite number can still
            // overflow to infinity.
            const double angle = finite(v.angle * s->scale_0) ? v.angle * s->scale_0 : 0.0;
            const double cw = -angle;  // sprite angles turn anticlockwise
            double sn = 0, cs = 1;
            raster::det_sin_cos_deg(cw, &sn, &cs);
            const double shift_x = finite(v.x * s->scale_x) ? v.x * s->scale_x : 0.0;
            const double shift_y = finite(v.y * s->scale_y) ? v.y * s->scale_y : 0.0;
            // The shift is turned along with the sprite before it is added to the offset: at cw =
            // 90 a shift of (10, 0) moves the landing point by (0, 10).
            const double land_x = e->ofs.x + shift_x * cs - shift_y * sn;
            const double land_y = e->ofs.y + shift_x * sn + shift_y * cs;
            // A zero, negative or NaN texture scale fails the comparison and counts as 1.
            const double tsx = s->texture_scale_x > 0 ? s->texture_scale_x : 1.0;
            const double tsy = s->texture_scale_y > 0 ? s->texture_scale_y : 1.0;
            const raster::ImageView mv = mask->view();
            raster::blit_rotated(c, texture->view(), (texture->width - 1) / 2.0, (texture->height - 1) / 2.0, land_x,
                                 land_y, cw, key, raster::Mask{&mv, e->position.x, e->position.y}, tsx, tsy);
            break;
        }
    }
}

// Records where a surface holds text, moved from surface to gauge coordinates. If the boxes are
// not known, the whole surface is taken as one box and the record is marked incomplete. Relies on
// the caller having checked surfaces_ for null.
void GaugeRenderer::note_surface(const ElementHeader* e, void* hdc, const raster::ImageView& surface) {
    ++gauge_painted_.surfaces;
    const int32_t x = e->position.x, y = e->position.y;
    std::vector<raster::ClipRect> boxes;
    if (!surfaces_->text_boxes(hdc, boxes)) {
        gauge_painted_.complete = false;
        boxes.assign(1, raster::ClipRect{0, 0, surface.width, surface.height});
    }
    for (const raster::ClipRect& b : boxes) gauge_painted_.text_boxes.push_back({b.left + x, b.top + y, b.right + x, b.bottom + y});
}

// Draws a parent before its children, so children appear on top. The hidden-tree flag drops the
// whole branch, while the plain hidden flag skips just the element and still visits its children.
// `budget` is shared by the whole walk, so it limits the total number of elements, not those of
// one branch.
void GaugeRenderer::draw_tree(const GaugeInstance& g, const ElementHeader* e, const raster::Canvas& c, bool night,
                              int depth, int* budget) {
    if (e == nullptr || depth > kMaxDepth || --*budget < 0) return;
    const uint32_t flags = flags_of(g, e);
    if ((flags & panel::kImageHiddenTree) != 0) return;
    if ((flags & panel::kImageHidden) == 0) {
        if (night && (flags & panel::kImageBright) == 0) {
            // The element goes onto an empty layer first, so dimming affects its own pixels and
            // not the ones beneath, which have already been dimmed or are meant to stay bright.
            Bitmap layer = blank(c.width, c.height, kUntouched);
            draw_element(g, e, canvas_of(layer));
            merge_dimmed(c, layer, kNightFactor);
        } else {
            draw_element(g, e, c);
        }
    }
    if (e->next_element == nullptr) return;
    for (int i = 0; i < kMaxChildren && e->next_element[i] != nullptr; ++i)
        draw_tree(g, e->next_element[i], c, night, depth + 1, budget);
}

namespace {

// Tries the gauge's bitmap size, then the root element's picture, then the placed size; the final
// 1 by 1 keeps later divisions by the layer size from dividing by zero.
panel::PixPoint design_size(GaugeRenderer& r, const GaugeInstance& g) {
    if (g.bitmap_size.x > 0 && g.bitmap_size.y > 0) return g.bitmap_size;
    if (const ElementHeader* root = g.root())
        if (const Bitmap* b = r.bitmap(g.library, root->resource_id)) return {b->width, b->height};
    if (g.size.x > 0 && g.size.y > 0) return g.size;
    return {1, 1};
}

// Undrawn pixels are still marked in the result, which leaves it to the caller to fill them or let
// something show through.
Bitmap render_layer(GaugeRenderer& r, const GaugeInstance& g, bool night,
                    void (*draw)(GaugeRenderer&, const GaugeInstance&, Bitmap&, bool)) {
    panel::PixPoint size = design_size(r, g);
    if (size.x > 8192) size.x = 8192;
    if (size.y > 8192) size.y = 8192;
    Bitmap b = blank(size.x, size.y, kUntouched);
    draw(r, g, b, night);
    return b;
}

}  // namespace

Bitmap GaugeRenderer::render_gauge(const GaugeInstance& g, bool night) {
    gauge_painted_ = {};
    Bitmap b = render_layer(*this, g, night, [](GaugeRenderer& self, const GaugeInstance& gg, Bitmap& out, bool n) {
        int budget = kMaxElements;
        self.draw_tree(gg, gg.root(), canvas_of(out), n, 0, &budget);
    });
    // A gauge rendered alone has nothing behind it, so the marked pixels become black.
    for (uint32_t& p : b.pixels)
        if ((p & 0xFF000000u) != 0) p = 0;
    painted_ = std::move(gauge_painted_);
    return b;
}

Bitmap GaugeRenderer::render_window(const PanelWindow& w, bool night) {
    panel::PixPoint size = w.size;
    // Without a size of its own the window grows to hold its gauges: one at (100, 50) measuring
    // 200 by 100 requires at least 300 by 150.
    if (size.x <= 0 || size.y <= 0) {
        size = {1, 1};
        for (const GaugeInstance* g : w.gauges) {
            if (g == nullptr) continue;
            const panel::PixPoint s = (g->size.x > 0 && g->size.y > 0) ? g->size : design_size(*this, *g);
            if (g->position.x + s.x > size.x) size.x = g->position.x + s.x;
            if (g->position.y + s.y > size.y) size.y = g->position.y + s.y;
        }
    }
    if (size.x > 8192) size.x = 8192;
    if (size.y > 8192) size.y = 8192;
    Bitmap out = blank(size.x, size.y, kWindowBackground);
    const raster::Canvas c = canvas_of(out);
    painted_ = {};
    if (!w.file.empty()) {
        auto it = backgrounds_.find(w.file);
        // Stored by file name even when loading fails, so a missing background is tried once and
        // not on every rendering.
        if (it == backgrounds_.end()) {
            auto b = std::make_unique<Bitmap>();
            const std::string path = panel_folder_.empty() ? w.file : panel_folder_ + "/" + w.file;
            if (!load_bmp_file(path, b.get())) b.reset();
            it = backgrounds_.emplace(w.file, std::move(b)).first;
        }
        if (it->second) raster::blit_scaled(c, it->second->view(), 0, 0, size.x, size.y, false);
    }
    // The background is dimmed before the gauges are drawn, because their elements are dimmed one
    // by one and the bright ones must keep their full colour.
    if (night) raster::dim(c, 0, 0, c.width, c.height, kNightFactor);
    for (const GaugeInstance* g : w.gauges) {
        if (g == nullptr || (g->header.flags & kGaugeFlagHidden) != 0) continue;
        // Cleared for each gauge, since its boxes are scaled with that gauge's own placement
        // before joining painted_.
        gauge_painted_ = {};
        Bitmap layer = render_layer(*this, *g, night, [](GaugeRenderer& self, const GaugeInstance& gg, Bitmap& b, bool n) {
            int budget = kMaxElements;
            self.draw_tree(gg, gg.root(), canvas_of(b), n, 0, &budget);
        });
        const panel::PixPoint placed = (g->size.x > 0 && g->size.y > 0) ? g->size : panel::PixPoint{layer.width, layer.height};
        // Nearest-neighbour scaling; pixels no element drew let the window show through.
        // Only the part inside the window is visited, however large or far out the placement.
        const int64_t y0 = std::max<int64_t>(0, -int64_t{g->position.y});
        const int64_t y1 = std::min<int64_t>(placed.y, int64_t{c.height} - g->position.y);
        const int64_t x0 = std::max<int64_t>(0, -int64_t{g->position.x});
        const int64_t x1 = std::min<int64_t>(placed.x, int64_t{c.width} - g->position.x);
        const bool unscaled = placed.x == layer.width && placed.y == layer.height;
        for (int64_t y = y0; y < y1; ++y) {
            const auto dy = static_cast<int32_t>(g->position.y + y);
            // A layer 100 high placed at 50 shows layer row 20 at offset 10.
            const int64_t sy = y * layer.height / placed.y;
            if (unscaled) {  // the gauge at its own size: row by row, no division per pixel
                const uint32_t* from = &layer.pixels[size_t(sy) * size_t(layer.width)];
                uint32_t* to = c.row(dy);
                for (int64_t x = x0; x < x1; ++x)
                    if ((from[x] & 0xFF000000u) == 0) to[g->position.x + x] = from[x];
                continue;
            }
            for (int64_t x = x0; x < x1; ++x) {
                const auto dx = static_cast<int32_t>(g->position.x + x);
                const int64_t sx = int64_t{x} * layer.width / placed.x;
                const uint32_t p = layer.pixels[size_t(sy) * size_t(layer.width) + size_t(sx)];
                if ((p & 0xFF000000u) == 0) c.row(dy)[dx] = p;
            }
        }
        // The painted boxes through the same scaling: window pixel x shows layer pixel
        // x * layer width / placed width.
        painted_.surfaces += gauge_painted_.surfaces;
        // One gauge with unknown text boxes makes the record of the whole window incomplete.
        painted_.complete = painted_.complete && gauge_painted_.complete;
        // Rounds up to the first offset that shows layer pixel v or a later one. With 100 pixels
        // placed at 50, v = 3 gives (150 + 99) / 100 = 2: offset 1 still shows pixel 2, offset 2
        // shows pixel 4.
        auto to_window = [](int64_t v, int64_t placed, int64_t layer) { return (v * placed + layer - 1) / layer; };
        for (const raster::ClipRect& b : gauge_painted_.text_boxes) {
            painted_.text_boxes.push_back(
                {static_cast<int32_t>(g->position.x + to_window(b.left, placed.x, layer.width)),
                 static_cast<int32_t>(g->position.y + to_window(b.top, placed.y, layer.height)),
                 static_cast<int32_t>(g->position.x + to_window(b.right, placed.x, layer.width)),
                 static_cast<int32_t>(g->position.y + to_window(b.bottom, placed.y, layer.height))});
        }
    }
    return out;
}

// Rendering comes first, so painted_ is replaced even if the file cannot be written.
bool GaugeRenderer::write_gauge_png(const GaugeInstance& gauge, bool night, const std::string& path) {
    const Bitmap b = render_gauge(gauge, night);
    return write_png(b.view(), path);
}

bool GaugeRenderer::write_window_png(const PanelWindow& window, bool night, const std::string& path) {
    const Bitmap b = render_window(window, night);
    return write_png(b.view(), path);
}

}  // namespace orva::host::render
