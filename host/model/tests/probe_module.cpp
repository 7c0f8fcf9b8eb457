// A stand-in for the gauge module in the facade tests: a separate shared library with its own copy
// of the posix window and keyboard port, as the real module has, exporting a few probes.
#include <cstdint>
#include <cstring>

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
