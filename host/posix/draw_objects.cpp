/*
 * Holds a module loaded for the watch's lifetime and asks a function it exports for the live
 * count; if the library or symbol is not found, the count comes back as default-constructed.
 */
#include <dlfcn.h>

#include "host/draw_objects.h"

namespace orva::host {

namespace {
using LiveCount = int32_t (*)();
}

DrawObjectWatch::DrawObjectWatch(const std::string& module_path) {
    library_ = dlopen(module_path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

DrawObjectWatch::~DrawObjectWatch() {
    if (library_ != nullptr) dlclose(library_);
}

DrawObjectCount DrawObjectWatch::count() const {
    DrawObjectCount c;
    if (library_ == nullptr) return c;
    auto live = reinterpret_cast<LiveCount>(dlsym(library_, "orva_posix_live_draw_objects"));
    if (live == nullptr) return c;
    c.known = true;
    c.live = live();
    return c;
}

}  // namespace orva::host
