// SD: 198 x 148 pixels, 198 mm. The lower ECAM display: nine system pages, one at a time, chosen
// on each update from the flight situation and the page requests unless the pilot chose one on the
// ECAM control panel; a trim or spoiler move shows F/CTL for 5 s. Every page element shows only
// on its page.
//
// Reads:  read_sd_inputs (the callback): var::simulation_time, var::on_ground, var::left_door,
//         var::right_door, var::rear_door, var::nose_gear, var::left_gear, var::right_gear,
//         var::ground_velocity_along, var::flaps_position, var::indicated_altitude,
//         var::vertical_speed; state::engine1_running, state::engine2_running,
//         state::engine_start_sequence, the page requests and the page selection.
//         The elements' own tokens: the oil, N2 and vibration of both engines, battery and bus
//         figures, hydraulic pressures and reservoirs, tank levels and capacities, the tank
//         quantities, var::fuel_selector, var::crossfeed, doors, gear, brakes, var::parking_brake,
//         var::elevator, var::aileron, var::rudder, var::pitch_trim, var::ap_altitude_hold,
//         the spoilers; state::fuel_used_1, state::fuel_used_2.
// Sends:  nothing.
// Writes: state::sd_page, sd_auto_phase, sd_all_cycling, sd_manual_override, sd_fctl_temporary,
//         sd_request_tank_fuel, sd_request_fuel_on_board, through state::sd_writes.
#include "ecam/sd.h"
#include "ecam/ewd_logic.h"
#include "ecam/sd_logic.h"
#include "module/gauge.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "overhead/fuel_logic.h"

