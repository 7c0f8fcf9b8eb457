/*
 * Refreshes the elements of the upper ECAM display: each callback reads its element's source
 * variables or the shared state, sets the text, colour or visibility, and returns the number or
 * picture to show. Some callbacks also do work that others depend on. The reverser icons record
 * what the thrust limit mode uses, and the mode text updates the limit that the value text prints,
 * so an element refreshed ahead of its supplier shows the previous result. Fuel used, fuel on
 * board and the thrust lever detent are published from here through state::ewd_writes.
 */
#include "ecam/ewd_display.h"

#include <cmath>

#include "ecam/ecam_messages.h"
#include "ecam/ewd_logic.h"
#include "ecam/warning_engine.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace orva::ecam {
namespace {

// What the upper half keeps between refreshes, process-wide like everything of the E/WD.
ThrustLimitState g_thrust_limit;
// One clock per engine, since the two flow readouts integrate separately.
FuelUsedClock g_fuel_clock[2];
// Set by the reverser icons and read by thrust_limit_mode_text.
bool g_reverser_out[2] = {false, false};
bool g_flap_detents_built = false;

// Index 0 is the first engine; any other index means the second.
bool running(int engine) { return (engine == 0 ? state::engine1_running : state::engine2_running) != 0; }
bool any_running() { return state::engine1_running != 0 || state::engine2_running != 0; }

double source(const panel::ModuleVar& v) { return panel::module_var_number(v); }


}  // namespace

// Picture 1 appears once the reading exceeds 0.1; exactly 0.1, or a reading that is not a number,
// counts as stowed. While a reverser is out, each refresh also forces the shared lever detent to
// 0, which thrust_limit_mode_text then picks up.
template <int E>
double ORVA_STDCALL reverser_icon(panel::ElementIcon* e) {
    g_reverser_out[E] = source(e->source_var) > 0.1;
    if (!g_reverser_out[E]) return 0;
    state::ewd_writes::thrust_lever_detent = 0;
    return 1;
}

// The readout gets the raw reading and decides the text from it and the running state; only the
// returned number is forced to be finite.
template <int E>
double ORVA_STDCALL engine_speed_text(panel::ElementString* e) {
    const double percent = source(e->source_var[0]);
    show(e, engine_speed_readout(percent, running(E)));
    return finite_or_zero(percent);
}

template <int E>
double ORVA_STDCALL egt_text(panel::ElementString* e) {
    const double celsius = egt_celsius(source(e->source_var[0]));
    show(e, egt_readout(celsius, running(E)));
    return finite_or_zero(celsius);
}

template <int E>
double ORVA_STDCALL n1_needle(panel::ElementNeedle* e) {
    set_hidden(&e->header, !running(E));
    return finite_or_zero(source(e->source_var));
}

template <int E>
double ORVA_STDCALL command_needle(panel::ElementNeedle* e) {
    // Only the first engine's needle advances the banner, otherwise it would be ticked twice per
    // refresh.
    if (E == 0) banner_tick(sim::time_seconds());
    set_hidden(&e->header, !(running(E) && sim::flag(var::autothrottle_armed) != 0));
    return finite_or_zero(source(e->source_var) * 100.0);
}

// Both engines' needles show the same shared lever value; only their visibility differs.
template <int E>
double ORVA_STDCALL lever_needle(panel::ElementNeedle* e) {
    set_hidden(&e->header, !running(E));
    return state::thrust_lever_percent;
}

template <int E>
double ORVA_STDCALL egt_needle(panel::ElementNeedle* e) {
    set_hidden(&e->header, !running(E));
    return finite_or_zero(egt_celsius(source(e->source_var)));
}

// Besides showing the flow, this adds it to the engine's fuel used, so that total advances only
// when this element is refreshed.
template <int E>
double ORVA_STDCALL fuel_flow_text(panel::ElementString* e) {
    const double kg_per_hour = fuel_flow_kg_per_hour(source(e->source_var[0]));
    integrate_fuel_used(kg_per_hour, running(E), source(e->source_var[1]), g_fuel_clock[E],
                        E == 0 ? state::ewd_writes::fuel_used_1 : state::ewd_writes::fuel_used_2);
    show(e, fuel_flow_readout(kg_per_hour, running(E)));
    return finite_or_zero(kg_per_hour);
}

// Stores the total from the three source readings first, then shows and returns the stored figure,
// so the display and other readers of the state agree.
double ORVA_STDCALL fuel_on_board_text(panel::ElementString* e) {
    state::ewd_writes::fuel_on_board_kg =
        fuel_on_board_kg(source(e->source_var[0]), source(e->source_var[1]), source(e->source_var[2]));
    show(e, fuel_on_board_readout(state::fuel_on_board_kg));
    return state::fuel_on_board_kg;
}

template <int Line>
double ORVA_STDCALL memo_line_text(panel::ElementString* e) {
    show(e, memo_line(Line));
    return 0;
}

template <int Slot>
double ORVA_STDCALL side_memo_text(panel::ElementString* e) {
    // Clearing comes before the copy, so an expired text disappears in the same refresh: one
    // stamped at 100 s is gone at the first refresh from 110 s on. Slots 3 and 4 have no time
    // stamp and stay until replaced.
    if (Slot < kSideMemoTimedSlots) ewd_message_auto_clear(Slot, sim::time_seconds());
    // The size passed is the element's length plus one for the terminator, so the host's buffer
    // must hold that many characters.
    if (e->string != nullptr)
        copy_bounded(e->string, static_cast<size_t>(e->max_string_length) + 1, state::ewd_message_slots.text[Slot],
                     sizeof state::ewd_message_slots.text[Slot]);
    return 0;
}

double ORVA_STDCALL flap_legend_icon(panel::ElementIcon* e) {
    set_hidden(&e->header, !(source(e->source_var) > 0.0));
    return 0;
}

