// XPNDR: 222 x 103 pixels, 222 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::xpndr {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7968, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(42762),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("XPNDR", root, 222, mouse, callback);

}  // namespace orva::xpndr
