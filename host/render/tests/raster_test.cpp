// The rasteriser's own arithmetic: trigonometry without the C library, exact quarter turns,
// clipping at the canvas edges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/det_math.h"
#include "raster/raster.h"

namespace orva::raster {
namespace {

// Runs the raster library on plain memory buffers, with no drawing system involved. Its sine,
// cosine and arctangent are held against the C library within a tolerance, then to exact results
// at quarter turns and fixed ones for NaN and (0, 0). The drawing tests wrap a vector in a Canvas
// (pointer, width, height, stride in pixels), draw, and inspect the vector itself: quarter turns
// may only move pixels, scaling must cover the exact size, and no write may leave the canvas.
TEST(DetMath, AgreesWithTheCLibraryToTwelvePlaces) {
    for (double deg = -1080.0; deg <= 1080.0; deg += 7.3) {
        double s, c;
        det_sin_cos_deg(deg, &s, &c);
        const double rad = deg * 3.141592653589793 / 180.0;
        EXPECT_NEAR(s, std::sin(rad), 1e-12) << deg;
        EXPECT_NEAR(c, std::cos(rad), 1e-12) << deg;
    }
    // Pairs are (y, x), in the order of std::atan2: {1, 0} is 90 degrees and {-2, 0} is -90.
    const double points[][2] = {{0, 1}, {1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {3, -7}, {-0.001, -5}, {1e-9, 1e9}, {-2, 0}};
    for (const auto& p : points)
        EXPECT_NEAR(det_atan2_deg(p[0], p[1]), std::atan2(p[0], p[1]) * 180.0 / 3.141592653589793, 1e-10)
            << p[0] << "," << p[1];
}

TEST(DetMath, QuarterTurnsAreExactAndBadInputIsHarmless) {
    // Each row is angle, sine, cosine. They are compared without a tolerance, though 0.0 and -0.0
    // count as equal.
    const double quarter[][3] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {-90, -1, 0}, {720, 0, 1}};
    for (const auto& q : quarter) {
        double s, c;
        det_sin_cos_deg(q[0], &s, &c);
        EXPECT_EQ(s, q[1]) << q[0];
        EXPECT_EQ(c, q[2]) << q[0];
    }
    double s, c;
    // NaN is treated as an angle of 0, hence sine 0 and cosine 1.
    det_sin_cos_deg(std::nan(""), &s, &c);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(det_atan2_deg(0, 0), 0.0);
    EXPECT_EQ(det_atan2_deg(std::nan(""), 1), 0.0);
}

// A 5 x 3 picture of distinct pixels turned about its pixel (2, 1) by whole quarter turns lands on
// exactly the permuted pixels.
TEST(BlitRotated, QuarterTurnsPermutePixelsExactly) {
    std::vector<uint32_t> src(15);
    // Values 1 to 15 in all three channels: distinct, and never the 0 that marks an untouched
    // pixel.
    for (int i = 0; i < 15; ++i) src[i] = 0x010101u * (i + 1);
    const ImageView v{src.data(), 5, 3, 5};
    for (int turn = 0; turn < 4; ++turn) {
        std::vector<uint32_t> dst(21 * 21, 0);
        const Canvas c{dst.data(), 21, 21, 21};
        blit_rotated(c, v, 2, 1, 10, 10, 90.0 * turn, false);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const int u = x - 2, w = y - 1;  // from the pivot
                // Clockwise on screen: (u, w) -> (-w, u) per quarter turn.
                int dx = u, dy = w;
                // Pixel (4, 1) is (2, 0) from the pivot; one turn makes it (0, 2), so it lands at
                // (10, 12), below the pivot instead of to its right.
                for (int k = 0; k < turn; ++k) {
                    const int t = dx;
                    dx = -dy;
                    dy = t;
                }
                EXPECT_EQ(dst[(10 + dy) * 21 + 10 + dx], src[y * 5 + x]) << "turn " << turn << " pixel " << x << "," << y;
            }
        // With all 15 pixels found in place, a count of 15 shows that nothing else was painted.
        int drawn = 0;
        for (uint32_t p : dst) drawn += p != 0;
        EXPECT_EQ(drawn, 15) << turn;
    }
}

TEST(BlitRotated, ScaledPictureCoversItsScaledSize) {
    std::vector<uint32_t> src(4 * 4, 0xFFFFFFu);
    const ImageView v{src.data(), 4, 4, 4};
    std::vector<uint32_t> dst(32 * 32, 0);
    const Canvas c{dst.data(), 32, 32, 32};
    // Scales of 2 across and 3 down turn 4 x 4 into 8 x 12; only the extent is checked, not the
    // position.
    blit_rotated(c, v, 0, 0, 4, 4, 0.0, false, {}, 2.0, 3.0);
    int minx = 99, maxx = -1, miny = 99, maxy = -1;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (dst[y * 32 + x]) minx = std::min(minx, x), maxx = std::max(maxx, x), miny = std::min(miny, y), maxy = std::max(maxy, y);
    EXPECT_EQ(maxx - minx + 1, 8);
    EXPECT_EQ(maxy - miny + 1, 12);
}

TEST(Clipping, EveryPrimitiveStaysInsideTheCanvas) {
    // A canvas inside a larger buffer: the guard pixels around it must stay untouched.
    std::vector<uint32_t> buffer(30 * 30, 0xABCDEFu);
    // The canvas starts at (5, 5) of the buffer and its stride of 30 is larger than its width of
    // 20, so code that stepped rows by the width, or ran a little past an edge, would hit guard
    // pixels.
    Canvas c{buffer.data() + 5 * 30 + 5, 20, 20, 30};
    fill_rect(c, 0, 0, 20, 20, 0);
    Pen pen;
    pen.colour = 0xFFFFFF;
    // A wide pen makes the overhang beside the line's path subject to clipping too.
    pen.width = 5;
    line(c, -50, -40, 70, 65, pen);
    ellipse(c, -10, -10, 35, 35, pen, true, 0x00FF00);
    rectangle(c, -3, -3, 25, 25, pen, true, 0x0000FF);
    std::vector<uint32_t> pic(40 * 40, 0x112233u);
    blit(c, ImageView{pic.data(), 40, 40, 40}, -7, -9, false);
    blit_rotated(c, ImageView{pic.data(), 40, 40, 40}, 20, 20, 10, 10, 33.0, false);
    blit_scaled(c, ImageView{pic.data(), 40, 40, 40}, -5, -5, 60, 60, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x < 25 && y >= 5 && y < 25;
            if (!inside) {
                EXPECT_EQ(buffer[y * 30 + x], 0xABCDEFu) << x << "," << y;
            }
        }
}

}  // namespace
}  // namespace orva::raster
