// SD Bottom: 198 x 30 pixels, 198 mm. The band under the system display: total and static air
// temperatures, the UTC time, zero fuel weight and gross weight.
//
// Reads:  the elements' own tokens var::total_air_temperature, var::static_air_temperature,
//         var::utc_hour, var::utc_minute; state::zero_fuel_weight_raw, state::fuel_on_board_kg.
// Sends:  nothing.
// Writes: nothing.
#include "ecam/sd_logic.h"
#include "module/gauge.h"
#include "module/shared_state.h"

namespace orva::sd_bottom {

using namespace orva::ecam;

namespace {

// Reads only the first token slot, the one band_text fills. A reading that is not a finite number
// becomes 0, so the callbacks below never format one.
double source(const panel::ElementString* e) { return finite_or_zero(panel::module_var_number(e->source_var[0])); }

double ORVA_STDCALL total_air_temperature_text(panel::ElementString* e) {
    // The simulator gives the total air temperature in 1/256 degree.
    const double celsius = source(e) / 256.0;
    // The scale is already taken off here: a raw 3840 is shown as 15 degrees, and the same 15 is
    // returned.
    show(e, temperature_readout(celsius));
    return celsius;
}

// Unlike the total air temperature, this token is shown as it is read, without the division by
// 256.
double ORVA_STDCALL static_air_temperature_text(panel::ElementString* e) {
    show(e, temperature_readout(source(e)));
    return source(e);
}

// Serves both the hours and the minutes; which of the two it shows depends on the token of the
// element it is called for.
double ORVA_STDCALL clock_text(panel::ElementString* e) {
    show(e, clock_readout(source(e)));
    return source(e);
}

double ORVA_STDCALL zero_fuel_weight_text(panel::ElementString* e) {
    const double kg = zero_fuel_weight_kg(state::zero_fuel_weight_raw);
    show(e, weight_readout(kg));
    return kg;
}

// Fuel on board comes from shared state in whole kilograms, so this figure moves with it while the
// zero fuel weight stands still.
double ORVA_STDCALL gross_weight_text(panel::ElementString* e) {
    const double kg = gross_weight_kg(state::zero_fuel_weight_raw, state::fuel_on_board_kg);
    show(e, weight_readout(kg));
    return kg;
}

// The common look of the six texts. The length has to hold the widest text of the callback's
// readout: 3 for a sign and two digits, 2 for the clock, 6 for a weight.
constexpr StringSpec band_text(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t length,
                               panel::StringCallback callback, panel::Token token = 0) {
    return {.x = x, .y = y, .width = w, .height = h, .length = length, .callback = callback,
            .font = "Lucida Console", .weight = 400, .fg = rgb(0, 255, 0), .bg = rgb(8, 8, 8),
            .draw_flags = kDtLeft | kDtVCenter | kDtSingleLine, .tokens = {token, 0, 0},
            .image_flags = panel::kImageBright};
}

}  // namespace

// Declared ahead because the elements refer to the header while the header, through root, refers
// back to them.
extern GaugeHeader header;

constinit panel::ElementString total_air_temperature =
    string(header, band_text(28, 4, 21, 10, 3, total_air_temperature_text, var::total_air_temperature));
constinit panel::ElementString static_air_temperature =
    string(header, band_text(28, 17, 21, 10, 3, static_air_temperature_text, var::static_air_temperature));
constinit panel::ElementString hours = string(header, band_text(72, 11, 22, 15, 2, clock_text, var::utc_hour));
constinit panel::ElementString minutes = string(header, band_text(109, 15, 14, 10, 2, clock_text, var::utc_minute));
// The weights leave the token at 0, since their callbacks read shared state and not the element.
constinit panel::ElementString zero_fuel_weight = string(header, band_text(156, 4, 42, 10, 6, zero_fuel_weight_text));
constinit panel::ElementString gross_weight = string(header, band_text(156, 17, 42, 10, 6, gross_weight_text));

// The closing nullptr marks the end of the list, so a new element goes before it.
constinit ElementHeader* children[] = {&total_air_temperature.header, &static_air_temperature.header, &hours.header,
                                       &minutes.header, &zero_fuel_weight.header, &gross_weight.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 9328, .image_flags = kLitScreen, .children = children});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("SD Bottom", root, 198, mouse, nullptr);

}  // namespace orva::sd_bottom
