// The MCDU's arrow keys, for the keyboard shortcuts that work them.
#pragma once

namespace orva::mcdu {

// As a click on the up or down arrow key: the selected F-PLN row one up or down.
void up_arrow_key();
void down_arrow_key();

// Back to the state at load (no page table, MENU on screen, no build yet): for tests.
void mcdu_reset();

}  // namespace orva::mcdu
