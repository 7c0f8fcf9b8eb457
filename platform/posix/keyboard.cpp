/*
 * Answers the keyboard calls from the process's shared table. The device functions ask for the
 * table with false and carry on without one, reporting success and no keys held; the posix_
 * functions ask with true and write the keys and flags that the device functions read. Lost input
 * lasts until keyboard_acquire succeeds, so a caller that gets kKeyboardInputLost has to acquire
 * again before keyboard_state delivers keys.
 */
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/shared_table.h"

namespace orva::platform {
namespace {

// The one keyboard device of the process; its handle only has to be non-null.
int g_device;

}  // namespace

Keyboard keyboard_open(Window window) {
    (void)window;
    const posix::SharedTable* t = posix::shared_table(false);
    if (t != nullptr && t->keyboard_unavailable != 0) return nullptr;
    return &g_device;
}

int32_t keyboard_state(Keyboard keyboard, uint8_t keys[256]) {
    if (keys == nullptr) return static_cast<int32_t>(0x80070057);  // invalid argument
    std::memset(keys, 0, 256);
    if (keyboard != &g_device) return static_cast<int32_t>(0x80070057);
    const posix::SharedTable* t = posix::shared_table(false);
    if (t == nullptr) return 0;  // no host: nothing is held
    if (t->keyboard_lost != 0) return kKeyboardInputLost;
    std::memcpy(keys, t->keys, 256);
    return 0;
}

int32_t keyboard_acquire(Keyboard keyboard) {
    if (keyboard != &g_device) return static_cast<int32_t>(0x80070057);
    posix::SharedTable* t = posix::shared_table(false);
    if (t == nullptr) return 0;
    // After posix_keyboard_lose_input(2), two acquires fail and count down to 0; the third clears
    // the lost flag, and reads work again.
    if (t->failing_acquires > 0) {
        --t->failing_acquires;
        return kKeyboardInputLost;
    }
    t->keyboard_lost = 0;
    return 0;
}

void posix_set_key(uint8_t scan_code, bool down) {
    posix::SharedTable* t = posix::shared_table(true);
    t->keys[scan_code] = down ? 0x80 : 0x00;
}

void posix_clear_keys() { std::memset(posix::shared_table(true)->keys, 0, 256); }

void posix_set_keyboard_available(bool available) { posix::shared_table(true)->keyboard_unavailable = available ? 0 : 1; }

void posix_keyboard_lose_input(int failing_acquires) {
    posix::SharedTable* t = posix::shared_table(true);
    t->keyboard_lost = 1;
    t->failing_acquires = failing_acquires > 0 ? failing_acquires : 0;
}

}  // namespace orva::platform
