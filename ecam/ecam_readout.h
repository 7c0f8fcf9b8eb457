// The ECAM displays' palette and their text fields: a text with its colour, put into a string
// element bounded by the element's own length.
#pragma once

#include <cstdint>

#include "module/gauge.h"
#include "module/numeric.h"

namespace orva::ecam {

// The display palette.
inline constexpr uint32_t kGreen = rgb(64, 255, 64);
inline constexpr uint32_t kAmber = rgb(255, 135, 50);
inline constexpr uint32_t kRed = rgb(255, 30, 30);
inline constexpr uint32_t kWhite = rgb(255, 255, 255);
inline constexpr uint32_t kCyan = rgb(0, 255, 255);
inline constexpr uint32_t kYellow = rgb(255, 255, 0);
inline constexpr uint32_t kLightBlue = rgb(30, 150, 255);
inline constexpr uint32_t kBlue = rgb(18, 120, 209);

// A lit screen: nothing on it darkens with the panel lighting at night.
inline constexpr uint32_t kLitScreen = panel::kImageTransparent | panel::kImageBright;
// Needles drawn lit and smoothed over the dial they erase.
inline constexpr uint32_t kScreenNeedle = 0x87;

// A readout of the displays: centred single line in Lucida Console on the text background.
constexpr StringSpec screen_text(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t length,
                                 panel::StringCallback callback, panel::Token t0 = 0, panel::Token t1 = 0,
                                 panel::Token t2 = 0, uint32_t fg = kGreen) {
    return {.x = x, .y = y, .width = w, .height = h, .length = length, .callback = callback,
            .font = "Lucida Console", .weight = 400, .fg = fg, .bg = rgb(8, 8, 8), .hilite = rgb(90, 90, 90),
            .draw_flags = kDtCenter | kDtVCenter | kDtSingleLine, .tokens = {t0, t1, t2},
            .image_flags = panel::kImageBright};
}

// A text field's text and colour.
struct Readout {
    FixedText<20> text;
    uint32_t colour = kGreen;
};

// A fixed text in its colour.
inline Readout readout_text(const char* text, uint32_t colour) {
    Readout r;
    copy_bounded(r.text.text, sizeof r.text.text, text, sizeof r.text.text);
    r.colour = colour;
    return r;
}

// A truncated number in `format`, held to what the field can show, so that no reading the format
// would widen (an EGT over 999 degrees, a flow of 10000 kg/h) overruns it.
inline Readout readout_number(const char* format, double value, int32_t lowest, int32_t highest,
                              uint32_t colour = kGreen) {
    Readout r;
    format_bounded(r.text.text, sizeof r.text.text, format, clamp_int(trunc_sat(value), lowest, highest));
    r.colour = colour;
    return r;
}

// A real in `format` (one with a precision), held the same way; not a number shows as 0.
inline Readout readout_real(const char* format, double value, double lowest, double highest,
                            uint32_t colour = kGreen) {
    const double v = finite_or_zero(value);
    Readout r;
    format_bounded(r.text.text, sizeof r.text.text, format, v < lowest ? lowest : (v > highest ? highest : v));
    r.colour = colour;
    return r;
}

// The text into the host's buffer (at most the element's length), the colour into the element; a
// change of colour alone redraws it too.
inline void show(panel::ElementString* e, const Readout& r) {
    show_text(e, r.text);
    if (e->fg_color != r.colour) {
        e->fg_color = r.colour;
        e->header.image_flags &= ~panel::kImageOnScreen;
    }
}

}  // namespace orva::ecam
