// The renderer draws each element kind where and as its record and values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/render/render.h"
#include "host/render/tests/fixtures.h"
#include "platform/platform.h"
#include "raster/font.h"

namespace orva::host::render {
namespace {

using namespace testing;
using panel::ElementKind;

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A 40 x 40 black background (bitmap 100) as the root, children below it.
struct GaugeFixture : ::testing::Test {
    Bitmaps bitmaps;
    panel::ElementStatic background{};
    panel::ElementHeader* children[8] = {};
    Placed placed{&background.header, 40, 40};
    GaugeRenderer renderer{bitmaps.lookup(), nullptr};

    GaugeFixture() {
        bitmaps.by_id[100] = solid_dib(40, 40, 0x000000);
        background.header = header_of(ElementKind::static_image, 100, 0, 0);
        background.header.next_element = children;
    }
    void add(panel::ElementHeader* e) {
        int i = 0;
        while (children[i] != nullptr) ++i;
        children[i] = e;
    }
    Bitmap draw(bool night = false) { return renderer.render_gauge(placed.gauge, night); }
};

// A white needle 11 px long pointing right from its pivot (0, 0), turning about 20,20.
struct NeedleFixture : GaugeFixture {
    panel::ElementNeedle needle{};
    NeedleFixture() {
        bitmaps.by_id[110] = solid_dib(11, 1, kWhite);
        needle.header = header_of(ElementKind::needle, 110, 20, 20, panel::kImageTransparent);
        add(&needle.header);
    }
};

TEST_F(NeedleFixture, NeedleTurnsClockwiseToTheAngleTheHostKeeps) {
    placed.values(&needle.header).angle = 45.0;  // halfway between right and down
    Bitmap b = draw();
    EXPECT_EQ(at(b, 27, 27), kWhite);
    EXPECT_EQ(at(b, 20 + 9, 20), 0u);
    EXPECT_EQ(at(b, 20, 29), 0u);

    placed.values(&needle.header).angle = 90.0;  // straight down
    b = draw();
    for (int y = 20; y <= 30; ++y) EXPECT_EQ(at(b, 20, y), kWhite) << y;
    EXPECT_EQ(at(b, 27, 27), 0u);
}

TEST_F(GaugeFixture, IconShowsItsPictureClampedAndNothingForMinusOne) {
    panel::ElementIcon icon{};
    icon.header = header_of(ElementKind::icon, 200, 10, 10);
    icon.num_icons = 3;
    bitmaps.by_id[200] = solid_dib(4, 4, kRed);
    bitmaps.by_id[201] = solid_dib(4, 4, kGreen);
    bitmaps.by_id[202] = solid_dib(4, 4, kBlue);
    add(&icon.header);
    struct Case {
        int32_t picture;
        uint32_t colour;
    } cases[] = {{0, kRed}, {1, kGreen}, {2, kBlue}, {7, kBlue}, {-1, 0}};
    for (const Case& c : cases) {
        placed.values(&icon.header).icon = c.picture;
        const Bitmap b = draw();
        EXPECT_EQ(at(b, 10, 10), c.colour) << c.picture;
        EXPECT_EQ(at(b, 13, 13), c.colour) << c.picture;
        EXPECT_EQ(at(b, 14, 14), 0u) << c.picture;
    }
}

TEST_F(GaugeFixture, IconPastThePicturesThatExistShowsTheLastOne) {
    panel::ElementIcon icon{};
    icon.header = header_of(ElementKind::icon, 200, 0, 0);
    icon.num_icons = 5;  // the record claims five, the module has two
    bitmaps.by_id[200] = solid_dib(2, 2, kRed);
    bitmaps.by_id[201] = solid_dib(2, 2, kGreen);
    add(&icon.header);
    placed.values(&icon.header).icon = 4;
    EXPECT_EQ(at(draw(), 0, 0), kGreen);
}

TEST_F(GaugeFixture, SliderMovesByValueTimesScale) {
    panel::ElementSlider slider{};
    slider.header = header_of(ElementKind::slider, 300, 5, 5);
    slider.scale_x = 2.0;
    slider.scale_y = -1.5;
    bitmaps.by_id[300] = solid_dib(3, 3, kWhite);
    add(&slider.header);
    placed.values(&slider.header).x = 3.0;
    placed.values(&slider.header).y = 2.9;  // -4.35 truncated toward zero: -4
    const Bitmap b = draw();
    EXPECT_EQ(at(b, 11, 1), kWhite);
    EXPECT_EQ(at(b, 13, 3), kWhite);
    EXPECT_EQ(at(b, 10, 1), 0u);
    EXPECT_EQ(at(b, 11, 0), 0u);
    EXPECT_EQ(at(b, 5, 5), 0u);
}

TEST_F(GaugeFixture, MovingImageShowsThePictureThroughItsMaskAtTheValuesOffset) {
    panel::ElementMovingImage m{};
    m.header = header_of(ElementKind::moving_image, 400, 10, 10);
    m.min_x = 0;
    m.max_x = 60;
    // Picture 10 x 1, pixel i has red = 20 * (i + 1); mask 4 x 1 with its third pixel black.
    bitmaps.by_id[400] = make_dib24(10, 1, [](int x, int) { return uint32_t(20 * (x + 1)) << 16; });
    bitmaps.by_id[401] = make_dib24(4, 1, [](int x, int) { return x == 2 ? 0u : kWhite; });
    add(&m.header);
    placed.values(&m.header).x = 30.0;  // half the range: offset 3 of a travel of 6
    Bitmap b = draw();
    EXPECT_EQ(at(b, 10, 10), uint32_t(80) << 16);
    EXPECT_EQ(at(b, 11, 10), uint32_t(100) << 16);
    EXPECT_EQ(at(b, 12, 10), 0u);  // masked
    EXPECT_EQ(at(b, 13, 10), uint32_t(140) << 16);
    EXPECT_EQ(at(b, 14, 10), 0u);  // outside the mask
    placed.values(&m.header).x = 1000.0;  // clamped to the end of the travel
    b = draw();
    EXPECT_EQ(at(b, 10, 10), uint32_t(140) << 16);
    EXPECT_EQ(at(b, 13, 10), uint32_t(200) << 16);
}

TEST(MovingImageOffset, RangeEndsAndReversedRanges) {
    EXPECT_EQ(moving_image_offset(0, 0, 100, 50), 0);
    EXPECT_EQ(moving_image_offset(100, 0, 100, 50), 50);
    EXPECT_EQ(moving_image_offset(-5, 0, 100, 50), 0);
    EXPECT_EQ(moving_image_offset(600, 600, 0, 40), 0);  // reversed: min is the start of the travel
    EXPECT_EQ(moving_image_offset(150, 600, 0, 40), 30);
    EXPECT_EQ(moving_image_offset(5, 5, 5, 40), 0);
    EXPECT_EQ(moving_image_offset(0.0 / 0.0, 0, 1, 40), 0);
}

TEST_F(GaugeFixture, SpriteTurnsAnticlockwiseAboutItsCentreAndShiftsAlongItsOwnAxes) {
    panel::ElementSprite sp{};
    sp.header = header_of(ElementKind::sprite, 500, 0, 0, panel::kImageTransparent);
    sp.header.ofs = {20, 20};
    sp.scale_x = 1.0;
    sp.scale_y = 1.0;
    sp.scale_0 = 1.0;
    sp.texture_scale_x = 1.0f;
    sp.texture_scale_y = 1.0f;
    // 9 x 9 texture: a red centre pixel (4, 4) and a white one two to its right (6, 4).
    bitmaps.by_id[500] = make_dib24(9, 9, [](int x, int y) {
        return (x == 4 && y == 4) ? kRed : ((x == 6 && y == 4) ? kWhite : 0u);
    });
    bitmaps.by_id[501] = solid_dib(40, 40, kWhite);  // mask: the whole gauge
    add(&sp.header);

    placed.values(&sp.header).angle = 0.0;
    Bitmap b = draw();
    EXPECT_EQ(at(b, 20, 20), kRed);
    EXPECT_EQ(at(b, 22, 20), kWhite);

    placed.values(&sp.header).angle = 90.0;  // a quarter turn anticlockwise: right becomes up
    b = draw();
    EXPECT_EQ(at(b, 20, 20), kRed);
    EXPECT_EQ(at(b, 20, 18), kWhite);
    EXPECT_EQ(at(b, 22, 20), 0u);

    placed.values(&sp.header).x = 3.0;  // along the turned x axis, which now points up
    b = draw();
    EXPECT_EQ(at(b, 20, 17), kRed);
    EXPECT_EQ(at(b, 20, 15), kWhite);
}

TEST_F(GaugeFixture, SpriteIsSeenOnlyThroughItsMask) {
    panel::ElementSprite sp{};
    sp.header = header_of(ElementKind::sprite, 500, 18, 18);
    sp.header.ofs = {20, 20};
    sp.scale_0 = 1.0;
    bitmaps.by_id[500] = solid_dib(30, 30, kGreen);
    bitmaps.by_id[501] = solid_dib(4, 4, kWhite);
    add(&sp.header);
    const Bitmap b = draw();
    EXPECT_EQ(at(b, 18, 18), kGreen);
    EXPECT_EQ(at(b, 21, 21), kGreen);
    EXPECT_EQ(at(b, 17, 18), 0u);
    EXPECT_EQ(at(b, 22, 21), 0u);
}

TEST_F(GaugeFixture, HiddenSkipsTheElementAndHiddenTreeItsChildrenToo) {
    panel::ElementStatic parent{}, child{};
    panel::ElementHeader* grandchildren[2] = {&child.header, nullptr};
    parent.header = header_of(ElementKind::static_image, 600, 0, 0);
    parent.header.next_element = grandchildren;
    child.header = header_of(ElementKind::static_image, 601, 10, 0);
    bitmaps.by_id[600] = solid_dib(4, 4, kRed);
    bitmaps.by_id[601] = solid_dib(4, 4, kGreen);
    add(&parent.header);

    Bitmap b = draw();
    EXPECT_EQ(at(b, 0, 0), kRed);
    EXPECT_EQ(at(b, 10, 0), kGreen);

    parent.header.image_flags = panel::kImageHidden;  // only the element itself
    b = draw();
    EXPECT_EQ(at(b, 0, 0), 0u);
    EXPECT_EQ(at(b, 10, 0), kGreen);

    parent.header.image_flags = panel::kImageHiddenTree;
    b = draw();
    EXPECT_EQ(at(b, 0, 0), 0u);
    EXPECT_EQ(at(b, 10, 0), 0u);

    // The placement's own flags, taken after the element's callback, win over the record.
    parent.header.image_flags = 0;
    ElementValues& v = placed.values(&parent.header);
    v.updates = 1;
    v.image_flags = panel::kImageHidden;
    b = draw();
    EXPECT_EQ(at(b, 0, 0), 0u);
}

TEST_F(GaugeFixture, NightDimsEverythingButBrightElements) {
    panel::ElementStatic lit{}, plain{};
    lit.header = header_of(ElementKind::static_image, 700, 0, 0, panel::kImageBright);
    plain.header = header_of(ElementKind::static_image, 701, 10, 0);
    bitmaps.by_id[100] = solid_dib(40, 40, 0x808080);
    bitmaps.by_id[700] = solid_dib(4, 4, 0xC86432);
    bitmaps.by_id[701] = solid_dib(4, 4, 0xC86432);
    add(&lit.header);
    add(&plain.header);
    const Bitmap day = draw(false);
    const Bitmap night = draw(true);
    EXPECT_EQ(at(day, 1, 1), 0xC86432u);
    EXPECT_EQ(at(day, 11, 1), 0xC86432u);
    EXPECT_EQ(at(night, 1, 1), 0xC86432u);  // bright: undimmed
    const uint32_t dim = ((0xC8 * kNightFactor) >> 8) << 16 | ((0x64 * kNightFactor) >> 8) << 8 | ((0x32 * kNightFactor) >> 8);
    EXPECT_EQ(at(night, 11, 1), dim);
    EXPECT_EQ(at(night, 30, 30), ((0x80 * kNightFactor) >> 8) * 0x010101u);  // the background too
}

TEST_F(GaugeFixture, StringFillsItsBoxWithTheBackgroundAndDrawsTheTextInTheForeground) {
    panel::ElementString s{};
    s.header = header_of(ElementKind::string, -1, 4, 6);
    s.img_size = {20, 14};
    s.fg_color = 0x00FFFF;  // yellow as COLORREF
    s.bg_color = 0x800000;  // dark blue as COLORREF
    std::snprintf(s.font_name, sizeof s.font_name, "%s", "Glass Gauge");
    s.font_weight = 700;
    s.draw_text_flags = 0x25;
    s.max_string_length = 3;
    add(&s.header);
    placed.values(&s.header).text = "8888";  // longer than the element allows: three shown
    const Bitmap b = draw();
    EXPECT_EQ(at(b, 4, 6), 0x000080u);
    EXPECT_EQ(at(b, 23, 19), 0x000080u);
    EXPECT_EQ(at(b, 24, 19), 0u);
    EXPECT_EQ(at(b, 4, 20), 0u);
    int yellow = 0, other = 0, leftmost = 99, rightmost = -1;
    for (int y = 6; y < 20; ++y)
        for (int x = 4; x < 24; ++x) {
            const uint32_t p = at(b, x, y);
            if (((p >> 16) & 0xFF) >= 0x80 && (p & 0xFF) < 0x80) {  // mostly text colour
                ++yellow;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            } else if (p != 0x000080u) {
                ++other;  // anti-aliased edges between the two colours
                EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF) << "a blend of the two colours only";
            }
        }
    EXPECT_GT(yellow, 10);
    EXPECT_GT(other, 0);  // the edges are blended into the background, not cut
    // Three characters of one width, centred.
    EXPECT_NEAR((leftmost + rightmost) / 2.0, 13.5, 1.5);
    EXPECT_GT(rightmost - leftmost, 6);
}

// A window of three seven-segment digits, 30 x 16: the face is sized so all three fit the box.
TEST_F(GaugeFixture, StringWithoutCharacterHeightFitsItsLongestTextInTheBox) {
    panel::ElementString s{};
    s.header = header_of(ElementKind::string, -1, 0, 0);
    s.img_size = {30, 16};
    s.fg_color = 0x3287FF;  // amber
    s.bg_color = 0x14195F;
    std::snprintf(s.font_name, sizeof s.font_name, "%s", "Quartz");
    s.font_weight = 700;
    s.draw_text_flags = 0x24;  // left, vertically centred, single line
    s.max_string_length = 3;
    add(&s.header);
    placed.values(&s.header).text = "888";
    const Bitmap b = draw();
    int right = -1, bottom = -1, top = 99;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x)
            if (at(b, x, y) != 0x5F1914u) right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GE(right, 20);  // three digits, most of the width
    EXPECT_LT(right, 29);  // and not cut at the box edge
    EXPECT_GT(bottom - top, 8);
    EXPECT_NEAR((top + bottom) / 2.0, 7.5, 1.0);
}

