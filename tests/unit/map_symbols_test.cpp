// Map symbols checked call by call in the log of the posix drawing port.
#include "module/map_symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/shared_state.h"
#include "platform/posix/surface.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace orva;
using module_test::shared;
using platform::posix::DrawCall;
using platform::posix::DrawOp;

// One logged drawing call. Fields an operation does not use are 0, because the defaulted
// comparison looks at every field, text and flags included.
struct Call {
    DrawOp op;
    int32_t a, b, c, d;
    std::string text;
    uint32_t flags;
    bool operator==(const Call&) const = default;
};

// Lets a failed comparison print readable calls. The flags are left out, so two calls that print
// alike can still differ in them.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << static_cast<int>(c.op) << "(" << c.a << "," << c.b << "," << c.c << "," << c.d << ")" << c.text;
}

Call mv(int32_t x, int32_t y) { return {DrawOp::move_to, x, y, 0, 0, "", 0}; }
// A line carries its start as well as its end, so the expected lists also prove that each line
// begins where the pen stands.
Call ln(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {DrawOp::line_to, x1, y1, x2, y2, "", 0}; }
Call el(int32_t l, int32_t t, int32_t r, int32_t b) { return {DrawOp::ellipse, l, t, r, b, "", 0}; }
Call tx(const char* s, int32_t l, int32_t t, int32_t r, int32_t b) { return {DrawOp::draw_text, l, t, r, b, s, 5}; }

class MapSymbols : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_ = platform::posix::create_surface(300, 300, 256);
        ASSERT_NE(surface_, nullptr);
        // Both label switches are shared state that LabelSwitches changes, so they are set before
        // and after each test.
        shared(state::navaid_names_on) = 1;
        shared(state::navaid_freqs_on) = 1;
    }
    void TearDown() override {
        platform::posix::destroy_surface(surface_);
        shared(state::navaid_names_on) = 1;
        shared(state::navaid_freqs_on) = 1;
    }
    // The geometry calls since the last look (state changes are not part of a symbol).
    std::vector<Call> calls() {
        // Lines, moves and ellipses go through the helpers above, which put 0 for the flags; only
        // for text are the logged flags compared.
        std::vector<Call> out;
        for (uint32_t i = 0; i < surface_->log_count; ++i) {
            const DrawCall& d = surface_->log[i];
            if (d.op == DrawOp::move_to) out.push_back(mv(d.a, d.b));
            else if (d.op == DrawOp::line_to) out.push_back(ln(d.a, d.b, d.c, d.d));
            else if (d.op == DrawOp::ellipse) out.push_back(el(d.a, d.b, d.c, d.d));
            else if (d.op == DrawOp::draw_text) out.push_back({d.op, d.a, d.b, d.c, d.d, d.text, d.flags});
        }
        // Emptying the log makes each look return just what was drawn since the last one, which
        // the tests drawing several symbols depend on.
        platform::posix::clear_surface_log(surface_);
        return out;
    }
    DrawContext dc() { return surface_; }
    platform::posix::Surface* surface_ = nullptr;
};

TEST_F(MapSymbols, Diamond) {
    draw_diamond(dc(), 100, 50, 4);
    // Starts at the top, size pixels above the centre, and goes clockwise until the outline is
    // closed.
    const std::vector<Call> expected = {mv(100, 46), ln(100, 46, 104, 50), ln(104, 50, 100, 54), ln(100, 54, 96, 50),
                                        ln(96, 50, 100, 46)};
    EXPECT_EQ(calls(), expected);
}

