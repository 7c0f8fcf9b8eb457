/*
 * Draws six fixed pictures in memory and gives the CRC-32 of each one's PNG bytes. The primitives
 * and the texts go straight to the rasteriser through a Canvas laid over a Bitmap's pixels; the
 * three gauge pictures come from a GaugeRenderer fed by Gauge, whose bitmaps and element values
 * are set by hand. The order in render_all counts: the window scene moves and resizes the same
 * Gauge the two scenes before it drew, and the rotations take a bitmap from the same renderer.
 */
#include "host/render/tests/scenes.h"

#include "host/render/png.h"
#include "host/render/render.h"
#include "host/render/tests/fixtures.h"
#include "raster/font.h"
#include "raster/raster.h"

namespace orva::host::render::scenes {

namespace {

using namespace testing;

// The sum covers the encoded file, not the raw pixels, so a change in encode_png alters it even
// when the drawing stays the same.
uint32_t crc_of(const Bitmap& b) {
    const std::vector<uint8_t> png = encode_png(b.view());
    return crc32(png.data(), png.size());
}

Bitmap primitives() {
    Bitmap b;
    b.width = 96;
    b.height = 64;
    b.pixels.assign(96 * 64, 0);
    const raster::Canvas c{b.pixels.data(), 96, 64, 96};
    raster::Pen pen;
    pen.colour = 0x40FF40;
    // Twelve lines from the centre, with end points offset by -30..29 across and -25..24 down, so
    // they stay on the canvas. For i = 1 the offsets are 7 and -2: a line to (55, 30).
    for (int i = 0; i < 12; ++i) raster::line(c, 48, 32, 48 + (i * 37) % 60 - 30, 32 + (i * 23) % 50 - 25, pen);
    pen.style = 2;
    pen.colour = 0xFFFFFF;
    raster::line(c, 0, 63, 95, 0, pen);
    pen.style = 1;
    pen.width = 3;
    pen.colour = 0xFF00FF;
    raster::line(c, 5, 5, 90, 20, pen);
    // A fresh pen, so the shapes below don't inherit the style and width left in the first one.
    raster::Pen outline;
    outline.colour = 0xFFFF00;
    raster::ellipse(c, 3, 30, 40, 61, outline, true, 0x1E96FF);
    raster::ellipse(c, 60, 40, 61, 41, outline, false, 0);
    outline.width = 2;
    raster::rectangle(c, 70, 30, 94, 60, outline, true, 0x787878);
    return b;
}

Bitmap texts() {
    Bitmap b;
    b.width = 240;
    b.height = 200;
    b.pixels.assign(240 * 200, 0x080808);
    const raster::Canvas c{b.pixels.data(), 240, 200, 240};
    const char* faces[] = {"Quartz", "Glass Gauge", "Lucida Console", "Tahoma", "Unknown Face"};
    int y = 0;
    for (int f = 0; f < 5; ++f)
        for (int weight : {400, 700}) {
            // Heights run 8, 10, 12, 14 and so on to 26, and the boxes are stacked: together 170
            // rows, which fits the 200 of the bitmap.
            const int height = 8 + 4 * f + (weight == 700 ? 2 : 0);
            const raster::FontRef font = raster::find_font(raster::face_by_name(faces[f]), height, weight);
            raster::ClipRect r{2, y, 238, y + height};
            raster::draw_text_box(c, font, "FL350 -12.5 \xB0 HDG", -1 + 18, &r, 0x21, 0xFF8732, f % 2 == 0, 0x5F1914);
            y += height;
        }
    // This box overlaps the last stacked one (rows 144 to 170), so the order of drawing shows in
    // the picture. The text mixes both kinds of line end, and its length of 14 counts the \r and
    // \n characters.
    raster::ClipRect multi{120, 150, 200, 199};
    raster::draw_text_box(c, raster::find_font(raster::Face::tahoma, 12, 400), "ONE\r\nTWO\nTHREE", 14, &multi, 0x2,
                          0xFFFFFF, false, 0);
    return b;
}

// A gauge with every element kind at awkward values, by day and at night, placed scaled.
struct Gauge {
    Bitmaps bitmaps;
    panel::ElementStatic root{};
    panel::ElementNeedle needle{};
    panel::ElementString text{};
    panel::ElementSlider slider{};
    panel::ElementIcon icon{};
    panel::ElementMovingImage tape{};
    panel::ElementSprite sphere{};
    // Each entry ties a point on the dial to a value. Seen from the needle's place at (60, 40) the
    // points lie right, below, left and above, so 0, 30, 75 and 100 stand for 0, 90, 180 and 270
    // degrees.
    panel::Nonlinearity table[4] = {{{90, 40}, 0, 0}, {{60, 70}, 30, 0}, {{30, 40}, 75, 0}, {{60, 12}, 100, 0}};
    // Holds addresses of this object's own members, so a copied Gauge would still point into the
    // one it was copied from.
    panel::ElementHeader* children[8] = {&sphere.header, &tape.header, &needle.header, &text.header,
                                         &slider.header, &icon.header, nullptr};
    Placed placed{&root.header, 120, 80};