namespace orva::sd {

using namespace orva::ecam;
using overhead::FuelTank;

namespace {

SdInputs g_inputs;  // the last update's, which the elements refreshed after it use
// Carried from one update to the next, and handed both to sd_choose_page and to
// sd_start_temporary_fctl. The two must get the same object, so that a temporary page started by
// an element is known to the next choice.
SdChoiceMemory g_memory;
// Worked out once per update in the callback, so the PRESS needles and the cruise page texts show
// the same cabin figures.
double g_cabin_altitude = 0;
double g_cabin_vertical_speed = 0;
ChangeWatch g_trim;
ChangeWatch g_spoiler[2];

// Gathers one set of inputs for the page choice. The array positions are part of the agreement
// with the logic: doors run left, right, rear and gear runs nose, left, right, so swapping two
// lines would misplace a value without any compile error.
SdInputs read_sd_inputs() {
    SdInputs in;
    in.now = sim::time_seconds();
    in.on_ground = sim::flag(var::on_ground);
    in.door[0] = sim::value(var::left_door);
    in.door[1] = sim::value(var::right_door);
    in.door[2] = sim::value(var::rear_door);
    in.gear[0] = sim::value(var::nose_gear);
    in.gear[1] = sim::value(var::left_gear);
    in.gear[2] = sim::value(var::right_gear);
    in.along_fps = sim::value(var::ground_velocity_along);
    in.flap_position = sim::value(var::flaps_position);
    in.altitude_ft = sim::value(var::indicated_altitude);
    in.vertical_speed = sim::value(var::vertical_speed);
    in.engine_running[0] = state::engine1_running;
    in.engine_running[1] = state::engine2_running;
    in.engine_start_sequence = state::engine_start_sequence;
    // Read before the elements refresh, so a request raised by tank_text or fuel_on_board_text
    // reaches the page choice at the next update.
    in.requests = current_sd_requests();
    return in;
}

// Saves the five selection values only. The fuel requests are written where they are raised, and
// requests acknowledged on the control panel are not overwritten here.
void store(const SdSelection& sel) {
    state::sd_writes::sd_page = sel.page;
    state::sd_writes::sd_auto_phase = sel.auto_phase;
    state::sd_writes::sd_all_cycling = sel.all_cycling;
    state::sd_writes::sd_manual_override = sel.manual_override;
    state::sd_writes::sd_fctl_temporary = sel.temporary_fctl;
}

// Called from element callbacks in the middle of a refresh. It takes the selection afresh from
// shared state, because the gauge callback has already stored its choice there, and passes the
// update's own time, the same clock reading sd_choose_page was given.
void start_temporary_fctl() {
    SdSelection sel = current_sd_selection();
    sd_start_temporary_fctl(g_inputs.now, sel, g_memory);
    store(sel);
}

// The order matters: the inputs are read, the page is chosen on them and stored, and the elements
// refreshed afterwards compare themselves with the stored page. The cabin figures come from the
// same inputs, so they belong to the same moment. Services other than the pre-update are ignored.
void ORVA_STDCALL callback(GaugeHeader*, int32_t service, uint32_t) {
    if (service != panel::kPreUpdate) return;
    g_inputs = read_sd_inputs();
    SdSelection sel = current_sd_selection();
    sd_choose_page(g_inputs, sel, g_memory);
    store(sel);
    g_cabin_altitude = cabin_altitude(g_inputs.altitude_ft, g_inputs.gear);
    g_cabin_vertical_speed = cabin_vertical_speed(g_inputs.vertical_speed);
}

// Shown only on its page; true while it is. A hidden text is not formatted: the host keeps the
// last one and draws none.
bool on_page(ElementHeader* e, int32_t page) {
    // Reads the shared page instead of a copy, so a page change stored earlier in the same refresh
    // counts for the elements that follow.
    const bool shown = state::sd_page == page;
    set_hidden(e, !shown);
    return shown;
}

// The elements' source values pass through here, so one that is not finite becomes 0 before it is
// compared, scaled or formatted.
double source(const panel::ModuleVar& v) { return finite_or_zero(panel::module_var_number(v)); }
// The index is the position of the token in the element's screen_text call: for tank_text 0 is the
// level and 1 the capacity.
double source(const panel::ElementString* e, int i) { return source(e->source_var[i]); }

bool engine_running(int engine) { return (engine == 0 ? state::engine1_running : state::engine2_running) != 0; }

// ---- page backgrounds -------------------------------------------------------------------------------
template <int Page>
double ORVA_STDCALL page_background(panel::ElementIcon* e) {
    on_page(&e->header, Page);
    return 0;
}

// ---- ENG (and the vibration of the cruise page) -------------------------------------------------------
double ORVA_STDCALL oil_quantity_needle(panel::ElementNeedle* e) {
    on_page(&e->header, kSdEng);
    // The same conversion as in oil_quantity_text, which keeps needle and digits in step. The
    // value is returned even while the needle is hidden.
    return oil_quantity(source(e->source_var));
}
double ORVA_STDCALL oil_pressure_needle(panel::ElementNeedle* e) {
    on_page(&e->header, kSdEng);
    return oil_pressure(source(e->source_var));
}
// N2 goes to the dial as it comes: the dial's points run from 0 to 100, so 50 stands at its middle
// point.
double ORVA_STDCALL n2_needle(panel::ElementNeedle* e) {
    on_page(&e->header, kSdEng);
    return source(e->source_var);
}
double ORVA_STDCALL oil_quantity_text(panel::ElementString* e) {
    // Converted before the page test because the callback returns the figure whatever page shows;
    // just the formatting depends on the page.
    const double quarts = oil_quantity(source(e, 0));
    if (on_page(&e->header, kSdEng)) show(e, oil_quantity_readout(quarts));
    return quarts;
}
double ORVA_STDCALL oil_pressure_text(panel::ElementString* e) {
    const double psi = oil_pressure(source(e, 0));
    if (on_page(&e->header, kSdEng)) show(e, oil_pressure_readout(psi));
    return psi;
}
// Belongs to two pages, so it cannot use on_page: with ENG showing, a test for kSdEng would show
// the text and a second one for kSdCruise would hide it again.
double ORVA_STDCALL vibration_text(panel::ElementString* e) {
    const bool shown = state::sd_page == kSdEng || state::sd_page == kSdCruise;
    set_hidden(&e->header, !shown);
    if (shown) show(e, vibration_readout(source(e, 0)));
    return source(e, 0);
}

// ---- PRESS --------------------------------------------------------------------------------------------
double ORVA_STDCALL cabin_vertical_speed_needle(panel::ElementNeedle* e) {
    on_page(&e->header, kSdPress);
    return g_cabin_vertical_speed;
}
double ORVA_STDCALL cabin_altitude_needle(panel::ElementNeedle* e) {
    on_page(&e->header, kSdPress);
    return g_cabin_altitude;
}
// A difference of altitudes in feet, not a pressure: at 30,000 ft with the cabin at 6,000 the
// needle gets 24,000. This altitude comes from g_inputs and does not pass through source, hence
// the finite_or_zero.
double ORVA_STDCALL differential_needle(panel::ElementNeedle* e) {
    on_page(&e->header, kSdPress);
    return finite_or_zero(g_inputs.altitude_ft) - g_cabin_altitude;
}

// ---- ELEC ---------------------------------------------------------------------------------------------
double ORVA_STDCALL battery_load_icon(panel::ElementIcon* e) {
    on_page(&e->header, kSdElec);
    // The limit itself counts: -15.0 selects picture 1, -15.1 picture 0.
    return source(e->source_var) >= -15.0 ? 1 : 0;
}
// Serves the voltages and the one current alike; nothing here tells them apart, so they share one
// format.
double ORVA_STDCALL electric_text(panel::ElementString* e) {
    if (on_page(&e->header, kSdElec)) show(e, electric_readout(source(e, 0)));
    return source(e, 0);
}

// ---- HYD ----------------------------------------------------------------------------------------------
double ORVA_STDCALL hydraulic_pressure_text(panel::ElementString* e) {
    if (on_page(&e->header, kSdHyd)) show(e, hydraulic_pressure_readout(source(e, 0)));
    return source(e, 0);
}
// The two factors combine: a source of 1.0 returns -100, and the sliders' scale_y of 0.45 makes
// that -45 pixels. Changing either factor changes the travel.
double ORVA_STDCALL reservoir_slider(panel::ElementSlider* e) {
    on_page(&e->header, kSdHyd);
    return -source(e->source_var_y) * 100.0;
}

// ---- FUEL ---------------------------------------------------------------------------------------------
// The fuel requests are raised whatever page shows: they bring the FUEL page up.
double ORVA_STDCALL tank_text(panel::ElementString* e) {
    const double capacity = source(e, 1);
    const int32_t kg = tank_kg(capacity, source(e, 0));
    // Raised from none only, so once it has been acknowledged, the five tank texts that share this
    // request do not raise it again. A tank that tank_present rejects cannot raise it, however low
    // its figure.
    if (tank_present(capacity) && kg < kTankLowKg && state::sd_request_tank_fuel == kRequestNone)
        state::sd_writes::sd_request_tank_fuel = kRequestRaised;
    if (on_page(&e->header, kSdFuel)) show(e, tank_readout(capacity, kg));
    return kg;
}
// The three sources are the right, left and centre quantities, in the order the element's tokens
// are listed; a change to that list has to be matched here.
double ORVA_STDCALL fuel_on_board_text(panel::ElementString* e) {
    const int32_t kg = fuel_on_board_kg(source(e, 0), source(e, 1), source(e, 2));
    // Raised again on every update: it cannot stay acknowledged while the fuel stays this low.
    if (kg < kFuelOnBoardLowKg) state::sd_writes::sd_request_fuel_on_board = kRequestRaised;
    if (on_page(&e->header, kSdFuel)) show(e, fuel_on_board_sd_readout(kg));
    return kg;
}
// One callback per tank, all reading the fuel selector: trunc_sat turns its value into the whole
// number tank_feeds takes, and the picture is 1 when that selector position feeds Tank.
template <FuelTank Tank>
double ORVA_STDCALL feed_icon(panel::ElementIcon* e) {
    on_page(&e->header, kSdFuel);
    return overhead::tank_feeds(Tank, trunc_sat(source(e->source_var))) ? 1 : 0;
}
double ORVA_STDCALL crossfeed_icon(panel::ElementIcon* e) {
    on_page(&e->header, kSdFuel);
    return source(e->source_var) != 0.0 ? 1 : 0;
}

// ---- DOOR ---------------------------------------------------------------------------------------------
double ORVA_STDCALL door_icon(panel::ElementIcon* e) {
    on_page(&e->header, kSdDoor);
    // A door counts as open from the first movement: 0.01 already gives picture 1.
    return source(e->source_var) > 0.0 ? 1 : 0;
}

// ---- WHEEL --------------------------------------------------------------------------------------------
double ORVA_STDCALL gear_door_icon(panel::ElementIcon* e) {
    on_page(&e->header, kSdWheel);
    // Door and leg pictures are both derived from the one gear position, so there is no separate
    // door value to keep in step.
    return gear_door_picture(source(e->source_var));
}
double ORVA_STDCALL gear_leg_icon(panel::ElementIcon* e) {
    on_page(&e->header, kSdWheel);
    return gear_leg_picture(source(e->source_var));
}
double ORVA_STDCALL ground_speed_text(panel::ElementString* e) {
    if (on_page(&e->header, kSdWheel)) show(e, ground_speed_readout(source(e, 0), source(e, 1) != 0.0));
    return source(e, 0);
}
double ORVA_STDCALL brake_icon(panel::ElementIcon* e) {
    on_page(&e->header, kSdWheel);
    return brake_on(source(e->source_var)) ? 1 : 0;
}
// No temperature is read: the figure is derived from the brake position and the parking brake.
// Both texts of one side get the same two sources.
double ORVA_STDCALL brake_temperature_text(panel::ElementString* e) {
    if (on_page(&e->header, kSdWheel)) show(e, brake_temperature_readout(source(e, 0), source(e, 1)));
    return source(e, 0);
}

// ---- F/CTL --------------------------------------------------------------------------------------------
double ORVA_STDCALL surface_slider_y(panel::ElementSlider* e) {
    on_page(&e->header, kSdFctl);
    return surface_slider(source(e->source_var_y));
}
// Works whatever page shows. The watch stands first in the condition so that it takes in each new
// value even with altitude hold on; tested the other way round, trim moved while the hold was on
// would look like a hand movement once the hold is released.
double ORVA_STDCALL pitch_trim_text(panel::ElementString* e) {
    const double units = pitch_trim_units(source(e, 0));
    // Trimmed by hand (altitude hold off): the page comes up to show it.
    if (g_trim.changed(units) && source(e, 1) == 0.0) start_temporary_fctl();
    if (on_page(&e->header, kSdFctl)) show(e, pitch_trim_readout(units));
    return units;
}
// Scaled to the dial, whose end points are -52 and 52: a source of 0.52 reaches the end.
double ORVA_STDCALL rudder_needle(panel::ElementNeedle* e) {
    on_page(&e->header, kSdFctl);
    return source(e->source_var) * 100.0;
}
// Both spoiler images are placed at x 33; this fixed offset sets the right one apart by 66, and
// the spoiler position drives the vertical callback alone.
template <int Side>
double ORVA_STDCALL spoiler_x(panel::ElementMovingImage*) {
    return Side == 0 ? 0.0 : 66.0;
}
// The watch is fed whatever page shows, not just on F/CTL, since its purpose is to bring F/CTL up
// when a spoiler moves.
template <int Side>
double ORVA_STDCALL spoiler_y(panel::ElementMovingImage* e) {
    on_page(&e->header, kSdFctl);
    const double position = source(e->source_var_y);
    // Each side against its own last value: two sides apart are no change.
    if (g_spoiler[Side].changed(position)) start_temporary_fctl();
    return spoiler_travel(position);
}

// ---- cruise page -------------------------------------------------------------------------------------
template <int E>
double ORVA_STDCALL fuel_used_text(panel::ElementString* e) {
    // Comes from shared state instead of a source token, which is why these texts are declared
    // without one and why finite_or_zero is applied by hand on return.
    const double kg = E == 0 ? state::fuel_used_1 : state::fuel_used_2;
    if (on_page(&e->header, kSdCruise)) show(e, fuel_used_readout(E, kg, engine_running(E)));
    return finite_or_zero(kg);
}
double ORVA_STDCALL cruise_oil_text(panel::ElementString* e) {
    const double quarts = oil_quantity(source(e, 0));
    if (on_page(&e->header, kSdCruise)) show(e, cruise_oil_readout(quarts));
    return quarts;
}
double ORVA_STDCALL cabin_altitude_text(panel::ElementString* e) {
    if (on_page(&e->header, kSdCruise)) show(e, cabin_altitude_readout(g_cabin_altitude));
    return g_cabin_altitude;
}
double ORVA_STDCALL cabin_vertical_speed_text(panel::ElementString* e) {
    if (on_page(&e->header, kSdCruise)) show(e, cabin_vertical_speed_readout(g_cabin_vertical_speed));
    return g_cabin_vertical_speed;
}

}  // namespace

// Puts the display's own memory back to its starting state. Inputs, choice memory, cabin figures
// and watches go together, since an old time or position left in one would be compared with new
// values. The shared selection in state is not touched.
void sd_reset() {
    g_inputs = {};
    g_memory = {};
    g_cabin_altitude = g_cabin_vertical_speed = 0;
    g_trim = {};
    g_spoiler[0] = g_spoiler[1] = {};
}

// Needed ahead of its definition: the elements refer to the header, and the header's definition
// needs the root that holds them.
extern GaugeHeader header;

constexpr uint32_t kLit = kLitScreen;

// Dial points (the host writes each entry's angle at install).
constinit panel::Nonlinearity oil_quantity_dial[2][3] = {{nl(23, 36, 0), nl(23, 8, 10), nl(51, 8, 20)},
                                                         {nl(85, 36, 0), nl(85, 8, 10), nl(113, 8, 20)}};
// An entry gives x, y and the value shown there; the first index is the engine. For engine 1 the
// pivot is at 38, 60, so 0 points to the lower left, 50 to the upper left and 100 to the upper
// right.
constinit panel::Nonlinearity oil_pressure_dial[2][3] = {{nl(23, 74, 0), nl(23, 46, 50), nl(51, 46, 100)},
                                                         {nl(85, 75, 0), nl(85, 46, 50), nl(113, 46, 100)}};
constinit panel::Nonlinearity n2_dial[2][3] = {{nl(23, 129, 0), nl(23, 101, 50), nl(51, 101, 100)},
                                               {nl(85, 130, 0), nl(85, 101, 50), nl(113, 101, 100)}};
// Around the pivot at 102, 47: -2000 points straight down, 0 to the left and 2000 straight up.
constinit panel::Nonlinearity cabin_vs_dial[3] = {nl(102, 66, -2000), nl(82, 47, 0), nl(102, 28, 2000)};
// The ends lie opposite each other about the pivot at 169, 50, from 0 at lower left to 10,000 at
// upper right.
constinit panel::Nonlinearity cabin_altitude_dial[2] = {nl(155, 63, 0), nl(182, 36, 10000)};
// In feet, to match differential_needle, which returns a difference of altitudes.
constinit panel::Nonlinearity differential_dial[2] = {nl(13, 64, 0), nl(41, 36, 30000)};
// The points lie below the pivot at 99, 56, so the pointer hangs down and swings to the left for
// negative values.
constinit panel::Nonlinearity rudder_dial[3] = {nl(86, 68, -52), nl(98, 72, 0), nl(110, 68, 52)};

// The token defaults to 0 for needles whose callback returns a figure the gauge callback worked
// out, such as the cabin altitude, and has no source to read. A callback that calls source on its
// element needs a token here.
constexpr NeedleSpec dial_needle(int32_t x, int32_t y, std::span<panel::Nonlinearity> table, panel::NeedleCallback cb,
                                 panel::Token token = 0) {
    return {.bitmap = 9776, .x = x, .y = y, .pivot_x = 0, .pivot_y = 1, .table = table, .callback = cb, .token = token,
            .image_flags = kScreenNeedle};
}
// The picture count has to be one more than the highest number the callback can return: two for
// the icons that give 0 or 1, three for gear doors and legs.
constexpr IconSpec page_icon(int32_t bitmap, int32_t x, int32_t y, int32_t pictures, panel::IconCallback cb,
                             panel::Token token = 0) {
    return {.bitmap = bitmap, .x = x, .y = y, .pictures = pictures, .callback = cb, .token = token, .image_flags = kLit};
}

// Page backgrounds, under everything of their page.
constinit panel::ElementIcon eng_page = icon(header, page_icon(8864, 0, 0, 1, page_background<kSdEng>));
constinit panel::ElementIcon press_page = icon(header, page_icon(9136, 0, 0, 1, page_background<kSdPress>));
constinit panel::ElementIcon elec_page = icon(header, page_icon(8848, 0, 0, 1, page_background<kSdElec>));
constinit panel::ElementIcon hyd_page = icon(header, page_icon(9072, 0, 0, 1, page_background<kSdHyd>));
constinit panel::ElementIcon fuel_page = icon(header, page_icon(8880, 0, 0, 1, page_background<kSdFuel>));
constinit panel::ElementIcon door_page = icon(header, page_icon(8896, 0, 0, 1, page_background<kSdDoor>));
constinit panel::ElementIcon wheel_page = icon(header, page_icon(9024, 0, 0, 1, page_background<kSdWheel>));
constinit panel::ElementIcon fctl_page = icon(header, page_icon(8736, 0, 0, 1, page_background<kSdFctl>));
constinit panel::ElementIcon cruise_page = icon(header, page_icon(9056, 0, 0, 1, page_background<kSdCruise>));

// ENG
constinit panel::ElementNeedle oil_quantity_needles[2] = {
    needle(header, dial_needle(38, 22, oil_quantity_dial[0], oil_quantity_needle, var::engine1_oil_quantity)),
    needle(header, dial_needle(99, 22, oil_quantity_dial[1], oil_quantity_needle, var::engine2_oil_quantity))};
constinit panel::ElementNeedle oil_pressure_needles[2] = {
    needle(header, dial_needle(38, 60, oil_pressure_dial[0], oil_pressure_needle, var::engine1_oil_pressure)),
    needle(header, dial_needle(99, 60, oil_pressure_dial[1], oil_pressure_needle, var::engine2_oil_pressure))};
constinit panel::ElementNeedle n2_needles[2] = {
    needle(header, dial_needle(38, 115, n2_dial[0], n2_needle, var::engine1_n2)),
    needle(header, dial_needle(99, 115, n2_dial[1], n2_needle, var::engine2_n2))};
constinit panel::ElementString oil_quantity_texts[2] = {
    string(header, screen_text(38, 28, 28, 11, 4, oil_quantity_text, var::engine1_oil_quantity)),
    string(header, screen_text(99, 28, 28, 11, 4, oil_quantity_text, var::engine2_oil_quantity))};
constinit panel::ElementString oil_pressure_texts[2] = {
    string(header, screen_text(37, 67, 28, 11, 4, oil_pressure_text, var::engine1_oil_pressure)),
    string(header, screen_text(98, 67, 28, 11, 4, oil_pressure_text, var::engine2_oil_pressure))};
// One pair serves both the ENG and the cruise page, so moving a text here moves it on both.
constinit panel::ElementString vibration_texts[2] = {
    string(header, screen_text(140, 21, 28, 11, 4, vibration_text, var::engine1_vibration)),
    string(header, screen_text(171, 21, 28, 11, 4, vibration_text, var::engine2_vibration))};

// PRESS
constinit panel::ElementNeedle cabin_vs_needle =
    needle(header, dial_needle(102, 47, cabin_vs_dial, cabin_vertical_speed_needle));
constinit panel::ElementNeedle cabin_altitude_dial_needle =
    needle(header, dial_needle(169, 50, cabin_altitude_dial, cabin_altitude_needle));
constinit panel::ElementNeedle differential_dial_needle =
    needle(header, dial_needle(28, 50, differential_dial, differential_needle));

// ELEC
constinit panel::ElementIcon battery_load = icon(header, page_icon(8816, 88, 15, 2, battery_load_icon, var::battery_load));
// The fourth entry is the main bus current, set 8 pixels under its voltage; the others are
// voltages.
constinit panel::ElementString electric_texts[8] = {
    string(header, screen_text(45, 17, 28, 11, 4, electric_text, var::battery1_voltage)),
    string(header, screen_text(118, 17, 28, 11, 4, electric_text, var::battery2_voltage)),
    string(header, screen_text(19, 53, 28, 11, 4, electric_text, var::main_bus_voltage)),
    string(header, screen_text(19, 61, 28, 11, 4, electric_text, var::main_bus_current)),
    string(header, screen_text(82, 56, 28, 11, 4, electric_text, var::avionics_bus_voltage)),
    string(header, screen_text(147, 56, 28, 11, 4, electric_text, var::battery_bus_voltage)),
    string(header, screen_text(45, 94, 28, 11, 4, electric_text, var::generator1_voltage)),
    string(header, screen_text(118, 94, 28, 11, 4, electric_text, var::generator2_voltage))};

// HYD
constinit panel::ElementString hydraulic_texts[2] = {
    string(header, screen_text(8, 47, 24, 11, 4, hydraulic_pressure_text, var::blue_hydraulic_pressure)),
    string(header, screen_text(87, 47, 28, 11, 4, hydraulic_pressure_text, var::green_hydraulic_pressure))};
constinit panel::ElementSlider reservoirs[2] = {
    slider(header, {.bitmap = 9088, .x = 8, .y = 90, .scale_y = 0.45, .callback_y = reservoir_slider,
                    .token_y = var::blue_hydraulic_reservoir, .image_flags = kLit}),
    slider(header, {.bitmap = 9088, .x = 90, .y = 90, .scale_y = 0.45, .callback_y = reservoir_slider,
                    .token_y = var::green_hydraulic_reservoir, .image_flags = kLit})};

// FUEL
constinit panel::ElementString tank_texts[5] = {
    string(header, screen_text(85, 62, 28, 11, 4, tank_text, var::centre_tank_level, var::centre_tank_capacity, 0, kAmber)),
    string(header, screen_text(54, 62, 28, 11, 4, tank_text, var::left_main_tank_level, var::left_main_tank_capacity, 0, kAmber)),
    string(header, screen_text(116, 62, 28, 11, 4, tank_text, var::right_main_tank_level, var::right_main_tank_capacity, 0, kAmber)),
    string(header, screen_text(23, 61, 28, 11, 4, tank_text, var::left_outer_tank_level, var::left_outer_tank_capacity, 0, kAmber)),
    string(header, screen_text(147, 61, 28, 11, 4, tank_text, var::right_outer_tank_level, var::right_outer_tank_capacity, 0, kAmber))};
constinit panel::ElementString fuel_on_board = string(
    header, screen_text(81, 17, 35, 11, 5, fuel_on_board_text, var::right_fuel_quantity, var::left_fuel_quantity, var::centre_fuel_quantity, kWhite));
// Four icons for three tanks: the centre tank has two, with the same callback and token, so they
// switch together.
constinit panel::ElementIcon feeds[4] = {
    icon(header, page_icon(8928, 37, 11, 2, feed_icon<FuelTank::left>, var::fuel_selector)),
    icon(header, page_icon(8928, 152, 11, 2, feed_icon<FuelTank::right>, var::fuel_selector)),
    icon(header, page_icon(8928, 83, 43, 2, feed_icon<FuelTank::centre>, var::fuel_selector)),
    icon(header, page_icon(8928, 106, 43, 2, feed_icon<FuelTank::centre>, var::fuel_selector))};
constinit panel::ElementIcon crossfeed = icon(header, page_icon(8944, 94, 32, 2, crossfeed_icon, var::crossfeed));

// DOOR
constinit panel::ElementIcon doors[3] = {icon(header, page_icon(8912, 43, 24, 2, door_icon, var::left_door)),
                                         icon(header, page_icon(9104, 116, 24, 2, door_icon, var::right_door)),
                                         icon(header, page_icon(9120, 94, 117, 2, door_icon, var::rear_door))};

// WHEEL
constinit panel::ElementIcon gear_doors[3] = {
    icon(header, page_icon(8992, 80, 11, 3, gear_door_icon, var::nose_gear)),
    icon(header, page_icon(8976, 24, 39, 3, gear_door_icon, var::left_gear)),
    icon(header, page_icon(9008, 133, 39, 3, gear_door_icon, var::right_gear))};
constinit panel::ElementIcon gear_legs[3] = {icon(header, page_icon(8960, 83, 21, 3, gear_leg_icon, var::nose_gear)),
                                             icon(header, page_icon(8960, 30, 49, 3, gear_leg_icon, var::left_gear)),
                                             icon(header, page_icon(8960, 136, 49, 3, gear_leg_icon, var::right_gear))};
constinit panel::ElementString ground_speed = string(
    header, screen_text(161, 3, 21, 11, 3, ground_speed_text, var::ground_velocity_along, var::on_ground));
constinit panel::ElementIcon brakes[2] = {icon(header, page_icon(9040, 40, 100, 2, brake_icon, var::left_brake)),
                                          icon(header, page_icon(9040, 149, 100, 2, brake_icon, var::right_brake))};
constinit panel::ElementString brake_temperatures[4] = {
    string(header, screen_text(19, 88, 21, 11, 3, brake_temperature_text, var::left_brake, var::parking_brake)),
    string(header, screen_text(50, 88, 21, 11, 3, brake_temperature_text, var::left_brake, var::parking_brake)),
    string(header, screen_text(130, 88, 21, 11, 3, brake_temperature_text, var::right_brake, var::parking_brake)),
    string(header, screen_text(159, 88, 21, 11, 3, brake_temperature_text, var::right_brake, var::parking_brake))};

// F/CTL: 40 pixels per unit of the clamped deflection (the left aileron the other way).
constexpr SliderSpec surface(int32_t x, int32_t y, double scale, panel::Token token) {
    return {.bitmap = 8752, .x = x, .y = y, .scale_y = scale, .callback_y = surface_slider_y, .token_y = token,
            .image_flags = kLit};
}
// With a clamped deflection of 0.5 both elevator sliders move 20 pixels the same way, while the
// ailerons move -20 on the left and 20 on the right.
constinit panel::ElementSlider surfaces[4] = {
    slider(header, surface(47, 102, 40, var::elevator)), slider(header, surface(142, 102, 40, var::elevator)),
    slider(header, surface(37, 52, -40, var::aileron)), slider(header, surface(152, 52, 40, var::aileron))};
// The altitude hold token is not displayed; pitch_trim_text tests it as source 1 to decide whether
// the trim was moved by hand.
constinit panel::ElementString pitch_trim =
    string(header, screen_text(81, 41, 36, 11, 5, pitch_trim_text, var::pitch_trim, var::ap_altitude_hold));
constinit panel::ElementNeedle rudder = needle(header, dial_needle(99, 56, rudder_dial, rudder_needle, var::rudder));
// Both images start at the same place and spoiler_x separates them. The vertical range is 0 to 1,
// and spoiler_y's result is placed within it.
constinit panel::ElementMovingImage spoilers[2] = {
    moving_image(header, {.bitmap = 8784, .x = 33, .y = 7, .min_y = 0, .max_y = 1, .callback_x = spoiler_x<0>,
                          .callback_y = spoiler_y<0>, .token_y = var::left_spoiler, .image_flags = kLit}),
    moving_image(header, {.bitmap = 8800, .x = 33, .y = 7, .min_y = 0, .max_y = 1, .callback_x = spoiler_x<1>,
                          .callback_y = spoiler_y<1>, .token_y = var::right_spoiler, .image_flags = kLit})};

// Cruise page
constinit panel::ElementString fuel_used[2] = {
    string(header, screen_text(6, 20, 35, 11, 5, fuel_used_text<0>)),
    string(header, screen_text(87, 20, 35, 11, 5, fuel_used_text<1>))};
constinit panel::ElementString cruise_oil[2] = {
    string(header, screen_text(27, 51, 14, 11, 2, cruise_oil_text, var::engine1_oil_quantity)),
    string(header, screen_text(87, 51, 14, 11, 2, cruise_oil_text, var::engine2_oil_quantity))};
constinit panel::ElementString cabin_altitude_field =
    string(header, screen_text(150, 123, 28, 11, 4, cabin_altitude_text));
constinit panel::ElementString cabin_vertical_speed_field =
    string(header, screen_text(143, 101, 35, 11, 5, cabin_vertical_speed_text));

// Backgrounds come first so that the figures are drawn over them. Elements of hidden pages stay in
// the list because some callbacks do work beyond drawing: the fuel texts raise requests, and the
// trim and spoiler callbacks watch for moves. Leaving one of those out would stop that too. The
// null pointer ends the list.
constinit ElementHeader* children[] = {
    &eng_page.header, &press_page.header, &elec_page.header, &hyd_page.header, &fuel_page.header,
    &door_page.header, &wheel_page.header, &fctl_page.header, &cruise_page.header,
    // ENG
    &oil_quantity_needles[0].header, &oil_quantity_needles[1].header, &oil_pressure_needles[0].header,
    &oil_pressure_needles[1].header, &n2_needles[0].header, &n2_needles[1].header, &oil_quantity_texts[0].header,
    &oil_quantity_texts[1].header, &oil_pressure_texts[0].header, &oil_pressure_texts[1].header,
    &vibration_texts[0].header, &vibration_texts[1].header,
    // PRESS
    &cabin_vs_needle.header, &cabin_altitude_dial_needle.header, &differential_dial_needle.header,
    // ELEC
    &battery_load.header, &electric_texts[0].header, &electric_texts[1].header, &electric_texts[2].header,
    &electric_texts[3].header, &electric_texts[4].header, &electric_texts[5].header, &electric_texts[6].header,
    &electric_texts[7].header,
    // HYD
    &hydraulic_texts[0].header, &hydraulic_texts[1].header, &reservoirs[0].header, &reservoirs[1].header,
    // FUEL
    &tank_texts[0].header, &tank_texts[1].header, &tank_texts[2].header, &tank_texts[3].header, &tank_texts[4].header,
    &fuel_on_board.header, &feeds[0].header, &feeds[1].header, &feeds[2].header, &feeds[3].header, &crossfeed.header,
    // DOOR
    &doors[0].header, &doors[1].header, &doors[2].header,
    // WHEEL
    &gear_doors[0].header, &gear_legs[0].header, &gear_doors[1].header, &gear_legs[1].header, &gear_doors[2].header,
    &gear_legs[2].header, &ground_speed.header, &brakes[0].header, &brakes[1].header, &brake_temperatures[0].header,
    &brake_temperatures[1].header, &brake_temperatures[2].header, &brake_temperatures[3].header,
    // F/CTL
    &surfaces[0].header, &surfaces[1].header, &surfaces[2].header, &surfaces[3].header, &pitch_trim.header,
    &rudder.header, &spoilers[0].header, &spoilers[1].header,
    // cruise
    &fuel_used[0].header, &fuel_used[1].header, &cruise_oil[0].header, &cruise_oil[1].header,
    &cabin_altitude_field.header, &cabin_vertical_speed_field.header, nullptr};

// The parent of the page elements, with no page test of its own, so it lies under whichever page
// shows.
constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 8704, .image_flags = kLit, .children = children});
constinit ElementHeader* root = &background.header;

// No hot spots: the pilot picks pages with the keys of the control panel, which reach this display
// through the shared selection.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("SD", root, 198, mouse, callback);

}  // namespace orva::sd
