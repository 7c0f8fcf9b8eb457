// A stand-in for the gauge module in the facade tests: a separate shared library with its own copy
// of the posix window and keyboard port and the module's FSUIPC client, as the real module has,
// exporting a few probes.
#include <cstdint>
#include <cstring>

#include "ecam/fsuipc.h"
#include "ecam/fsuipc_values.h"
#include "host/model/tests/fsuipc_probe.h"
#include "module/shared_state.h"
#include "platform/platform.h"

namespace p = orva::platform;

extern "C" {

__attribute__((visibility("default"))) void* probe_find_window(const char* cls) { return p::find_window(cls); }

__attribute__((visibility("default"))) intptr_t probe_send(void* window, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
    return p::send_message(window, msg, wparam, lparam);
}

__attribute__((visibility("default"))) uint32_t probe_register(const char* name) { return p::register_window_message(name); }

__attribute__((visibility("default"))) void* probe_keyboard_open(void* window) { return p::keyboard_open(window); }

__attribute__((visibility("default"))) int32_t probe_keyboard_state(void* kb, uint8_t* keys) { return p::keyboard_state(kb, keys); }

__attribute__((visibility("default"))) int32_t probe_keyboard_acquire(void* kb) { return p::keyboard_acquire(kb); }

}  // extern "C"

// The module's FSUIPC client and its E/WD exchange.
extern "C" {

__attribute__((visibility("default"))) int32_t probe_fsuipc_open(uint32_t version, int32_t* result, void* buffer,
                                                                 uint32_t size) {
    return orva::fsuipc_open(version, result, buffer, size);
}
__attribute__((visibility("default"))) int32_t probe_fsuipc_read(uint32_t offset, uint32_t size, void* destination,
                                                                 int32_t* result) {
    return orva::fsuipc_read(offset, size, destination, result);
}
__attribute__((visibility("default"))) int32_t probe_fsuipc_write(uint32_t offset, uint32_t size, const void* source,
                                                                  int32_t* result) {
    return orva::fsuipc_write(offset, size, source, result);
}
__attribute__((visibility("default"))) int32_t probe_fsuipc_process(int32_t* result) { return orva::fsuipc_process(result); }
__attribute__((visibility("default"))) void probe_fsuipc_close() { orva::fsuipc_close(); }
__attribute__((visibility("default"))) uint32_t probe_fsuipc_simulator_version() { return orva::fsuipc_simulator_version(); }

// One E/WD exchange; the values it leaves in the shared state.
__attribute__((visibility("default"))) void probe_fsuipc_exchange(ProbeFsuipcValues* out) {
    orva::fsuipc_exchange_shared_values();
    namespace st = orva::state;
    out->thrust_lever_percent = st::thrust_lever_percent;
    out->elevator_axis_input = st::elevator_axis_input;
    out->aileron_axis_input = st::aileron_axis_input;
    out->zero_fuel_weight_raw = st::zero_fuel_weight_raw;
    out->pushback_state = st::pushback_state;
    out->traffic_slot_size = st::traffic_slot_size;
    out->traffic_slot_count = st::traffic_slot_count;
    std::memcpy(out->traffic, st::traffic_table, sizeof out->traffic);
}
// Sets the shared values to a mark, to see which ones an exchange leaves alone.
__attribute__((visibility("default"))) void probe_fsuipc_mark_values() {
    namespace st = orva::state::fsuipc_writes;  // stands in for the client
    st::thrust_lever_percent = 77;
    st::elevator_axis_input = 77;
    st::aileron_axis_input = 77;
    st::zero_fuel_weight_raw = 77;
    st::pushback_state = 77;
    st::traffic_slot_size = 77;
    st::traffic_slot_count = 77;
    for (auto& t : st::traffic_table) t.id = 77;
}

}  // extern "C"
