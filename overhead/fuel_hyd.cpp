// Fuel Hyd: 443 x 175 pixels, 443 mm. The fuel pump and crossfeed pushbuttons; the hydraulic half
// of the panel is artwork only.
// Reads:  var::fuel_selector, var::crossfeed, var::left_fuel_quantity, var::right_fuel_quantity,
//         var::centre_fuel_quantity
// Sends:  key::fuel_selector_set, key::crossfeed_toggle, key::crossfeed_left_feeds,
//         key::crossfeed_right_feeds; sound button press
#include "module/gauge.h"
#include "module/lighting.h"
#include "module/sim.h"
#include "overhead/fuel_logic.h"

namespace orva::fuel_hyd {

using namespace orva::overhead;

namespace {

// One state per tank, all on at start. Only pump clicks change it; the lights go by the
// simulator's selector instead.
FuelPumps g_pumps;

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    if (service == panel::kPreUpdate) light_gauge_root(instance);
}

// Shared by the three tanks. OFF adds 1 and LO adds 2, so the result runs from 0 to 3 and fits the
// four pictures. With the selector at 3 (right) and 200 gallons, the left pump shows 1 + 2 = 3.
double pump(panel::ElementIcon* e, FuelTank tank, panel::Token quantity) {
    const int32_t picture = pump_picture(tank, sim::integer(var::fuel_selector), sim::value(quantity));
    light_pushbutton(&e->header, picture);
    return picture;
}

double ORVA_STDCALL left_pump_icon(panel::ElementIcon* e) { return pump(e, FuelTank::left, var::left_fuel_quantity); }
double ORVA_STDCALL right_pump_icon(panel::ElementIcon* e) { return pump(e, FuelTank::right, var::right_fuel_quantity); }
double ORVA_STDCALL centre_pump_icon(panel::ElementIcon* e) {
    return pump(e, FuelTank::centre, var::centre_fuel_quantity);
}
// The state comes from the valve alone, so this light does not depend on the selector code, unlike
// the pump lights.
double ORVA_STDCALL crossfeed_icon(panel::ElementIcon* e) {
    const int32_t picture = sim::flag(var::crossfeed);
    light_pushbutton_when_lit(&e->header, picture);
    return picture;
}

// The tank is a template argument, so each tank gets a plain function with the signature a hot
// spot takes.
template <FuelTank Tank>
int32_t ORVA_STDCALL pump_click(panel::MouseEvent*, uint32_t) {
    Actions out;
    // Toggling one tank can move another. From the start, a left click gives left 0 and centre 0
    // and sends 3; a second gives left 1 with centre still 0 and sends 16, so the centre does not
    // come back by itself.
    pump_pushbutton(Tank, g_pumps, out);
    perform(out);
    return 1;
}

int32_t ORVA_STDCALL crossfeed_click(panel::MouseEvent*, uint32_t) {
    Actions out;
    // Decides from the selector and valve as read at the click, not from g_pumps. With the valve
    // shut and the selector at 2 it sends the left feed key and then 14; at 1 or 16 it gives only
    // the sound, as no single side feeds.
    crossfeed_pushbutton(sim::integer(var::fuel_selector), sim::flag(var::crossfeed), out);
    perform(out);
    return 1;
}

}  // namespace

extern GaugeHeader header;

constexpr uint32_t kLit = panel::kImageTransparent | panel::kImageBright;

// Both icons of a tank use the same callback and therefore show the same state.
constinit panel::ElementIcon left_pump1 = icon(header, {.bitmap = 7840, .x = 74, .y = 158, .pictures = 4,
                                                       .callback = left_pump_icon, .image_flags = kLit});
constinit panel::ElementIcon left_pump2 = icon(header, {.bitmap = 7840, .x = 104, .y = 158, .pictures = 4,
                                                       .callback = left_pump_icon, .image_flags = kLit});
constinit panel::ElementIcon right_pump1 = icon(header, {.bitmap = 7840, .x = 369, .y = 158, .pictures = 4,
                                                        .callback = right_pump_icon, .image_flags = kLit});
constinit panel::ElementIcon right_pump2 = icon(header, {.bitmap = 7840, .x = 399, .y = 158, .pictures = 4,
                                                        .callback = right_pump_icon, .image_flags = kLit});
constinit panel::ElementIcon centre_pump1 = icon(header, {.bitmap = 7840, .x = 215, .y = 158, .pictures = 4,
                                                         .callback = centre_pump_icon, .image_flags = kLit});
constinit panel::ElementIcon centre_pump2 = icon(header, {.bitmap = 7840, .x = 285, .y = 158, .pictures = 4,
                                                         .callback = centre_pump_icon, .image_flags = kLit});
constinit panel::ElementIcon crossfeed =
    icon(header, {.bitmap = 7856, .x = 250, .y = 123, .pictures = 2, .callback = crossfeed_icon, .token = var::crossfeed});

constinit ElementHeader* children[] = {&left_pump1.header,   &left_pump2.header,   &right_pump1.header,
                                       &right_pump2.header,  &centre_pump1.header, &centre_pump2.header,
                                       &crossfeed.header,    nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 7792, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

// Each rectangle repeats the x and y of its icon, so moving a pushbutton means changing both
// places.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_handler({74, 158, 16, 16}, Cursor::hand, kLeft, pump_click<FuelTank::left>),
    mouse_handler({104, 158, 16, 16}, Cursor::hand, kLeft, pump_click<FuelTank::left>),
    mouse_handler({369, 158, 16, 16}, Cursor::hand, kLeft, pump_click<FuelTank::right>),
    mouse_handler({399, 158, 16, 16}, Cursor::hand, kLeft, pump_click<FuelTank::right>),
    mouse_handler({215, 158, 16, 16}, Cursor::hand, kLeft, pump_click<FuelTank::centre>),
    mouse_handler({285, 158, 16, 16}, Cursor::hand, kLeft, pump_click<FuelTank::centre>),
    mouse_handler({250, 123, 16, 16}, Cursor::hand, kLeft, crossfeed_click),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Fuel Hyd", root, 443, mouse, callback);

}  // namespace orva::fuel_hyd
