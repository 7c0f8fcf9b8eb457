// Radio: 222 x 103 pixels, 222 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::radio {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 5888, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(41255),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Radio", root, 222, mouse, callback);

}  // namespace orva::radio
