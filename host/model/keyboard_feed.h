// The host's side of the module's keyboard device: keys held and released by scan code.
// posix: the platform port's shared key state (platform::posix_set_key). Windows: the stand-in
// DirectInput 8, dinput8.dll (host/dinput), which the host loads from its own folder (or the
// stand-in folder it is given) before the module asks for "dinput8.dll" by name, so the module
// reaches it through the real API. Wine prefers its own dinput8 for that name, even from a path:
// under wine the stand-in needs WINEDLLOVERRIDES=dinput8=n,b (scripts/test sets it).
#pragma once

#include <cstdint>
#include <string>

namespace orva::host {

// Windows: loads the stand-in from `dir` when none is loaded yet (without this, from the folder of
// the executable at the first key). posix: nothing to load.
void load_keyboard_standin(const std::string& dir);
// The keyboard device answers the host's keys (Windows: the stand-in is the dinput8.dll loaded).
bool keyboard_standin_ready();

void feed_key(uint8_t scan_code, bool down);
void release_all_keys();
// DirectInput missing: the module's keyboard open fails.
void set_keyboard_available(bool available);
// Reads fail with input lost until an acquisition succeeds; the next `failing_acquires` fail too.
void keyboard_lose_input(int failing_acquires);

}  // namespace orva::host
