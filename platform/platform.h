// The few operating-system services the module and the host need, behind one thin facade.
// Port win32 calls the real API; port posix is our own implementation of exactly this subset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orva::platform {

// ---- libraries --------------------------------------------------------------------------------
using Library = void*;
Library load_library(const char* path);  // null when it cannot be loaded
void* library_symbol(Library lib, const char* name);
void* library_ordinal(Library lib, int ordinal);  // posix: the symbol "ordinal_<n>"
void free_library(Library lib);

}  // namespace orva::platform
