// Rudder Trim: 63 x 57 pixels, 63 mm. The RUD TRIM panel: spring-loaded L/R knob, RESET key and
// a four-character window.
// Reads:  var::rudder_trim; state::integ_light
// Sends:  key::rudder_trim_left, key::rudder_trim_right; sounds click, button press
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/sim.h"
#include "pedestal/lever_logic.h"

namespace orva::rudder_trim {

using namespace orva::pedestal;

namespace {

// Shared by the click handlers, the reset step in the callback and the knob's picture.
RudderTrimKnob g_knob;

// The reset step runs at each pre-update with the current trim, not at the click. The RESET
// handler hands over g_knob alone, without the trim value, so the two meet through that state.
void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service != panel::kPreUpdate) return;
    light_gauge_root(instance);
    // No click is behind this call, so the actions are gathered and performed here instead of
    // through click_performs.
    Actions out;
    rudder_trim_reset_step(g_knob, sim::value(var::rudder_trim), out);
    perform(out);
}

// The trim is read once, so the text and the returned tenths come from the same value.
double ORVA_STDCALL trim_window(panel::ElementString* e) {
    light_element(&e->header);
    const double trim = sim::value(var::rudder_trim);
    show_text(e, rudder_trim_text(trim));
    return rudder_trim_tenths(trim);
}
// Depends on the knob's state, not on the trim, and picks one of the icon's three pictures.
double ORVA_STDCALL knob_image(panel::ElementIcon*) { return rudder_trim_knob_image(g_knob); }

// The direction is fixed per hot spot: -1 for the left half of the knob, 1 for the right.
template <int Direction>
int32_t ORVA_STDCALL turn(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { rudder_trim_turn(g_knob, Direction, out); });
}
int32_t ORVA_STDCALL reset(panel::MouseEvent*, uint32_t) {
    return click_performs([](Actions& out) { rudder_trim_reset_key(g_knob, out); });
}

}  // namespace

// Needed before the elements, which refer to it; the definition below in turn needs root and
// mouse.
extern GaugeHeader header;

constinit panel::ElementString window =
    string(header, {.x = 3, .y = 3, .width = 57, .height = 14, .length = 4, .callback = trim_window, .font = "Quartz",
                    .fg = rgb(255, 135, 50), .bg = rgb(8, 8, 8), .tokens = {var::rudder_trim, 0, 0}});
constinit panel::ElementIcon knob = icon(header, {.bitmap = 7264, .x = 9, .y = 26, .pictures = 3, .callback = knob_image});
constinit ElementHeader* children[] = {&window.header, &knob.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7232, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;
constexpr uint32_t kKnob = panel::kMouseLeftSingle | panel::kMouseRightSingle;  // either button turns it

// The two turning areas meet at x = 21 without overlapping, and the RESET area starts clear of
// them at x = 45.
constinit panel::MouseRect mouse[] = {
    mouse_parent(43896),
    mouse_handler({0, 19, 21, 37}, Cursor::down, kKnob, turn<-1>),
    mouse_handler({21, 19, 21, 37}, Cursor::up, kKnob, turn<1>),
    mouse_handler({45, 37, 15, 15}, Cursor::hand, panel::kMouseLeftSingle, reset),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Rudder Trim", root, 63, mouse, callback);

}  // namespace orva::rudder_trim
