#include <windows.h>

#include "platform/platform.h"

namespace orva::platform {

// An RT_BITMAP resource as the simulator loads it: the packed DIB without the file header.
const uint8_t* library_bitmap(Library lib, int id, size_t* size) {
    if (size != nullptr) *size = 0;
    if (lib == nullptr) return nullptr;
    auto module = static_cast<HMODULE>(lib);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_BITMAP));
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr) return nullptr;
    const void* bytes = LockResource(loaded);
    if (bytes == nullptr) return nullptr;
    if (size != nullptr) *size = SizeofResource(module, found);
    return static_cast<const uint8_t*>(bytes);
}

}  // namespace orva::platform
