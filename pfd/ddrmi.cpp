// DDRMI: the distance and direction radio magnetic indicator, 99 x 123 pixels, 99 mm. A compass
// card under two bearing needles, each switched between its VOR and the ADF, and the two DME
// distances.
// Reads:  var::heading, vor1_relative_bearing, vor2_relative_bearing, adf_relative_bearing,
//         nav1_dme, nav2_dme
// Sends:  sound click
#include "module/gauge.h"
#include "module/sim.h"
#include "module/sounds.h"

namespace orva::ddrmi {

namespace {

// 0 VOR, 1 ADF; not kept between flights.
int32_t g_left_selector = 0;
// The two sides start on different sources, the left on VOR 1 and the right on the ADF. Both
// selectors must stay 0 or 1, since they also choose the knob picture.
int32_t g_right_selector = 1;

// Empty because the display callbacks read the simulator themselves and the clicks change the
// selectors directly.
void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

// Needle angles run clockwise from pointing right: a bearing of 0 points up.
double bearing_needle(int32_t selector, panel::Token vor) {
    // The quarter turn comes off after the check, so a bearing that is not a number counts as 0
    // and points the needle up. A bearing of 90 gives 0, which points right.
    return finite_or_zero(sim::value(selector == 1 ? var::adf_relative_bearing : vor)) - 90.0;
}
double ORVA_STDCALL left_needle(panel::ElementNeedle*) { return bearing_needle(g_left_selector, var::vor1_relative_bearing); }
double ORVA_STDCALL right_needle(panel::ElementNeedle*) { return bearing_needle(g_right_selector, var::vor2_relative_bearing); }
// The magnetic heading at the top.
double ORVA_STDCALL compass_card(panel::ElementNeedle*) { return -finite_or_zero(sim::value(var::heading)); }
// The selector doubles as the picture index of the knob, which has two pictures.
double ORVA_STDCALL left_selector(panel::ElementIcon*) { return g_left_selector; }
double ORVA_STDCALL right_selector(panel::ElementIcon*) { return g_right_selector; }

void dme_window(panel::ElementString* e, panel::Token token) {
    const double nm = sim::value(token);
    char t[16];
    // A negative distance fails this test, and so does one that is not a number; both show dashes.
    // A distance of 12.34 is padded to five characters, " 12.3".
    if (nm >= 0.0)
        format_bounded(t, sizeof t, "%5.1f", nm > 9999.9 ? 9999.9 : nm);
    else
        format_bounded(t, sizeof t, " --.-");
    set_text(e, t, sizeof t);
}
double ORVA_STDCALL dme1_window(panel::ElementString* e) {
    dme_window(e, var::nav1_dme);
    return 0;
}
double ORVA_STDCALL dme2_window(panel::ElementString* e) {
    dme_window(e, var::nav2_dme);
    return 0;
}

// Subtracting from 1 swaps 0 and 1, so the needle source and the knob picture change together at
// their next evaluation. Both click handlers share this, each passing its own selector by
// reference.
int32_t toggle(int32_t& selector) {
    selector = 1 - selector;
    play_sound(kSoundClick);
    return 1;
}
int32_t ORVA_STDCALL left_click(panel::MouseEvent*, uint32_t) { return toggle(g_left_selector); }
int32_t ORVA_STDCALL right_click(panel::MouseEvent*, uint32_t) { return toggle(g_right_selector); }

}  // namespace

extern GaugeHeader header;

// Both distance windows share everything but x and callback: the first covers x 11 to 47, the
// second 52 to 88.
constexpr StringSpec dme_field(int32_t x, panel::StringCallback cb) {
    return {.x = x, .y = 22, .width = 36, .height = 13, .length = 5, .callback = cb, .font = "Quartz"};
}

constinit panel::ElementStatic dial = static_image(header, {.bitmap = 7504, .x = 9, .y = 23});
constinit panel::ElementNeedle card =
    needle(header, {.bitmap = 7536, .x = 49, .y = 72, .pivot_x = 36, .pivot_y = 36, .callback = compass_card});
constinit panel::ElementStatic overlay = static_image(header, {.bitmap = 7520, .x = 13, .y = 36});
// Both needles turn about (49, 72), the point the card turns about; moving one of the three alone
// would make the bearings misread against the card.
constinit panel::ElementNeedle left =
    needle(header, {.bitmap = 7552, .x = 49, .y = 72, .pivot_x = 34, .pivot_y = 3, .callback = left_needle});
constinit panel::ElementNeedle right =
    needle(header, {.bitmap = 7568, .x = 49, .y = 72, .pivot_x = 34, .pivot_y = 3, .callback = right_needle});
constinit panel::ElementIcon left_knob = icon(header, {.bitmap = 7584, .x = 7, .y = 94, .pictures = 2, .callback = left_selector});
constinit panel::ElementIcon right_knob =
    icon(header, {.bitmap = 7600, .x = 72, .y = 94, .pictures = 2, .callback = right_selector});
constinit panel::ElementString dme1 = string(header, dme_field(11, dme1_window));
constinit panel::ElementString dme2 = string(header, dme_field(52, dme2_window));
constinit ElementHeader* children[] = {&dial.header,      &card.header,       &overlay.header, &left.header, &right.header,
                                       &left_knob.header, &right_knob.header, &dme1.header,    &dme2.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7488, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// The two click areas are 33 pixels square and fill the lower corners of the 99 x 123 gauge,
// around the knobs drawn at (7, 94) and (72, 94).
constinit panel::MouseRect mouse[] = {
    mouse_parent(43866),
    mouse_handler({0, 90, 33, 33}, panel::Cursor::hand, panel::kMouseLeftSingle, left_click),
    mouse_handler({66, 90, 33, 33}, panel::Cursor::hand, panel::kMouseLeftSingle, right_click),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("DDRMI", root, 99, mouse, callback);

}  // namespace orva::ddrmi
