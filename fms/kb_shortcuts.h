// The cockpit's keyboard shortcuts: key combinations by DirectInput scan code, each running the
// operation a click on its control runs.
#pragma once

#include <cstdint>

namespace orva::kb {

inline constexpr int kShortcutCount = 15;

// The first shortcut whose key is down with its modifiers as the table wants them (Shift and Ctrl
// held or not held, either key of each), in table order; -1 when none. A key is down when bit 7 of
// its byte is set.
int shortcut_for(const uint8_t keys[256]);

// Runs shortcut `row` of the table as a click on its control.
void run_shortcut(int row);

// The keyboard back to the state at load (no window, not connected, latch clear): for tests.
void keyboard_reset();

}  // namespace orva::kb
