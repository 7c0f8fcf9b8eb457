// Spoilers: 89 x 103 pixels, 89 mm. The speed brake lever with its ARMED, RET, 1/2 and FULL
// detents; its callback also extends the ground spoilers at touchdown, on every call.
// Reads:  var::speed_brake_handle, var::spoilers_armed, var::on_ground, var::ground_speed;
//         state::ecam_takeoff_state, state::integ_light
// Sends:  key::speed_brake_set, key::spoilers_arm, key::spoilers_disarm, key::spoilers_extend;
//         sound flap set
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "pedestal/lever_logic.h"
#include "pedestal/pedestal_controls.h"

namespace orva::spoilers {

using namespace orva::pedestal;

namespace {

SpeedBrakeSim read_speed_brake() { return {sim::value(var::speed_brake_handle), sim::value(var::spoilers_armed)}; }

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
    // Sent again at every call while the condition holds, as the simulator expects a held command.
    if (ground_spoilers_due(sim::value(var::on_ground), sim::value(var::spoilers_armed), sim::value(var::ground_speed),
                            state::ecam_takeoff_state))
        sim::send_key(key::spoilers_extend);
}

double ORVA_STDCALL lever_position(panel::ElementSlider*) { return speed_brake_lever_drawn(read_speed_brake()); }

int32_t ORVA_STDCALL lever_up(panel::MouseEvent*, uint32_t) {
    speed_brake_lever_up();
    return 1;
}
int32_t ORVA_STDCALL lever_down(panel::MouseEvent*, uint32_t) {
    speed_brake_lever_down();
    return 1;
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementSlider lever =
    slider(header, {.bitmap = 7472, .x = 32, .y = 10, .scale_y = 0.002564, .callback_y = lever_position});
constinit ElementHeader* children[] = {&lever.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7456, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(43874),
    mouse_handler({20, 0, 52, 40}, panel::Cursor::hand, panel::kMouseLeftSingle, lever_up),
    mouse_handler({20, 72, 52, 30}, panel::Cursor::hand, panel::kMouseLeftSingle, lever_down),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Spoilers", root, 89, mouse, callback);

}  // namespace orva::spoilers

namespace orva {

void speed_brake_lever_up() {
    click_performs([](Actions& out) { pedestal::speed_brake_up(spoilers::read_speed_brake(), out); });
}

void speed_brake_lever_down() {
    click_performs([](Actions& out) { pedestal::speed_brake_down(spoilers::read_speed_brake(), out); });
}

}  // namespace orva
