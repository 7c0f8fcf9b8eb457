// Navaid, waypoint and traffic symbols drawn with the context's current pen and brush.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace orva {

using platform::DrawContext;

// Declares the drawing calls for map marks, split between unlabelled shapes and symbols that take
// label text with an extra pair of doubles. Positions and sizes are int32_t, so a caller working
// in doubles converts first. Nothing is returned, so a caller cannot learn from the call whether
// anything was drawn.
void draw_diamond(DrawContext dc, int32_t x, int32_t y, int32_t s);
void draw_star_symbol(DrawContext dc, int32_t x, int32_t y, const char* label1, const char* label2, int32_t s, double sx,
                      double sy);
void draw_circle_ticks_symbol(DrawContext dc, int32_t x, int32_t y, const char* label1, const char* label2, int32_t s,
                              double sx, double sy);
void draw_circle_symbol(DrawContext dc, int32_t x, int32_t y, const char* label1, const char* label2, int32_t s,
                        double sx, double sy);
void draw_triangle_symbol(DrawContext dc, int32_t x, int32_t y, const char* label1, int32_t s, double sx, double sy);
void draw_centred_line(DrawContext dc, int32_t x, int32_t y, int32_t course_deg, int32_t half_width,
                       int32_t half_height);

}  // namespace orva
