// Flaps: 89 x 103 pixels, 89 mm. The flap lever with its detents 0, 1 (also 1+F), 2, 3 and FULL.
// Reads:  var::flaps_handle; state::flap_position_count, state::integ_light
// Sends:  key::flaps_up_step, key::flaps_down_step; sound flap set
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "pedestal/lever_logic.h"

namespace orva::flaps {

using namespace orva::pedestal;

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// The raw handle is mapped to a detent before scaling: with six positions, 1+F at 6553.6 is drawn
// at 4096, and 4096 x 0.003479 puts the lever about 14 pixels down.
double ORVA_STDCALL lever_position(panel::ElementSlider*) {
    return flap_lever_drawn(sim::value(var::flaps_handle), state::flap_position_count);
}

// Decide is a template argument, so the lambda needs no capture and each area gets its own plain
// callback. The handle is read at the click, so the stops are judged on its current value.
template <void (*Decide)(double, Actions&)>
int32_t ORVA_STDCALL lever(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { Decide(sim::value(var::flaps_handle), out); });
}

}  // namespace

// Declared ahead because the elements refer to the header, which itself needs the finished root
// and mouse table.
extern GaugeHeader header;

constinit panel::ElementSlider flap_lever =
    slider(header, {.bitmap = 7904, .x = 31, .y = 20, .scale_y = 0.003479, .callback_y = lever_position});
constinit ElementHeader* children[] = {&flap_lever.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7888, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// The areas leave rows 40 to 71 free, so a click between them moves nothing.
constinit panel::MouseRect mouse[] = {
    mouse_parent(43812),
    mouse_handler({20, 0, 52, 40}, panel::Cursor::hand, panel::kMouseLeftSingle, lever<flap_lever_up>),
    mouse_handler({20, 72, 52, 30}, panel::Cursor::hand, panel::kMouseLeftSingle, lever<flap_lever_down>),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Flaps", root, 89, mouse, callback);

}  // namespace orva::flaps
