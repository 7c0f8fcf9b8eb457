// ND: 212 x 209 pixels, 212 mm.
#include "module/gauge.h"

namespace orva::nd {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 5120, .image_flags = 0x5});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("ND", root, 212, mouse, callback);

}  // namespace orva::nd
