// Pedestal controls that the keyboard shortcuts work as a click on them would.
#pragma once

namespace orva {

void radio_transfer_key();     // Radio: transfer key
void speed_brake_lever_up();   // Spoilers: upper click area (towards RET and ARMED)
void speed_brake_lever_down(); // Spoilers: lower click area (towards FULL)

}  // namespace orva
