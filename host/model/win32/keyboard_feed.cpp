#include "host/model/keyboard_feed.h"

#include <cstring>

// Exported from the host executable; the module's win32 keyboard port finds it with
// GetProcAddress on the process's own module.
extern "C" {
__declspec(dllexport) uint8_t orva_host_key_state[256];
}

namespace orva::host {

void feed_key(uint8_t scan_code, bool down) { orva_host_key_state[scan_code] = down ? 0x80 : 0x00; }
void release_all_keys() { std::memset(orva_host_key_state, 0, sizeof orva_host_key_state); }
void set_keyboard_available(bool) {}

}  // namespace orva::host
