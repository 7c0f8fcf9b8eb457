#include <algorithm>

#include "module/bitmap_resources.h"
#include "platform/platform.h"

namespace orva::platform {

// The module exports its directory of packed DIBs; look the number up in it.
const uint8_t* library_bitmap(Library lib, int id, size_t* size) {
    if (size != nullptr) *size = 0;
    if (lib == nullptr) return nullptr;
    const auto* dir = static_cast<const BitmapDirectory*>(library_symbol(lib, kBitmapDirectorySymbol));
    if (dir == nullptr || dir->entries == nullptr) return nullptr;
    const BitmapResource* first = dir->entries;
    const BitmapResource* last = dir->entries + dir->count;
    const BitmapResource* it =
        std::lower_bound(first, last, id, [](const BitmapResource& e, int key) { return e.id < key; });
    if (it == last || it->id != id) return nullptr;
    if (size != nullptr) *size = it->size;
    return it->dib;
}

}  // namespace orva::platform
