/*
 * Answers whether a range of memory can be written, and allocates buffers that end right against
 * an inaccessible page, so that a write past the end faults at once.
 */
#include <windows.h>

#include "host/memory.h"

namespace orva::host {

// VirtualQuery answers for the region holding each address; nothing is kept.
bool MemoryProtection::writable(const void* p, size_t size) {
    const auto begin = reinterpret_cast<uintptr_t>(p);
    // The last test catches a range that wraps past the top of the address space.
    if (p == nullptr || size == 0 || begin + size < begin) return false;
    constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    for (uintptr_t at = begin; at < begin + size;) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) == 0) return false;
        if (info.State != MEM_COMMIT || (info.Protect & kWritable) == 0 || (info.Protect & PAGE_GUARD) != 0) return false;
        // Jumps to the end of the region, so a range spanning several regions has each one
        // checked.
        at = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

GuardedBytes::GuardedBytes(size_t size) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    // Size 5000 with 4096-byte pages takes 2 data pages plus the guard: data starts at offset 3192
    // and byte 5000 is the guard's first.
    const size_t data_pages = (size + page - 1) / page;
    length_ = (data_pages + 1) * page;
    void* p = VirtualAlloc(nullptr, length_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (p == nullptr) return;
    auto* guard = static_cast<char*>(p) + data_pages * page;
    DWORD old = 0;
    if (!VirtualProtect(guard, page, PAGE_NOACCESS, &old)) {
        VirtualFree(p, 0, MEM_RELEASE);
        return;
    }
    pages_ = p;
    data_ = guard - size;
    size_ = size;
}

GuardedBytes::~GuardedBytes() {
    if (pages_ != nullptr) VirtualFree(pages_, 0, MEM_RELEASE);
}

}  // namespace orva::host
