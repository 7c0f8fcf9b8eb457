// Engine Starters: 158 x 46 pixels, 158 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::engine_starters {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8144, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43877),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Engine Starters", root, 158, mouse, callback);

}  // namespace orva::engine_starters