    Gauge() {
        bitmaps.by_id[1] = make_dib24(120, 80, [](int x, int y) { return uint32_t((x * 2) << 16 | (y * 3) << 8 | 40); });
        bitmaps.by_id[2] = make_dib24(25, 5, [](int x, int y) { return (y == 2 || x < 3) ? 0xFFFFFFu : 0u; });
        bitmaps.by_id[3] = solid_dib(6, 6, 0x00FF00);
        bitmaps.by_id[10] = solid_dib(8, 8, 0xFF0000);
        bitmaps.by_id[11] = make_dib24(8, 8, [](int x, int y) { return uint32_t(x * 30) << 8 | uint32_t(y * 30); });
        bitmaps.by_id[20] = make_dib24(12, 90, [](int x, int y) { return (y % 10 == 0 || x == 0) ? 0xFFFFFFu : 0x203040u; });
        bitmaps.by_id[21] = make_dib24(12, 30, [](int x, int) { return x == 11 ? 0u : 0xFFFFFFu; });
        bitmaps.by_id[30] = make_dib24(64, 64, [](int x, int y) {
            return y < 32 ? 0x1E96FFu : ((x + y) % 8 == 0 ? 0xFFFFFFu : 0x8B4513u);
        });
        bitmaps.by_id[31] = make_dib24(40, 40, [](int x, int y) { return ((x - 20) * (x - 20) + (y - 20) * (y - 20) < 380) ? 0xFFFFFFu : 0u; });
        using panel::ElementKind;
        root.header = header_of(ElementKind::static_image, 1, 0, 0);
        root.header.next_element = children;
        needle.header = header_of(ElementKind::needle, 2, 60, 40, panel::kImageTransparent | panel::kImageBright);
        needle.header.ofs = {1, 2};
        needle.nonlinearity_table = table;
        needle.nonlinearity_table_size = 4;
        text.header = header_of(ElementKind::string, -1, 70, 60);
        text.img_size = {48, 16};
        text.fg_color = 0x40FF40;
        text.bg_color = 0x080808;
        std::snprintf(text.font_name, sizeof text.font_name, "%s", "Quartz");
        text.font_weight = 400;
        text.draw_text_flags = 0x22;
        text.max_string_length = 5;
        slider.header = header_of(ElementKind::slider, 3, 4, 4);
        slider.scale_x = 0.7;
        slider.scale_y = -1.3;
        icon.header = header_of(ElementKind::icon, 10, 100, 4, panel::kImageBright);
        icon.num_icons = 2;
        tape.header = header_of(ElementKind::moving_image, 20, 104, 30);
        // The range runs backwards, from 600 down to 0; the value 233.3 set below lies inside it.
        tape.min_y = 600;
        tape.max_y = 0;
        sphere.header = header_of(ElementKind::sprite, 30, 10, 20);
        sphere.header.ofs = {30, 40};
        sphere.scale_x = 1.0;
        sphere.scale_y = 2.0;
        sphere.scale_0 = -1.0;
        sphere.texture_scale_x = 1.25f;
        sphere.texture_scale_y = 0.8f;
        // The angle is written by hand beside its value: a change to the value or the table means
        // working it out again.
        placed.values(&needle.header).value = 52.7;
        placed.values(&needle.header).angle = 135.4;  // 52.7 through the table: 90 + 90 x 22.7 / 45
        placed.values(&text.header).text = "12:34";
        placed.values(&slider.header).x = 13.3;
        placed.values(&slider.header).y = -7.9;
        placed.values(&icon.header).icon = 1;
        placed.values(&tape.header).y = 233.3;
        placed.values(&sphere.header).x = 0.7;
        placed.values(&sphere.header).y = -3.3;
        placed.values(&sphere.header).angle = 23.456;
    }
};

}  // namespace

// Both checks compare by position with kExpected, so names and order here must follow that table.
std::vector<SceneResult> render_all() {
    std::vector<SceneResult> out;
    out.push_back({"primitives", crc_of(primitives())});
    out.push_back({"texts", crc_of(texts())});
    Gauge g;
    GaugeRenderer r(g.bitmaps.lookup(), nullptr);
    out.push_back({"gauge_day", crc_of(r.render_gauge(g.placed.gauge, false))});
    out.push_back({"gauge_night", crc_of(r.render_gauge(g.placed.gauge, true))});
    PanelWindow w;
    w.size = {300, 120};
    // Changed only after the day and night pictures are taken. From 120 x 80 to 173 x 107 the two
    // scales differ, about 1.44 and 1.34, and neither is whole.
    g.placed.gauge.position = {7, 5};
    g.placed.gauge.size = {173, 107};
    w.gauges = {&g.placed.gauge};
    out.push_back({"window_scaled", crc_of(r.render_window(w, false))});
    // Rotations at many angles, including ones whose sine and cosine are not exact.
    Bitmap turns;
    turns.width = 100;
    turns.height = 100;
    turns.pixels.assign(100 * 100, 0);
    const raster::Canvas c{turns.pixels.data(), 100, 100, 100};
    // The angles go from -181 to 181.95 degrees in steps of 10.37, a little over a full turn, all
    // drawn over one another on one canvas.
    for (int k = 0; k < 36; ++k) {
        const raster::ImageView v = g.bitmaps.by_id.count(2) ? r.bitmap(nullptr, 2)->view() : raster::ImageView{};
        raster::blit_rotated(c, v, 1.0, 2.0, 50.0, 50.0, k * 10.37 - 181.0, true);
    }
    out.push_back({"rotations", crc_of(turns)});
    return out;
}

}  // namespace orva::host::render::scenes
