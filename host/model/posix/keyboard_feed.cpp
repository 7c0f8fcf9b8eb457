/*
 * Passes keyboard input straight to the posix platform layer; there is nothing to load here, so
 * the load call ignores its argument and readiness is always true.
 */
#include "host/model/keyboard_feed.h"
#include "platform/platform.h"

namespace orva::host {

void load_keyboard_standin(const std::string&) {}
bool keyboard_standin_ready() { return true; }
void feed_key(uint8_t scan_code, bool down) { platform::posix_set_key(scan_code, down); }
void release_all_keys() { platform::posix_clear_keys(); }
void set_keyboard_available(bool available) { platform::posix_set_keyboard_available(available); }
void keyboard_lose_input(int failing_acquires) { platform::posix_keyboard_lose_input(failing_acquires); }

}  // namespace orva::host
