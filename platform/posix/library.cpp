#include <dlfcn.h>

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace orva::platform {

// A Windows library name ("FSSound.dll") names the shared object of the same stem (FSSound.so).
// A bare name is looked up first in ORVA_LIBRARY_DIR, where the host puts its stand-ins, then
// along the loader's usual search path.
Library load_library(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    char name[512];
    const size_t len = std::strlen(path);
    if (len >= sizeof name) return nullptr;
    std::memcpy(name, path, len + 1);
    if (len > 4 && strcasecmp(name + len - 4, ".dll") == 0) std::memcpy(name + len - 4, ".so", 4);
    if (std::strchr(name, '/') == nullptr) {
        if (const char* dir = std::getenv("ORVA_LIBRARY_DIR"); dir != nullptr && dir[0] != '\0') {
            char full[1024];
            const int n = std::snprintf(full, sizeof full, "%s/%s", dir, name);
            if (n > 0 && static_cast<size_t>(n) < sizeof full) {
                if (Library lib = dlopen(full, RTLD_NOW | RTLD_LOCAL); lib != nullptr) return lib;
            }
        }
    }
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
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
