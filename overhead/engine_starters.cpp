// Engine Starters: 158 x 46 pixels, 158 mm. The engine master switches and the mode selector
// CRANK / NORM / IGN START; IGN START runs the automatic start of engine 1, then engine 2.
// Reads:  var::engine1_master, var::engine2_master, var::engine1_n1, var::engine1_n2,
//         var::engine2_n1, var::engine2_n2
// Sends:  key::engine1_master_on/off, key::engine2_master_on/off, key::engine1_starter,
//         key::engine2_starter, key::engine_start_next; sounds click, chime
// Writes: state::engine_start_sequence (its only writer)
#include "overhead/engine_starters.h"

#include "module/gauge.h"
#include "module/lighting.h"
#include "module/numeric.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "overhead/engine_start_logic.h"

namespace orva::engine_starters {

using namespace orva::overhead;

namespace {

// The selector position lives only in this module, starts at NORM and changes only through the
// write-back in decide_and_act.
int32_t g_selector = kModeNorm;

// Index 0 holds engine 1 and index 1 engine 2, the same numbering engine_master_press takes.
EngineStartSim read_engine_start_sim() {
    EngineStartSim s;
    s.n1[0] = sim::value(var::engine1_n1);
    s.n2[0] = sim::value(var::engine1_n2);
    s.n1[1] = sim::value(var::engine2_n1);
    s.n2[1] = sim::value(var::engine2_n2);
    return s;
}

// The panel's state through one decision, and back.
template <typename Decide>
void decide_and_act(Decide decide) {
    // The decision works on a copy: selector and sequence go in together, and a change to p
    // reaches the module only through the write-back below.
    EngineStartPanel p{g_selector, state::engine_start_sequence};
    Actions out;
    decide(p, out);
    g_selector = p.selector;
    // Both values are stored before the actions go out, so code reached from perform already finds
    // the new selector and sequence.
    state::engine_start_writes::engine_start_sequence = p.sequence;
    perform(out);
}

void ORVA_STDCALL callback(GaugeHeader* instance, int32_t service, uint32_t) {
    // Lighting is tied to kPreUpdate, but the step below is not: with a sequence under way it runs
    // on every service call, so its pace follows the calls, not the updates.
    if (service == panel::kPreUpdate) light_gauge_root(instance);
    // The sequence only runs while it is not idle: no simulator reads on an idle panel.
    if (state::engine_start_sequence == kSequenceIdle) return;
    const EngineStartSim s = read_engine_start_sim();
    decide_and_act([&s](EngineStartPanel& p, Actions& out) { start_sequence_step(s, p, out); });
}

// The clamp keeps the picture between the two end positions whatever g_selector holds.
double ORVA_STDCALL selector_icon(panel::ElementIcon*) { return clamp_int(g_selector, kModeCrank, kModeIgnStart); }
double ORVA_STDCALL master1_icon(panel::ElementIcon*) { return master_switch_picture(sim::value(var::engine1_master)); }
double ORVA_STDCALL master2_icon(panel::ElementIcon*) { return master_switch_picture(sim::value(var::engine2_master)); }

int32_t ORVA_STDCALL selector_down(panel::MouseEvent*, uint32_t) {
    decide_and_act([](EngineStartPanel& p, Actions& out) { mode_selector_down(p, out); });
    return 1;
}
int32_t ORVA_STDCALL selector_up(panel::MouseEvent*, uint32_t) {
    decide_and_act([](EngineStartPanel& p, Actions& out) { mode_selector_up(p, out); });
    return 1;
}
int32_t ORVA_STDCALL master1_click(panel::MouseEvent*, uint32_t) {
    engine_master_press(0);
    return 1;
}
int32_t ORVA_STDCALL master2_click(panel::MouseEvent*, uint32_t) {
    engine_master_press(1);
    return 1;
}

}  // namespace

// Declared ahead because the elements take header by reference, while its own definition at the
// end needs root and mouse.
extern GaugeHeader header;

constinit panel::ElementIcon mode_selector =
    icon(header, {.bitmap = 10753, .x = 67, .y = 18, .pictures = 3, .callback = selector_icon});
constinit panel::ElementIcon master1 =
    icon(header, {.bitmap = 8160, .x = 10, .y = 0, .pictures = 2, .callback = master1_icon, .token = var::engine1_master});
constinit panel::ElementIcon master2 =
    icon(header, {.bitmap = 8176, .x = 116, .y = 0, .pictures = 2, .callback = master2_icon, .token = var::engine2_master});

constinit ElementHeader* children[] = {&mode_selector.header, &master1.header, &master2.header, nullptr};

constinit panel::ElementStatic background =
    static_image(header, {.bitmap = 8144, .image_flags = panel::kImageTransparent, .children = children});
constinit ElementHeader* root = &background.header;

using panel::Cursor;
constexpr uint32_t kLeft = panel::kMouseLeftSingle;

// The selector has two halves: x 54 to 78 turns it down, 79 to 103 up. They meet without overlap,
// as 54 + 25 = 79.
constinit panel::MouseRect mouse[] = {
    mouse_parent(43877),
    mouse_handler({54, 15, 25, 31}, Cursor::down, kLeft, selector_down),
    mouse_handler({79, 15, 25, 31}, Cursor::up, kLeft, selector_up),
    mouse_handler({10, 0, 32, 46}, Cursor::hand, kLeft, master1_click),
    mouse_handler({116, 0, 32, 46}, Cursor::hand, kLeft, master2_click),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("Engine Starters", root, 158, mouse, callback);

}  // namespace orva::engine_starters

namespace orva::overhead {

// Reads the master switch afresh for each press, so clicks and other callers decide from the
// simulator's own state. engine must be 0 or 1: another number would read engine 2's switch but
// still go on to master_switch_press unchanged.
void engine_master_press(int engine) {
    Actions out;
    master_switch_press(engine, sim::value(engine == 0 ? var::engine1_master : var::engine2_master), out);
    perform(out);
}

}  // namespace orva::overhead
