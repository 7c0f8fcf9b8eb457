// Throttle: 196 x 176 pixels, 196 mm. The centre pedestal thrust quadrant: two thrust levers and
// the pitch trim wheels; no hot spots (the levers follow the simulator or the hardware).
// Reads:  var::autothrottle_armed, var::engine1_throttle, var::engine2_throttle, var::pitch_trim;
//         state::thrust_lever_percent; the gauge's parameter text (reverse lever scale)
#include <cmath>

#include "guidance/thrust_levers.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace orva::throttle {

using namespace orva::guidance;

namespace {

// How far a reverse lever is drawn below idle, per unit of reverse throttle.
double g_reverse_lever_scale = 1.0;

// The parameter text is read at installation only, so the reverse scale then holds for every later
// draw; until that service arrives it is 1.0.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreInstall && instance != nullptr)
        g_reverse_lever_scale = reverse_scale_from_parameters(instance->parameters);
    else if (service == panel::kPreUpdate)
        light_gauge_root(instance);
}

// Both levers go through here and differ only in the throttle they pass. With autothrust armed
// that value is ignored, so a lever percent of 85 draws both at 0.85. Otherwise a throttle of
// -0.25 with a reverse scale of 0.5 gives -0.125.
double lever(panel::Token throttle) {
    return lever_position(sim::flag(var::autothrottle_armed), state::thrust_lever_percent, sim::value(throttle),
                          g_reverse_lever_scale);
}
double ORVA_STDCALL lever1(panel::ElementSlider*) { return lever(var::engine1_throttle); }
double ORVA_STDCALL lever2(panel::ElementSlider*) { return lever(var::engine2_throttle); }

// Turns pitch trim into a wheel offset: 0.1 with a factor of -50 gives -5. A trim that is not a
// finite number draws the wheel at its neutral 0.
double trim(double factor) {
    const double t = sim::value(var::pitch_trim) * factor;
    return std::isfinite(t) ? t : 0.0;
}
double ORVA_STDCALL trim_wheel(panel::ElementMovingImage* e) {
    light_element(&e->header);
    return trim(-50.0);
}
// The larger factor goes with the wider limits of the side images: 21 / 80 and 13.1 / 50 both come
// to about 0.262 of trim, so all four wheels reach their ends together.
double ORVA_STDCALL side_wheel(panel::ElementMovingImage*) { return trim(-80.0); }

}  // namespace

extern GaugeHeader header;

// The negative scale moves the lever up the gauge as its value grows, and a reverse value below 0
// takes it under the idle position.
constinit panel::ElementSlider lever_1 = slider(header, {.bitmap = 9232, .x = 58, .y = 88, .scale_y = -80.0,
                                                         .callback_y = lever1, .token_y = var::engine1_throttle});
constinit panel::ElementSlider lever_2 = slider(header, {.bitmap = 9248, .x = 104, .y = 88, .scale_y = -80.0,
                                                         .callback_y = lever2, .token_y = var::engine2_throttle});
// These limits belong to the -50 factor in trim_wheel; changing one without the other shifts the
// trim at which the wheel stops.
constinit panel::ElementMovingImage trim_left =
    moving_image(header, {.bitmap = 9264, .x = 26, .y = 14, .min_y = -13.1, .max_y = 13.1, .callback_y = trim_wheel,
                          .token_y = var::pitch_trim});
constinit panel::ElementMovingImage trim_right =
    moving_image(header, {.bitmap = 9280, .x = 154, .y = 14, .min_y = -13.1, .max_y = 13.1, .callback_y = trim_wheel,
                          .token_y = var::pitch_trim});
constinit panel::ElementMovingImage side_left = moving_image(
    header, {.bitmap = 9296, .x = 0, .y = 0, .min_y = -21.0, .max_y = 21.0, .callback_y = side_wheel, .token_y = var::pitch_trim});
constinit panel::ElementMovingImage side_right = moving_image(
    header, {.bitmap = 9312, .x = 178, .y = 0, .min_y = -21.0, .max_y = 21.0, .callback_y = side_wheel, .token_y = var::pitch_trim});

constinit ElementHeader* children[] = {&lever_1.header,   &lever_2.header,   &trim_left.header,
                                       &trim_right.header, &side_left.header, &side_right.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 9216, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43886),
    mouse_end(),
    mouse_terminator(),
};

// Comes last because it ties together the root, mouse list and callback defined above.
constinit GaugeHeader header = gauge_header("Throttle", root, 196, mouse, callback);

}  // namespace orva::throttle
