// The SD gauge's own memory (the page choice's timers, the trim and spoiler watches), as at load.
#pragma once

namespace orva::sd {

void sd_reset();

}  // namespace orva::sd
