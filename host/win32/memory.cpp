#include <windows.h>

#include "host/memory.h"

namespace orva::host {

// VirtualQuery answers for the region holding each address; nothing is kept.
bool MemoryProtection::writable(const void* p, size_t size) {
    const auto begin = reinterpret_cast<uintptr_t>(p);
    if (p == nullptr || size == 0 || begin + size < begin) return false;
    constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    for (uintptr_t at = begin; at < begin + size;) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) == 0) return false;
        if (info.State != MEM_COMMIT || (info.Protect & kWritable) == 0 || (info.Protect & PAGE_GUARD) != 0) return false;
        at = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

}  // namespace orva::host
