// Parking Brake: 63 x 46 pixels, 63 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::parking_brake {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 5632, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43857),
    mouse_key({0,10,49,36}, panel::Cursor::hand, panel::kMouseLeftSingle, key::parking_brake_toggle),  // parking brake
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Parking Brake", root, 63, mouse, callback);

}  // namespace orva::parking_brake