// The decimal point of the cockpit's seven-segment windows, at their sizes: a mark of its own on
// the digits' bottom line with clear columns on both sides, not a speck on the digit before it
// ("25.5" read as 255 in the battery window).
TEST(SevenSegmentWindow, DecimalPointStandsApartFromTheDigits) {
    const struct {
        int32_t width, height, length, weight;
        const char* text;
    } windows[] = {{28, 13, 4, 400, "25.5"},     {70, 13, 10, 400, "47.4581"}, {72, 14, 7, 400, "118.500"},
                   {50, 16, 5, 700, "29.92"},    {37, 13, 5, 400, "0.5"}};
    for (const auto& win : windows) {
        Bitmaps bitmaps;
        bitmaps.by_id[100] = solid_dib(win.width, win.height, 0x000000);
        panel::ElementStatic background{};
        background.header = header_of(ElementKind::static_image, 100, 0, 0);
        panel::ElementString s{};
        s.header = header_of(ElementKind::string, -1, 0, 0);
        panel::ElementHeader* children[] = {&s.header, nullptr};
        background.header.next_element = children;
        s.img_size = {win.width, win.height};
        s.fg_color = 0x3287FF;  // amber
        s.bg_color = 0x000000;
        std::snprintf(s.font_name, sizeof s.font_name, "%s", "Quartz");
        s.font_weight = win.weight;
        s.draw_text_flags = 0x25;  // centred, single line
        s.max_string_length = win.length;
        Placed placed{&background.header, win.width, win.height};
        placed.values(&s.header).text = win.text;
        const Bitmap b = GaugeRenderer(bitmaps.lookup(), nullptr).render_gauge(placed.gauge, false);

        // Rows with ink, then the columns whose ink all lies in the lowest quarter of them.
        auto ink = [&](int x, int y) { return at(b, x, y) != 0u; };
        int top = win.height, bottom = -1;
        for (int y = 0; y < win.height; ++y)
            for (int x = 0; x < win.width; ++x)
                if (ink(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GT(bottom - top, 5) << win.text;
        const int low = bottom - (bottom - top + 1) / 4;
        std::vector<int> point_columns;
        for (int x = 0; x < win.width; ++x) {
            bool any = false, high = false;
            for (int y = top; y <= bottom; ++y)
                if (ink(x, y)) any = true, high = high || y < low;
            if (any && !high) point_columns.push_back(x);
        }
        ASSERT_GE(point_columns.size(), 2u) << win.text << ": no point of its own";
        const int left = point_columns.front(), right = point_columns.back();
        EXPECT_EQ(right - left + 1, static_cast<int>(point_columns.size())) << win.text << ": one point";
        int bright = 0;
        for (int x = left; x <= right; ++x)
            for (int y = low; y <= bottom; ++y) bright += at(b, x, y) == 0xFF8732u;
        EXPECT_GE(bright, 4) << win.text << ": the point in the full colour";
        for (int y = low; y <= bottom; ++y) {
            EXPECT_FALSE(left > 0 && ink(left - 1, y)) << win.text << ": touches the digit before it";
            EXPECT_FALSE(right + 1 < win.width && ink(right + 1, y)) << win.text << ": touches the digit after it";
        }
    }
}

TEST_F(GaugeFixture, HighlightedCharactersSitOnTheHighlightColour) {
    panel::ElementString s{};
    s.header = header_of(ElementKind::string, -1, 0, 0);
    s.img_size = {40, 12};
    s.fg_color = 0xFFFFFF;
    s.bg_color = 0x000000;
    s.hilite_color = 0x5A5A5A;
    std::snprintf(s.font_name, sizeof s.font_name, "%s", "Lucida Console");  // one width for all
    s.font_weight = 400;
    s.draw_text_flags = 0x20;  // left, single line
    s.max_string_length = 8;
    s.sel_str = 2;
    s.sel_end = 4;
    add(&s.header);
    placed.values(&s.header).text = "ABCDEF";
    const raster::FontRef f = raster::find_font(raster::Face::lucida_console, 12, 400);
    const int32_t cw = raster::text_width(f, "A", 1);
    const Bitmap b = draw();
    EXPECT_EQ(at(b, 2 * cw, 11), 0x5A5A5Au);  // bottom row of the cell: no ink, only highlight
    EXPECT_EQ(at(b, 4 * cw - 1, 11), 0x5A5A5Au);
    EXPECT_EQ(at(b, 2 * cw - 1, 11), 0u);
    EXPECT_EQ(at(b, 4 * cw, 11), 0u);
}

TEST_F(GaugeFixture, DrawingSurfaceShowsWhatTheModuleDrewOnIt) {
    DrawSurfaces surfaces;
    GaugeRenderer r(bitmaps.lookup(), &surfaces);
    panel::ElementStatic map{};
    map.header = header_of(ElementKind::static_image, 800, 5, 5, 0x26);
    add(&map.header);
    void* hdc = nullptr;
    void* hbmp = nullptr;
    ASSERT_TRUE(surfaces.create(20, 10, &hdc, &hbmp));
    placed.values(&map.header).surface_hdc = hdc;
    platform::select_object(hdc, platform::stock_object(platform::StockObject::white_pen));
    platform::select_object(hdc, platform::stock_object(platform::StockObject::black_brush));
    platform::rectangle(hdc, 2, 2, 6, 6);
    const Bitmap b = r.render_gauge(placed.gauge, false);
    EXPECT_EQ(at(b, 7, 7), kWhite);
    EXPECT_EQ(at(b, 10, 10), kWhite);
    EXPECT_EQ(at(b, 8, 8), 0u);
    EXPECT_EQ(surfaces.count(), 1u);

    // What the module painted: one surface, and where its texts went, in picture pixels; in a
    // window picture through the gauge's placement (here twice its design size at 3,2).
    platform::Rect box{1, 2, 9, 8};
    platform::draw_text(hdc, "AB", -1, &box, 0);
    r.render_gauge(placed.gauge, false);
    EXPECT_EQ(r.painted().surfaces, 1);
    EXPECT_TRUE(r.painted().complete);
    ASSERT_EQ(r.painted().text_boxes.size(), 1u);
    EXPECT_EQ(r.painted().text_boxes[0].left, 6);
    EXPECT_EQ(r.painted().text_boxes[0].bottom, 13);
    placed.gauge.position = {3, 2};
    placed.gauge.size = {80, 80};
    PanelWindow w;
    w.size = {100, 100};
    w.gauges = {&placed.gauge};
    r.render_window(w, false);
    ASSERT_EQ(r.painted().text_boxes.size(), 1u);
    EXPECT_EQ(r.painted().text_boxes[0].left, 3 + 12);
    EXPECT_EQ(r.painted().text_boxes[0].top, 2 + 14);
    EXPECT_EQ(r.painted().text_boxes[0].right, 3 + 28);
    EXPECT_EQ(r.painted().text_boxes[0].bottom, 2 + 26);
    // The surface's element hidden: nothing of the module's in the picture.
    placed.values(&map.header).image_flags = 0x26 | panel::kImageHidden;
    placed.values(&map.header).updates = 1;
    r.render_gauge(placed.gauge, false);
    EXPECT_EQ(r.painted().surfaces, 0);
    surfaces.destroy(hdc, hbmp);
    EXPECT_EQ(surfaces.count(), 0u);
}

TEST_F(GaugeFixture, MissingBitmapsDrawNothing) {
    panel::ElementNeedle n{};
    n.header = header_of(ElementKind::needle, 9999, 20, 20);
    panel::ElementMovingImage m{};
    m.header = header_of(ElementKind::moving_image, 9000, 0, 0);
    bitmaps.by_id[9000] = solid_dib(4, 4, kWhite);  // picture without its mask
    panel::ElementIcon i{};
    i.header = header_of(ElementKind::icon, 9100, 0, 0);
    add(&n.header);
    add(&m.header);
    add(&i.header);
    bitmaps.by_id[100] = {1, 2, 3};  // a broken root bitmap too
    const Bitmap b = draw();
    ASSERT_EQ(b.width, 40);
    for (uint32_t p : b.pixels) EXPECT_EQ(p, 0u);
}

TEST_F(GaugeFixture, TreesThatLoopBackAndAbsurdRecordsEndWithoutHarm) {
    // A child that lists itself twice: the walk stops at its depth and element limits.
    panel::ElementStatic loop{};
    panel::ElementHeader* back[3] = {&loop.header, &loop.header, nullptr};
    loop.header = header_of(ElementKind::static_image, 610, 1, 1);
    loop.header.next_element = back;
    bitmaps.by_id[610] = solid_dib(2, 2, kRed);
    add(&loop.header);
    panel::ElementString huge{};
    huge.header = header_of(ElementKind::string, -1, 0, 0);
    huge.img_size = {2000000000, 2000000000};
    huge.max_string_length = 65535;
    add(&huge.header);
    panel::ElementIcon far{};
    far.header = header_of(ElementKind::icon, 200, -2000000000, 2000000000);
    far.num_icons = 1;
    bitmaps.by_id[200] = solid_dib(4, 4, kGreen);
    add(&far.header);
    const Bitmap b = draw();
    EXPECT_EQ(at(b, 1, 1), kRed);
    EXPECT_EQ(at(b, 0, 0), 0u);
}

TEST(WindowComposition, GaugesAreScaledToTheirPlacedBoxesAndUndrawnPixelsShowTheWindow) {
    Bitmaps bitmaps;
    bitmaps.by_id[1] = make_dib24(2, 2, [](int x, int y) { return (x == 0 && y == 0) ? kRed : kGreen; });
    panel::ElementStatic root{};
    root.header = header_of(ElementKind::static_image, 1, 0, 0);
    panel::ElementStatic keyed{};
    keyed.header = header_of(ElementKind::static_image, 2, 0, 0, panel::kImageTransparent);
    bitmaps.by_id[2] = make_dib24(2, 2, [](int x, int) { return x == 0 ? 0u : kBlue; });
    Placed a{&root.header, 2, 2};
    Placed c{&keyed.header, 2, 2};
    a.gauge.position = {1, 1};
    a.gauge.size = {4, 4};  // twice its design size
    c.gauge.position = {6, 0};
    PanelWindow w;
    w.size = {10, 6};
    w.gauges = {&a.gauge, &c.gauge};
    GaugeRenderer r(bitmaps.lookup(), nullptr);
    const Bitmap b = r.render_window(w, false);
    ASSERT_EQ(b.width, 10);
    ASSERT_EQ(b.height, 6);
    EXPECT_EQ(at(b, 0, 0), kWindowBackground);
    EXPECT_EQ(at(b, 1, 1), kRed);
    EXPECT_EQ(at(b, 2, 2), kRed);
    EXPECT_EQ(at(b, 3, 2), kGreen);
    EXPECT_EQ(at(b, 4, 4), kGreen);
    EXPECT_EQ(at(b, 5, 5), kWindowBackground);
    EXPECT_EQ(at(b, 6, 0), kWindowBackground);  // black, transparent: the window shows
    EXPECT_EQ(at(b, 7, 1), kBlue);
    // A gauge the module hid through its gauge flags is left out.
    a.gauge.header.flags = kGaugeFlagHidden;
    EXPECT_EQ(at(r.render_window(w, false), 2, 2), kWindowBackground);

    // Partly outside the window on either side: the part inside is drawn where it belongs.
    a.gauge.header.flags = 0;
    a.gauge.position = {-2, -2};
    c.gauge.position = {9, 5};
    const Bitmap clipped = r.render_window(w, false);
    EXPECT_EQ(at(clipped, 0, 0), kGreen);  // the gauge's lower right quarter
    EXPECT_EQ(at(clipped, 1, 1), kGreen);
    EXPECT_EQ(at(clipped, 2, 2), kWindowBackground);
    EXPECT_EQ(at(clipped, 9, 5), kWindowBackground);  // the keyed column
    c.gauge.position = {8, 5};
    EXPECT_EQ(at(r.render_window(w, false), 9, 5), kBlue);
}

}  // namespace
}  // namespace orva::host::render
