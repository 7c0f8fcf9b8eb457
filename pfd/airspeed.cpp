// Airspeed: the standby airspeed indicator, 69 x 69 pixels, 69 mm.
// Reads: var::indicated_airspeed, var::maximum_speed
#include "module/gauge.h"
#include "module/sim.h"

namespace orva::airspeed {

namespace {

// No panel service needs handling here: both needles fetch their speed when they are evaluated, so
// there is no snapshot to refresh.
void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

// Both needles stay between the 60 and 400 kt marks.
double on_dial(double knots) {
    // The negated test also catches a value that is not a number and parks it at 60; knots <= 60.0
    // would be false for it and let it through.
    if (!(knots > 60.0)) return 60.0;
    return knots > 400.0 ? 400.0 : knots;
}
double ORVA_STDCALL airspeed_needle(panel::ElementNeedle*) { return on_dial(sim::value(var::indicated_airspeed)); }
// The limit arrives in 1/128 knot: 44800 becomes 350.
double ORVA_STDCALL max_speed_needle(panel::ElementNeedle*) { return on_dial(sim::value(var::maximum_speed) / 128.0); }

}  // namespace

// Declared ahead because the elements refer to it, while its definition needs root and mouse from
// further down.
extern GaugeHeader header;

// The point of the dial each needle aims at for a speed.
constinit panel::Nonlinearity airspeed_table[] = {
    nl(38, 9, 60), nl(60, 34, 140), nl(25, 59, 200), nl(12, 50, 250), nl(7, 34, 300), nl(11, 19, 350), nl(24, 9, 400),
};
// The same points as airspeed_table, so that equal speeds put both needles on the same mark. The
// end points match the limits in on_dial.
constinit panel::Nonlinearity max_speed_table[] = {
    nl(38, 9, 60), nl(60, 34, 140), nl(25, 59, 200), nl(12, 50, 250), nl(7, 34, 300), nl(11, 19, 350), nl(24, 9, 400),
};

constinit panel::ElementStatic dial = static_image(header, {.bitmap = 8208, .x = 6, .y = 6});
constinit panel::ElementNeedle speed = needle(header, {.bitmap = 8224, .x = 34, .y = 34, .pivot_x = 2, .pivot_y = 2,
                                                       .table = airspeed_table, .callback = airspeed_needle});
constinit panel::ElementNeedle max_speed = needle(header, {.bitmap = 8240, .x = 34, .y = 34, .pivot_x = 2, .pivot_y = 1,
                                                           .table = max_speed_table, .callback = max_speed_needle});
// The null pointer ends the list.
constinit ElementHeader* children[] = {&dial.header, &speed.header, &max_speed.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 8192, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43778),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Airspeed", root, 69, mouse, callback);

}  // namespace orva::airspeed
