// Integral panel lighting: lit elements and backgrounds draw bright while INTEG LT is on.
#pragma once

#include "module/panel_interface.h"

namespace orva {

// Switches the element's bright bit to follow integ_light; the on-screen bit is cleared only when
// the bright state changes, so an unchanged element is not redrawn.
void light_element(panel::ElementHeader* element);

// The same rule on the root element (background) of a gauge instance.
void light_gauge_root(panel::GaugeHeader* instance);

}  // namespace orva
