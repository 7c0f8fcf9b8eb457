// The module's one door to the host: simulator variables, key events and named variables, all
// through the service table the host wrote into ImportTable. Every gauge uses only this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "module/panel_interface.h"
#include "module/sim_names.h"

namespace orva::sim {

// Current value of a simulator variable, read through a process-wide record per token.
double number(panel::Token token);
// Integer tokens (flags, BCD frequencies, counters) carry their value in the low 4 bytes.
int32_t integer(panel::Token token);
uint32_t bits(panel::Token token);
// The value in the host's units whatever width the host serves the token in: a double as it is,
// 64-bit integers and fixed point converted, anything else taken from the low word.
double value(panel::Token token);
inline int32_t flag(panel::Token token) { return value(token) != 0.0 ? 1 : 0; }
// A text variable (a station identifier) copied into `out`: at most capacity - 1 characters,
// always terminated, empty when the host serves none. The host's text is never written.
size_t text(panel::Token token, char* out, size_t capacity);

// Refreshes a record the module owns (its token set); initialised once before the first lookup.
void read(panel::ModuleVar& record, bool& initialized);

// Sends a key event to the simulator; value 0 where the event takes none.
void send_key(uint32_t event_id, uint32_t value = 0);
// How many key events the module has sent. The simulator acts on a key event at once, so a gauge
// that keeps what it read reads again once this has moved.
uint32_t key_events_sent();

// Address the host published under `name`, or null while it is not (yet) available.
const void* named_variable(const char* name);

// Simulator time in seconds: the clock of every timer.
double time_seconds();

// The timer rule: a stored simulator time later than now (a reloaded flight put time back), or one
// that is not a number, takes now, so no timer stalls. A timer compares the elapsed time
// (now - stored) with its length, never now with a stored time plus a length: on an FPU left at
// single precision that sum keeps 24 bits, whole seconds late in a session.
inline void keep_not_after(double& stored, double now) {
    if (!(stored <= now)) stored = now;
}

// The host's table, or null before the host filled ImportTable.
panel::PanelsTable* services();

}  // namespace orva::sim
