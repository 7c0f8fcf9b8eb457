// FCU: 379 x 99 pixels, 379 mm.
#include "module/gauge.h"
#include "module/lighting.h"

namespace orva::fcu {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 6656, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_key({74,76,26,16}, panel::Cursor::hand, panel::kMouseLeftSingle, 0x100bb),  // LOC
    mouse_key({110,76,26,16}, panel::Cursor::hand, panel::kMouseLeftSingle, 0x100bf),  // LVL
    mouse_key({332,76,26,16}, panel::Cursor::hand, panel::kMouseLeftSingle, 0x100bc),  // APPR
    mouse_key({338,45,13,13}, panel::Cursor::hand, panel::kMouseLeftSingle, 0x100be),  // V/S knob push: level off
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("FCU", root, 379, mouse, callback);

}  // namespace orva::fcu
