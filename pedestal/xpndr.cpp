// XPNDR: 222 x 103 pixels, 222 mm. The transponder panel: OFF / STBY / XPDR selector, octal
// keypad with C, IDENT key and light, four-digit code window.
// Reads:  var::transponder_code; state::transponder_mode, state::integ_light
// Sends:  key::transponder_set; sounds click, button press
// Writes: state::transponder_mode (with the settings load), setting "XPNDR"
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "pedestal/xpndr_logic.h"

namespace orva::xpndr {

using namespace orva::pedestal;

namespace {

// The code being typed. It stays apart from the simulator's code until the fourth digit, and the
// window shows it instead while an entry is in progress.
SquawkEntry g_entry;
// Set by the IDENT key and run down by the light's own callback, so its duration depends on how
// often that callback is called.
TimedLight g_ident;

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// In OFF the window is hidden, but its text is still kept up to date. The result is the low 16
// bits, the same four digits that the text shows.
double ORVA_STDCALL code_window(panel::ElementString* e) {
    light_element(&e->header);
    set_hidden(&e->header, state::transponder_mode == kXpndrOff);
    const uint32_t code = sim::bits(var::transponder_code);
    show_text(e, code_window_text(g_entry, code));
    return code & 0xFFFFu;
}
// The mode doubles as the picture number. The clamp keeps it to the icon's three pictures,
// whatever value the shared state holds.
double ORVA_STDCALL mode_knob_icon(panel::ElementIcon*) { return clamp_int(state::transponder_mode, 0, 2); }
double ORVA_STDCALL ident_light_icon(panel::ElementIcon* e) {
    // This call advances the countdown, so it is made once per callback and its result used twice.
    // A second call would shorten the light.
    const int32_t on = ident_light(g_ident);
    light_element_or_on(&e->header, on != 0);
    return on;
}

template <int Direction>
int32_t ORVA_STDCALL knob(panel::MouseEvent*, uint32_t) {
    // The knob alone changes the mode, so it takes the writable reference; the other handlers pass
    // the mode by value.
    return click_performs([](Actions& out) { mode_knob(state::xpndr_writes::transponder_mode, Direction, out); });
}
int32_t ORVA_STDCALL ident(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { ident_key(state::transponder_mode, g_ident, out); });
}
int32_t ORVA_STDCALL clear(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { clear_key(state::transponder_mode, g_entry, out); });
}
// The handler gets no digit from the mouse event, so each key has its own instance. The keypad
// uses 0 to 7, the digits that digit_key accepts.
template <int Digit>
int32_t ORVA_STDCALL digit(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { digit_key(state::transponder_mode, g_entry, Digit, out); });
}

}  // namespace

// Declared early because elements and header refer to each other.
extern GaugeHeader header;

// ---- elements, in drawing order ---------------------------------------------------------------
constinit panel::ElementString code_text =
    string(header, {.x = 83, .y = 4, .width = 72, .height = 14, .length = 4, .callback = code_window,
                    .font = "Quartz", .fg = rgb(255, 135, 50), .bg = rgb(8, 8, 8)});
constinit panel::ElementIcon mode_knob_image =
    icon(header, {.bitmap = 7984, .x = 33, .y = 26, .pictures = 3, .callback = mode_knob_icon});
constinit panel::ElementIcon ident_light_image =
    icon(header, {.bitmap = 7992, .x = 181, .y = 32, .pictures = 2, .callback = ident_light_icon});

// The null pointer ends the list and must stay last.
constinit ElementHeader* children[] = {&code_text.header, &mode_knob_image.header, &ident_light_image.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7968, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

// ---- hot spots ----------------------------------------------------------------------------------
using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

// The knob is split at x = 45, down on the left and up on the right. The keypad runs in columns at
// 89, 111 and 133, with 0 and C following 7 in the bottom row.
constinit panel::MouseRect mouse[] = {
    mouse_parent(42762),
    mouse_handler({20, 23, 25, 31}, Cursor::down, kLeft, knob<-1>),
    mouse_handler({45, 23, 25, 31}, Cursor::up, kLeft, knob<1>),
    mouse_handler({175, 43, 21, 21}, Cursor::hand, kLeft, ident),
    mouse_handler({89, 32, 16, 16}, Cursor::hand, kLeft, digit<1>),
    mouse_handler({111, 32, 16, 16}, Cursor::hand, kLeft, digit<2>),
    mouse_handler({133, 32, 16, 16}, Cursor::hand, kLeft, digit<3>),
    mouse_handler({89, 52, 16, 16}, Cursor::hand, kLeft, digit<4>),
    mouse_handler({111, 52, 16, 16}, Cursor::hand, kLeft, digit<5>),
    mouse_handler({133, 52, 16, 16}, Cursor::hand, kLeft, digit<6>),
    mouse_handler({89, 72, 16, 16}, Cursor::hand, kLeft, digit<7>),
    mouse_handler({111, 72, 16, 16}, Cursor::hand, kLeft, digit<0>),
    mouse_handler({133, 72, 16, 16}, Cursor::hand, kLeft, clear),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("XPNDR", root, 222, mouse, callback);

}  // namespace orva::xpndr