// Depends on the thresholds stored by build_flap_detents_once, which the gauge calls at
// pre-install.
double ORVA_STDCALL flap_surface_icon(panel::ElementIcon* e) {
    return flap_surface_picture(source(e->source_var), state::flap_detent_thresholds);
}

double ORVA_STDCALL flap_handle_icon(panel::ElementIcon* e) { return flap_handle_picture(source(e->source_var)); }

double ORVA_STDCALL thrust_limit_mode_text(panel::ElementString* e) {
    ThrustLimitInputs in;
    in.any_running = any_running();
    in.autothrust = sim::flag(var::autothrottle_armed) != 0;
    in.lever_percent = state::thrust_lever_percent;
    in.autoland = state::autoland_active != 0;
    in.reverser_out = g_reverser_out[0] || g_reverser_out[1];
    in.now = sim::time_seconds();
    // The detent is shared and can change between refreshes, for instance when a reverser icon
    // zeroes it. It is therefore copied in before the decision and written back after it.
    g_thrust_limit.detent = state::thrust_lever_detent;
    Actions out;
    const ThrustLimitMode m = thrust_limit_mode(in, g_thrust_limit, out);
    state::ewd_writes::thrust_lever_detent = g_thrust_limit.detent;
    // thrust_limit_mode only collects its actions in out; they take effect here, after the new
    // detent has been published.
    perform(out);
    // Without a write request the element keeps the text and colour it already has.
    if (m.write) show(e, m.readout);
    return in.any_running ? in.lever_percent : 0;
}

// Prints the limit left in g_thrust_limit by the mode text and computes nothing itself.
double ORVA_STDCALL thrust_limit_value_text(panel::ElementString* e) {
    show(e, thrust_limit_readout(g_thrust_limit.limit_percent, any_running()));
    return g_thrust_limit.limit_percent;
}

// Pictures 1 and 2 follow the first engine, 3 and 4 the second; 0 is returned while that engine is
// not running.
template <int Picture>
double ORVA_STDCALL dial_face_icon(panel::ElementIcon*) {
    return running(Picture <= 2 ? 0 : 1) ? Picture : 0;
}

// The first call decides: later calls are ignored, even with other parameters, until ewd_reset
// drops the flag. All six thresholds are copied, whatever the count.
void build_flap_detents_once(const char* parameters) {
    if (g_flap_detents_built) return;
    const FlapDetents d = flap_detents_from_parameters(parameters);
    state::ewd_writes::flap_position_count = d.count;
    for (int i = 0; i < 6; ++i) state::ewd_writes::flap_detent_thresholds[i] = d.thresholds[i];
    g_flap_detents_built = true;
}

// Returns the state kept here and the warning engine's to their starting values. Shared values
// such as the fuel used are not touched here, and the flap thresholds stay in place until the next
// build.
void ewd_reset() {
    g_thrust_limit = {};
    for (FuelUsedClock& c : g_fuel_clock) c = {};
    g_reverser_out[0] = g_reverser_out[1] = false;
    g_flap_detents_built = false;
    warning_engine_reset();
}

// The template bodies are visible only here, so each instance used elsewhere has to be listed or
// it will not link. A further memo line or slot needs its own entry.
template double ORVA_STDCALL reverser_icon<0>(panel::ElementIcon*);
template double ORVA_STDCALL reverser_icon<1>(panel::ElementIcon*);
template double ORVA_STDCALL engine_speed_text<0>(panel::ElementString*);
template double ORVA_STDCALL engine_speed_text<1>(panel::ElementString*);
template double ORVA_STDCALL egt_text<0>(panel::ElementString*);
template double ORVA_STDCALL egt_text<1>(panel::ElementString*);
template double ORVA_STDCALL n1_needle<0>(panel::ElementNeedle*);
template double ORVA_STDCALL n1_needle<1>(panel::ElementNeedle*);
template double ORVA_STDCALL command_needle<0>(panel::ElementNeedle*);
template double ORVA_STDCALL command_needle<1>(panel::ElementNeedle*);
template double ORVA_STDCALL lever_needle<0>(panel::ElementNeedle*);
template double ORVA_STDCALL lever_needle<1>(panel::ElementNeedle*);
template double ORVA_STDCALL egt_needle<0>(panel::ElementNeedle*);
template double ORVA_STDCALL egt_needle<1>(panel::ElementNeedle*);
template double ORVA_STDCALL fuel_flow_text<0>(panel::ElementString*);
template double ORVA_STDCALL fuel_flow_text<1>(panel::ElementString*);
template double ORVA_STDCALL memo_line_text<0>(panel::ElementString*);
template double ORVA_STDCALL memo_line_text<1>(panel::ElementString*);
template double ORVA_STDCALL memo_line_text<2>(panel::ElementString*);
template double ORVA_STDCALL memo_line_text<3>(panel::ElementString*);
template double ORVA_STDCALL memo_line_text<4>(panel::ElementString*);
template double ORVA_STDCALL side_memo_text<0>(panel::ElementString*);
template double ORVA_STDCALL side_memo_text<1>(panel::ElementString*);
template double ORVA_STDCALL side_memo_text<2>(panel::ElementString*);
template double ORVA_STDCALL side_memo_text<3>(panel::ElementString*);
template double ORVA_STDCALL side_memo_text<4>(panel::ElementString*);
template double ORVA_STDCALL dial_face_icon<1>(panel::ElementIcon*);
template double ORVA_STDCALL dial_face_icon<2>(panel::ElementIcon*);
template double ORVA_STDCALL dial_face_icon<3>(panel::ElementIcon*);
template double ORVA_STDCALL dial_face_icon<4>(panel::ElementIcon*);

}  // namespace orva::ecam
