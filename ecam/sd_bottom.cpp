// SD Bottom: 198 x 30 pixels, 198 mm.
#include "module/gauge.h"

namespace orva::sd_bottom {

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 9328, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("SD Bottom", root, 198, mouse, nullptr);

}  // namespace orva::sd_bottom
