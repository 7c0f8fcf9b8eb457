// Standby Attitude: the standby attitude indicator, 83 x 83 pixels, 73 mm.
// Reads: var::pitch, var::bank
#include "module/gauge.h"
#include "module/sim.h"

namespace orva::standby_attitude {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

// One pixel per degree of pitch, within the sphere's 43 degrees.
// A pitch that is not a number shows level, not the stop.
double ORVA_STDCALL sphere_pitch(panel::ElementSprite*) {
    const double pitch = finite_or_zero(sim::value(var::pitch));
    return pitch < -43.0 ? -43.0 : (pitch > 43.0 ? 43.0 : pitch);
}
// The bank is positive to the right: the horizon turns the other way (sprite angles turn
// anticlockwise).
double ORVA_STDCALL sphere_bank(panel::ElementSprite*) {
    return finite_or_zero(sim::value(var::bank));
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementSprite sphere =
    sprite(header, {.bitmap = 7632, .x = 0, .y = 0, .centre_x = 41, .centre_y = 41, .scale_y = 1.0, .scale_0 = 1.0,
                    .callback_y = sphere_pitch, .callback_0 = sphere_bank});
constinit ElementHeader* children[] = {&sphere.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7616, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43789),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Standby Attitude", root, 73, mouse, callback);

}  // namespace orva::standby_attitude
