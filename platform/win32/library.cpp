/*
 * Thin wrappers over the Win32 loader that answer null arguments with null, or with no call at
 * all. Library is the module handle itself, so pair each successful load_library with one
 * free_library.
 */
#include <windows.h>

#include "platform/platform.h"

namespace orva::platform {

Library load_library(const char* path) {
    if (path == nullptr) return nullptr;
    return reinterpret_cast<Library>(LoadLibraryA(path));
}

void* library_symbol(Library lib, const char* name) {
    if (lib == nullptr || name == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(lib), name));
}

void* library_ordinal(Library lib, int ordinal) {
    // GetProcAddress takes a pointer value up to 0xFFFF as an ordinal; 0x10000 would be read as a
    // name's address.
    if (lib == nullptr || ordinal <= 0 || ordinal > 0xFFFF) return nullptr;
    return reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(lib), reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal))));
}

void free_library(Library lib) {
    if (lib != nullptr) FreeLibrary(static_cast<HMODULE>(lib));
}

}  // namespace orva::platform
