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

}  // namespace orva
