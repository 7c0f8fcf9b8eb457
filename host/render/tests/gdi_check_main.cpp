// The Windows drawing facade on real GDI (run under wine by CTest): a DIB section from the
// renderer's surface provider, drawn on through platform.h, read back as the renderer reads it.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/render/surfaces.h"
#include "platform/platform.h"
#include "raster/raster.h"

namespace {

// Draws small figures through the platform drawing calls on a GDI surface, reads the pixels back
// through the same DrawSurfaces object, and compares them with fixed expectations or with what the
// raster library draws into a plain memory buffer. One 32 x 16 surface serves the whole run, with
// a second of 64 x 64 for the sweep of lines, and each picture starts from a surface painted black
// again. Failed checks are counted rather than fatal, so one run reports them together, and the
// count decides the exit code.
int failures = 0;

// Returns after a failure instead of stopping, so a caller whose next steps depend on the
// condition has to test it again, as main does with hdc and px.valid().
void expect(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    using namespace orva;
    using namespace orva::platform;
    host::render::DrawSurfaces surfaces;
    void* hdc = nullptr;
    void* hbmp = nullptr;
    expect(surfaces.create(32, 16, &hdc, &hbmp), "a DIB section is made");
    if (hdc == nullptr) return 1;
    int32_t w = 0, h = 0;
    expect(surface_size(hdc, &w, &h) && w == 32 && h == 16, "surface_size gives 32 x 16");

    fill_rect(hdc, Rect{0, 0, 32, 16}, stock_object(StockObject::black_brush));
    // Pen colours are COLORREF values, 0x00BBGGRR, so this is red; the same pixel reads back as
    // 0x00RRGGBB and is expected as 0xFF0000 below.
    DrawObject red = create_pen(PenStyle::solid, 1, 0x0000FF);
    select_object(hdc, red);
    move_to(hdc, 2, 3);
    line_to(hdc, 10, 3);
    // This also takes the red pen out of the context, which has to happen before it is deleted at
    // the end.
    select_object(hdc, stock_object(StockObject::white_pen));
    select_object(hdc, stock_object(StockObject::hollow_brush));
    // GDI leaves out the right and bottom edges: the outline covers columns 20 to 25 and rows 2 to
    // 7, hence the corners tested below.
    rectangle(hdc, 20, 2, 26, 8);

    raster::ImageView px;
    expect(surfaces.pixels(hdc, &px), "pixels read back");
    if (px.valid()) {
        // The top byte of a 32-bit DIB pixel holds no colour, so it is masked off before
        // comparing.
        auto at = [&](int x, int y) { return px.at(x, y) & 0x00FFFFFFu; };
        // This settles the row order too: read upside down, the line would be in row 12 (15 - 3)
        // and this pixel would be black.
        expect(at(2, 3) == 0xFF0000u, "line start in red (0x00RRGGBB)");
        expect(at(9, 3) == 0xFF0000u, "line up to the pixel before its end");
        expect(at(10, 3) == 0u, "line end excluded");
        expect(at(20, 2) == 0xFFFFFFu && at(25, 7) == 0xFFFFFFu, "rectangle outline corners");
        expect(at(26, 7) == 0u && at(25, 8) == 0u, "rectangle right and bottom excluded");
        expect(at(22, 4) == 0u, "hollow brush leaves the inside");
        expect(at(0, 0) == 0u && at(31, 15) == 0u, "top-down rows: corners black");
    }
    // The same figures on GDI and on our rasteriser: how many pixels differ.
    struct Figure {
        const char* name;
        int kind;  // 0 ellipse, 1 dotted line, 2 diagonal line
        // For an ellipse these are left, top, right and bottom of its box, the last two excluded
        // (2 to 13 is 11 pixels); for a line, its start and end points.
        int a, b, c, d;
        bool same;  // must match GDI pixel for pixel (some ellipses differ by a few pixels)
    } figures[] = {{"ellipse 11x11", 0, 2, 2, 13, 13, true},   {"ellipse 7x5", 0, 16, 3, 23, 8, true},
                   {"ellipse 1x1", 0, 26, 3, 27, 4, false},    {"dotted line", 1, 0, 14, 31, 14, true},
                   {"diagonal line", 2, 0, 0, 31, 9, true},    {"steep line", 2, 30, 0, 27, 15, true},
                   {"ellipse 20x12", 0, 5, 2, 25, 14, true},   {"ellipse 31x15", 0, 0, 0, 31, 15, false},
                   {"ellipse 4x9", 0, 3, 3, 7, 12, false},      {"ellipse 2x2", 0, 10, 10, 12, 12, true},
                   {"ellipse 1x6", 0, 14, 2, 15, 8, false},    {"ellipse 3x3", 0, 20, 10, 23, 13, true}};
    for (const Figure& f : figures) {
        fill_rect(hdc, Rect{0, 0, 32, 16}, stock_object(StockObject::black_brush));
        // Zero matches the black fill above, so pixels that neither side draws agree.
        std::vector<uint32_t> ours(32 * 16, 0);
        const raster::Canvas c{ours.data(), 32, 16, 32};
        raster::Pen pen;
        pen.colour = 0xFFFFFF;
        if (f.kind == 0) {
            select_object(hdc, stock_object(StockObject::white_pen));
            // Black inside on both sides: the fill equals the background, so differences show in
            // the outline or where a fill spills over it.
            select_object(hdc, stock_object(StockObject::black_brush));
            ellipse(hdc, f.a, f.b, f.c, f.d);
            raster::ellipse(c, f.a, f.b, f.c, f.d, pen, true, 0);
        } else {
            DrawObject p = create_pen(f.kind == 1 ? PenStyle::dot : PenStyle::solid, 1, 0xFFFFFF);
            select_object(hdc, p);
            // In opaque mode GDI would paint the gaps of a dotted pen with the background colour,
            // and the line would no longer look dotted.
            set_background_mode(hdc, kBackgroundTransparent);
            move_to(hdc, f.a, f.b);
            line_to(hdc, f.c, f.d);
            // The pen must be out of the context before it is deleted.
            select_object(hdc, stock_object(StockObject::white_pen));
            delete_object(p);
            // In the rasteriser's pen 2 is dotted and 0 solid, paired here with the GDI pen made
            // above.
            pen.style = f.kind == 1 ? 2 : 0;
            raster::line(c, f.a, f.b, f.c, f.d, pen);
        }
        surfaces.pixels(hdc, &px);
        int differ = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) differ += (px.at(x, y) & 0x00FFFFFFu) != ours[y * 32 + x];
        std::printf("%-14s %d pixels differ from GDI\n", f.name, differ);
        if (f.same) expect(differ == 0, f.name);
        // With ORVA_GDI_DUMP set, a differing figure is printed row by row, GDI's picture on the
        // left and ours on the right.
        if (differ != 0 && std::getenv("ORVA_GDI_DUMP") != nullptr)
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 32; ++x) std::putchar((px.at(x, y) & 0xFFFFFF) ? '#' : '.');
                std::putchar(' ');
                for (int x = 0; x < 32; ++x) std::putchar(ours[y * 32 + x] ? '#' : '.');
                std::putchar('\n');
            }
    }
    // Lines in every direction, solid and dotted, from inside and far outside the surface: the
    // navigation display's map is made of them, and they are GDI's pixel for pixel (a point
    // exactly between two pixels goes as GDI takes it, which depends on the direction). Its texts
    // are not: they come from the system's fonts (the wine comparison of scenario pictures allows
    // differences inside DrawText boxes only).
    {
        void* line_dc = nullptr;
        void* line_bmp = nullptr;
        constexpr int kSide = 64;
        expect(surfaces.create(kSide, kSide, &line_dc, &line_bmp), "a 64 x 64 DIB section is made");
        raster::ImageView lp;
        int lines = 0, differing = 0;
        // Without a context the body never runs, lines stays 0, and the check after the loops
        // fails as well.
        for (int style = 0; style < 2 && line_dc != nullptr; ++style) {
            DrawObject p = create_pen(style == 0 ? PenStyle::solid : PenStyle::dot, 1, 0xFFFFFF);
            select_object(line_dc, p);
            set_background_mode(line_dc, kBackgroundTransparent);
            raster::Pen pen;
            pen.colour = 0xFFFFFF;
            pen.style = style == 0 ? 0 : 2;
            // Six values of x0, five of y0 and 21 each of x1 and y1 make 13230 lines per style,
            // 26460 in all.
            for (int x0 = -60; x0 < 130; x0 += 37)
                for (int y0 = -70; y0 < 130; y0 += 41)
                    for (int x1 = -20; x1 < 84; x1 += 5)
                        for (int y1 = -20; y1 < 84; y1 += 5) {
                            // Cleared for every line, or the pixels of the one before would count
                            // as differences.
                            fill_rect(line_dc, Rect{0, 0, kSide, kSide}, stock_object(StockObject::black_brush));
                            move_to(line_dc, x0, y0);
                            line_to(line_dc, x1, y1);
                            std::vector<uint32_t> ours(kSide * kSide, 0);
                            raster::line(raster::Canvas{ours.data(), kSide, kSide, kSide}, x0, y0, x1, y1, pen);
                            surfaces.pixels(line_dc, &lp);
                            bool same = true;
                            // Walks the picture row by row and stops at the first mismatch: i =
                            // 130 is pixel (2, 2) of a 64-wide row.
                            for (int i = 0; i < kSide * kSide && same; ++i)
                                same = (lp.at(i % kSide, i / kSide) & 0x00FFFFFFu) == ours[i];
                            ++lines;
                            // The && order matters: differing goes up only for a line that
                            // differs, and goes on counting after the first five have been
                            // printed.
                            if (!same && ++differing <= 5)
                                std::printf("line (%d,%d)-(%d,%d) %s differs from GDI\n", x0, y0, x1, y1,
                                            style == 0 ? "solid" : "dotted");
                        }
            select_object(line_dc, stock_object(StockObject::white_pen));
            delete_object(p);
        }
        std::printf("lines: %d of %d differ from GDI\n", differing, lines);
        // The test on lines keeps an empty sweep from passing.
        expect(lines > 0 && differing == 0, "every line as GDI draws it");
        surfaces.destroy(line_dc, line_bmp);
    }

    // DrawText: vertical centring only with single-line, as the posix port does it.
    auto ink_rows = [&](uint32_t flags, int* first, int* last) {
        fill_rect(hdc, Rect{0, 0, 32, 16}, stock_object(StockObject::black_brush));
        DrawObject font = create_font(8, 400, "Tahoma");
        DrawObject old = select_object(hdc, font);
        set_text_colour(hdc, 0xFFFFFF);
        set_background_mode(hdc, kBackgroundTransparent);
        Rect r{0, 0, 32, 16};
        draw_text(hdc, "HI", -1, &r, flags);
        select_object(hdc, old);
        delete_object(font);
        surfaces.pixels(hdc, &px);
        *first = 99;
        *last = -1;
        // Any pixel that is not pure black counts as ink, faint smoothed edges included.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                if ((px.at(x, y) & 0xFFFFFF) != 0) {
                    if (y < *first) *first = y;
                    if (y > *last) *last = y;
                }
    };
    int f5 = 0, l5 = 0, f25 = 0, l25 = 0;
    // 0x5 asks for centring both ways; 0x25 adds the single-line flag, 0x20, without which
    // DrawText ignores vertical centring.
    ink_rows(0x5, &f5, &l5);
    ink_rows(0x25, &f25, &l25);
    std::printf("text rows: flags 5 -> %d..%d, flags 0x25 -> %d..%d\n", f5, l5, f25, l25);
    expect(l5 < 8, "flags 5 (no single-line): text at the top of the box");
    expect(f25 >= 3 && l25 >= 8, "flags 0x25: text centred vertically");

    // "&" prefixes, as the posix port treats them.
    {
        DrawObject font = create_font(12, 400, "Tahoma");
        DrawObject old = select_object(hdc, font);
        auto width = [&](const char* t, uint32_t flags) {
            Rect r{0, 0, 0, 0};
            // 0x400 makes DrawText measure instead of draw: it widens the empty rectangle to fit
            // the text, and since left stays 0, right is the width.
            draw_text(hdc, t, -1, &r, 0x400 | flags);
            return r.right;
        };
        expect(width("A&B&C", 0) == width("ABC", 0), "single ampersands are prefixes");
        // 0x800 turns prefix handling off, so the right-hand side measures a literal "A&B".
        expect(width("A&&B", 0) == width("A&B", 0x800), "a double ampersand shows one");
        select_object(hdc, old);
        delete_object(font);
    }

    delete_object(red);
    surfaces.destroy(hdc, hbmp);
    // Zero is reached only if the 64 x 64 surface of the line sweep was released too.
    expect(surfaces.count() == 0, "surface released");
    std::printf("%s\n", failures == 0 ? "gdi facade ok" : "gdi facade FAILED");
    return failures == 0 ? 0 : 1;
}
