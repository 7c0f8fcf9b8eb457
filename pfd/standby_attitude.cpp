// Standby Attitude: 83 x 83 pixels, 73 mm.
#include "module/gauge.h"

namespace orva::standby_attitude {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7616, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43789),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Standby Attitude", root, 73, mouse, callback);

}  // namespace orva::standby_attitude
