// Needles as the simulator turns them: at install the angle of every non-linearity entry is
// written into the table; each frame the value is mapped through those angles and the needle
// turns toward the result by at most its rate limit.
#pragma once

#include <cstdint>

#include "module/panel_interface.h"

namespace orva::host {

// Writes each entry's `degrees`: the direction from the needle's pivot (its position) to the
// entry's point, clockwise from pointing right, each entry joined to the one before it the short
// way round. At most 1024 entries are used.
void write_table_angles(panel::ElementNeedle& needle);

// The angle the value asks for: interpolated between the entries' angles, clamped to the first
// and last entry; without a table the value itself. A value that is not a number reads as 0.
double needle_angle(const panel::ElementNeedle& needle, double value);

// One tick of a needle's turn from `theta` toward `goal`: at most `max_degrees_per_tick` (no
// limit when it is 0 or less).
double needle_step(double theta, double goal, int32_t max_degrees_per_tick);

// Entries of a table the host reads and writes.
uint32_t table_entries(const panel::ElementNeedle& needle);

}  // namespace orva::host
