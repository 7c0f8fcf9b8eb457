// Throttle: 196 x 176 pixels, 196 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::throttle {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 9216, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43886),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Throttle", root, 196, mouse, callback);

}  // namespace orva::throttle
