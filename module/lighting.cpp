/*
 * Turns integ_light and a lamp's own state into the bright and on-screen bits of an element's
 * image flags. Lights that follow integ_light end in set_bright, which writes nothing unless the
 * bright bit has to change; light_pushbutton sets the bits itself.
 */
#include "module/lighting.h"

#include "module/gauge.h"
#include "module/shared_state.h"

namespace orva {
namespace {

void set_bright(panel::ElementHeader* element, bool lit) {
    if (element == nullptr) return;
    const bool bright = (element->image_flags & panel::kImageBright) != 0;
    if (lit == bright) return;
    element->image_flags &= ~panel::kImageOnScreen;
    if (lit)
        element->image_flags |= panel::kImageBright;
    else
        element->image_flags &= ~panel::kImageBright;
}

}  // namespace

void light_element(panel::ElementHeader* element) {
    // Only 1 and 0 switch: any other value leaves the element as it is.
    if (state::integ_light == 1) set_bright(element, true);
    else if (state::integ_light == 0) set_bright(element, false);
}

void light_element_or_on(panel::ElementHeader* element, bool on) {
    if (on)
        set_bright(element, true);
    else
        light_element(element);
}

void light_gauge_root(panel::GaugeHeader* instance) { light_element(instance_root(instance)); }

void light_pushbutton(panel::ElementHeader* element, int32_t picture) {
    if (element == nullptr) return;
    // Tests the old bright bit, so it must come before the line that sets it: a light just turning
    // bright is redrawn once even with picture 0.
    if ((element->image_flags & panel::kImageBright) == 0) element->image_flags &= ~panel::kImageOnScreen;
    element->image_flags |= panel::kImageBright;
    if (picture != 0) element->image_flags &= ~panel::kImageOnScreen;
}

void light_pushbutton_when_lit(panel::ElementHeader* element, int32_t picture) {
    if (picture == 0)
        light_element(element);
    else
        light_pushbutton(element, picture);
}

}  // namespace orva
