// ND Fake: 212 x 209 pixels, 212 mm.
#include "module/gauge.h"

namespace orva::nd_fake {

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 5120, .image_flags = 0x5});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("ND Fake", root, 212, mouse, nullptr);

}  // namespace orva::nd_fake
