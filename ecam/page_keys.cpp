// Page Keys: 222 x 102 pixels, 222 mm. The ECAM control panel: the system page keys with their
// lights, ALL, CLR, TO CONFIG, EMER CANC and the INTEG LT switch.
//
// Reads:  var::battery_master (the callback: off switches the integral lighting off),
//         var::on_ground (TO CONFIG); state::sd_page and the page selection, the page requests,
//         state::ewd_checklist_mode, state::master_warning_acknowledged, state::integ_light.
// Sends:  no key event. Sounds click (INTEG LT), button press. Setting "IntegLight".
// Writes: state::sd_page, sd_auto_phase, sd_all_cycling, sd_manual_override, sd_fctl_temporary,
//         the page requests (acknowledged), ewd_checklist_mode, master_warning_acknowledged,
//         integ_light, through state::ecam_panel_writes.
#include "ecam/page_keys.h"

#include "ecam/page_keys_logic.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace orva::page_keys {

using namespace orva::ecam;

namespace {

// Takes a copy of the shared values a key may change. Whatever store writes back must be read here
// first: a missed field would keep its default, 0 for integ_light for instance, and the next press
// of an unrelated key would store that over the shared value.
EcamPanel current_panel() {
    EcamPanel p;
    p.selection = current_sd_selection();
    p.requests = current_sd_requests();
    p.checklist_mode = state::ewd_checklist_mode;
    p.warning_acknowledged = state::master_warning_acknowledged;
    p.integ_light = state::integ_light;
    return p;
}

// Writes the whole panel back, including the fields the key left alone, which still carry what
// current_panel read. A field added to EcamPanel needs a line here as well as one in
// current_panel.
void store(const EcamPanel& p) {
    namespace w = state::ecam_panel_writes;
    w::sd_page = p.selection.page;
    w::sd_auto_phase = p.selection.auto_phase;
    w::sd_all_cycling = p.selection.all_cycling;
    w::sd_manual_override = p.selection.manual_override;
    w::sd_fctl_temporary = p.selection.temporary_fctl;
    w::sd_request_engine_off = p.requests.engine_off;
    w::sd_request_electrical = p.requests.electrical;
    w::sd_request_vacuum = p.requests.vacuum;
    w::sd_request_oil = p.requests.oil;
    w::sd_request_hydraulic = p.requests.hydraulic;
    w::sd_request_tank_fuel = p.requests.tank_fuel;
    w::sd_request_fuel_on_board = p.requests.fuel_on_board;
    w::ewd_checklist_mode = p.checklist_mode;
    w::master_warning_acknowledged = p.warning_acknowledged;
    w::integ_light = p.integ_light;
}

// Before an update, a battery master that is off puts the shared integ_light back to 0. INTEG LT
// pressed with the battery off therefore stores its setting and turns the value to 1, but the next
// pre-update returns it to 0.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service != panel::kPreUpdate) return;
    light_gauge_root(instance);
    integ_light_with_battery(sim::flag(var::battery_master), state::ecam_panel_writes::integ_light);
}

double ORVA_STDCALL integ_lt_icon(panel::ElementIcon* e) {
    light_element(&e->header);
    return state::integ_light != 0 ? 1 : 0;
}

// The page is a template argument because the icon callback receives just the element. The light
// follows the page shown, not the key last pressed, so it also follows an automatic change; with
// the cruise page up, which has no key here, these icons give picture 0.
template <int Page>
double ORVA_STDCALL key_light(panel::ElementIcon* e) {
    light_element(&e->header);
    return state::sd_page == Page ? 1 : 0;
}

template <EcamKey Key>
int32_t ORVA_STDCALL key_click(panel::MouseEvent*, uint32_t) {
    press(Key);
    return 1;
}

}  // namespace

// Reads, decides and stores in one go inside click_performs, with the sounds and the setting
// gathered in out. It sits outside the unnamed namespace because the shortcut functions in the
// header call it too.
void press(EcamKey key) {
    click_performs([key](Actions& out) {
        EcamPanel p = current_panel();
        ecam_panel_key(key, sim::flag(var::on_ground) != 0, p, out);
        store(p);
    });
}

// Declared ahead of its definition because the elements refer to it, while the header itself needs
// the root built from them.
extern GaugeHeader header;

constexpr IconSpec key_icon(int32_t bitmap, int32_t x, int32_t y, panel::IconCallback cb) {
    return {.bitmap = bitmap, .x = x, .y = y, .pictures = 2, .callback = cb};
}

constinit panel::ElementIcon integ_lt = icon(header, key_icon(8464, 26, 27, integ_lt_icon));
constinit panel::ElementIcon eng = icon(header, key_icon(8512, 56, 32, key_light<kSdEng>));
// Named press_key since press is already the function above.
constinit panel::ElementIcon press_key = icon(header, key_icon(8608, 110, 32, key_light<kSdPress>));
constinit panel::ElementIcon elec = icon(header, key_icon(8528, 137, 32, key_light<kSdElec>));
constinit panel::ElementIcon hyd = icon(header, key_icon(8560, 164, 32, key_light<kSdHyd>));
constinit panel::ElementIcon fuel = icon(header, key_icon(8544, 191, 32, key_light<kSdFuel>));
constinit panel::ElementIcon door = icon(header, key_icon(8576, 110, 52, key_light<kSdDoor>));
constinit panel::ElementIcon wheel = icon(header, key_icon(8592, 137, 52, key_light<kSdWheel>));
constinit panel::ElementIcon fctl = icon(header, key_icon(8496, 164, 52, key_light<kSdFctl>));

// The null pointer ends the list. ALL, CLR, TO CONFIG and EMER CANC have hot spots but no icon, so
// they have no entry here.
constinit ElementHeader* children[] = {&integ_lt.header, &eng.header,   &press_key.header, &elec.header,
                                       &hyd.header,      &fuel.header,  &door.header,      &wheel.header,
                                       &fctl.header,     nullptr};

constinit panel::ElementStatic background = static_image(
    header, {.bitmap = 8448, .image_flags = panel::kImageTransparent | panel::kImageErase, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

// Apart from INTEG LT, keys are 26 pixels wide at steps of 27 (56, 83, 110, 137, 164, 191) and 16
// high at steps of 20, so neighbouring hot spots do not overlap: PRESS covers x 110 to 135 and
// ELEC starts at 137. The page keys' hot spots repeat the positions of their icons and must move
// with them.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({22, 25, 21, 21}, Cursor::hand, kLeft, key_click<EcamKey::integ_lt>),
    mouse_handler({83, 12, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::to_config>),
    mouse_handler({164, 12, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::emer_canc>),
    mouse_handler({56, 32, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::eng>),
    mouse_handler({110, 32, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::press>),
    mouse_handler({137, 32, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::elec>),
    mouse_handler({164, 32, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::hyd>),
    mouse_handler({191, 32, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::fuel>),
    mouse_handler({110, 52, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::door>),
    mouse_handler({137, 52, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::wheel>),
    mouse_handler({164, 52, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::fctl>),
    mouse_handler({191, 52, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::all>),
    mouse_handler({56, 72, 26, 16}, Cursor::hand, kLeft, key_click<EcamKey::clr>),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Page Keys", root, 222, mouse, callback);

}  // namespace orva::page_keys
