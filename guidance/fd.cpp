// FD: 58 x 16 pixels, 53 mm.
#include "module/gauge.h"

namespace orva::fd {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 7648, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(44432),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("FD", root, 53, mouse, callback);

}  // namespace orva::fd
