// Radio: 222 x 103 pixels, 222 mm. The radio management panel: ACTIVE and STBY/CRS windows,
// receiver keys COM1 COM2 NAV1 NAV2 ADF, transfer key, dual knob, SEL key and power switch.
// Reads:  var::com1_active, var::com1_standby, var::com2_active, var::com2_standby,
//         var::nav1_active, var::nav1_standby, var::nav2_active, var::nav2_standby,
//         var::adf_frequency, var::adf_frequency_ext, var::radio_power; state::integ_light
// Sends:  the standby whole and fraction steps and swaps of COM1, COM2, NAV1, NAV2;
//         key::adf_set, key::adf_set_thousands, key::nav1_audio_set, key::nav2_audio_set,
//         key::adf_audio_set, key::radio_power_toggle; sounds button press, click
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/sim.h"
#include "pedestal/pedestal_controls.h"
#include "pedestal/radio_logic.h"

namespace orva::radio {

using namespace orva::pedestal;

namespace {

// One instance serves the windows, the key lights, the click handlers and the keyboard's transfer
// key, so a click on a receiver key changes what the others show and act on. The ADF standby and
// the SEL flags exist nowhere else in this gauge.
RadioPanel g_panel;

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// Both halves are read as raw bits because their digits are packed four bits each. The active
// window and the transfer key take the ADF through this function, so the two decode the same pair.
AdfActive read_adf() { return {sim::bits(var::adf_frequency), sim::bits(var::adf_frequency_ext)}; }

// The window of the selected receiver: its active (or standby) frequency as the simulator holds it.
FrequencyText window_text(bool standby) {
    // Null means no COM or NAV receiver is selected. The ADF then falls through to the line below,
    // where the standby comes from the panel's own state and the active frequency from the
    // simulator.
    if (const ReceiverTuning* r = receiver_tuning(g_panel.selected))
        return com_nav_frequency_text(sim::bits(standby ? r->standby : r->active));
    return standby ? adf_standby_text(g_panel.adf_standby) : adf_active_text(read_adf());
}

// The text goes out through show_text; the number handed back is the selected receiver, not the
// frequency.
double ORVA_STDCALL active_window(panel::ElementString* e) {
    light_element(&e->header);
    show_text(e, window_text(false));
    return g_panel.selected;
}
double ORVA_STDCALL standby_window(panel::ElementString* e) {
    light_element(&e->header);
    show_text(e, window_text(true));
    return g_panel.selected;
}

// The callback gets no receiver number, so each key's receiver is fixed as a template argument and
// every light has a function of its own. The result, 0 or 1, picks one of the icon's two pictures.
template <int32_t Receiver>
double ORVA_STDCALL receiver_key_light(panel::ElementIcon* e) {
    light_element(&e->header);
    return g_panel.selected == Receiver ? 1 : 0;
}
double ORVA_STDCALL sel_light_icon(panel::ElementIcon* e) {
    light_element(&e->header);
    return sel_light(g_panel);
}

// The lambda needs no capture: g_panel has static storage and Receiver is a compile-time constant.
// select_receiver changes the panel at once and puts its sound into out.
template <int32_t Receiver>
int32_t ORVA_STDCALL receiver_key(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { select_receiver(g_panel, Receiver, out); });
}
template <KnobStep Step>
int32_t ORVA_STDCALL knob(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { knob_step(g_panel, Step, out); });
}
// Goes through the function the keyboard shortcut uses, so both act alike. That function returns
// nothing, which is why the handled result is given here.
int32_t ORVA_STDCALL transfer(panel::MouseEvent*, uint32_t) {
    radio_transfer_key();
    return 1;
}
int32_t ORVA_STDCALL sel(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { sel_key(g_panel, out); });
}
// power_switch already takes just the Actions and uses no panel state, so it is passed as it
// stands, without a lambda.
int32_t ORVA_STDCALL power(panel::MouseEvent*, uint32_t) { return click_performs(power_switch); }

}  // namespace

// Declared ahead because the elements below refer to the header, while its definition at the end
// needs their root and the mouse table.
extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
constexpr uint32_t kWindowFg = rgb(255, 135, 50);
constexpr uint32_t kWindowBg = rgb(8, 8, 8);

// The length of 7 matches the texts from the logic, such as "118.025" or "0352.50". FrequencyText
// holds eight characters, the last one for the terminator.
constinit panel::ElementString active_text =
    string(header, {.x = 19, .y = 11, .width = 72, .height = 14, .length = 7, .callback = active_window,
                    .font = "Quartz", .fg = kWindowFg, .bg = kWindowBg});
