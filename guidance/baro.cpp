// Baro: 58 x 67 pixels, 92 mm. Altimeter reference window with its unit selector, STD push and
// setting knob.
//
// Reads:  var::indicated_altitude, var::altimeter_hpa, var::altimeter_inhg (read_baro_inputs);
//         state::baro_unit, state::baro_std, state::integ_light (lighting).
// Sends:  key::altimeter_set (1013.2 hPa on every refresh while STD), key::altimeter_inc,
//         key::altimeter_dec. Sounds click, button press. Settings "MainAltiMode", "MainAltiStd".
// Writes: state::baro_unit, state::baro_std, through state::efis_writes.
#include "guidance/efis.h"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/settings.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sounds.h"

namespace orva::baro {

namespace {

int32_t g_blink_counter = 0;

// What the reference window shows, read once per refresh.
struct BaroInputs {
    double altitude_ft;  // var::indicated_altitude
    double hpa;          // var::altimeter_hpa
    double inhg;         // var::altimeter_inhg
};

BaroInputs read_baro_inputs() {
    return {sim::value(var::indicated_altitude), sim::value(var::altimeter_hpa), sim::value(var::altimeter_inhg)};
}

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

double ORVA_STDCALL reference_window(panel::ElementString* e) {
    light_element(&e->header);
    const BaroInputs in = read_baro_inputs();
    set_hidden(&e->header, efis::baro_window_hidden(in.altitude_ft, state::baro_std, g_blink_counter));
    double value;
    double hpa = 0.0;
    double inhg = 0.0;
    if (state::baro_std == 1) {
        // STD holds the simulator on 1013.2 hPa for as long as it is selected.
        sim::send_key(key::altimeter_set, efis::kStandardSetting);
        value = 1013.2;
    } else {
        hpa = in.hpa;
        inhg = in.inhg;
        value = state::baro_unit == 1 ? inhg : hpa;
    }
    const FixedText<8> t = efis::baro_window_text(state::baro_std, state::baro_unit, hpa, inhg);
    show_text(e, t);
    return finite_or(value, 0.0);
}

// The knob's pointer follows the simulator's setting through its table; a setting that is not a
// number rests it on the standard one.
double ORVA_STDCALL knob_position(panel::ElementNeedle* e) { return finite_or(panel::module_var_number(e->source_var), 1013.0); }

double ORVA_STDCALL unit_selector(panel::ElementIcon* e) {
    light_element(&e->header);
    return state::baro_unit != 0 ? 1 : 0;
}

int32_t select_unit(int32_t unit) {
    if (state::baro_unit != unit) {
        play_sound(kSoundClick);
        state::efis_writes::baro_unit = unit;
        write_setting_int("MainAltiMode", unit);
    }
    return 1;
}
int32_t ORVA_STDCALL hpa_click(panel::MouseEvent*, uint32_t) { return select_unit(0); }
int32_t ORVA_STDCALL inhg_click(panel::MouseEvent*, uint32_t) { return select_unit(1); }

int32_t ORVA_STDCALL std_click(panel::MouseEvent*, uint32_t) {
    state::efis_writes::baro_std = state::baro_std != 0 ? 0 : 1;
    play_sound(kSoundButtonPress);
    write_setting_int("MainAltiStd", state::baro_std);
    return 1;
}

// With STD selected the knob turns silently for the simulator but still sounds.
int32_t knob_turn(uint32_t event) {
    if (state::baro_std == 0) sim::send_key(event, 0);
    play_sound(kSoundButtonPress);
    return 1;
}
int32_t ORVA_STDCALL knob_up(panel::MouseEvent*, uint32_t) { return knob_turn(key::altimeter_inc); }
int32_t ORVA_STDCALL knob_down(panel::MouseEvent*, uint32_t) { return knob_turn(key::altimeter_dec); }

}  // namespace

extern GaugeHeader header;

constinit panel::Nonlinearity knob_table[] = {nl(31, 65, 948.0), nl(43, 52, 1013.0)};

// A chain: background, window, unit selector, then the knob pointer on top.
constinit panel::ElementNeedle knob_pointer =
    needle(header, {.bitmap = 4128, .x = 30, .y = 52, .pivot_x = 0, .pivot_y = 1, .table = knob_table,
                    .callback = knob_position, .token = var::altimeter_hpa});
constinit ElementHeader* unit_children[] = {&knob_pointer.header, nullptr};
constinit panel::ElementIcon unit_icon =
    icon(header, {.bitmap = 4112, .x = 15, .y = 37, .pictures = 2, .callback = unit_selector, .children = unit_children});
constinit ElementHeader* window_children[] = {&unit_icon.header, nullptr};
constinit panel::ElementString window_text =
    string(header, {.x = 4, .y = 5, .width = 50, .height = 16, .length = 5, .callback = reference_window,
                    .font = "Quartz", .weight = 700, .fg = rgb(255, 135, 50), .bg = rgb(95, 25, 20),
                    .draw_flags = kDtCenter | kDtVCenter | kDtSingleLine, .tokens = {var::indicated_altitude, var::altimeter_hpa, var::altimeter_inhg},
                    .children = window_children});
constinit ElementHeader* children[] = {&window_text.header, nullptr};
constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 4096, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({36, 26, 22, 12}, Cursor::hand, panel::kMouseLeftSingle, hpa_click),
    mouse_handler({0, 26, 24, 12}, Cursor::hand, panel::kMouseLeftSingle, inhg_click),
    mouse_handler({17, 39, 27, 26}, Cursor::hand, panel::kMouseLeftSingle, std_click),
    mouse_handler({44, 39, 14, 28}, Cursor::up, panel::kMouseLeftRepeat, knob_up),
    mouse_handler({0, 39, 17, 28}, Cursor::down, panel::kMouseLeftRepeat, knob_down),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Baro", root, 92, mouse, callback);

}  // namespace orva::baro