TEST_F(MapSymbols, StarWithBothLabels) {
    // s = 3: d = trunc(3 x 1.414) = 4; label box 5 x 1.25 per letter of the longer line wide, 8 x 1.5 high.
    draw_star_symbol(dc(), 100, 100, "KSEA", "119.90", 3, 1.25, 1.5);
    // The upright arms reach 2s = 6 from the centre and end one pixel further: 94 to 107. Each
    // label box has the width of its own text, 4 x 6.25 = 25 and 6 x 6.25 = 37.5 cut to 37. The
    // second box starts one pixel above the bottom of the first, at 97 + 12 - 1 = 108.
    const std::vector<Call> expected = {
        mv(100, 94), ln(100, 94, 100, 107), mv(94, 100), ln(94, 100, 107, 100),
        mv(96, 96),  ln(96, 96, 105, 105),  mv(104, 96), ln(104, 96, 95, 105),
        tx("KSEA", 105, 97, 130, 109),      tx("119.90", 105, 108, 142, 120),
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(MapSymbols, CircleWithTicks) {
    draw_circle_ticks_symbol(dc(), 50, 60, "SEA", "116.80", 4, 1.0, 1.0);
    // The ellipse's right and bottom edges get one extra pixel, 50 + 4 + 1 = 55, and the ticks run
    // 5 pixels outwards from the circle. The labels start two pixels right of the radius, at 50 +
    // 4 + 2 = 56.
    const std::vector<Call> expected = {
        el(46, 56, 55, 65),  mv(54, 60), ln(54, 60, 59, 60), mv(46, 60), ln(46, 60, 41, 60),
        mv(50, 56),          ln(50, 56, 50, 51),             mv(50, 64), ln(50, 64, 50, 69),
        tx("SEA", 56, 56, 71, 64), tx("116.80", 56, 63, 86, 71),
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(MapSymbols, CircleAndTriangle) {
    draw_circle_symbol(dc(), 20, 30, "OL", "362", 2, 1.0, 1.0);
    // Unlike the circle with ticks, this one has no extra pixel on its right and bottom edges: 20
    // + 2 = 22.
    const std::vector<Call> circle = {el(18, 28, 22, 32), tx("OL", 24, 28, 34, 36), tx("362", 24, 35, 39, 43)};
    EXPECT_EQ(calls(), circle);
    draw_triangle_symbol(dc(), 20, 30, "ALPHA", 3, 1.0, 2.0);
    // The base lies at the height of the given point, not below it: top at 30 - 3 = 27, base at
    // 30. The vertical scale of 2 makes the label 16 high.
    const std::vector<Call> triangle = {mv(20, 27), ln(20, 27, 23, 30), ln(23, 30, 17, 30), ln(17, 30, 20, 27),
                                        tx("ALPHA", 25, 27, 50, 43)};
    EXPECT_EQ(calls(), triangle);
}

TEST_F(MapSymbols, LabelSwitches) {
    struct Case {
        int32_t names, freqs;
        std::vector<std::string> texts;
    };
    // The names switch governs the first label and the frequency switch the second, independently
    // of each other.
    const Case cases[] = {
        {1, 1, {"SEA", "116.80"}},
        {1, 0, {"SEA"}},
        {0, 1, {"116.80"}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        shared(state::navaid_names_on) = c.names;
        shared(state::navaid_freqs_on) = c.freqs;
        for (int symbol = 0; symbol < 3; ++symbol) {
            if (symbol == 0) draw_star_symbol(dc(), 100, 100, "SEA", "116.80", 3, 1.0, 1.0);
            if (symbol == 1) draw_circle_ticks_symbol(dc(), 100, 100, "SEA", "116.80", 3, 1.0, 1.0);
            if (symbol == 2) draw_circle_symbol(dc(), 100, 100, "SEA", "116.80", 3, 1.0, 1.0);
            std::vector<std::string> texts;
            for (const Call& call : calls()) {
                if (call.op == DrawOp::draw_text) texts.push_back(call.text);
            }
            // The geometry is drawn in all four combinations; only the texts are compared here.
            EXPECT_EQ(texts, c.texts) << "names " << c.names << " freqs " << c.freqs << " symbol " << symbol;
        }
        draw_triangle_symbol(dc(), 100, 100, "WPT01", 3, 1.0, 1.0);  // first label only, ever
        size_t texts = 0;
        // Each comparison adds 0 or 1, which counts the text calls.
        for (const Call& call : calls()) texts += call.op == DrawOp::draw_text;
        EXPECT_EQ(texts, c.names == 1 ? 1u : 0u);
    }
}

TEST_F(MapSymbols, CentredLineAlongTheCourse) {
    // The last two arguments are the horizontal and the vertical half length. The line is drawn as
    // two strokes, each from the centre outwards.
    draw_centred_line(dc(), 100, 100, 90, 50, 40);  // east: a = 0
    const std::vector<Call> east = {mv(100, 100), ln(100, 100, 150, 100), mv(100, 100), ln(100, 100, 50, 100)};
    EXPECT_EQ(calls(), east);
    draw_centred_line(dc(), 100, 100, 0, 50, 40);  // north: cos a is 6e-17, truncated to 0
    const std::vector<Call> north = {mv(100, 100), ln(100, 100, 100, 60), mv(100, 100), ln(100, 100, 100, 140)};
    EXPECT_EQ(calls(), north);
    draw_centred_line(dc(), 100, 100, 45, 50, 50);  // 35.36 each way, truncated
    // The offset is cut before it is added: 100 - 35 = 65, where cutting 64.64 would give 64.
    const std::vector<Call> ne = {mv(100, 100), ln(100, 100, 135, 65), mv(100, 100), ln(100, 100, 65, 135)};
    EXPECT_EQ(calls(), ne);
}

}  // namespace
