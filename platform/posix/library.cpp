#include <dlfcn.h>

#include <cstdio>

#include "platform/platform.h"

namespace orva::platform {

Library load_library(const char* path) {
    if (path == nullptr) return nullptr;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* library_symbol(Library lib, const char* name) {
    if (lib == nullptr || name == nullptr) return nullptr;
    return dlsym(lib, name);
}

// ELF has no export ordinals; a library built for this port names each ordinal export
// "ordinal_<n>" beside its ordinary name.
void* library_ordinal(Library lib, int ordinal) {
    if (lib == nullptr || ordinal <= 0) return nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "ordinal_%d", ordinal);
    return dlsym(lib, name);
}

void free_library(Library lib) {
    if (lib != nullptr) dlclose(lib);
}

}  // namespace orva::platform
