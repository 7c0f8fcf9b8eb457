// The posix drawing port on a Surface: exact pixels and the call log of the GDI subset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/surface.h"

namespace orva::platform {
namespace {

using posix::DrawOp;
using posix::Surface;

// COLORREF keeps red in the low byte while surface pixels keep it in bits 16 to 23, so a pen of
// 0x0000FF is read back as 0xFF0000. Green is the same in both orders.
constexpr uint32_t kRed = 0x0000FF;     // COLORREF
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;

// gtest builds a new fixture for each test, so a test starts with an empty log and a surface of
// zero pixels. Many checks rely on that: a pixel of 0 means nothing was drawn there, or black was.
struct SurfaceFixture : ::testing::Test {
    Surface* s = posix::create_surface(40, 30, 256);
    ~SurfaceFixture() override { posix::destroy_surface(s); }
    uint32_t px(int x, int y) const { return s->pixels[y * s->stride + x]; }  // 0x00RRGGBB
    // Walks the pixels as one run without using the stride, which is right only while the stride
    // equals the width.
    int count(uint32_t rgb) const {
        int n = 0;
        for (int i = 0; i < s->width * s->height; ++i) n += s->pixels[i] == rgb;
        return n;
    }
};

// From x = 2 to 12 a line paints columns 2 to 11, ten pixels. The log holds four records because
// selecting the pen is logged too: select, move, line, line. A line record carries its start in a,
// b and its end in c, d.
TEST_F(SurfaceFixture, LineExcludesItsEndPointAndUsesTheSelectedPen) {
    DrawObject pen = create_pen(PenStyle::solid, 1, kRed);
    select_object(s, pen);
    move_to(s, 2, 5);
    line_to(s, 12, 5);
    for (int x = 2; x < 12; ++x) EXPECT_EQ(px(x, 5), 0xFF0000u) << x;
    EXPECT_EQ(px(12, 5), 0u);
    EXPECT_EQ(count(0xFF0000u), 10);
    // The current position moved to the end: the next line starts there.
    line_to(s, 12, 9);
    for (int y = 5; y < 9; ++y) EXPECT_EQ(px(12, y), 0xFF0000u) << y;
    ASSERT_EQ(s->log_count, 4u);
    EXPECT_EQ(s->log[2].op, DrawOp::line_to);
    EXPECT_EQ(s->log[2].a, 2);
    EXPECT_EQ(s->log[2].c, 12);
    EXPECT_EQ(s->log[3].b, 5);
    EXPECT_EQ(s->log[3].d, 9);
    EXPECT_EQ(s->log[3].pen_colour, kRed);
    delete_object(pen);
}

// Eight columns and four rows must give eight pixels, one per column. How halves round is left
// open: the last pixel may be in row 3 or row 4.
TEST_F(SurfaceFixture, DiagonalLineStepsOnePixelPerColumn) {
    select_object(s, stock_object(StockObject::white_pen));
    move_to(s, 0, 0);
    line_to(s, 8, 4);
    EXPECT_EQ(count(0xFFFFFFu), 8);
    EXPECT_EQ(px(0, 0), 0xFFFFFFu);
    EXPECT_EQ(px(7, 4) | px(7, 3), 0xFFFFFFu);
    EXPECT_EQ(px(8, 4), 0u);
}

TEST_F(SurfaceFixture, DottedPenDrawsThreeOnThreeOffAndFillsGapsOnlyWhenOpaque) {
    DrawObject dot = create_pen(PenStyle::dot, 1, kGreen);
    select_object(s, dot);
    set_background_mode(s, kBackgroundTransparent);
    move_to(s, 0, 1);
    line_to(s, 12, 1);
    const uint32_t g = 0x00FF00;
    const uint32_t expected[12] = {g, g, g, 0, 0, 0, g, g, g, 0, 0, 0};
    for (int x = 0; x < 12; ++x) EXPECT_EQ(px(x, 1), expected[x]) << x;
    // Opaque background: the gaps take the background colour (white by default).
    set_background_mode(s, kBackgroundOpaque);
    // A new line starts the pattern again, so x = 0 to 2 is pen and x = 3 to 5 is gap; x = 4 lies
    // inside that gap.
    move_to(s, 0, 3);
    line_to(s, 6, 3);
    EXPECT_EQ(px(4, 3), 0xFFFFFFu);
    delete_object(dot);
}

TEST_F(SurfaceFixture, RectangleOutlinesInThePenAndFillsInsideWithTheBrush) {
    select_object(s, stock_object(StockObject::white_pen));
    select_object(s, stock_object(StockObject::black_brush));
    // White first, so that the black inside can be told from pixels the rectangle never touched.
    // The black brush selected above stays selected, as fill_rect is given its own brush.
    fill_rect(s, Rect{0, 0, 40, 30}, stock_object(StockObject::white_brush));
    DrawObject pen = create_pen(PenStyle::solid, 1, kBlue);
    select_object(s, pen);
    rectangle(s, 5, 5, 10, 9);
    // Outline on columns 5 and 9, rows 5 and 8 (right/bottom excluded); black inside.
    EXPECT_EQ(px(5, 5), 0x0000FFu);
    EXPECT_EQ(px(9, 8), 0x0000FFu);
    EXPECT_EQ(px(10, 8), 0xFFFFFFu);
    EXPECT_EQ(px(9, 9), 0xFFFFFFu);
    EXPECT_EQ(px(6, 6), 0u);
    EXPECT_EQ(px(8, 7), 0u);
    // A hollow brush keeps the inside.
    select_object(s, stock_object(StockObject::hollow_brush));
    rectangle(s, 20, 5, 26, 11);
    EXPECT_EQ(px(22, 7), 0xFFFFFFu);
    EXPECT_EQ(px(20, 7), 0x0000FFu);
    delete_object(pen);
}

// The pattern starts again on each side. The top side is nine pixels, x = 0 to 8; if the pattern
// ran on round the corner, the tenth pixel, (9, 0), would be the first of a gap, yet green is
// expected there.
TEST_F(SurfaceFixture, DottedRectangleOutlineFollowsThePattern) {
    DrawObject dot = create_pen(PenStyle::dot, 1, kGreen);
    select_object(s, dot);
    select_object(s, stock_object(StockObject::hollow_brush));
    set_background_mode(s, kBackgroundTransparent);
    rectangle(s, 0, 0, 10, 6);
    const uint32_t g = 0x00FF00;
    const uint32_t top[10] = {g, g, g, 0, 0, 0, g, g, g, g};  // (9, 0) starts the right side
    for (int x = 0; x < 10; ++x) EXPECT_EQ(px(x, 0), top[x]) << x;
    EXPECT_EQ(px(0, 5), g);  // the left side's start, going up from the bottom-left corner
    EXPECT_EQ(px(10, 0), 0u);
    EXPECT_EQ(px(0, 6), 0u);
    delete_object(dot);
}

TEST_F(SurfaceFixture, EllipseStaysInItsBoxIsSymmetricAndFilled) {
    DrawObject pen = create_pen(PenStyle::solid, 1, kRed);
    select_object(s, pen);
    select_object(s, stock_object(StockObject::white_brush));
    ellipse(s, 4, 6, 15, 17);  // 11 x 11, centre pixel (9, 11)
    // Starting values outside the surface: if nothing is drawn they stay as they are and the
    // bounds checks below fail.
    int minx = 99, maxx = -1, miny = 99, maxy = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (px(x, y) != 0) {
                minx = std::min(minx, x), maxx = std::max(maxx, x);
                miny = std::min(miny, y), maxy = std::max(maxy, y);
                // The box covers columns 4 to 14 and rows 6 to 16, so mirrored columns add up to
                // 18 and mirrored rows to 22.
                EXPECT_EQ(px(x, y), px(18 - x, y)) << x << "," << y;  // mirror about x = 9
                EXPECT_EQ(px(x, y), px(x, 22 - y)) << x << "," << y;  // mirror about y = 11
            }
    EXPECT_EQ(minx, 4);
    EXPECT_EQ(maxx, 14);
    EXPECT_EQ(miny, 6);
    EXPECT_EQ(maxy, 16);
    EXPECT_EQ(px(9, 6), 0xFF0000u);   // top of the outline
    EXPECT_EQ(px(9, 11), 0xFFFFFFu);  // filled centre
    EXPECT_EQ(px(4, 6), 0u);          // box corner outside the ellipse
    // The outline is closed: every row of the ellipse has outline pixels at both ends.
    for (int y = 6; y <= 16; ++y) {
        int first = 0;
        while (first < 40 && px(first, y) == 0) ++first;
        // Only the left end is looked at here; the mirror checks above carry the result over to
        // the right end.
        EXPECT_EQ(px(first, y), 0xFF0000u) << y;
    }
    delete_object(pen);
}

TEST_F(SurfaceFixture, DrawTextCentresInItsBoxInTheTextColourAndClips) {
    DrawObject font = create_font(12, 400, "Tahoma");
    select_object(s, font);
    set_text_colour(s, kGreen);
    set_background_mode(s, kBackgroundTransparent);
    Rect r{10, 4, 30, 16};
    // Length -1 means the text ends at its terminating zero. The three flags are 0x1, 0x4 and
    // 0x20, the 0x25 expected in the log.
    draw_text(s, "II", -1, &r, kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
    int minx = 99, maxx = -1, lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            if (px(x, y) == 0) continue;
            ++lit;
            EXPECT_GE(x, 10);
            EXPECT_LT(x, 30);
            EXPECT_GE(y, 4);
            EXPECT_LT(y, 16);
            EXPECT_EQ(px(x, y) & 0xFF00FFu, 0u) << "only green";
            minx = std::min(minx, x), maxx = std::max(maxx, x);
        }
    EXPECT_GT(lit, 6);
    // Centred: the ink sits about the middle of the box (20).
    EXPECT_NEAR((minx + maxx) / 2.0, 19.5, 2.0);
    // The newest record is the draw_text call. It keeps the colour as the COLORREF that was set,
    // not as a pixel value, and a to d hold the box passed in, not the extent of the ink.
    const posix::DrawCall& call = s->log[s->log_count - 1];
    EXPECT_EQ(call.op, DrawOp::draw_text);
    EXPECT_STREQ(call.text, "II");
    EXPECT_EQ(call.flags, 0x25u);
    EXPECT_EQ(call.text_colour, kGreen);
    EXPECT_EQ(call.font_height, 12);
    EXPECT_STREQ(call.font_face, "Tahoma");
    EXPECT_EQ(call.a, 10);
    EXPECT_EQ(call.d, 16);

    // A box too small clips the text to it.
    Rect tiny{0, 20, 3, 23};
    // Three wide letters cannot fit in three columns, so unclipped text would reach column 3 and
    // beyond. The scan stops before column 10, where the green text drawn above may begin.
    draw_text(s, "WWW", 3, &tiny, 0);
    for (int y = 17; y < 30; ++y)
        for (int x = 3; x < 10; ++x) EXPECT_EQ(px(x, y), 0u) << x << "," << y;
    delete_object(font);
}

// As GDI: vertical centring applies only to single-line text (the map labels use flags 5).
TEST_F(SurfaceFixture, VerticalCentringNeedsSingleLine) {
    select_object(s, create_font(8, 400, "Tahoma"));
    set_text_colour(s, 0xFFFFFF);
    set_background_mode(s, kBackgroundTransparent);
    // Clears the surface, draws with the given flags and reports the first and last row with ink.
    // Clearing is needed because the second call would otherwise still see the ink of the first.
    auto ink = [&](uint32_t flags, int* first, int* last) {
        std::fill(s->pixels, s->pixels + 40 * 30, 0u);
        Rect r{0, 0, 32, 16};
        draw_text(s, "HI", -1, &r, flags);
        *first = 99, *last = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (px(x, y) != 0) *first = std::min(*first, y), *last = std::max(*last, y);
    };
    int f5, l5, f25, l25;
    // 0x5 asks for horizontal and vertical centring; 0x25 adds single line, the only difference
    // between the two runs.
    ink(0x5, &f5, &l5);
    ink(0x25, &f25, &l25);
    EXPECT_LT(l5, 8);
    EXPECT_EQ(f25 - f5, 4);  // (16 - 8) / 2: the 8-pixel cell moved to the middle of the box
    EXPECT_EQ(l25 - l5, 4);
}

TEST_F(SurfaceFixture, AmpersandsArePrefixesUnlessNoPrefix) {
    select_object(s, create_font(12, 400, "Lucida Console"));  // monospace: width counts cells
    // Counts the characters shown by measuring: 0x400 makes draw_text compute the rectangle
    // instead of drawing, so from a rectangle at 0 the right edge is the text width. Dividing by
    // the width of one "W" gives cells, which works only in a monospace face.
    auto cells = [&](const char* text, uint32_t flags) {
        Rect r{0, 0, 0, 0};
        draw_text(s, text, -1, &r, 0x400 | flags);
        Rect one{0, 0, 0, 0};
        draw_text(s, "W", -1, &one, 0x400);
        return r.right / one.right;
    };
    EXPECT_EQ(cells("A&&B&C", 0), 4);      // "A&BC"
    EXPECT_EQ(cells("A&B&C", 0), 3);       // "ABC"
    EXPECT_EQ(cells("A&&B&C", 0x800), 6);  // no prefix: as written
    EXPECT_EQ(cells("AB&", 0), 2);         // a trailing "&" shows nothing
}

TEST_F(SurfaceFixture, OpaqueTextFillsItsExtentWithTheBackgroundColour) {
    select_object(s, create_font(10, 700, "Lucida Console"));
    set_background_mode(s, kBackgroundOpaque);
    Rect r{0, 0, 40, 10};
    // The box is far wider than one letter, so this tells a fill of the text's extent from a fill
    // of the whole box.
    draw_text(s, "A", 1, &r, 0);
    EXPECT_EQ(px(0, 0), 0xFFFFFFu);  // white default background behind the glyph cell
    EXPECT_EQ(px(20, 0), 0u);        // beyond the text: untouched
}

TEST_F(SurfaceFixture, CalculatedRectangleReportsTheExtentWithoutDrawing) {
    select_object(s, create_font(16, 400, "Glass Gauge"));
    Rect r{2, 3, 2, 3};
    // Two lines of 16 pixels give a height of 32, added to the unchanged top of 3. The exact width
    // depends on the font, so only growth is checked.
    const int32_t h = draw_text(s, "AB\nCD", -1, &r, 0x400);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(r.bottom, 3 + 32);
    EXPECT_GT(r.right, 2);
    EXPECT_EQ(count(0), 40 * 30);
}

TEST_F(SurfaceFixture, SurfaceSizeIsTheBitmapsSize) {
    int32_t w = 0, h = 0;
    ASSERT_TRUE(surface_size(s, &w, &h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_FALSE(surface_size(nullptr, &w, &h));
}

TEST(DrawPort, CallsOnAnythingButASurfaceDoNothing) {
    // Zeroed memory that is no Surface: the calls must notice this and leave it unwritten, which
    // the loop at the end checks.
    uint32_t junk[64] = {};
    DrawContext not_a_surface = junk;
    move_to(not_a_surface, 1, 1);
    line_to(not_a_surface, 5, 5);
    ellipse(nullptr, 0, 0, 5, 5);
    Rect r{0, 0, 5, 5};
    EXPECT_EQ(draw_text(not_a_surface, "x", -1, &r, 0), 0);
    EXPECT_EQ(select_object(nullptr, stock_object(StockObject::black_pen)), nullptr);
    for (uint32_t v : junk) EXPECT_EQ(v, 0u);
}

TEST(DrawPort, LinesFarOutsideTheSurfaceFinishAndDrawOnlyTheirVisiblePart) {
    Surface* s = posix::create_surface(10, 10, 4);
    select_object(s, stock_object(StockObject::white_pen));
    // The ends are 4,000,000,000 pixels apart, more than a 32-bit signed difference can hold, and
    // too many to step through one by one in reasonable time.
    move_to(s, -2000000000, 5);
    line_to(s, 2000000000, 5);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(s->pixels[5 * 10 + x], 0xFFFFFFu);
    // The log is full after 4 records: the rest are counted, not written.
    for (int i = 0; i < 5; ++i) move_to(s, i, i);
    EXPECT_EQ(s->log_count, 4u);
    EXPECT_EQ(s->log_dropped, 4u);
    posix::destroy_surface(s);
}

TEST(DrawPort, PenPoolRunsOutWithoutCrashingAndRecoversAfterDeletes) {
    std::vector<DrawObject> pens;
    for (int i = 0; i < 400; ++i) {
        DrawObject p = create_pen(PenStyle::solid, 1, 0);
        // A null pen is how an exhausted pool shows itself. The limit of 400 only ends the loop if
        // that never happens, and then the size check below fails.
        if (p == nullptr) break;
        pens.push_back(p);
    }
    EXPECT_LT(pens.size(), 400u);
    EXPECT_EQ(create_pen(PenStyle::solid, 1, 0), nullptr);
    // Giving back a single pen must be enough for the next create_pen to succeed.
    delete_object(pens.back());
    EXPECT_NE(create_pen(PenStyle::solid, 1, 0), nullptr);
    for (DrawObject p : pens) delete_object(p);
}

}  // namespace
}  // namespace orva::platform
