#include "module/lighting.h"

#include "module/gauge.h"
#include "module/shared_state.h"

namespace orva {

void light_element(panel::ElementHeader* element) {
    if (element == nullptr) return;
    const bool bright = (element->image_flags & panel::kImageBright) != 0;
    if (state::integ_light == 1 && !bright) {
        element->image_flags &= ~panel::kImageOnScreen;
        element->image_flags |= panel::kImageBright;
    } else if (state::integ_light == 0 && bright) {
        element->image_flags &= ~panel::kImageOnScreen;
        element->image_flags &= ~panel::kImageBright;
    }
}

void light_gauge_root(panel::GaugeHeader* instance) { light_element(instance_root(instance)); }

void light_pushbutton(panel::ElementHeader* element, int32_t picture) {
    if (element == nullptr) return;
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
