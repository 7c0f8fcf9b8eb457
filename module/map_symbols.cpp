/*
 * Draws navigation map symbols around a centre point, using whatever pen and text settings the
 * context already has. The symbol size s is in pixels, while sx and sy scale only the labels.
 * Symbols that take labels draw their shape first and then call draw_labels, which checks the
 * shared name and frequency switches.
 */
#include "module/map_symbols.h"

#include <cmath>
#include <cstring>

#include "module/numeric.h"
#include "module/shared_state.h"

namespace orva {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr uint32_t kLabelFormat = platform::kDrawTextVCenter | platform::kDrawTextCenter;  // 5

void line(DrawContext dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    platform::move_to(dc, x1, y1);
    platform::line_to(dc, x2, y2);
}

// Identifier on the first line, frequency one line height (8 x sy) lower, less one pixel.
void draw_labels(DrawContext dc, int32_t x, int32_t y, const char* label1, const char* label2, int32_t s, double sx,
                 double sy) {
    const int32_t line_height = trunc_sat(sy * 8.0);
    if (state::navaid_names_on == 1 && label1 != nullptr) {
        platform::Rect r{};
        r.left = x + s + 2;
        r.top = y - s;
        // Allows 5 pixels per character before scaling: a three-letter label at sx 2.0 gets a box
        // 30 wide.
        r.right = r.left + trunc_sat(static_cast<double>(std::strlen(label1)) * 5.0 * sx);
        r.bottom = r.top + line_height;
        platform::draw_text(dc, label1, -1, &r, kLabelFormat);
    }
    if (state::navaid_freqs_on == 1 && label2 != nullptr) {
        // As wide as the longer line: a box only as wide as a three-letter ident cut a VOR's
        // frequency to its middle ("16.90" for 116.90).
        const size_t n1 = label1 != nullptr ? std::strlen(label1) : 0;
        const size_t n2 = std::strlen(label2);
        platform::Rect r{};
        r.left = x + s + 2;
        r.right = r.left + trunc_sat(static_cast<double>(n1 > n2 ? n1 : n2) * 5.0 * sx);
        // With y 100, s 4 and sy 2.0 this gives 96 + 16 - 1 = 111, so the box overlaps the last
        // row of the first line's box, which ends at 112.
        r.top = trunc_sat(static_cast<double>(y - s) + sy * 8.0 - 1.0);
        r.bottom = r.top + line_height;
        platform::draw_text(dc, label2, -1, &r, kLabelFormat);
    }
}

}  // namespace

void draw_diamond(DrawContext dc, int32_t x, int32_t y, int32_t s) {
    platform::move_to(dc, x, y - s);
    platform::line_to(dc, x + s, y);
    platform::line_to(dc, x, y + s);
    platform::line_to(dc, x - s, y);
    platform::line_to(dc, x, y - s);
}

void draw_star_symbol(DrawContext dc, int32_t x, int32_t y, const char* label1, const char* label2, int32_t s, double sx,
                      double sy) {
    // The extra 1 makes up for a line that stops short of its end pixel, as GDI lines do: y 100
    // and s 4 run from 92 to 109 and cover 92 to 108, even about the centre.
    line(dc, x, y - 2 * s, x, y + 2 * s + 1);
    line(dc, x - 2 * s, y, x + 2 * s + 1, y);
    // Brings the diagonals to about the length of the upright arms: s 5 gives 7, and a 7 by 7
    // diagonal is about 9.9 long against 10.
    const int32_t d = trunc_sat(s * 1.414);
    line(dc, x - d, y - d, x + d + 1, y + d + 1);
    line(dc, x + d, y - d, x - d - 1, y + d + 1);
    draw_labels(dc, x, y, label1, label2, s, sx, sy);
}

void draw_circle_ticks_symbol(DrawContext dc, int32_t x, int32_t y, const char* label1, const char* label2, int32_t s,
                              double sx, double sy) {
    platform::ellipse(dc, x - s, y - s, x + s + 1, y + s + 1);
    line(dc, x + s, y, x + 2 * s + 1, y);
    line(dc, x - s, y, x - 2 * s - 1, y);
    line(dc, x, y - s, x, y - 2 * s - 1);
    line(dc, x, y + s, x, y + 2 * s + 1);
    draw_labels(dc, x, y, label1, label2, s, sx, sy);
}

void draw_circle_symbol(DrawContext dc, int32_t x, int32_t y, const char* label1, const char* label2, int32_t s,
                        double sx, double sy) {
    platform::ellipse(dc, x - s, y - s, x + s, y + s);
    draw_labels(dc, x, y, label1, label2, s, sx, sy);
}

void draw_triangle_symbol(DrawContext dc, int32_t x, int32_t y, const char* label1, int32_t s, double sx, double sy) {
    platform::move_to(dc, x, y - s);
    platform::line_to(dc, x + s, y);
    // The base runs through the centre point's own height, so the whole triangle lies in the upper
    // half of the symbol.
    platform::line_to(dc, x - s, y);
    platform::line_to(dc, x, y - s);
    draw_labels(dc, x, y, label1, nullptr, s, sx, sy);
}

void draw_centred_line(DrawContext dc, int32_t x, int32_t y, int32_t course_deg, int32_t half_width,
                       int32_t half_height) {
    // Turns a compass course into a mathematical angle: course 0 gives 90 degrees and points up,
    // course 90 gives 0 and points right. Screen y grows downward, hence the minus on the sine
    // part below.
    const double a = (90.0 - course_deg) * kPi / 180.0;
    line(dc, x, y, x + trunc_sat(std::cos(a) * half_width), y - trunc_sat(std::sin(a) * half_height));
    line(dc, x, y, x - trunc_sat(half_width * std::cos(a)), y + trunc_sat(half_height * std::sin(a)));
}

}  // namespace orva
