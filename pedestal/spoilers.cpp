// Spoilers: 89 x 103 pixels, 89 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::spoilers {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7456, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43874),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Spoilers", root, 89, mouse, callback);

}  // namespace orva::spoilers
