// The ECAM control panel's keys that the keyboard shortcuts work as a click on them would, and the
// step every page key ends with.
#pragma once

#include "module/actions.h"

namespace orva::ecam {

void integ_light_switch();  // INTEG LT: integral panel lighting on or off, stored
void to_config_key();       // TO CONFIG: the take-off checklist on the E/WD, on the ground only
void clr_key();             // CLR: the memo list and the automatic page choice back
void emer_canc_key();       // EMER CANC: the master warning acknowledged, a pending page request too

// A pending page request acknowledged (the page the crew chose stays), the temporary F/CTL page
// and ALL's cycling ended; the button sound.
void page_key_step(Actions& out);

}  // namespace orva::ecam
