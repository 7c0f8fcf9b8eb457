// The host's side of the module's keyboard device: keys held and released by scan code.
// posix: the platform port's shared key state (platform::posix_set_key). Windows: a 256-byte
// table exported by the host executable as "orva_host_key_state", which the win32 port merges
// into the DirectInput state (and uses alone when the device cannot be read, as under wine with
// no foreground window). The real simulator exports no such table.
#pragma once

#include <cstdint>

namespace orva::host {

void feed_key(uint8_t scan_code, bool down);
void release_all_keys();
// DirectInput missing (posix only; on Windows the real dinput8.dll decides): the module's
// keyboard open fails.
void set_keyboard_available(bool available);

}  // namespace orva::host
