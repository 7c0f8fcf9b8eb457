// Cost of drawing: a navigation-display-sized map through the posix drawing port, a gauge of every
// element kind through the renderer, and the PNG of a whole panel window.
#include <benchmark/benchmark.h>

#include "host/render/png.h"
#include "host/render/render.h"
#include "host/render/tests/fixtures.h"
#include "platform/platform.h"
#include "platform/posix/surface.h"

namespace {

using namespace orva;
using namespace orva::platform;

// About what a busy map shows: 150 symbols with two labels each, 40 legs.
void BM_MapOnSurface(benchmark::State& st) {
    // Surface, pens and font are made before the timed loop, so only the drawing itself is
    // measured.
    posix::Surface* s = posix::create_surface(200, 209, 4096);
    DrawObject green = create_pen(PenStyle::solid, 1, 0x40FF40);
    DrawObject dotted = create_pen(PenStyle::dot, 1, 0xFFFFFF);
    DrawObject font = create_font(10, 400, "Glass Gauge");
    for (auto _ : st) {
        // Emptying the surface's log at the start of a pass keeps it from piling up over the
        // iterations.
        posix::clear_surface_log(s);
        select_object(s, stock_object(StockObject::black_brush));
        fill_rect(s, Rect{0, 0, 200, 209}, stock_object(StockObject::black_brush));
        // The black brush chosen for the background would otherwise fill the circles; the hollow
        // one leaves only their outlines.
        select_object(s, stock_object(StockObject::hollow_brush));
        select_object(s, font);
        set_background_mode(s, kBackgroundTransparent);
        for (int i = 0; i < 150; ++i) {
            // The two remainders scatter the symbols over the surface: i = 6 lands at 22, 109.
            // Some hang over an edge, as i = 0 at 0, 0 has a circle that begins at -3, so drawing
            // past the border is part of the cost.
            const int x = (i * 37) % 200, y = (i * 53) % 209;
            // Neighbouring symbols use different pens, so each one includes the cost of a pen
            // change.
            select_object(s, i % 2 ? green : dotted);
            ellipse(s, x - 3, y - 3, x + 4, y + 4);
            move_to(s, x, y - 6);
            line_to(s, x, y + 7);
            Rect r{x + 5, y - 3, x + 30, y + 5};
            draw_text(s, "ABCDE", -1, &r, 5);
            Rect r2{x + 5, y + 4, x + 30, y + 12};
            draw_text(s, "113.90", -1, &r2, 5);
        }
        // Leg 0 would have both its ends at 0, 0; from 1 on the ends differ, as in 13, 29 to 17,
        // 31.
        for (int i = 1; i < 40; ++i) {
            move_to(s, (i * 13) % 200, (i * 29) % 209);
            line_to(s, (i * 17) % 200, (i * 31) % 209);
        }
        // Makes the compiler treat the pixels as read, so the drawing cannot be optimised away.
        benchmark::ClobberMemory();
    }
    delete_object(green);
    delete_object(dotted);
    delete_object(font);
    posix::destroy_surface(s);
}
BENCHMARK(BM_MapOnSurface);

// A 200 x 200 gauge: textured background, a turned sprite, a needle, a tape and two strings.
struct BenchGauge {
    host::render::testing::Bitmaps bitmaps;
    panel::ElementStatic root{};
    panel::ElementSprite sphere{};
    panel::ElementNeedle needle{};
    panel::ElementMovingImage tape{};
    panel::ElementString texts[2]{};
    // The list ends at the null pointer. It points into this same object, so a copied or moved
    // BenchGauge would still refer to the elements of the old one.
    panel::ElementHeader* children[6] = {&sphere.header, &needle.header, &tape.header, &texts[0].header,
                                         &texts[1].header, nullptr};
    host::render::testing::Placed placed{&root.header, 200, 200};
    BenchGauge() {
        using host::render::testing::make_dib24;
        using host::render::testing::header_of;
        using panel::ElementKind;
        bitmaps.by_id[1] = make_dib24(200, 200, [](int x, int y) { return uint32_t(x << 16 | y << 8 | 0x20); });
        // The upper 128 rows are one flat colour and the lower ones change from pixel to pixel.
        bitmaps.by_id[2] = make_dib24(256, 256, [](int x, int y) { return y < 128 ? 0x1E96FFu : uint32_t(x ^ y); });
        bitmaps.by_id[3] = host::render::testing::solid_dib(120, 120, 0xFFFFFF);
        bitmaps.by_id[4] = host::render::testing::solid_dib(80, 4, 0xFFFFFF);
        bitmaps.by_id[5] = make_dib24(24, 2000, [](int, int y) { return y % 10 ? 0x202020u : 0xFFFFFFu; });
        bitmaps.by_id[6] = host::render::testing::solid_dib(24, 110, 0xFFFFFF);
        root.header = header_of(ElementKind::static_image, 1, 0, 0);
        root.header.next_element = children;
        sphere.header = header_of(ElementKind::sprite, 2, 40, 40);
        sphere.header.ofs = {100, 100};
        // The fields start zeroed, so both scales have to be set for the sprite to keep its size.
        sphere.scale_0 = 1.0;
        sphere.scale_y = 1.0;
        needle.header = header_of(ElementKind::needle, 4, 100, 100, 1);
        tape.header = header_of(ElementKind::moving_image, 5, 170, 45);
        tape.min_y = 0;
        tape.max_y = 1000;
        for (int i = 0; i < 2; ++i) {
            // The strings start at rows 170 and 184; at 13 pixels high they do not overlap.
            texts[i].header = header_of(ElementKind::string, -1, 10, 170 + 14 * i);
            texts[i].img_size = {120, 13};
            texts[i].fg_color = 0x40FF40;
            std::snprintf(texts[i].font_name, sizeof texts[i].font_name, "%s", "Glass Gauge");
            texts[i].draw_text_flags = 0x25;
            texts[i].max_string_length = 12;
            // Ten characters, within the maximum length of 12 set above.
            placed.values(&texts[i].header).text = "SPEED ALT*";
        }
        // The values stay fixed from here on, so all iterations render the same picture.
        placed.values(&sphere.header).angle = 17.0;
        placed.values(&sphere.header).y = 12.0;
        placed.values(&needle.header).value = 33.0;
        placed.values(&tape.header).y = 420.0;
    }
};

void BM_RenderGauge(benchmark::State& st) {
    BenchGauge g;
    host::render::GaugeRenderer r(g.bitmaps.lookup(), nullptr);
    // Takes the argument registered below: 0 renders by day, 1 by night, reported as two separate
    // results.
    const bool night = st.range(0) != 0;
    for (auto _ : st) benchmark::DoNotOptimize(r.render_gauge(g.placed.gauge, night).pixels.data());
}
BENCHMARK(BM_RenderGauge)->Arg(0)->Arg(1);

void BM_PngOfAPanelWindow(benchmark::State& st) {
    host::render::Bitmap b;
    b.width = 1024;
    b.height = 500;
    b.pixels.resize(1024 * 500);
    // Bands of 20 rows alternate: rows 0 to 19 are flat and compress well, rows 20 to 39 hold
    // scrambled values that hardly compress. The product is unsigned, so it wraps without
    // undefined behaviour, and the shift leaves a 24-bit colour.
    for (int i = 0; i < 1024 * 500; ++i) b.pixels[i] = (i / 1024) % 40 < 20 ? 0x202020u : uint32_t(i * 2654435761u) >> 8;
    for (auto _ : st) benchmark::DoNotOptimize(host::render::encode_png(b.view()).size());
}
BENCHMARK(BM_PngOfAPanelWindow);

}  // namespace
