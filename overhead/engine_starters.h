// The engine start panel's master switches, for the keyboard shortcuts that work them.
#pragma once

namespace orva::overhead {

// As a click on the master switch of engine 0 or 1.
void engine_master_press(int engine);

}  // namespace orva::overhead
