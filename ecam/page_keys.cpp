// Page Keys: 222 x 102 pixels, 222 mm. The ECAM control panel.
// Reads:  var::on_ground (TO CONFIG)
// Sends:  sounds click, button press; the setting IntegLight
// Writes: state::integ_light, ewd_checklist_mode, sd_auto_phase, sd_manual_override,
//         sd_all_cycling, sd_fctl_temporary, the sd_request family, master_warning_acknowledged
#include "ecam/page_keys.h"

#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace orva::page_keys {

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

}  // namespace

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8448, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Page Keys", root, 222, mouse, callback);

}  // namespace orva::page_keys

namespace orva::ecam {

namespace out = state::ecam_panel_writes;

void page_key_step(Actions& actions) {
    int32_t* const requests[] = {&out::sd_request_tank_fuel, &out::sd_request_fuel_on_board, &out::sd_request_oil,
                                 &out::sd_request_vacuum,    &out::sd_request_electrical,    &out::sd_request_hydraulic,
                                 &out::sd_request_engine_off};
    for (int32_t* r : requests) {
        if (*r == 1) {
            *r = 2;
            out::sd_manual_override = 1;
        }
    }
    out::sd_fctl_temporary = 0;
    out::sd_all_cycling = 0;
    actions.sound(kSoundButtonPress);
}

void integ_light_switch() {
    click_performs([](Actions& actions) {
        out::integ_light = state::integ_light != 0 ? 0 : 1;
        actions.sound(kSoundClick);
        actions.setting("IntegLight", state::integ_light);
    });
}

void to_config_key() {
    click_performs([](Actions& actions) {
        if (sim::flag(var::on_ground) != 0) out::ewd_checklist_mode = 1;
        actions.sound(kSoundButtonPress);
    });
}

void clr_key() {
    click_performs([](Actions& actions) {
        out::ewd_checklist_mode = 0;
        out::sd_auto_phase = 0;
        page_key_step(actions);  // with the button sound
        out::sd_manual_override = 0;
    });
}

void emer_canc_key() {
    click_performs([](Actions& actions) {
        out::master_warning_acknowledged = 1;
        page_key_step(actions);
    });
}

}  // namespace orva::ecam
