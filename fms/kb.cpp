// KB: 33 x 16 pixels, 10 mm. An invisible service gauge: its draw runs the settings file cycle
// (module/settings.cpp, which reads and writes what that file says).
//
// Reads:  nothing itself.
// Sends:  nothing itself.
// Writes: nothing itself.
#include "module/gauge.h"
#include "module/settings.h"

namespace orva::kb {

namespace {

void ORVA_STDCALL callback(GaugeHeader*, int32_t service, uint32_t) {
    // The settings file cycle: locate, load once when due, periodic save.
    if (service == panel::kPreDraw) settings_draw_service();
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8960, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("KB", root, 10, mouse, callback);

}  // namespace orva::kb
