// ADIRS: 264 x 299 pixels, 264 mm. The position window and, at the foot of the panel, the ELAC
// pushbutton of the flight control panel; the data selector, keypad, IR and ADR controls are
// artwork only.
// Reads:  var::latitude, var::longitude
// Writes: state::elac_engaged (its only writer)
#include <cmath>

#include "module/gauge.h"
#include "module/lighting.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "overhead/adirs_logic.h"

namespace orva::adirs {

using namespace orva::overhead;

namespace {

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// The caller makes the text and passes the raw reading beside it, so the returned number is in
// simulator units, not degrees, with 0 in place of a non-finite reading.
double show(panel::ElementString* e, const PositionText& t, double value) {
    light_element(&e->header);
    show_text(e, t);
    return finite_or(value, 0.0);
}

// One reading feeds both the text and the returned value, so they describe the same position.
double ORVA_STDCALL latitude_window(panel::ElementString* e) {
    const double units = sim::value(var::latitude);
    return show(e, latitude_text(units), units);
}
double ORVA_STDCALL longitude_window(panel::ElementString* e) {
    const double units = sim::value(var::longitude);
    return show(e, longitude_text(units), units);
}

// Picture 1: the OFF legend of a disconnected ELAC.
double ORVA_STDCALL elac_icon(panel::ElementIcon* e) {
    // Exactly 1 counts as engaged; any other value selects the OFF legend.
    const int32_t picture = state::elac_engaged == 1 ? 0 : 1;
    light_pushbutton_when_lit(&e->header, picture);
    return picture;
}

// Anything but 1 becomes 1, so a value such as 2 is engaged by one click and the next click sets
// 0. The icon is not touched here: elac_icon picks up the state when it is next called.
int32_t ORVA_STDCALL elac_click(panel::MouseEvent*, uint32_t) {
    state::adirs_writes::elac_engaged = state::elac_engaged == 1 ? 0 : 1;
    return 1;
}

}  // namespace

extern GaugeHeader header;

constexpr uint32_t kAmber = rgb(255, 135, 50);
constexpr uint32_t kBlack = rgb(0, 0, 0);
constexpr uint32_t kCentred = kDtCenter | kDtVCenter | kDtSingleLine;

// Ten characters hold the longest text: eight for the number, a space and the hemisphere letter.
constinit panel::ElementString latitude =
    string(header, {.x = 31, .y = 14, .width = 70, .height = 13, .length = 10, .callback = latitude_window,
                    .font = "Quartz", .weight = 400, .fg = kAmber, .bg = kBlack, .draw_flags = kCentred,
                    .tokens = {var::latitude, 0, 0}});
constinit panel::ElementString longitude =
    string(header, {.x = 129, .y = 14, .width = 70, .height = 13, .length = 10, .callback = longitude_window,
                    .font = "Quartz", .weight = 400, .fg = kAmber, .bg = kBlack, .draw_flags = kCentred,
                    .tokens = {var::longitude, 0, 0}});
// No token is given, since the picture comes from the module's shared state and not from a
// simulator variable.
constinit panel::ElementIcon elac = icon(header, {.bitmap = 7840, .x = 134, .y = 282, .pictures = 2, .callback = elac_icon});

// The null entry ends the list, so a new element goes before it.
constinit ElementHeader* children[] = {&latitude.header, &longitude.header, &elac.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7872, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;

// The click area starts at (133, 281), one pixel left of and above the icon at (134, 282).
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({133, 281, 16, 16}, Cursor::hand, panel::kMouseLeftSingle, elac_click),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("ADIRS", root, 264, mouse, callback);

}  // namespace orva::adirs