constinit panel::ElementString standby_text =
    string(header, {.x = 131, .y = 11, .width = 72, .height = 14, .length = 7, .callback = standby_window,
                    .font = "Quartz", .fg = kWindowFg, .bg = kWindowBg});
constinit panel::ElementIcon com1_light =
    icon(header, {.bitmap = 5904, .x = 11, .y = 52, .pictures = 2, .callback = receiver_key_light<kCom1>});
constinit panel::ElementIcon com2_light =
    icon(header, {.bitmap = 5920, .x = 73, .y = 52, .pictures = 2, .callback = receiver_key_light<kCom2>});
constinit panel::ElementIcon nav1_light =
    icon(header, {.bitmap = 5936, .x = 11, .y = 34, .pictures = 2, .callback = receiver_key_light<kNav1>});
constinit panel::ElementIcon nav2_light =
    icon(header, {.bitmap = 5952, .x = 42, .y = 34, .pictures = 2, .callback = receiver_key_light<kNav2>});
constinit panel::ElementIcon adf_light =
    icon(header, {.bitmap = 5968, .x = 73, .y = 34, .pictures = 2, .callback = receiver_key_light<kAdf>});
constinit panel::ElementIcon sel_light_element =
    icon(header, {.bitmap = 5984, .x = 48, .y = 53, .pictures = 2, .callback = sel_light_icon});
// Drawn from the simulator's variable through the shared switch_picture. The panel keeps no copy
// of the switch position, so a click shows here once the variable has changed.
constinit panel::ElementIcon power_switch_image =
    icon(header, {.bitmap = 6000, .x = 192, .y = 79, .pictures = 2, .callback = switch_picture, .token = var::radio_power});

// The list ends at the null pointer, which must stay last. A new element has to be entered here,
// since the header reaches the elements through root and this list.
constinit ElementHeader* children[] = {
    &active_text.header, &standby_text.header,       &com1_light.header,         &com2_light.header,
    &nav1_light.header,  &nav2_light.header,         &adf_light.header,          &sel_light_element.header,
    &power_switch_image.header, nullptr,
};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 5888, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// ---- hot spots ----------------------------------------------------------------------------------
using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;
constexpr uint32_t kKnob = panel::kMouseLeftSingle | panel::kMouseRightSingle;  // either button turns it

// The receiver and SEL areas start at the same x and y as their lights, so move the two together.
// The dual knob is four adjoining areas: left of x = 170 steps down and right of it up, above y =
// 51 coarse and below it fine.
constinit panel::MouseRect mouse[] = {
    mouse_parent(41255),
    mouse_handler({97, 9, 28, 20}, Cursor::hand, kLeft, transfer),
    mouse_handler({11, 52, 26, 16}, Cursor::hand, kLeft, receiver_key<kCom1>),
    mouse_handler({73, 52, 26, 16}, Cursor::hand, kLeft, receiver_key<kCom2>),
    mouse_handler({11, 34, 26, 16}, Cursor::hand, kLeft, receiver_key<kNav1>),
    mouse_handler({42, 34, 26, 16}, Cursor::hand, kLeft, receiver_key<kNav2>),
    mouse_handler({73, 34, 26, 16}, Cursor::hand, kLeft, receiver_key<kAdf>),
    mouse_handler({48, 53, 15, 15}, Cursor::hand, kLeft, sel),
    mouse_handler({150, 38, 20, 13}, Cursor::down, kKnob, knob<KnobStep::coarse_down>),
    mouse_handler({170, 38, 20, 13}, Cursor::up, kKnob, knob<KnobStep::coarse_up>),
    mouse_handler({150, 51, 20, 14}, Cursor::down, kKnob, knob<KnobStep::fine_down>),
    mouse_handler({170, 51, 20, 14}, Cursor::up, kKnob, knob<KnobStep::fine_up>),
    mouse_handler({192, 79, 11, 21}, Cursor::hand, kLeft, power),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Radio", root, 222, mouse, callback);

}  // namespace orva::radio

namespace orva {

// Defined in this file because g_panel and read_adf have internal linkage. The active ADF
// frequency is read when the key is worked, before the swap is sent, so the old value is the one
// that becomes the standby.
void radio_transfer_key() {
    click_performs([](Actions& out) { pedestal::transfer_key(radio::g_panel, radio::read_adf(), out); });
}

}  // namespace orva
