// Integral panel lighting: lit elements and backgrounds draw bright while INTEG LT is on.
#pragma once

#include <cstdint>

#include "module/panel_interface.h"

namespace orva {

// Switches the element's bright bit to follow integ_light; the on-screen bit is cleared only when
// the bright state changes, so an unchanged element is not redrawn.
void light_element(panel::ElementHeader* element);

// The same for a light that also glows by itself while it is on (an annunciator, a lit key).
void light_element_or_on(panel::ElementHeader* element, bool on);

// The same rule on the root element (background) of a gauge instance.
void light_gauge_root(panel::GaugeHeader* instance);

// Overhead pushbutton lights are lit legends: always drawn bright, whatever INTEG LT, and redrawn
// on every refresh while a legend shows (picture not 0).
void light_pushbutton(panel::ElementHeader* element, int32_t picture);

// A pushbutton whose dark face follows the integral lighting and whose legend, once lit, is drawn
// bright and redrawn on every refresh.
void light_pushbutton_when_lit(panel::ElementHeader* element, int32_t picture);

}  // namespace orva
