// Alpha-Floor: 33 x 16 pixels, 10 mm.
#include "module/gauge.h"

namespace orva::alpha_floor {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8960, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Alpha-Floor", root, 10, mouse, callback);

}  // namespace orva::alpha_floor
