// Parking Brake: 63 x 46 pixels, 63 mm. The PARK BRK handle, turning a quarter from OFF to ON
// with the brake; a click makes the host send the parking brake toggle itself.
// Reads:  var::parking_brake (by the handle's needle); state::integ_light
// Sends:  key::parking_brake_toggle (by the host, from the hot spot)
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::parking_brake {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// The handle on the brake's variable, released for a value that is no number.
double ORVA_STDCALL handle_position(panel::ElementNeedle* e) { return finite_or(panel::module_var_number(e->source_var), 0.0); }

}  // namespace

extern GaugeHeader header;

// Pointing right when released, straight down when set (the simulator writes the angles).
constinit panel::Nonlinearity handle_travel[] = {nl(34, 29, 0), nl(18, 45, 32767)};
constinit panel::ElementNeedle handle = needle(header, {.bitmap = 5648, .x = 18, .y = 29, .pivot_x = 5, .pivot_y = 5,
                                                        .table = handle_travel, .callback = handle_position,
                                                        .token = var::parking_brake});
constinit ElementHeader* children[] = {&handle.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 5632, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43857),
    mouse_key({0, 10, 49, 36}, panel::Cursor::hand, panel::kMouseLeftSingle, key::parking_brake_toggle),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Parking Brake", root, 63, mouse, callback);

}  // namespace orva::parking_brake
